/*
 * Shows real dashboard pages on a backend rebuilt for every test and checks what they display,
 * which callbacks they trigger and when they load. The helpers write rows through the global
 * supabase() client, stand in for the surrounding shop and read or click the page's widgets.
 * Loading is asynchronous, so a test first waits for the page to settle and only then attaches
 * signal spies or reads figures. The second class uses a backend whose answers can be held,
 * released or refused, which makes the order of replies controllable. A single main runs both
 * classes.
 */
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/dashboard/dashboard_button.h"
#include "Pages/stock/dashboard/dashboard_fill_bar.h"
#include "Pages/stock/dashboard/dashboard_health_panel.h"
#include "Pages/stock/dashboard/dashboard_health_ring.h"
#include "Pages/stock/dashboard/dashboard_insights.h"
#include "Pages/stock/dashboard/dashboard_kpi_card.h"
#include "Pages/stock/dashboard/dashboard_kpi_grid.h"
#include "Pages/stock/dashboard/dashboard_low_stock_rows.h"
#include "Pages/stock/dashboard/dashboard_mobile_insights.h"
#include "Pages/stock/dashboard/dashboard_mobile_quick_actions.h"
#include "Pages/stock/dashboard/dashboard_mobile_sections.h"
#include "Pages/stock/dashboard/dashboard_narrow_layout.h"
#include "Pages/stock/dashboard/dashboard_overview_card.h"
#include "Pages/stock/dashboard/dashboard_paragraph.h"
#include "Pages/stock/dashboard/dashboard_quick_actions.h"
#include "Pages/stock/dashboard/dashboard_ranked_rows.h"
#include "Pages/stock/dashboard/dashboard_recent_sales.h"
#include "Pages/stock/dashboard/dashboard_wide_layout.h"
#include "Pages/stock/dashboard/stock_dashboard_page.h"
#include "platform/ui/error_view.h"
#include "platform/ui/navigator.h"
#include "platform/ui/pull_to_refresh.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "support/await_task.h"
#include "support/held_backend.h"
#include "support/test_backend.h"

#include <memory>

#include <QGraphicsOpacityEffect>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Needs a signed-in user, since the session is dereferenced for the user id. The selling price is
// twice the buying price, and the returned id is what addSale() needs to refer to the product.
qint64 addProduct(const QString& name, qint64 stock, qint64 reorder, double buying) {
    const QJsonObject row{{u"user_id"_s, supabase().auth().currentSession()->user.id},
                          {u"name"_s, name},
                          {u"stock_quantity"_s, stock},
                          {u"reorder_level"_s, reorder},
                          {u"buying_price"_s, buying},
                          {u"selling_price"_s, buying * 2}};
    // select() with single() makes the insert answer with the stored row as one object instead of
    // a list, so the id can be read straight from it.
    const QJsonValue stored =
        await(supabase().from(u"products"_s).insert(row).select(u"id"_s).single().execute());
    return stored.toObject().value(u"id"_s).toInteger();
}

// When the test's sales are made: a minute ago, unless that was yesterday (a run just after
// midnight), then now.
bool saleMinuteAgoIsToday() {
    // At 00:00:30 a minute earlier is 23:59:30 of the day before, so this gives false.
    return QDateTime::currentDateTime().addSecs(-60).date() == QDate::currentDate();
}

// A sale of today, as the checkout writes it.
void addSale(qint64 productId, qint64 quantity, double unitPrice) {
    // A sale dated yesterday would be missing from today's figures, so just after midnight it is
    // dated now.
    const int secondsAgo = saleMinuteAgoIsToday() ? 60 : 0;
    // The total is written out with no discount, for example 4 × 1000 = 4000. The time is stored
    // in UTC, while the check above decides about today in local time.
    const QJsonObject row{
        {u"product_id"_s, productId},
        {u"user_id"_s, supabase().auth().currentSession()->user.id},
        {u"quantity"_s, quantity},
        {u"unit_price"_s, unitPrice},
        {u"discount_percent"_s, 0},
        {u"total_amount"_s, double(quantity) * unitPrice},
        {u"created_at"_s, QDateTime::currentDateTimeUtc().addSecs(-secondsAgo).toString(Qt::ISODateWithMs)}};
    await(supabase().from(u"sales"_s).insert(row).execute());
}

