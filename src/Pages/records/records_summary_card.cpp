/*
 * Shows the totals of a period as three tiles with a status pill, above a strip of period chips.
 * The constructor builds all the widgets once; later calls change just texts, colours, the pill's
 * visibility and the selected chip. A click on a chip loads nothing here: it leaves as
 * periodChosen with a number of days. New figures and the new selection come back from outside
 * through setSummary and setSelectedDays, which are independent of each other, so the owner has to
 * keep them in step.
 */
#include "Pages/records/records_summary_card.h"

#include "Pages/records/record_chip.h"
#include "Pages/records/records_style.h"
#include "Pages/records/records_theme.h"
#include "platform/money/money.h"
#include "platform/ui/elided_label.h"
#include "platform/ui/icon_font.h"
#include "providers/money_format.h"
#include "services/lang_service.h"

#include <optional>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = RecordsTheme;
namespace S = RecordsStyle;

namespace {

RecordChipLook periodLook() {
    RecordChipLook look;
    look.fill = T::Colour::chip;
    look.text = T::Colour::chipText;
    look.border = 0;
    look.selectedFill = T::Colour::profit;
    look.selectedText = T::Colour::white;
    look.selectedBorder = 0;
    look.selectedShadow = true;
    look.duration = T::Duration::periodChip;
    return look;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    // Just the width is fixed, so the row stretches the line to the height of the tiles beside it.
    line->setFixedWidth(1);
    line->setStyleSheet(u"background: %1;"_s.arg(S::css(T::Colour::border)));
    return line;
}

} // namespace

// Built on the first call and kept, so the returned reference stays valid. `days` is also the
// chip's key in m_chips and part of its object name, so no two periods may share a value.
const QList<RecordsSummaryCard::Period>& RecordsSummaryCard::periods() {
    static const QList<Period> all{{u"record_filter_today"_s, 0},
                                   {u"record_filter_7days"_s, 7},
                                   {u"record_filter_1month"_s, 30},
                                   {u"record_filter_3months"_s, 90},
                                   {u"record_filter_6months"_s, 180}};
    return all;
}

RecordsSummaryCard::RecordsSummaryCard(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"summaryCard"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#summaryCard { background: %1; border: 1px solid %2; border-radius: %3px; }"_s.arg(
        S::css(T::Colour::surface), S::css(T::Colour::border), QString::number(T::Size::cardRadius)));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(T::Size::cardPadding, T::Size::cardPadding, T::Size::cardPadding,
                               T::Size::cardPadding - 4);
    column->setSpacing(14);

    auto* head = new QHBoxLayout;
    auto* overview = new QLabel(LangService::t(u"record_overview"_s), this);
    overview->setObjectName(u"overviewLabel"_s);
    overview->setFont(S::font(T::Size::sectionTitleSize, true));
    overview->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::text)));
    head->addWidget(overview, 1);
    m_pill = new QWidget(this);
    m_pill->setObjectName(u"statusPillFrame"_s);
    m_pill->setAttribute(Qt::WA_StyledBackground);
    auto* pillRow = new QHBoxLayout(m_pill);
    pillRow->setContentsMargins(10, 4, 12, 4);
    pillRow->setSpacing(6);
    m_pillIcon = new QLabel(m_pill);
    m_pillIcon->setFont(IconFont::font(14));
    pillRow->addWidget(m_pillIcon);
    m_pillText = new QLabel(m_pill);
    m_pillText->setObjectName(u"statusPill"_s);
    m_pillText->setFont(S::font(12, true));
    pillRow->addWidget(m_pillText);
    head->addWidget(m_pill);
    column->addLayout(head);

    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    // addTile appends to the row at once, so the order of these calls is the order on screen, with
    // a divider between neighbours.
    m_revenue = addTile(tiles, u"revenue"_s, u"record_revenue"_s, T::Colour::sale);
    tiles->addWidget(divider(this));
    m_expenses = addTile(tiles, u"expenses"_s, u"record_expenses"_s, T::Colour::expense);
    tiles->addWidget(divider(this));
    // This colour is just the first one; setSummary sets the profit tile's colour again each time.
    m_profit = addTile(tiles, u"profit"_s, u"record_profit"_s, T::Colour::profit);
    column->addLayout(tiles);

    // Made without a parent because the scroll area takes ownership of it in setWidget.
    auto* strip = new QWidget;
    strip->setObjectName(u"periodChips"_s);
    auto* chips = new QHBoxLayout(strip);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(4);
    for (const Period& period : periods()) {
        auto* chip = new RecordChip(LangService::t(period.labelKey), periodLook(), strip);
        chip->setObjectName(u"periodChip_"_s + QString::number(period.days));
        // The chip of 0 days starts selected. The click is connected after this, so the first
        // choice sends no periodChosen.
        chip->setSelected(period.days == 0);
        connect(chip, &RecordChip::clicked, this, [this, days = period.days] { emit periodChosen(days); });
        chips->addWidget(chip);
        m_chips.insert(period.days, chip);
    }
    // Takes up the spare width, so the chips stay together at the start of the strip.
    chips->addStretch(1);
    // The chips scroll sideways when the card is narrower than they are.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(u"periodChipScroller"_s);
    scroller->setWidget(strip);
    // Lets the strip grow with the card; when the card is narrower, the strip keeps its minimum
    // width and can be scrolled.
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    // Read once, so it has to come after the loop that adds the chips. With no frame and no scroll
    // bars, the strip's own height is all that is needed.
    scroller->setFixedHeight(strip->sizeHint().height());
    column->addWidget(scroller);

    // Gives the tiles and the pill a first state. It has to come last, since it writes to labels
    // made above.
    setSummary(RecordSummary(), MoneyFormat(QString(), QString()));
}

