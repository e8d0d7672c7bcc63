#include "Pages/records/all_records_page.h"

#include "Pages/records/record_row.h"
#include "Pages/records/records_section.h"
#include "Pages/records/records_style.h"
#include "Pages/records/records_theme.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = RecordsTheme;
namespace S = RecordsStyle;

namespace {
constexpr int kListMaxWidth = 920;
} // namespace

AllRecordsPage::AllRecordsPage(const QString& title, char32_t icon, QRgb color, QList<Record> records,
                               DeleteFn onDelete, EditFn onEditSale, EditFn onEditExpense, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_color(color)
    , m_records(std::move(records))
    , m_onDelete(std::move(onDelete))
    , m_onEditSale(std::move(onEditSale))
    , m_onEditExpense(std::move(onEditExpense)) {
    setObjectName(u"allRecordsPage"_s);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor::fromRgb(T::Colour::page));
    setPalette(background);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader(icon));

    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(u"allRecordsScroller"_s);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setObjectName(u"allRecordsBody"_s);
    body->setAutoFillBackground(true);
    body->setPalette(background);
    auto* centre = new QHBoxLayout(body);
    centre->setContentsMargins(T::Size::pagePadding, T::Size::pagePadding, T::Size::pagePadding, 32);
    auto* list = new QWidget(body);
    list->setMaximumWidth(kListMaxWidth);
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(10);

    m_search = new QLineEdit(list);
    m_search->setObjectName(u"allRecordsSearch"_s);
    m_search->setPlaceholderText(LangService::t(u"record_search"_s) + u" "_s + m_title.toLower() + u"…"_s);
    m_search->addAction(S::glyphIcon(T::Icon::search, 18, T::Colour::faint), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(T::Size::fieldHeight);
    m_search->setStyleSheet(
        u"QLineEdit { background: %1; border: 1px solid %2; border-radius: %3px; padding: 0 8px;"
        " color: %4; font-size: 15px; }"
        "QLineEdit:focus { border: 1.5px solid %5; }"_s.arg(
            S::css(T::Colour::surface), S::css(T::Colour::border), QString::number(T::Size::fieldRadius),
            S::css(T::Colour::text), S::css(m_color)));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_query = text;
        rebuildRows();
    });
    listColumn->addWidget(m_search);

    m_hint = new QLabel(LangService::t(u"record_tap_edit_swipe_delete"_s), list);
    m_hint->setObjectName(u"allRecordsHint"_s);
    m_hint->setWordWrap(true);
    m_hint->setFont(S::font(T::Size::smallSize));
    m_hint->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::faint)));
    listColumn->addWidget(m_hint);

    m_rowsHost = new QWidget(list);
    m_rows = new QVBoxLayout(m_rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    listColumn->addWidget(m_rowsHost);
    listColumn->addStretch(1);
    centre->addWidget(list, 1);
    scroller->setWidget(body);
    column->addWidget(scroller, 1);

    CurrencyProvider::of(this, [this] { rebuild(); });
    rebuild();
}

QWidget* AllRecordsPage::buildHeader(char32_t icon) {
    auto* header = new QWidget(this);
    header->setObjectName(u"allRecordsHeader"_s);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(S::headerSheet(header->objectName()));
    // The header's content lines up with the list below it on wide windows.
    auto* outer = new QHBoxLayout(header);
    outer->setContentsMargins(T::Size::pagePadding, 18, T::Size::pagePadding, 18);
    auto* inner = new QWidget(header);
    inner->setMaximumWidth(kListMaxWidth);
    outer->addWidget(inner, 1);
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    QToolButton* back = Navigator::createBackButton(this);
    back->setObjectName(u"allRecordsBack"_s);
    back->setArrowType(Qt::NoArrow);
    back->setText(IconFont::glyph(T::Icon::back));
    back->setFont(IconFont::font(20));
    back->setFixedSize(40, 40);
    back->setCursor(Qt::PointingHandCursor);
    back->setStyleSheet(u"QToolButton { color: %1; background: %2; border: none; border-radius: 20px; }"
                        "QToolButton:hover, QToolButton:focus { background: %3; }"_s.arg(
                            S::css(T::Colour::headerText), S::css(T::Colour::headerButton),
                            S::css(S::tint(T::Colour::white, 0x40))));
    row->addWidget(back);
    QLabel* badge = S::badge(icon, m_color, header);
    badge->setStyleSheet(badge->styleSheet().replace(S::css(S::tint(m_color, T::Tint::badge)),
                                                     S::css(S::tint(m_color, 0x40))));
    row->addWidget(badge);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new PlainLabel(LangService::t(u"record_all"_s) + u" "_s + m_title, header);
    title->setObjectName(u"allRecordsTitle"_s);
    title->setFont(S::font(20, true));
    title->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::headerText)));
    texts->addWidget(title);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(S::headerDot(header));
    m_summary = new PlainLabel(header);
    m_summary->setObjectName(u"allRecordsSummary"_s);
    m_summary->setFont(S::font(T::Size::headerLineSize));
    m_summary->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::headerSubtext)));
    line->addWidget(m_summary, 1);
    texts->addLayout(line);
    row->addLayout(texts, 1);
    return header;
}

