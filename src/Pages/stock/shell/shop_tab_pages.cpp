/*
 * Turns a tab index into a newly allocated page through a chain of comparisons. Seven tabs build
 * their page from the shared context, the ai tab learns its workspace from an asynchronous read,
 * and an index that matches none of them becomes a placeholder described by the tab table.
 */
#include "Pages/stock/shell/shop_tab_pages.h"

#include "Pages/coach/ai_page.h"
#include "Pages/stock/alerts/alerts_page.h"
#include "Pages/stock/analytics/sales_analytics_page.h"
#include "Pages/stock/calculator/calculator_page.h"
#include "Pages/stock/checkout/sales_page.h"
#include "Pages/stock/common/stock_placeholder.h"
#include "Pages/stock/dashboard/stock_dashboard_page.h"
#include "Pages/stock/history/sales_history_page.h"
#include "Pages/stock/products/products_page.h"
#include "platform/ui/coroutine_guard.h"
#include "services/lang_service.h"
#include "services/workspace_service.h"

using namespace Qt::StringLiterals;

QWidget* makeShopTab(int index, const ShopTabContext& context) {
    if (index == ShopTabs::dashboard)
        return new StockDashboardPage(context);
    if (index == ShopTabs::products)
        return new ProductsPage(context);
    if (index == ShopTabs::newSale)
        return new SalesPage(context);
    if (index == ShopTabs::history)
        return new SalesHistoryPage(context);
    if (index == ShopTabs::alerts)
        return new AlertsPage(context);
    if (index == ShopTabs::calculator)
        return new CalculatorPage(context);
    if (index == ShopTabs::reports)
        return new SalesAnalyticsPage(context);
    if (index == ShopTabs::ai) {
        // The shop's coach answers about the business workspace, known once the workspaces are read.
        auto* page = new AiPage(0);
        // The page can be returned and shown before this read finishes; its workspace id is set
        // afterwards.
        runGuarded(
            page,
            [page = QPointer(page)]() -> QCoro::Task<void> {
                const auto ids =
                    WorkspaceService::getWorkspaceIds(co_await WorkspaceService().getWorkspaces());
                // The page may be destroyed while the read is waiting. The QPointer is null then,
                // and the result is dropped.
                if (page)
                    page->setWorkspaceId(ids.value(u"business"_s));
            },
            [](const QString&) {});
        return page;
    }
    // The index is not checked here, so the caller must pass one that exists in the tab table.
    const ShopTabEntry& entry = ShopTabs::entries().at(index);
    // The other tabs stand in as placeholders until their pages land; the last one stays one.
    auto* page = new StockPlaceholder(LangService::t(entry.labelKey), entry.icon, context.palette);
    page->setObjectName(u"shopTab%1"_s.arg(index));
    // The placeholder receives a palette and not the context, so later palettes reach it through
    // this callback.
    context.follow(page, [page](const Palette& palette) { page->setShopPalette(palette); });
    return page;
}
