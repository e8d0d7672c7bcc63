/*
 * Shows a searchable list of currencies and reports the one the user picks. Each change of the
 * search text runs search(), which replaces m_results and rebuilds the model in the same order, so
 * a row number in the view is also an index into m_results. Clicks, activations and Enter in the
 * field end in choose(), which turns such a row number back into a currency and emits chosen().
 * The delegate paints from the item roles alone and knows nothing of the sheet.
 */
#include "Pages/settings/settings_preferences_currency_sheet.h"

#include "Pages/settings/settings_preferences_theme.h"
#include "platform/ui/icon_font.h"
#include "services/lang_service.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = PreferencesTheme;

namespace {

// Starting above Qt::UserRole keeps these clear of Qt's own roles. The currency name travels in
// DisplayRole instead, where item views expect the main text.
enum Role { SymbolRole = Qt::UserRole + 1, CodeRole, CurrentRole };

// One catalogue row: the symbol in a round badge, the name over the code, a check on the current
// one. Painted, so a search over the whole catalogue rebuilds no widgets.
class CurrencyRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // The height is the same for every row, which setUniformItemSizes(true) on the list relies
        // on: the view measures one item and takes that size for the rest.
        return {option.rect.width(), T::currencyRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The view draws its rows with one painter, so the pen, brush, font and render hint set
        // below must be undone by restore() or they would leak into the next row.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // A painter does not mirror coordinates for right-to-left text, so badge, texts and tick
        // each compute their own mirrored rectangle.
        const bool rtl = option.direction == Qt::RightToLeft;
        const bool current = index.data(CurrentRole).toBool();
        const QRect rect = option.rect.adjusted(4, 2, -4, -2);
        // Keyboard selection and mouse hover share one background; the current currency is told
        // apart by its teal badge, teal name and tick instead.
        if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor::fromRgba(T::row));
            painter->drawRoundedRect(rect, 12, 12);
        }
        const int side = T::badgeSide;
        const int top = rect.center().y() - side / 2;
        const QRect badge(rtl ? rect.right() - 8 - side : rect.left() + 8, top, side, side);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor::fromRgba(current ? T::teal : T::badge));
        painter->drawEllipse(badge);
        QFont small = option.font;
        small.setPixelSize(12);
        small.setBold(true);
        painter->setFont(small);
        painter->setPen(current ? QColor(Qt::white) : QColor::fromRgba(T::ink));
        // The width limit of side - 4 leaves two pixels free on either side, so a long symbol ends
        // in an ellipsis rather than spilling out of the circle.
        painter->drawText(
            badge, Qt::AlignCenter,
            QFontMetrics(small).elidedText(index.data(SymbolRole).toString(), Qt::ElideRight, side - 4));

        // Room for the tick is taken only on the current row: 20 pixels for the glyph and 8
        // between it and the text. Other rows use that width for the name.
        const int checkSide = current ? 28 : 0;
        QRect texts = rect.adjusted(8 + side + 12, 6, -8 - checkSide, -6);
        if (rtl)
            texts = rect.adjusted(8 + checkSide, 6, -(8 + side + 12), -6);
        const Qt::Alignment align = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        QFont title = option.font;
        title.setPixelSize(14);
        title.setBold(current);
        painter->setFont(title);
        painter->setPen(QColor::fromRgba(current ? T::teal : T::ink));
        // The name gets two pixels more than half the height. With 40 pixels of text height the
        // name takes 22 and the code the remaining 18.
        const QRect upper(texts.left(), texts.top(), texts.width(), texts.height() / 2 + 2);
        painter->drawText(upper, align,
                          QFontMetrics(title).elidedText(index.data(Qt::DisplayRole).toString(),
                                                         Qt::ElideRight, upper.width()));
        QFont sub = option.font;
        sub.setPixelSize(12);
        painter->setFont(sub);
        painter->setPen(QColor::fromRgba(T::muted));
        const QRect lower(texts.left(), upper.bottom(), texts.width(), texts.height() - upper.height());
        painter->drawText(lower, align, index.data(CodeRole).toString());
        if (current) {
            painter->setFont(IconFont::font(18));
            painter->setPen(QColor::fromRgba(T::teal));
            const QRect tick(rtl ? rect.left() + 8 : rect.right() - 8 - 20, rect.center().y() - 10, 20, 20);
            painter->drawText(tick, Qt::AlignCenter, IconFont::glyph(T::Icon::check));
        }
        painter->restore();
    }
};

} // namespace

