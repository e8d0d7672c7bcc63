/*
 * Turns a tab index into the shop page shown for it. A table built once pairs each icon with a
 * translation key, and its row order is the tab numbering. The factory tests the indexes that have
 * a page of their own first, then uses the table row to dress a placeholder.
 */
#include "Pages/stock/shop_tabs.h"

#include "Pages/stock/alerts_page.h"
#include "Pages/stock/products_page.h"
#include "Pages/stock/shop_theme.h"
#include "Pages/stock/stock_dashboard_page.h"
#include "Pages/stock/stock_placeholder.h"
#include "services/lang_service.h"

using namespace Qt::StringLiterals;

const QList<ShopTabEntry>& ShopTabs::entries() {
    namespace I = ShopTheme::Icon;
    static const QList<ShopTabEntry> table{
        {I::grid, u"stock_dashboard"_s},        {I::shoppingBag, u"stock_products"_s},
        {I::shoppingCart, u"stock_new_sale"_s}, {I::receipt, u"stock_history"_s},
        {I::bell, u"stock_alerts"_s},           {I::calculator, u"stock_calculator"_s},
        {I::chartBar, u"stock_reports"_s},      {I::sparkle, u"stock_ai"_s},
    };
    return table;
}

QWidget* makeShopTab(int index, const ShopTabContext& context) {
    if (index == ShopTabs::dashboard)
        return new StockDashboardPage(context);
    if (index == ShopTabs::products)
        return new ProductsPage(context);
    if (index == ShopTabs::alerts)
        return new AlertsPage(context);
    // Calls that get here need an index from 0 to 7, as at() asserts on others. Index 5 would give
    // the calculator icon and the object name shopTab5.
    const ShopTabEntry& entry = ShopTabs::entries().at(index);
    // The other tabs stand in as placeholders until their pages land; the last one stays one.
    auto* page = new StockPlaceholder(LangService::t(entry.labelKey), entry.icon, context.palette);
    page->setObjectName(u"shopTab%1"_s.arg(index));
    context.follow(page, [page](const Palette& palette) { page->setShopPalette(palette); });
    return page;
}
