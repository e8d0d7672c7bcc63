/*
 * Turns the dashboard data into six card descriptions and builds a card from each. The
 * descriptions come from a free function that gets its money and number formatting passed in, so
 * it needs no widget. The grid supplies formatters tied to itself, then adds the cards in the
 * order of the list. Texts are written once at construction, so new data needs a new grid.
 */
#include "Pages/stock/dashboard/dashboard_kpi_grid.h"

#include "Pages/stock/common/shop_money.h"
#include "Pages/stock/dashboard/dashboard_rules.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "services/lang_service.h"

using namespace Qt::StringLiterals;
namespace I = DashboardTheme::Icon;
namespace T = DashboardTheme::Kpi;

QList<KpiSpec> dashboardKpiSpecs(const DashboardData& data, const Palette& palette,
                                 const std::function<QString(double)>& money, const QLocale& figures) {
    // Captured by reference, which holds because the lambda is used only before this function
    // returns.
    const auto count = [&figures](qint64 value) {
        // In the digits of the money beside them, with their separators.
        return LangService::count(value, figures);
    };
    // Leaves the series empty as well as the change. The first colour matters beyond the gradient:
    // the card also uses it for its hovered shadow.
    const auto look = [](char32_t icon, const QString& key, const QString& value, const QColor& from,
                         const QColor& to, int tile) {
        KpiSpec s;
        s.icon = icon;
        s.label = LangService::t(key);
        s.value = value;
        s.colors = {from, to};
        // Nothing is compared with an earlier period, so no tile has a change to show.
        Q_UNUSED(tile);
        return s;
    };
    // The list's order is the order on screen and gives the cards their numbered names, so moving
    // an entry renames the cards after it.
    return {
        look(I::payments, u"stock_revenue_today"_s, money(data.revenueToday), palette.primary, palette.accent,
             0),
        look(I::savings, u"stock_profit_today"_s, money(data.profitToday), palette.success,
             QColor(T::profitEnd), 1),
        look(I::inventory, u"stock_total_products"_s, count(data.totalProducts), palette.accent,
             QColor(T::productsEnd), 2),
        look(I::wallet, u"stock_stock_value"_s, money(data.inventoryValue), QColor(T::stockValueStart),
             palette.primary, 3),
        look(I::priceTag, u"stock_products_sold"_s, count(data.productsSoldToday), palette.warning,
             QColor(T::soldEnd), 4),
        look(I::warning, u"stock_low_stock"_s, count(data.lowStockCount), palette.danger, QColor(T::lowEnd),
             5),
    };
}

// The shadow room passed on is the same margin that each card keeps around its body.
DashboardKpiGrid::DashboardKpiGrid(const DashboardData& data, const Palette& palette, QWidget* parent)
    : DashboardGrid(DashboardRules::kpiColumns, {T::spacing, T::spacing}, T::aspect,
                    DashboardTheme::shadowRoom, parent) {
    setObjectName(u"dashboardKpiGrid"_s);
    // Used only while the specs are built and not kept by them, so capturing this is no tie to the
    // grid's lifetime.
    const auto money = [this](double amount) { return Shop::_tzs(this, amount); };
    const QList<KpiSpec> specs = dashboardKpiSpecs(data, palette, money, Shop::figures(this));
    for (int i = 0; i < specs.size(); ++i) {
        auto* card = new DashboardKpiCard(specs.at(i), palette);
        // Numbered from 0: revenue is dashboardKpiCard0 and low stock dashboardKpiCard5.
        card->setObjectName(u"dashboardKpiCard%1"_s.arg(i));
        addTile(card);
    }
}

QList<DashboardKpiCard*> DashboardKpiGrid::cards() const {
    QList<DashboardKpiCard*> out;
    for (QWidget* tile : tiles()) {
        // The unchecked cast holds because the constructor adds nothing but KPI cards; a tile of
        // another type added to this grid would break it.
        out.append(static_cast<DashboardKpiCard*>(tile));
    }
    return out;
}
