/*
 * Builds one card for a list of records and fills it again on each update. The constructor lays
 * out the fixed parts once and leaves their texts blank. setRecords then writes the texts and
 * rebuilds the body from nothing, either as the empty state or as rows with an optional button.
 * Edit and delete signals from the rows are passed straight on as the section's own and nothing
 * here changes m_records in answer, so a change shows only after another setRecords call.
 */
#include "Pages/records/records_section.h"

#include "Pages/records/record_row.h"
#include "Pages/records/records_style.h"
#include "Pages/records/records_theme.h"
#include "platform/money/money.h"
#include "platform/ui/plain_label.h"
#include "providers/money_format.h"
#include "services/lang_service.h"

#include <optional>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = RecordsTheme;
namespace S = RecordsStyle;

// Any kind other than Sales gets the expenses look. The texts are returned as keys, so setRecords
// looks them up again on each call.
RecordsSection::Look RecordsSection::look(Kind kind) {
    if (kind == Kind::Sales)
        return {u"record_sales"_s, u"record_no_sales"_s, T::Icon::sale, T::Colour::sale};
    return {u"record_expenses_section"_s, u"record_no_expenses"_s, T::Icon::expense, T::Colour::expense};
}

// An empty list gives Money(), a present value, so it is shown as an amount and not as a dash.
std::optional<Money> RecordsSection::sumOf(const QList<Record>& records) {
    // In whole cents; a sum past what they hold is no figure, never a wrapped or rounded one.
    std::optional<Money> cents = Money();
    for (const Record& record : records) {
        const std::optional<Money> amount = Money::tryFromAmount(record.amount());
        // Once one amount fails to convert or an addition does not fit, the sum stays none for the
        // rest of the loop, because the test on `cents` fails before anything is dereferenced.
        // With 1.50, an amount that does not convert, and 2.00, the steps are 1.50, none, none.
        cents = cents && amount ? cents->checkedAdd(*amount) : std::nullopt;
    }
    return cents;
}

QString RecordsSection::sumText(const std::optional<Money>& sum, const MoneyFormat& fmt) {
    return sum ? fmt.format(sum->amount()) : u"—"_s;
}

RecordsSection::RecordsSection(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind) {
    const Look l = look(kind);
    // Set before the stylesheet below, which reads the name back for its selector.
    setObjectName(kind == Kind::Sales ? u"salesSection"_s : u"expensesSection"_s);
    // A QWidget subclass without its own painting draws a stylesheet background only with this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    // Bound to the object name so that the border and fill stay off the child widgets.
    setStyleSheet(u"#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }"_s.arg(
        objectName(), S::css(T::Colour::surface), S::css(T::Colour::border),
        QString::number(T::Size::cardRadius)));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(T::Size::cardPadding, T::Size::cardPadding, T::Size::cardPadding,
                               T::Size::cardPadding);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(S::badge(l.icon, l.accent, this));
    m_title = new QLabel(this);
    m_title->setObjectName(u"sectionTitle"_s);
    m_title->setFont(S::font(T::Size::sectionTitleSize, true));
    m_title->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::text)));
    // The title takes all the spare width, which pushes the sum to the far end.
    head->addWidget(m_title, 1);
    m_sum = new PlainLabel(this);
    m_sum->setObjectName(u"sectionSum"_s);
    m_sum->setFont(S::font(13, true));
    m_sum->setStyleSheet(u"color: %1; background: %2; border-radius: 11px; padding: 4px 10px;"_s.arg(
        S::css(l.accent), S::css(S::tint(l.accent, T::Tint::pill))));
    head->addWidget(m_sum, 0, Qt::AlignVCenter);
    column->addLayout(head);

    m_hint = new QLabel(this);
    m_hint->setObjectName(u"sectionHint"_s);
    m_hint->setFont(S::font(T::Size::smallSize));
    m_hint->setWordWrap(true);
    m_hint->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::faint)));
    column->addWidget(m_hint);
    m_count = new QLabel(this);
    m_count->setObjectName(u"sectionCount"_s);
    m_count->setFont(S::font(T::Size::smallSize, true));
    m_count->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::muted)));
    column->addWidget(m_count);

    // The rows live in a widget and layout of their own, so setRecords can empty that layout
    // without touching the header, hint or count.
    m_body = new QWidget(this);
    m_rows = new QVBoxLayout(m_body);
    m_rows->setContentsMargins(0, 4, 0, 0);
    m_rows->setSpacing(8);
    column->addWidget(m_body);
}