// Returns just the amount label, because the caption is not changed again. The name "revenue"
// gives the object names "revenueTile", "revenueAmount" and "revenueLabel".
ElidedLabel* RecordsSummaryCard::addTile(QLayout* row, const QString& name, const QString& labelKey,
                                         QRgb colour) {
    auto* tile = new QWidget(this);
    tile->setObjectName(name + u"Tile"_s);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* amount = new ElidedLabel(QString(), tile);
    amount->setObjectName(name + u"Amount"_s);
    amount->setFont(S::font(T::Size::tileAmountSize, true));
    amount->setStyleSheet(u"color: %1;"_s.arg(S::css(colour)));
    column->addWidget(amount);
    auto* label = new ElidedLabel(LangService::t(labelKey), tile);
    label->setObjectName(name + u"Label"_s);
    label->setFont(S::font(T::Size::smallSize));
    label->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::muted)));
    column->addWidget(label);
    row->addWidget(tile);
    // The stretch factor belongs to QBoxLayout, not QLayout, and the cast is not checked, so `row`
    // must be a box layout like the one the constructor passes. The equal factors share the width
    // evenly between the tiles.
    static_cast<QBoxLayout*>(row)->setStretchFactor(tile, 1);
    return amount;
}

void RecordsSummaryCard::setSummary(const RecordSummary& summary, const MoneyFormat& fmt) {
    // Net in whole cents, so 0.3 - 0.1 - 0.2 is exactly even and counts as profitable; a figure past
    // what cents hold shows as a dash, never as a wrapped or rounded one.
    const std::optional<Money> sales = Money::tryFromAmount(summary.totalSales());
    const std::optional<Money> expenses = Money::tryFromAmount(summary.totalExpenses());
    // None when either total does not convert or the difference does not fit. The two totals are
    // shown on their own, so one can still have a figure while the net is a dash.
    const std::optional<Money> netCents =
        sales && expenses ? sales->checkedSubtract(*expenses) : std::nullopt;
    // Zero counts as profitable. Sales of 100.00 and expenses of 130.00 net to -30.00, which picks
    // the expense colour, the downward icon and the loss text. An unknown net also counts as
    // profitable, but that shows just as the colour of the dash, as the pill is hidden then.
    const bool profitable = !netCents || *netCents >= Money();
    const QRgb status = profitable ? T::Colour::sale : T::Colour::expense;
    const auto text = [&fmt](const std::optional<Money>& m) { return m ? fmt.format(m->amount()) : u"—"_s; };

    m_revenue->setText(text(sales));
    m_expenses->setText(text(expenses));
    m_profit->setText(text(netCents));
    m_profit->setStyleSheet(u"color: %1;"_s.arg(S::css(profitable ? T::Colour::profit : T::Colour::expense)));

    // Profit or loss is said only of a net that is known.
    m_pill->setVisible(netCents.has_value());
    // Bound to the frame's name so that the fill and rounding stay off the icon and text inside,
    // which get sheets of their own below.
    m_pill->setStyleSheet(u"#statusPillFrame { background: %1; border-radius: 12px; }"_s.arg(
        S::css(S::tint(status, T::Tint::pill))));
    m_pillIcon->setText(IconFont::glyph(profitable ? T::Icon::trendUp : T::Icon::trendDown));
    m_pillIcon->setStyleSheet(u"color: %1; background: transparent;"_s.arg(S::css(status)));
    m_pillText->setText(LangService::t(profitable ? u"record_profitable"_s : u"record_net_loss"_s));
    m_pillText->setStyleSheet(u"color: %1; background: transparent;"_s.arg(S::css(status)));
}

// Visits each chip, so the earlier choice is cleared in the same pass that sets the new one. A
// value without a chip, such as 14, leaves none selected. It sends no periodChosen itself.
void RecordsSummaryCard::setSelectedDays(int days) {
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it)
        it.value()->setSelected(it.key() == days);
}
