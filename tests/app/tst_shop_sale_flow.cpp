/*
 * Sells two pieces of one product in the checkout and follows the result through the history and
 * products tabs. All three tabs work on the same embedded store, so the later ones show what the
 * sale wrote. The steps must keep their order: the user, the preferences and the product exist
 * before the window opens, and the sale is finished before the other tabs are read. Each tab is
 * waited for until it is visible and has loaded its rows.
 */
#include "Pages/shell/homepage.h"
#include "Pages/stock/checkout/sales_page.h"
#include "Pages/stock/history/sales_history_model.h"
#include "Pages/stock/history/sales_history_page.h"
#include "Pages/stock/products/product_desktop_row.h"
#include "Pages/stock/products/product_table_model.h"
#include "Pages/stock/products/products_page.h"
#include "Pages/stock/shell/home_stock_page.h"
#include "app/main_app.h"
#include "client/client.h"
#include "platform/device/device_preferences.h"
#include "platform/embedded/embedded_backend.h"
#include "platform/store/product_store_functions.h"
#include "platform/store/sales_store_functions.h"
#include "platform/ui/navigator.h"
#include "services/lang_service.h"
#include "services/user_preferences.h"
#include "services/user_preferences_service.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <memory>

#include <QAbstractButton>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// One sale across the shop's tabs through the real root, signed in on the embedded store, driven
// with clicks and keys: the checkout sells, the history shows the sale with its total and profit,
// and the products tab shows the lowered stock.
class TestShopSaleFlow : public QObject {
    Q_OBJECT

private slots:
    // Set once for all tests of the class, so that no page change has to wait for a transition.
    void initTestCase() { Navigator::setAnimationsEnabled(false); }

