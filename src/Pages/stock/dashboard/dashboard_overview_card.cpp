/*
 * Builds the gradient card at the top of the narrow dashboard: date and pill, today's revenue, a
 * thin rule and a grid of figures. The constructor turns the numbers into text once, and the
 * labels are then the only place that text is kept, so the getters read it back from them. Colours
 * come from the theme's constants and from white at different opacities, which lets the gradient
 * show through. The style helpers are free functions because their results go to the base class
 * before the object's own members exist.
 */
#include "Pages/stock/dashboard/dashboard_overview_card.h"

#include "Pages/stock/common/shop_glyph.h"
#include "Pages/stock/common/shop_money.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/dashboard/dashboard_grid.h"
#include "Pages/stock/dashboard/dashboard_paint.h"
#include "Pages/stock/dashboard/dashboard_pill.h"
#include "Pages/stock/dashboard/dashboard_rules.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "platform/ui/elided_label.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = DashboardTheme::Overview;
namespace I = DashboardTheme::Icon;

namespace {

const QColor kWhite(DashboardTheme::white);

// The opacity runs from 0 to 1. The shade seen on screen depends on what lies beneath, so these
// colours only suit a dark or coloured ground.
QColor white(double opacity) {
    return ShopPaint::withAlpha(kWhite, opacity);
}

// Sets no shadow, which is why the chip can pass a room of 0 to its base.
DashboardBoxStyle chipStyle() {
    DashboardBoxStyle style;
    style.fill = white(T::chipFill);
    style.border = white(T::chipBorder);
    style.radius = T::chipRadius;
    return style;
}

DashboardBoxStyle cardStyle() {
    DashboardBoxStyle style;
    // The stops have to run in rising order from 0 to 1, so `middleStop` must stay between the
    // two.
    style.stops = {{0.0, QColor(T::start)}, {T::middleStop, QColor(T::middle)}, {1.0, QColor(T::end)}};
    style.direction = DashboardBoxStyle::Direction::Diagonal;
    style.radius = T::radius;
    style.shadow = ShopPaint::withAlpha(QColor(T::middle), T::shadowOpacity);
    // The blur equals the room the constructor passes to the base, so at the sides the shadow
    // fades out within the space kept for it.
    style.shadowBlur = DashboardTheme::shadowRoom;
    style.shadowOffset = 4;
    return style;
}

// The fixed vertical policy holds a line at its hinted height, so spare height in a column does
// not stretch it.
ElidedLabel* line(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
    auto* label = new ElidedLabel(text, ElidedLabel::Rules{.vertical = QSizePolicy::Fixed}, parent);
    label->setFont(font);
    DashboardPaint::setTextColour(label, colour);
    return label;
}

// A thin line in white at 15 %.
class WhiteRule : public QWidget {
public:
    // Only the height is fixed; the column layout gives the rule its width.
    explicit WhiteRule(QWidget* parent)
        : QWidget(parent) {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), white(T::dividerOpacity));
    }
};

} // namespace

// `highlight` turns the icon and the value amber but leaves the label white. It is set once here,
// so a chip cannot change its state later.
DashboardKpiChip::DashboardKpiChip(char32_t icon, const QString& value, const QString& label, bool highlight,
                                   QWidget* parent)
    : DashboardBox(chipStyle(), 0, QMargins(8, 5, 8, 5), parent)
    , m_highlight(highlight) {
    setObjectName(u"dashboardKpiChip"_s);
    const QColor amber(T::highlight);
    auto* column = new QVBoxLayout(this);
    // The padding already went to the base class as margins; a layout margin would add to it.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(shopGlyph(icon, T::chipIcon, highlight ? amber : white(T::chipIconOpacity), this));
    m_value = line(value, DashboardPaint::font(T::chipValueFont, QFont::ExtraBold),
                   highlight ? amber : kWhite, this);
    m_value->setObjectName(u"dashboardKpiChipValue"_s);
    column->addWidget(m_value);
    m_label = line(label, DashboardPaint::font(T::chipLabelFont), white(T::chipLabelOpacity), this);
    m_label->setObjectName(u"dashboardKpiChipLabel"_s);
    column->addWidget(m_label);
}

QString DashboardKpiChip::value() const {
    return m_value->text();
}

QString DashboardKpiChip::label() const {
    return m_label->text();
}