// `records` may be just the head of a longer list, so `count` and `sum` describe the whole and
// come from the caller; the sum is not checked against the rows.
void RecordsSection::setRecords(const QList<Record>& records, qint64 count, const std::optional<Money>& sum,
                                const MoneyFormat& fmt) {
    // Keeps the full list passed in, not just the rows shown, so records() gives back all of it.
    m_records = records;
    const Look l = look(m_kind);
    const QString title = LangService::t(l.titleKey);
    m_title->setText(title);
    m_sum->setText(sumText(sum, fmt));
    m_hint->setText(LangService::t(u"record_tap_edit_swipe_delete"_s));
    // An empty list forces 0, and otherwise the count is never below the records at hand. With 3
    // records and a count of 2, n is 3; with 5 and 12 it is 12; with none and 12 it is 0 and the
    // empty state shows.
    const qint64 n = records.isEmpty() ? 0 : std::max<qint64>(count, records.size());
    if (n == 0)
        m_count->setText(LangService::t(u"record_no_entries_yet"_s));
    else
        m_count->setText(LangService::plural(u"record_entries_count"_s, n, fmt.locale()));

    // Each takeAt(0) moves the remaining items down, so index 0 is asked until it gives null.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        // Out of the tree at once, so a search by name finds only the new rows; deleted later
        // because the old row may be the one whose signal brought us here.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // takeAt hands over the item, and deleting it does not delete its widget, which is why the
        // widget is dealt with separately.
        delete item;
    }

    if (n == 0) {
        auto* empty = new QWidget(m_body);
        empty->setObjectName(u"sectionEmpty"_s);
        auto* emptyColumn = new QVBoxLayout(empty);
        emptyColumn->setContentsMargins(0, 16, 0, 16);
        emptyColumn->setSpacing(6);
        // The colour 0 never shows: the next call replaces the whole sheet iconLabel wrote, so the
        // transparent background has to be written again too.
        QLabel* icon = S::iconLabel(l.icon, 36, 0, empty);
        icon->setStyleSheet(
            u"color: %1; background: transparent;"_s.arg(S::css(S::tint(l.accent, T::Tint::emptyIcon))));
        emptyColumn->addWidget(icon);
        auto* text = new QLabel(LangService::t(l.emptyKey), empty);
        text->setObjectName(u"sectionEmptyText"_s);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        text->setFont(S::font(13));
        text->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::muted)));
        emptyColumn->addWidget(text);
        m_rows->addWidget(empty);
        return;
    }

    // Takes rows from the front, so the caller's order decides which records are seen.
    for (int i = 0; i < std::min<qsizetype>(records.size(), kShownRows); ++i) {
        auto* row = new RecordRow(records.at(i), fmt, m_body);
        connect(row, &RecordRow::editRequested, this, &RecordsSection::editRequested);
        connect(row, &RecordRow::deleteConfirmed, this, &RecordsSection::deleteConfirmed);
        m_rows->addWidget(row);
    }
    // Tests n and not the size of the list: 5 records with a count of 12 give five rows and the
    // button, while a count of 5 gives no button.
    if (n > kShownRows) {
        auto* seeAll = new QPushButton(
            LangService::plural(u"record_see_all_count"_s, n, fmt.locale(), {{u"title"_s, title.toLower()}}),
            m_body);
        seeAll->setObjectName(u"seeAllButton"_s);
        seeAll->setCursor(Qt::PointingHandCursor);
        seeAll->setMinimumHeight(42);
        seeAll->setFont(S::font(14, true));
        // The third colour is used twice, as the border and as the fill under the pointer.
        seeAll->setStyleSheet(
            u"QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 12px; }"
            "QPushButton:hover { background: %3; }"_s.arg(S::css(l.accent),
                                                          S::css(S::tint(l.accent, T::Tint::pill)),
                                                          S::css(S::tint(l.accent, T::Tint::snackBorder))));
        connect(seeAll, &QPushButton::clicked, this, &RecordsSection::seeAllRequested);
        m_rows->addWidget(seeAll);
    }
}