// The shop shell's side of a tab: the tab changes it was asked for, and the theme it follows.
struct Shell {
    QList<int> tabs;
    std::function<void(const Palette&)> applyPalette;

    // The callbacks keep a pointer to this Shell, so it must outlive the page. The tests declare
    // it before the page, which destroys it later.
    ShopTabContext context() {
        ShopTabContext c;
        c.onNav = [this](int index) { tabs.append(index); };
        // Only the latest callback is kept and the QObject is ignored, so a Shell serves one page
        // at a time and does not notice when that page is gone.
        c.followPalette = [this](QObject*, std::function<void(const Palette&)> apply) {
            applyPalette = std::move(apply);
        };
        return c;
    }
};

// Works only while the wide layout is showing. Tiles count from 0: revenue, profit, products,
// stock value, products sold, low stock.
QString kpiValue(StockDashboardPage& page, int tile) {
    return page.wideLayout()->kpiGrid()->cards().at(tile)->look().value;
}

// A null widget fails the test, but QVERIFY returns from this helper only, so the caller continues
// with its next line.
void click(QWidget* widget) {
    QVERIFY(widget);
    const QRect area = widget->rect();
    QTest::mouseClick(widget, Qt::LeftButton, {}, area.center());
}

} // namespace

// The dashboard page over a real store: the empty figures of a signed-out user, a shop with
// products and sales in both layouts, the links and actions, the theme and money changes without
// a load, and its loads: a refresh that replaces a pending one, a failure and its retry.
class TestStockDashboardPage : public QObject {
    Q_OBJECT

private:
    // Made anew by init() and dropped by cleanup(), so no user or row passes from one test to the
    // next. The pages are locals of the tests and therefore gone before the store is.
    std::unique_ptr<TestBackend> m_store;

    // A user with four products, two of them low, and three sales of today.
    void seedShop() {
        // Signing up comes first because every insert below uses the session. The sales add up to
        // 4 × 1000 + 2 × 1500 + 1 × 1000 = 8000 and to 7 units, figures that several tests expect.
        m_store->signUp(u"ada@example.com"_s);
        const qint64 water = addProduct(u"Water bottle"_s, 40, 10, 500);
        const qint64 soap = addProduct(u"Soap"_s, 3, 10, 800);
        addProduct(u"Charger cable"_s, 0, 0, 2000);
        addProduct(u"Notebook"_s, 25, 5, 300);
        addSale(water, 4, 1000);
        addSale(soap, 2, 1500);
        addSale(water, 1, 1000);
    }