// The current currency is used for marking only and stays fixed for the life of the sheet, so a
// pick does not move the mark.
SettingsPreferencesCurrencySheet::SettingsPreferencesCurrencySheet(std::optional<CurrencyInfo> current,
                                                                   QWidget* parent)
    : QWidget(parent)
    , m_current(std::move(current))
    , m_model(new QStandardItemModel(this)) {
    setObjectName(u"prefCurrencySheet"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 16, 12);
    column->setSpacing(10);
    auto* title = new QLabel(LangService::t(u"pref_select_currency_title"_s), this);
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(u"color: %1; font-size: 17px; font-weight: 700; padding: 4px;"_s.arg(
        QColor::fromRgba(T::ink).name()));
    column->addWidget(title);

    m_search = new QLineEdit(this);
    m_search->setObjectName(u"prefCurrencySearch"_s);
    m_search->setPlaceholderText(LangService::t(u"pref_search_hint"_s));
    m_search->setAccessibleName(LangService::t(u"pref_search_hint"_s));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(IconFont::icon(T::Icon::search, 16, QColor::fromRgba(T::muted)),
                        QLineEdit::LeadingPosition);
    m_search->setStyleSheet(
        u"QLineEdit { background: %1; border: none; border-radius: 12px; padding: 10px; }"_s.arg(
            QColor::fromRgba(T::background).name()));
    column->addWidget(m_search);

    m_list = new QListView(this);
    m_list->setObjectName(u"prefCurrencyList"_s);
    m_list->setAccessibleName(LangService::t(u"pref_select_currency_title"_s));
    m_list->setModel(m_model);
    // setItemDelegate() does not take ownership, so the list is also made the delegate's parent
    // and deletes it.
    m_list->setItemDelegate(new CurrencyRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    column->addWidget(m_list, 1);

    connect(m_search, &QLineEdit::textChanged, this, &SettingsPreferencesCurrencySheet::search);
    // Enter in the field takes the highlighted (or first) match.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        // Clearing the model in search() drops the current index, so after typing there is usually
        // no highlight and row 0 stands in. With no matches choose(0) does nothing.
        const QModelIndex highlighted = m_list->currentIndex();
        choose(highlighted.isValid() ? highlighted.row() : 0);
    });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { choose(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { choose(index.row()); });
    // The field starts out empty and has emitted no textChanged, so the first list has to be
    // requested by hand.
    search(QString());
}

void SettingsPreferencesCurrencySheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_search->setFocus(Qt::OtherFocusReason);
}

void SettingsPreferencesCurrencySheet::search(const QString& text) {
    // Not trimmed: a trailing blank narrows the list.
    m_results = CurrencyService::search(text);
    m_model->clear();
    // Append exactly one row per result and keep the order. Skipping or sorting rows here would
    // make choose() report a different currency from the one clicked.
    for (const CurrencyInfo& entry : std::as_const(m_results)) {
        auto* item = new QStandardItem(entry.name());
        item->setData(entry.displaySymbol(), SymbolRole);
        item->setData(entry.code(), CodeRole);
        // Case is ignored, so a current code "usd" marks the entry "USD". Without a current
        // currency no row is marked.
        item->setData(m_current && m_current->code().compare(entry.code(), Qt::CaseInsensitive) == 0,
                      CurrentRole);
        // The code is only painted, so a screen reader gets it through this text, for example "US
        // Dollar, USD".
        item->setData(QString(entry.name() + u", "_s + entry.code()), Qt::AccessibleTextRole);
        m_model->appendRow(item);
    }
}

void SettingsPreferencesCurrencySheet::choose(int row) {
    // Also covers Enter on an empty result list: row 0 is not below size 0, so nothing is emitted.
    if (row < 0 || row >= m_results.size())
        return;
    emit chosen(m_results.at(row));
}
