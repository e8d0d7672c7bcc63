/*
 * Supplies the fixed icon and label-key table of the tabs, built on the first call and shared
 * afterwards.
 */
#include "Pages/stock/common/shop_tabs.h"

#include "Pages/stock/common/shop_theme.h"

using namespace Qt::StringLiterals;

const QList<ShopTabEntry>& ShopTabs::entries() {
    namespace I = ShopTheme::Icon;
    // Position is the tab index, so the order must match the constants in ShopTabs: newSale is 2,
    // the shoppingCart entry.
    static const QList<ShopTabEntry> table{
        {I::grid, u"stock_dashboard"_s},        {I::shoppingBag, u"stock_products"_s},
        {I::shoppingCart, u"stock_new_sale"_s}, {I::receipt, u"stock_history"_s},
        {I::bell, u"stock_alerts"_s},           {I::calculator, u"stock_calculator"_s},
        {I::chartBar, u"stock_reports"_s},      {I::sparkle, u"stock_ai"_s},
    };
    return table;
}