    // Gives each test its own store and preferences, so the counts of exactly one sale and one
    // product hold. The language is loaded after the service has its preferences, and before any
    // page asks for a text.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_prefs = std::make_unique<DevicePreferences>(m_dir->filePath(u"preferences.ini"_s));
        LangService::reset();
        LangService::setPreferences(m_prefs.get());
        await(LangService::load(u"en"_s));
        m_store = std::make_unique<TestBackend>();
        // The functions the application registers beside those of the test store.
        registerProductFunctions(m_store->backend().functions());
        registerSalesFunctions(m_store->backend().functions());
    }

    // Pages are destroyed before the store they read from; the DeferredDelete pass catches those
    // that were only scheduled for deletion. The language service is detached from the preferences
    // before these are freed, and the directory with their file goes last.
    void cleanup() {
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_store.reset();
        LangService::setPreferences(nullptr);
        LangService::reset();
        m_prefs.reset();
        m_dir.reset();
    }

    // The figures checked below follow from the product: two pieces at 1500 make a total of 3000,
    // their buying price is 2 x 800 = 1600, so the profit is 1400, and of 5 in stock 3 are left.
    void aSaleReachesTheHistoryAndTheStock() {
        m_store->signUp(u"till@example.com"_s);
        QVERIFY(await(UserPreferencesService().save(
            UserPreferences(UserPreferences::Fields{.currencyCode = u"TZS"_s,
                                                    .currencySymbol = u"TSh"_s,
                                                    .currencyLocale = u"en_US"_s,
                                                    .country = std::nullopt,
                                                    .businessType = std::nullopt,
                                                    .setupComplete = true,
                                                    .language = u"en"_s}))));
        // The row belongs to the user signed up above, whose id is taken from the session; without
        // a session there would be nothing to read it from.
        const QJsonObject soap{{u"user_id"_s, supabase().auth().currentSession()->user.id},
                               {u"name"_s, u"Soap"_s},
                               {u"barcode"_s, u"4006381333931"_s},
                               {u"stock_quantity"_s, 5},
                               {u"reorder_level"_s, 1},
                               {u"buying_price"_s, 800},
                               {u"selling_price"_s, 1500}};
        await(supabase().from(u"products"_s).insert(soap).execute());

        m_app = std::make_unique<MyApp>();
        // Wide enough for the desktop frame, which is checked below. The test relies on it for the
        // sidebar tiles.
        m_app->resize(1440, 900);
        m_app->show();
        m_app->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_app.get()));

        // Signed in and set up: the root opens the main shell; its shop tab holds the shop.
        QTRY_VERIFY(m_app->findChild<homepage*>());
        auto* shell = m_app->findChild<homepage*>();
        QTRY_VERIFY(!shell->loadingWorkspaces());
        click(shell, u"navTile_nav_my_shop"_s);
        auto* shop = m_app->findChild<HomeStockPage*>();
        QVERIFY(shop);
        QTRY_VERIFY(shop->isVisible());
        QVERIFY(shop->isDesktopFrame());

        // The checkout: start, scan twice (the scanner ends each code with Enter), complete.
        click(shop, u"shopSidebarTile2"_s);
        auto* checkout = qobject_cast<SalesPage*>(shop->tabPage(2));
        QVERIFY(checkout);
        QTRY_VERIFY(checkout->isVisible());
        QTRY_VERIFY(!checkout->isGridLoading());
        click(checkout, u"salesStartNewSale"_s);
        // The same code twice must not open a second line: the size stays 1 while the quantity
        // follows i, first 1 and then 2. Waiting for the lookup keeps the second scan from
        // starting before the first is in the cart.
        for (int i = 1; i <= 2; ++i) {
            QTest::keyClicks(checkout->scanField(), u"4006381333931"_s);
            QTest::keyClick(checkout->scanField(), Qt::Key_Return);
            QTRY_VERIFY(!checkout->isLookingUp());
            QTRY_COMPARE(checkout->cart().size(), 1);
            QCOMPARE(checkout->cart().first().quantity, qint64(i));
        }
        click(checkout, u"salesCompleteSale"_s);
        // The cart is emptied once the sale has gone through, so this wait also keeps the history
        // from being opened too early.
        QTRY_VERIFY(checkout->cart().isEmpty());
        QVERIFY(!checkout->isCompleting());

        // The history, shown for the first time since the sale: the sale with its total and
        // profit (what was paid minus the goods at their buying price).
        click(shop, u"shopSidebarTile3"_s);
        auto* history = qobject_cast<SalesHistoryPage*>(shop->tabPage(3));
        QVERIFY(history);
        QTRY_VERIFY(history->isVisible());
        SalesHistoryModel* sales = history->model();
        // Waits for the row to load; the cells below are then read without further waiting.
        QTRY_COMPARE(sales->rowCount(), 1);
        // Reads the displayed text of the first row, that is, the amounts as the user sees them
        // with currency symbol and thousands separator.
        const auto cell = [&](int column) { return sales->index(0, column).data().toString(); };
        QCOMPARE(cell(SalesHistoryModel::Product), u"Soap"_s);
        QCOMPARE(cell(SalesHistoryModel::Quantity), u"2"_s);
        QCOMPARE(cell(SalesHistoryModel::Total), u"TSh3,000"_s);
        QCOMPARE(cell(SalesHistoryModel::Profit), u"TSh1,400"_s);
        QCOMPARE(cell(SalesHistoryModel::StockLeft), u"3"_s);
        // Waited for separately from the row, and compared as a plain number: the revenue of today
        // is this one sale, 2 x 1500.
        QTRY_COMPARE(history->stats().value(u"today"_s).revenue, 3000.0);

        // The products tab reads the stock as it stands now.
        click(shop, u"shopSidebarTile1"_s);
        auto* products = qobject_cast<ProductsPage*>(shop->tabPage(1));
        QVERIFY(products);
        QTRY_VERIFY(products->isVisible());
        auto* rows = products->findChild<QListView*>(u"productsTableRows"_s);
        QVERIFY(rows);
        QTRY_COMPARE(rows->model()->rowCount(), 1);
        // The rows are painted by the delegate and have no labels to search for, so the test asks
        // the delegate for the texts it would draw.
        auto* painter = qobject_cast<ProductDesktopRow*>(rows->itemDelegate());
        QVERIFY(painter);
        // Fetches the row from the model at every call, so each retry below sees the data as
        // refreshed by then. Index 4 is the stock column; value() gives an empty string if the
        // list is shorter, which just fails the comparison.
        const auto shownStock = [&] {
            const QVariantMap row = rows->model()->index(0, 0).data(ProductTableModel::RowRole).toMap();
            return painter->cellTexts(row).value(4);
        };
        // The product started with 5 and two were sold. The wait allows for a tab that first shows
        // older rows and then reloads.
        QTRY_COMPARE(shownStock(), u"3"_s);
    }

private:
    // Pages of other tabs stay in the widget tree while hidden, so only visible matches count, the
    // last one winning. A missing button fails at once under its name; a disabled one is given
    // time to become enabled.
    void click(QWidget* root, const QString& name) {
        QWidget* button = nullptr;
        for (QWidget* candidate : root->findChildren<QWidget*>(name))
            if (candidate->isVisible())
                button = candidate;
        QVERIFY2(button, qPrintable(name));
        QTRY_VERIFY2(button->isEnabled(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The window is declared last and so destroyed first, ahead of the store and the preferences
    // it depends on.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DevicePreferences> m_prefs;
    std::unique_ptr<TestBackend> m_store;
    std::unique_ptr<MyApp> m_app;
};

QTEST_MAIN(TestShopSaleFlow)
#include "tst_shop_sale_flow.moc"