// `today` is passed in and not read from the clock, so the caller decides the day. The date line
// is written once and does not move on at midnight while the card stays open.
DashboardOverviewCard::DashboardOverviewCard(const DashboardData& data, const QDate& today, QWidget* parent)
    : DashboardBox(cardStyle(), DashboardTheme::shadowRoom,
                   QMargins(T::padding, T::padding, T::padding, T::padding), parent) {
    setObjectName(u"dashboardOverview"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* top = new QHBoxLayout;
    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    heading->addWidget(line(LangService::t(u"stock_business_overview"_s),
                            DashboardPaint::font(T::titleFont, QFont::Bold), kWhite, this));
    m_date = new PlainLabel(LangService::t(u"stock_today"_s) + u" · "_s +
                                DashboardRules::overviewDate(today, Shop::figures(this)),
                            this);
    m_date->setObjectName(u"dashboardOverviewDate"_s);
    m_date->setFont(DashboardPaint::font(T::subtitleFont));
    DashboardPaint::setTextColour(m_date, white(T::subtitleOpacity));
    heading->addWidget(m_date);
    // The heading takes the spare width and pushes the pill to the right.
    top->addLayout(heading, 1);
    DashboardPill::Look live;
    live.colour = kWhite;
    live.tint = white(T::dividerOpacity);
    live.dot = QColor(T::liveGreen);
    live.font = DashboardPaint::font(T::liveFont, QFont::DemiBold);
    live.height = 24;
    // Half the height of 24, so the pill's ends are full half circles.
    live.radius = 12;
    // A fixed label: nothing on the card updates by itself.
    auto* pill = new DashboardPill(LangService::t(u"stock_live"_s), live, this);
    pill->setObjectName(u"dashboardOverviewLive"_s);
    // Without the alignment the layout would give the pill the whole height of the two-line
    // heading to sit in.
    top->addWidget(pill, 0, Qt::AlignTop);
    column->addLayout(top);
    column->addSpacing(8);

    column->addWidget(line(LangService::t(u"stock_revenue_today"_s), DashboardPaint::font(T::labelFont),
                           white(T::subtitleOpacity), this));
    m_revenue = line(Shop::_tzs(this, data.revenueToday),
                     DashboardPaint::font(T::revenueFont, QFont::ExtraBold), kWhite, this);
    m_revenue->setObjectName(u"dashboardOverviewRevenue"_s);
    column->addWidget(m_revenue);
    column->addSpacing(6);
    column->addWidget(new WhiteRule(this));
    column->addSpacing(6);

    // The argument is ignored: the number of columns stays the same at any width, and the chips
    // grow or shrink instead.
    const auto three = [](int) { return T::chipColumns; };
    m_chips = new DashboardGrid(three, {T::chipColumnGap, T::chipRowGap}, T::chipAspect, 0, this);
    m_chips->setObjectName(u"dashboardOverviewChips"_s);
    // Captures `this` because the formatter takes the widget as well as the amount; the lambda is
    // not kept beyond the constructor.
    const auto money = [this](double amount) { return Shop::_tzs(this, amount); };
    m_chips->addTile(new DashboardKpiChip(I::inventory, Shop::count(this, data.totalProducts),
                                          LangService::t(u"stock_total_products"_s), false));
    m_chips->addTile(new DashboardKpiChip(I::wallet, money(data.inventoryValue),
                                          LangService::t(u"stock_stock_value"_s), false));
    m_chips->addTile(new DashboardKpiChip(I::payments, money(data.profitToday),
                                          LangService::t(u"stock_profit_today"_s), false));
    m_chips->addTile(new DashboardKpiChip(I::priceTag, Shop::count(this, data.productsSoldToday),
                                          LangService::t(u"stock_products_sold"_s), false));
    // The highlight is fixed to this figure and does not depend on the count, so a count of 0 is
    // amber too.
    m_chips->addTile(new DashboardKpiChip(I::warning, Shop::count(this, data.lowStockCount),
                                          LangService::t(u"stock_low_stock"_s), true));
    // Takes `inventoryHealth`, the same field the narrow layout gives to its health card, so both
    // are drawn from one number.
    m_chips->addTile(new DashboardKpiChip(
        I::storefront, DashboardRules::percentText(data.inventoryHealth, Shop::figures(this)),
        LangService::t(u"stock_fill_rate"_s), false));
    column->addWidget(m_chips);
}

QString DashboardOverviewCard::dateLine() const {
    return m_date->text();
}

QString DashboardOverviewCard::revenue() const {
    return m_revenue->text();
}

// Builds a new list on each call; the chips in it stay part of the card and must not be deleted by
// the caller.
QList<DashboardKpiChip*> DashboardOverviewCard::chips() const {
    QList<DashboardKpiChip*> out;
    for (QWidget* tile : m_chips->tiles()) {
        // The cast is unchecked. It holds because the constructor adds nothing but
        // DashboardKpiChip to this grid; a tile of another type would make it undefined behaviour.
        out.append(static_cast<DashboardKpiChip*>(tile));
    }
    return out;
}