QList<Record> AllRecordsPage::filtered() const {
    const QString trimmed = m_query.trimmed();
    if (trimmed.isEmpty())
        return m_records;
    const QString q = trimmed.toLower();
    const MoneyFormat fmt = CurrencyProvider::of(this).fmt();
    QList<Record> kept;
    for (const Record& record : m_records) {
        // The amount is matched as it is shown (symbol and grouping), and not lower-cased.
        if (record.label().toLower().contains(q) || record.note().value_or(QString()).toLower().contains(q) ||
            fmt.formatExact(record.amount()).contains(q))
            kept.append(record);
    }
    return kept;
}

void AllRecordsPage::rebuild() {
    const MoneyFormat fmt = CurrencyProvider::of(this).fmt();
    // Count and sum cover the working copy, not the search result.
    m_summary->setText(QString::number(m_records.size()) + u" "_s + LangService::t(u"record_entries"_s) +
                       u"  ·  "_s + LangService::t(u"record_total"_s) + u" "_s +
                       RecordsSection::sumText(RecordsSection::sumOf(m_records), fmt));
    rebuildRows();
}

void AllRecordsPage::rebuildRows() {
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    const MoneyFormat fmt = CurrencyProvider::of(this).fmt();
    const QList<Record> shown = filtered();
    if (shown.isEmpty()) {
        auto* empty = new QWidget(m_rowsHost);
        empty->setObjectName(u"allRecordsEmpty"_s);
        auto* column = new QVBoxLayout(empty);
        column->setContentsMargins(0, 48, 0, 48);
        column->setSpacing(10);
        column->addWidget(S::iconLabel(T::Icon::inbox, 48, T::Colour::faint, empty));
        const QString text = m_query.isEmpty()
                                 ? LangService::t(u"record_no_records_yet"_s)
                                 : LangService::t(u"record_no_results_for"_s) + u" \""_s + m_query + u"\""_s;
        auto* label = new PlainLabel(text, empty);
        label->setObjectName(u"allRecordsEmptyText"_s);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setFont(S::font(14));
        label->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::muted)));
        column->addWidget(label);
        m_rows->addWidget(empty);
        return;
    }
    for (const Record& record : shown) {
        auto* row = new RecordRow(record, fmt, m_rowsHost);
        connect(row, &RecordRow::editRequested, this, &AllRecordsPage::edit);
        connect(row, &RecordRow::deleteConfirmed, this,
                [this](const Record& r) { runGuarded(this, [this, r] { return deleteRecord(r); }, {}); });
        m_rows->addWidget(row);
    }
}

void AllRecordsPage::edit(const Record& record) {
    const EditFn& open = record.isSale() ? m_onEditSale : m_onEditExpense;
    if (!open)
        return;
    QPointer<AllRecordsPage> self(this);
    open(record, [self](const Record& stored) {
        if (self)
            self->replace(stored);
    });
}

void AllRecordsPage::replace(const Record& stored) {
    bool changed = false;
    for (Record& record : m_records) {
        if (record.id() == stored.id()) {
            record = stored;
            changed = true;
        }
    }
    if (changed)
        rebuild();
}

QCoro::Task<void> AllRecordsPage::deleteRecord(Record record) {
    m_records.removeIf([&](const Record& r) { return r.id() == record.id(); });
    rebuild();
    if (!m_onDelete)
        co_return;
    QPointer<AllRecordsPage> self(this);
    QCoro::Task<bool> deleting = m_onDelete(record);
    const bool deleted = co_await std::move(deleting);
    if (!self || deleted)
        co_return;
    m_records.prepend(record);
    rebuild();
    S::showFloatingError(this, LangService::t(u"error_could_not_delete_record"_s));
}