    std::unique_ptr<StockDashboardPage> shownPage(Shell& shell, int width) {
        auto page = std::make_unique<StockDashboardPage>(shell.context());
        page->resize(width, 900);
        page->show();
        // QTRY_VERIFY contains a plain return, which does not compile in a function that returns a
        // value, hence the lambda around it. After a timeout the failure is recorded and the page
        // is still handed back.
        [&] { QTRY_VERIFY(!page->isLoading()); }();
        return page;
    }

private slots:
    // Counts are grouped like the money beside them, in the language's way.
    void kpiCountsAreGrouped_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("products");
        QTest::addColumn<QString>("low");
        QTest::addRow("English") << u"en"_s << u"100,000"_s << u"5,894"_s;
        // Hindi groups the last three digits and then pairs, so 100000 becomes 1,00,000. A number
        // of four digits looks the same in both languages.
        QTest::addRow("Hindi") << u"hi"_s << u"1,00,000"_s << u"5,894"_s;
    }
    void kpiCountsAreGrouped() {
        QFETCH(QString, language);
        QFETCH(QString, products);
        QFETCH(QString, low);
        // The specs hold finished texts, so the language has to be in place before they are built.
        await(LangService::setLanguage(language));
        DashboardData data = DashboardData::empty();
        data.totalProducts = 100000;
        data.lowStockCount = 5894;
        const auto money = [](double amount) -> QString { return QString::number(amount); };
        const QList<KpiSpec> specs = dashboardKpiSpecs(data, Palette::light(), money);
        QCOMPARE(specs.at(2).value, products);
        QCOMPARE(specs.at(5).value, low);
        // The language is shared by the whole process, and later tests expect bare keys as texts.
        LangService::reset();
    }

    // Both switches are static and so apply to every test of the class; suppliersFadeIn() turns
    // them on for itself and off again.
    void initTestCase() {
        Navigator::setAnimationsEnabled(false);
        ShopMotion::setEnabled(false);
    }

    void init() {
        // The currency notifier is global too. Resetting it brings back the default rupee sign
        // after a test that switched to shillings.
        CurrencyProvider::notifier().update(UserPreferences());
        m_store = std::make_unique<TestBackend>();
    }
    void cleanup() { m_store.reset(); }

    // Nobody signs up here, so the page has to settle on empty data without reporting an error.
    void signedOutShowsEmptyFigures() {
        Shell shell;
        auto page = shownPage(shell, 1280);
        QCOMPARE(page->view(), StockDashboardPage::View::Wide);
        QVERIFY(page->errorMessage().isEmpty());
        QCOMPARE(*page->data(), DashboardData::empty());
        DashboardWideLayout* wide = page->wideLayout();
        QCOMPARE(kpiValue(*page, 0), u"₹0"_s);
        QCOMPARE(kpiValue(*page, 2), u"0"_s);
        QCOMPARE(kpiValue(*page, 5), u"0"_s);
        // With no products at all the ring reads 100%, not 0%.
        QCOMPARE(wide->health()->ring()->centreText(), u"100%"_s);
        QCOMPARE(wide->lowStock()->findChild<DashboardParagraph*>(u"dashboardEmptyText"_s)->text(),
                 u"stock_no_low_stock_items"_s);
        QVERIFY(wide->recentSales()->rows().isEmpty());
        QVERIFY(wide->topProducts()->rows().isEmpty());
        QCOMPARE(wide->insights()->badgeText(), LangService::plural(u"stock_new_count"_s, 0));
    }

    void shopFiguresInTheWideLayout() {
        seedShop();
        Shell shell;
        auto page = shownPage(shell, 1280);
        QCOMPARE(page->view(), StockDashboardPage::View::Wide);
        // The revenue of the three seeded sales, grouped and with the default currency sign.
        QCOMPARE(kpiValue(*page, 0), u"₹8,000"_s);
        QCOMPARE(kpiValue(*page, 2), u"4"_s);
        QCOMPARE(kpiValue(*page, 4), u"7"_s);
        // Soap is low; the charger cable is out of stock, which the low-stock tile does not count.
        QCOMPARE(kpiValue(*page, 5), u"1"_s);
        DashboardWideLayout* wide = page->wideLayout();
        QCOMPARE(wide->kpiGrid()->columnCount(), 6);
        QCOMPARE(wide->quickActions()->columnCount(), 3);

        const QList<DashboardLowStockTableRow*> low = wide->lowStock()->rows();
        QCOMPARE(low.size(), 2);
        // The item with no stock comes before Soap, which still has 3.
        QCOMPARE(low.at(0)->name(), u"Charger cable"_s);
        QCOMPARE(low.at(0)->quantityText(), u"0/0"_s);
        // A stock of 0 against a level of 0 gives a full bar, the same result stockFill() has for
        // that pair.
        QCOMPARE(low.at(0)->bar()->fraction(), 1.0);
        QCOMPARE(low.at(1)->name(), u"Soap"_s);
        QVERIFY(low.at(1)->isCritical());

        const QList<DashboardRankedProductRow*> top = wide->topProducts()->rows();
        // Two of the four products were sold, so only those are ranked, while the recent sales
        // list all three sales. Water bottle leads both by units, 5 to 2, and by revenue, 5000 to
        // 3000, so this does not show which of them decides the order.
        QCOMPARE(top.size(), 2);
        QCOMPARE(top.at(0)->name(), u"Water bottle"_s);
        QCOMPARE(top.at(0)->badgeText(), u"🥇"_s);
        QCOMPARE(wide->recentSales()->rows().size(), 3);
        // The third column is the sale's age. It depends on the dating in addSale(): 60 seconds
        // read as one minute, a sale dated now as "Just now".
        QCOMPARE(wide->recentSales()->rows().at(0).at(2),
                 saleMinuteAgoIsToday() ? LangService::plural(u"stock_minutes_ago"_s, 1) : u"Just now"_s);
        QVERIFY(wide->insights()->grid());
        // The badge is compared with the loaded list's own size, so the test does not fix how many
        // insights the seed data produces.
        QCOMPARE(wide->insights()->badgeText(),
                 LangService::plural(u"stock_new_count"_s, page->data()->insights.size()));
    }

    void layoutFollowsItsOwnWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<StockDashboardPage::View>("view");
        QTest::newRow("352") << 352 << StockDashboardPage::View::Wide;
        QTest::newRow("351") << 351 << StockDashboardPage::View::Narrow;
        QTest::newRow("420") << 420 << StockDashboardPage::View::Wide;
        QTest::newRow("320") << 320 << StockDashboardPage::View::Narrow;
    }
    void layoutFollowsItsOwnWidth() {
        QFETCH(int, width);
        QFETCH(StockDashboardPage::View, view);
        seedShop();
        Shell shell;
        auto page = shownPage(shell, 800);
        // The spy is attached after the load has finished, so it records only what the resize
        // causes.
        QSignalSpy views(page.get(), &StockDashboardPage::viewChanged);
        page->resize(width, 900);
        QTRY_COMPARE(page->view(), view);
        // Crossing the width draws the same figures again; it never loads.
        for (const QList<QVariant>& change : views) {
            QVERIFY(change.first().value<StockDashboardPage::View>() != StockDashboardPage::View::Loading);
        }
        QCOMPARE(page->data()->totalProducts, 4);
    }

    void narrowCards() {
        seedShop();
        Shell shell;
        auto page = shownPage(shell, 340);
        DashboardNarrowLayout* narrow = page->narrowLayout();
        // The layout pointer is used right below, so a page that is not narrow at 340 must stop
        // the test here.
        QVERIFY(narrow);
        QCOMPARE(narrow->overview()->revenue(), u"₹8,000"_s);
        QCOMPARE(narrow->overview()->dateLine(),
                 u"stock_today · "_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s));
        QCOMPARE(narrow->lowStock()->rows().size(), 2);
        QCOMPARE(narrow->topSellers()->rows().size(), 2);
        QCOMPARE(narrow->recentSales()->rows().size(), 3);
        // Matches the seeded shop, where two of the four products are low or out of stock: 2 / 4 =
        // 50%.
        QCOMPARE(narrow->overview()->chips().at(5)->value(), u"50%"_s);
    }

    // In the wide layout most names belong to a whole panel, in the narrow one to the link itself;
    // the test sorts this out with a cast.
    void linksSelectTheirTabs_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("tab");
        QTest::newRow("wide recent sales: the checkout") << 1280 << u"dashboardRecentSales"_s << 2;
        QTest::newRow("wide best sellers: products") << 1280 << u"dashboardTopProducts"_s << 1;
        QTest::newRow("wide low stock: alerts") << 1280 << u"dashboardLowStock"_s << 4;
        QTest::newRow("wide insights: reports") << 1280 << u"dashboardViewInsights"_s << 6;
        QTest::newRow("narrow low stock: alerts") << 340 << u"dashboardMobileLink_lowStock"_s << 4;
        QTest::newRow("narrow best sellers: products") << 340 << u"dashboardMobileLink_topSellers"_s << 1;
        QTest::newRow("narrow recent sales: the checkout")
            << 340 << u"dashboardMobileLink_recentSales"_s << 2;
        QTest::newRow("narrow insights: reports") << 340 << u"dashboardMobileViewInsights"_s << 6;
    }
    void linksSelectTheirTabs() {
        QFETCH(int, width);
        QFETCH(QString, link);
        QFETCH(int, tab);
        // No shop is seeded, so the links must also exist and work when the lists are empty.
        Shell shell;
        auto page = shownPage(shell, width);
        QWidget* target = page->findChild<QWidget*>(link);
        QVERIFY(target);
        // A panel's link is the one inside its header.
        if (auto* panel = qobject_cast<DashboardPanelCard*>(target)) {
            target = panel->link();
        }
        // The target can lie below the lower edge of the 900-pixel window, so it is scrolled into
        // view before the click.
        page->findChild<QScrollArea*>(u"dashboardScroll"_s)->ensureWidgetVisible(target);
        click(target);
        // Comparing the whole list also catches a link that fires twice.
        QCOMPARE(shell.tabs, QList<int>{tab});
        QCOMPARE(page->view(),
                 width >= 352 ? StockDashboardPage::View::Wide : StockDashboardPage::View::Narrow);
    }

    void quickActionsSelectTheirTabs_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("width");
        QTest::newRow("wide cards") << u"dashboardQuickAction_"_s << 1280;
        QTest::newRow("narrow tiles") << u"dashboardMobileQuickAction_"_s << 340;
    }
    void quickActionsSelectTheirTabs() {
        QFETCH(QString, prefix);
        QFETCH(int, width);
        Shell shell;
        auto page = shownPage(shell, width);
        // Suppliers is absent because it selects no tab; suppliersOpenOverTheShop() covers it.
        // Both layouts use the same action names behind different prefixes.
        const QList<QPair<QString, int>> actions{
            {u"newSale"_s, 2}, {u"products"_s, 1}, {u"calculator"_s, 5}, {u"reports"_s, 6}, {u"alerts"_s, 4}};
        for (const auto& [name, tab] : actions) {
            auto* button = page->findChild<QAbstractButton*>(prefix + name);
            QVERIFY2(button, qPrintable(name));
            // Cleared before each action, so a single expected tab proves that this button alone
            // sent it, and only once.
            shell.tabs.clear();
            button->click();
            QCOMPARE(shell.tabs, QList<int>{tab});
        }
    }

    void suppliersOpenOverTheShop_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << u"dashboardQuickAction_suppliers"_s << 1280;
        QTest::newRow("narrow") << u"dashboardMobileQuickAction_suppliers"_s << 340;
    }
    void suppliersOpenOverTheShop() {
        QFETCH(QString, action);
        QFETCH(int, width);
        Shell shell;
        Navigator navigator;
        auto* page = new StockDashboardPage(shell.context());
        // The suppliers action needs a navigator above the page, so this test pushes the page onto
        // one instead of using shownPage().
        navigator.push(page, Navigator::Transition::None);
        navigator.resize(width, 900);
        navigator.show();
        QTRY_VERIFY(!page->isLoading());
        QTRY_COMPARE(page->view(),
                     width >= 352 ? StockDashboardPage::View::Wide : StockDashboardPage::View::Narrow);
        page->findChild<QAbstractButton*>(action)->click();
        // The suppliers page is stacked on top and the dashboard stays beneath it, which is why
        // going back finds the same page object with its view unchanged.
        QCOMPARE(navigator.depth(), 2);
        QCOMPARE(navigator.current()->objectName(), u"dashboardSuppliersPage"_s);
        QVERIFY(shell.tabs.isEmpty());
        // Leaving it returns to the dashboard as it was.
        QVERIFY(navigator.pop());
        QCOMPARE(navigator.depth(), 1);
        QCOMPARE(navigator.current(), page);
        QCOMPARE(page->view(),
                 width >= 352 ? StockDashboardPage::View::Wide : StockDashboardPage::View::Narrow);

        // Without a navigator above it the action does nothing.
        StockDashboardPage alone(shell.context());
        alone.resize(width, 900);
        alone.show();
        QTRY_VERIFY(!alone.isLoading());
        alone.findChild<QAbstractButton*>(action)->click();
        QVERIFY(shell.tabs.isEmpty());
    }

    void suppliersFadeIn() {
        // Both switches must be on before the click, since the fade starts as the suppliers page
        // is opened.
        Navigator::setAnimationsEnabled(true);
        ShopMotion::setEnabled(true);
        Shell shell;
        Navigator navigator;
        auto* page = new StockDashboardPage(shell.context());
        navigator.push(page, Navigator::Transition::None);
        navigator.resize(1280, 900);
        navigator.show();
        QTRY_VERIFY(!page->isLoading());
        page->findChild<QAbstractButton*>(u"dashboardQuickAction_suppliers"_s)->click();
        QWidget* suppliers = navigator.current();
        QCOMPARE(suppliers->objectName(), u"dashboardSuppliersPage"_s);
        // No events are processed between the click and these checks, so the opacity is read
        // before the animation can have finished.
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(suppliers->graphicsEffect());
        QVERIFY(fade);
        QVERIFY(fade->opacity() < 1.0);
        // The fade ends fully shown and leaves no effect behind.
        QTRY_VERIFY(!suppliers->graphicsEffect());
        // Static switches stay as they are left, and the tests that follow rely on them being off.
        Navigator::setAnimationsEnabled(false);
        ShopMotion::setEnabled(false);
    }

    void themeAndMoneyChangesDrawWithoutALoad() {
        seedShop();
        Shell shell;
        auto page = shownPage(shell, 1280);
        QSignalSpy views(page.get(), &StockDashboardPage::viewChanged);
        // Calling an empty std::function throws, so this first makes sure that the page registered
        // its callback.
        QVERIFY(shell.applyPalette);
        shell.applyPalette(Palette::dark());
        QVERIFY(page->shopPalette().isDark);
        QCOMPARE(page->view(), StockDashboardPage::View::Wide);
        QCOMPARE(page->wideLayout()->kpiGrid()->cards().at(0)->look().colors[0], Palette::dark().primary);

        // The checks below do not wait, so the notifier has to reach the page within this call.
        // The same 8000 is then shown with the new sign.
        CurrencyProvider::notifier().update(
            UserPreferences().withCurrencyCode(u"TZS"_s).withCurrencySymbol(u"TSh"_s).withCurrencyLocale(
                u"en_US"_s));
        QCOMPARE(kpiValue(*page, 0), u"TSh8,000"_s);
        // A load would pass through the loading view and be counted by the spy, so zero changes
        // shows that the figures were only drawn again.
        QCOMPARE(views.count(), 0);
        QCOMPARE(page->data()->totalProducts, 4);
    }

    // Products added on another tab while the dashboard was hidden show when it is next shown,
    // without the loading view in between.
    void changesSinceTheLoadShowWhenNextShown() {
        seedShop();
        Shell shell;
        auto page = shownPage(shell, 1280);
        QSignalSpy views(page.get(), &StockDashboardPage::viewChanged);
        page->hide();
        addProduct(u"Tea"_s, 50, 5, 100);
        addProduct(u"Rice"_s, 2, 5, 100);
        addProduct(u"Salt"_s, 0, 5, 100);
        // Pending change notices get their chance to arrive here; the hidden page must still hold
        // the 4 products of its last load.
        QCoreApplication::processEvents();
        QCOMPARE(page->data()->totalProducts, 4);

        page->show();
        // The reload runs in the background after show(), so this waits until 4 + 3 = 7 products
        // are there. The spy then confirms that the view never changed.
        QTRY_COMPARE(page->data()->totalProducts, 7);
        QCOMPARE(kpiValue(*page, 2), u"7"_s);
        QCOMPARE(views.count(), 0);
    }
};

// The page's loads over a store whose answers can be held back or refused.
class TestStockDashboardLoads : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<HeldStore> m_store;

    // Every test of this class starts signed in, because addProduct() needs a session.
    void signUp() {
        await(supabase().auth().signUp(u"bo@example.com"_s, u"secret-123"_s,
                                       QJsonObject{{u"name"_s, u"Bo"_s}}));
    }

private slots:
    void initTestCase() {
        Navigator::setAnimationsEnabled(false);
        ShopMotion::setEnabled(false);
    }
    void init() {
        CurrencyProvider::notifier().update(UserPreferences());
        // The store has to exist before signUp(), which already sends a request and waits for its
        // answer.
        m_store = std::make_unique<HeldStore>();
        signUp();
    }
    void cleanup() { m_store.reset(); }

    void refreshReplacesThePendingLoad() {
        // Written before hold(), because await() would otherwise wait for an answer that is being
        // held back.
        addProduct(u"Soap"_s, 20, 5, 100);
        HeldBackend& gate = m_store->backend();
        gate.hold();
        // The counter also includes the requests of the sign-up and the insert, so only the
        // difference from this value belongs to the page.
        const int before = gate.started();
        StockDashboardPage page;
        page.resize(1280, 900);
        page.show();
        QVERIFY(gate.started() > before);
        // Waits until every request the page has started is held, so that none of the first load's
        // answers can slip through later.
        QTRY_COMPARE(gate.waiting(), gate.started() - before);
        QCOMPARE(page.view(), StockDashboardPage::View::Loading);

        // While the first load's answers wait, the shop changes and a refresh starts a newer load.
        gate.stopHolding();
        addProduct(u"Towel"_s, 2, 5, 100);
        page.refresh();
        QTRY_COMPARE(page.view(), StockDashboardPage::View::Wide);
        QCOMPARE(page.data()->totalProducts, 2);
        QCOMPARE(kpiValue(page, 2), u"2"_s);

        // The older answer arrives last and is dropped.
        QSignalSpy views(&page, &StockDashboardPage::viewChanged);
        gate.release();
        QTRY_COMPARE(gate.waiting(), 0);
        // Lets the released answers reach the page before checking that they changed nothing;
        // without it the checks could pass too early.
        QCoreApplication::processEvents();
        QCOMPARE(views.count(), 0);
        QCOMPARE(page.data()->totalProducts, 2);
        QCOMPARE(kpiValue(page, 2), u"2"_s);
    }

    void pullShowsLoadingUntilTheNewFigures() {
        HeldBackend& gate = m_store->backend();
        StockDashboardPage page;
        page.resize(1280, 900);
        page.show();
        QTRY_COMPARE(page.view(), StockDashboardPage::View::Wide);
        QCOMPARE(page.data()->totalProducts, 0);

        addProduct(u"Soap"_s, 20, 5, 100);
        // Holding starts only after the insert has been answered, and it keeps the pulled load
        // pending long enough to observe the state in between.
        gate.hold();
        const int before = gate.started();
        QVERIFY(page.pullToRefresh()->requestRefresh());
        QCOMPARE(page.view(), StockDashboardPage::View::Loading);
        // A pull drops the old figures at once, unlike the reload of a page shown again, which
        // keeps them until the new ones arrive.
        QVERIFY(!page.data());
        QTRY_COMPARE(gate.waiting(), gate.started() - before);
        QVERIFY(page.pullToRefresh()->isRefreshing());
        // A second pull while one runs is ignored.
        QVERIFY(!page.pullToRefresh()->requestRefresh());

        gate.release();
        QTRY_COMPARE(page.view(), StockDashboardPage::View::Wide);
        QVERIFY(!page.pullToRefresh()->isRefreshing());
        QCOMPARE(page.data()->totalProducts, 1);
    }

    void failureShowsTheErrorAndRetryLoads() {
        HeldBackend& gate = m_store->backend();
        // Written before the page listens: its change event would otherwise reload the page
        // and replace the error view under the test's hand.
        addProduct(u"Soap"_s, 1, 5, 100);
        // Refusal begins after the insert and before the page is shown, so the page's first load
        // is the one that fails.
        gate.fail(u"connection lost"_s);
        StockDashboardPage page;
        page.resize(420, 800);
        page.show();
        QTRY_COMPARE(page.view(), StockDashboardPage::View::Error);
        QVERIFY2(page.errorMessage().contains(u"connection lost"_s), qPrintable(page.errorMessage()));
        // The cast checks that the visible view really is the error view, whose retry button is
        // clicked below.
        auto* view = qobject_cast<ErrorView*>(page.currentView());
        QVERIFY(view);
        QCOMPARE(view->message(), page.errorMessage());
        QCOMPARE(page.findChild<QLabel*>(u"dashboardErrorTitle"_s)->text(),
                 u"stock_failed_to_load_dashboard"_s);
        QVERIFY(!page.data());

        // The store must answer again before the click, or the retry would only lead back to the
        // error.
        gate.heal();
        click(view->retryButton());
        QTRY_COMPARE(page.view(), StockDashboardPage::View::Wide);
        QVERIFY(page.errorMessage().isEmpty());
        // The one product has a stock of 1 against a level of 5, so it counts as low.
        QCOMPARE(page.data()->lowStockCount, 1);
    }
};

// Written by hand because QTEST_MAIN runs just one class. The widgets of both classes need this
// one QApplication, which must be created first.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int status = 0;
    {
        // The block destroys the first test object before the second one is made. qExec() returns
        // 0 only when nothing failed, so combining the results with OR keeps a failure of either
        // class in the exit code.
        TestStockDashboardPage page;
        status |= QTest::qExec(&page, argc, argv);
    }
    {
        TestStockDashboardLoads loads;
        status |= QTest::qExec(&loads, argc, argv);
    }
    return status;
}

#include "tst_stock_dashboard_page.moc"
