/*
 * Runs a ProductsPage against a store of its own for each test: init() signs a user up, the test
 * writes products, page() shows the page at a given width and waits for its first answers, and the
 * test then works the controls and reads back lists, labels and store. Answers come through the
 * event loop, so results are polled with the QTRY macros, while a plain check right after an
 * action demands an immediate effect. Gated backends and a manual clock fix the order of answers
 * and the search pause. The page has to go before the store it reads from, which cleanup() sees
 * to.
 */
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/products/add_product_sheet.h"
#include "Pages/stock/products/mobile_products_card.h"
#include "Pages/stock/products/mobile_products_chip.h"
#include "Pages/stock/products/mobile_products_view.h"
#include "Pages/stock/products/product_desktop_page.h"
#include "Pages/stock/products/product_desktop_row.h"
#include "Pages/stock/products/product_desktop_sidebar.h"
#include "Pages/stock/products/product_desktop_stats.h"
#include "Pages/stock/products/product_desktop_table.h"
#include "Pages/stock/products/product_dialog.h"
#include "Pages/stock/products/product_dropdown_pill.h"
#include "Pages/stock/products/product_hover_button.h"
#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/product_search_text.h"
#include "Pages/stock/products/product_stat_card.h"
#include "Pages/stock/products/product_state_message.h"
#include "Pages/stock/products/product_table_header.h"
#include "Pages/stock/products/product_table_model.h"
#include "Pages/stock/products/products_page.h"
#include "Pages/stock/products/products_theme.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/fonts.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/swipe_row.h"
#include "products_harness.h"
#include "services/lang_service.h"

#include <memory>

#include <QAbstractItemModelTester>
#include <QDirIterator>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace ProductsHarness;

namespace {

// Keeps the order of the rows, so one comparison covers which products are listed and how they are
// sorted.
QStringList namesOf(const QList<QVariantMap>& rows) {
    QStringList names;
    for (const QVariantMap& row : rows)
        names << row.value(u"name"_s).toString();
    return names;
}

} // namespace

// The catalogue page over a real store: the layout by width, what each view shows, search,
// filters and sorting through the real controls, the shortcuts, deleting (with its failures),
// the product sheet's results and loads that answer out of order.
class TestProductsPage : public QObject {
    Q_OBJECT

private:
    // Made afresh by init() for each test, so no product or session carries over. It has to
    // outlive the window, whose page may still have requests running on it.
    std::unique_ptr<TestBackend> m_store;
    // Parent of the pages the tests make, so resetting it deletes them as well. The tests resize
    // the page by hand, since no layout ties it to the window.
    std::unique_ptr<QWidget> m_window;

    // A shown page `width` wide whose first load and its figures have come in.
    ProductsPage* page(int width, Client* client = nullptr) {
        auto* shown =
            client ? new ProductsPage({}, *client, m_window.get()) : new ProductsPage({}, m_window.get());
        // An empty function takes the place of the beep, so a barcode handled by the sheet makes
        // no sound during a run.
        AddProductSheetOptions quiet;
        quiet.beep = [] {};
        shown->setSheetOptions(quiet);
        m_window->resize(width, 820);
        shown->setGeometry(0, 0, width, 820);
        m_window->show();
        // A failing check expands to a bare return, which wouldn't compile in a method that
        // returns a pointer. Inside a lambda it records the failure and leaves only the lambda, so
        // the caller still receives the page.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(m_window.get())); }();
        // Rows and figures arrive in separate answers. Waiting for the rows alone would let a test
        // read counts that have not come in yet.
        [&] { QTRY_VERIFY(!shown->isLoading() && !shown->isFetching() && !shown->isCounting()); }();
        return shown;
    }

    // `count` products named "Item 000" on, written by hand as an operator would.
    void seedMany(int count) {
        // Rows belong to a user, so they are written under the id of the signed-in one.
        const QString uid = supabase().auth().currentSession()->user.id;
        m_store->backend().store().runBlocking([&](StoreConnection& c) {
            StoreConnection::Transaction tx(c);
            // Stock runs through 0 to 9 against a reorder level of 5, so in each full ten one
            // product is out, five are low (1 to 5) and four are in stock. The padded number makes
            // the name order the same as the order of insertion.
            for (int i = 0; i < count; ++i)
                c.exec(u"INSERT INTO products (user_id, name, stock_quantity, reorder_level, buying_price,"
                       " selling_price) VALUES (?, ?, ?, 5, 1, 2)"_s,
                       {uid, u"Item %1"_s.arg(i, 3, 10, QChar(u'0')), i % 10});
            tx.commit();
        });
    }

    // One product for each status: Soap has 0 and is out, Rice has 5 at a reorder level of 5 and
    // is low, Tea has 6 and is in stock. The arguments after the name are buying price, selling
    // price, stock and reorder level, so the profits are 10, 20 and 30. Tea has no barcode.
    void seed() {
        insertProduct(u"Soap"_s, 10, 20, 0, 5, u"SOAP-1"_s);
        insertProduct(u"Rice"_s, 10, 30, 5, 5, u"QVR-000001"_s);
        insertProduct(u"Tea"_s, 10, 40, 6, 5);
    }

private slots:
    void initTestCase() {
        LangService::reset();
        // Without animations a view reaches its final state at once, and the checks need not wait
        // for a movement to end.
        ShopMotion::setEnabled(false);
    }

    void init() {
        m_store = std::make_unique<TestBackend>();
        m_store->signUp(u"owner@example.com"_s);
        m_window = std::make_unique<QWidget>();
    }

    void cleanup() {
        // Deleting the window first ends the page and its views. Objects handed to deleteLater are
        // still queued at this point, so they are flushed here, before the store goes.
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Requests still on their way finish against the store they were made on.
        m_store->settle();
        m_store.reset();
    }

    void layoutByWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<int>("sidebar");
        // Both sides of each limit are tried: 800 is the first wide width, and 1200 the first with
        // the full sidebar of 260 in place of 208.
        QTest::addRow("799 is narrow") << 799 << false << 0;
        QTest::addRow("800 is wide and compact") << 800 << true << 208;
        QTest::addRow("1199 is still compact") << 1199 << true << 208;
        QTest::addRow("1200 is wide in full") << 1200 << true << 260;
    }
    void layoutByWidth() {
        QFETCH(int, width);
        QFETCH(bool, desktop);
        QFETCH(int, sidebar);
        ProductsPage* shown = page(width);
        QCOMPARE(shown->isDesktopLayout(), desktop);
        // The two views are checked as a pair, since a switch that showed one without hiding the
        // other would leave both on screen.
        QCOMPARE(shown->desktopView()->isVisible(), desktop);
        QCOMPARE(shown->mobileView()->isVisible(), !desktop);
        if (desktop)
            QCOMPARE(shown->desktopView()->sidebar()->width(), sidebar);
    }

    void statsColumnsByWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // Four columns need more than 900, two need more than 560, and one is left for the rest,
        // so 900 and 560 themselves belong to the smaller count.
        QTest::addRow("above 900") << 901 << 4;
        QTest::addRow("900") << 900 << 2;
        QTest::addRow("561") << 561 << 2;
        QTest::addRow("560") << 560 << 1;
    }
    void statsColumnsByWidth() {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(ProductDesktopStats::columnsFor(width), columns);
    }

    void wideViewShowsTheCatalogue() {
        seed();
        ProductsPage* shown = page(1280);
        QTRY_COMPARE(shown->productCount(), 3);
        // By name, ascending, until another sort is chosen.
        QTRY_COMPARE(namesOf(shown->filteredProducts()), (QStringList{u"Rice"_s, u"Soap"_s, u"Tea"_s}));
        // Rice with 5 at level 5 is the low one and Soap with 0 the one out. The average is (10 +
        // 20 + 30) / 3 = 20.
        QCOMPARE(shown->lowStockCount(), 1);
        QCOMPARE(shown->outOfStockCount(), 1);
        QCOMPARE(shown->avgProfit(), 20.0);

        ProductDesktopPage* view = shown->desktopView();
        // No language table is loaded, so some texts appear as their bare keys, as this suffix
        // does, and others in English.
        QCOMPARE(view->findChild<QLabel*>(u"sidebarCount"_s)->text(), u"3 products_count_suffix"_s);
        QCOMPARE(view->findChild<QLabel*>(u"sidebarStat_0"_s)->text(), u"3"_s);
        QCOMPARE(view->findChild<QLabel*>(u"sidebarStat_1"_s)->text(), u"1"_s);
        QCOMPARE(view->findChild<QLabel*>(u"sidebarStat_2"_s)->text(), u"1"_s);
        QCOMPARE(view->findChild<ProductStatCard*>(u"productsStat_3"_s)->look().value, u"₹ 20.00"_s);
        QVERIFY(view->showsTable());

        ProductDesktopTable* table = view->table();
        // Watches the model for breaches of the item model rules and reports them as failures of
        // this test.
        QAbstractItemModelTester tester(table->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(table->model()->rowCount(), 3);
        // Row 1 is Soap, since the rows stand as Rice, Soap, Tea.
        const QVariantMap soap = table->model()->rowAt(1);
        // The cells run from name and barcode, through two that are empty here, to stock, buying
        // price, selling price, profit and status. Soap's profit cell is 20 - 10 = 10, and a
        // missing value is drawn as a dash.
        QCOMPARE(table->rowPainter()->cellTexts(soap),
                 (QStringList{u"Soap"_s, u"SOAP-1"_s, u"—"_s, u"—"_s, u"0"_s, u"₹ 10.00"_s, u"₹ 20.00"_s,
                              u"₹ 10.00"_s, u"products_out_of_stock"_s}));
        QCOMPARE(table->rowPainter()->cellTexts(table->model()->rowAt(0)).last(), u"products_low_stock"_s);
        QCOMPARE(table->rowPainter()->cellTexts(table->model()->rowAt(2)).at(1), u"—"_s);
        QCOMPARE(table->rowPainter()->cellTexts(table->model()->rowAt(2)).last(), u"In Stock"_s);
        // Striping follows the position in the list and not the product: the second row is tinted,
        // the first is not.
        QCOMPARE(table->model()->data(table->model()->index(1), ProductTableModel::StripedRole).toBool(),
                 true);
        QCOMPARE(table->model()->data(table->model()->index(0), ProductTableModel::StripedRole).toBool(),
                 false);
    }

    void aFilterThatMatchesNothingKeepsTheTotals() {
        insertProduct(u"Tea"_s, 10, 40, 6, 5);
        ProductsPage* shown = page(1280);
        // Tile 3 sets the dead stock filter, as the check after the click shows. The only product
        // has a stock of 6, so nothing passes.
        auto* tile = shown->desktopView()->findChild<ProductHoverButton*>(u"sidebarFilter_3"_s);
        QTRY_COMPARE(shown->productCount(), 1);
        QTest::mouseClick(tile, Qt::LeftButton);
        QCOMPARE(shown->filter(), ProductFilter::deadStock);
        QTRY_VERIFY(!shown->desktopView()->showsTable());
        QCOMPARE(shown->desktopView()->stateMessage()->text(), u"products_no_products"_s);
        // The figure still reads 1, because totals cover the whole catalogue and not the rows the
        // filter leaves.
        QCOMPARE(shown->desktopView()->findChild<QLabel*>(u"sidebarStat_0"_s)->text(), u"1"_s);
        // The sidebar and the pill are two controls for one filter, so the pill has to follow the
        // choice made on the tile, and choosing on the pill has to reach the page.
        auto* pill = shown->desktopView()->findChild<ProductDropdownPill*>(u"productsFilterPill"_s);
        QCOMPARE(pill->currentIndex(), int(ProductFilter::deadStock));
        pill->choose(int(ProductFilter::all));
        QCOMPARE(shown->filter(), ProductFilter::all);
        QTRY_VERIFY(shown->desktopView()->showsTable());
    }

    void searchSurvivesTheNarrowLayout() {
        seed();
        insertProduct(u"ABC Soap"_s, 1, 2, 3, 0);
        insertProduct(u"Milk"_s, 1, 2, 3, 0, u"abc-77"_s);
        ProductsPage* shown = page(1280);
        QLineEdit* wide = shown->desktopView()->searchField();
        QTest::keyClicks(wide, u" abc "_s);
        // The blanks around the text are ignored: ABC Soap matches by name and Milk through its
        // barcode abc-77.
        QTRY_COMPARE(namesOf(shown->filteredProducts()), (QStringList{u"ABC Soap"_s, u"Milk"_s}));

        shown->setGeometry(0, 0, 420, 820);
        QTRY_VERIFY(!shown->isDesktopLayout());
        // Both fields share one text, blanks included, so changing the layout neither clears nor
        // trims what was typed.
        QCOMPARE(shown->mobileView()->searchField()->text(), u" abc "_s);
        QCOMPARE(shown->mobileView()->rows().size(), 2);
        // The cursor is moved to the end first, so that the letter is added after the last blank.
        QTest::keyClick(shown->mobileView()->searchField(), Qt::Key_End);
        QTest::keyClicks(shown->mobileView()->searchField(), u"s"_s);
        // The text is now " abc s", searched as "abc s". That is in ABC Soap but not in the
        // barcode abc-77, so Milk drops out.
        QTRY_COMPARE(namesOf(shown->filteredProducts()), (QStringList{u"ABC Soap"_s}));
        shown->setGeometry(0, 0, 1280, 820);
        QTRY_VERIFY(shown->isDesktopLayout());
        QCOMPARE(wide->text(), u" abc s"_s);
    }

    // The first page, then the next ones as the list is scrolled to its end, each row once.
    void theListComesInPagesAsItIsScrolled_data() {
        QTest::addColumn<int>("width");
        QTest::addRow("wide") << 1280;
        QTest::addRow("narrow") << 420;
    }
    void theListComesInPagesAsItIsScrolled() {
        QFETCH(int, width);
        // Two full pages and a third of 7 rows, so the end is reached on a page that is only
        // partly filled.
        const int total = 2 * ProductsPage::kPageSize + 7;
        seedMany(total);
        ProductsPage* shown = page(width);
        // Only the first page is held at first, while the count below already covers all products.
        QCOMPARE(shown->filteredProducts().size(), ProductsPage::kPageSize);
        QVERIFY(shown->hasMore());
        QTRY_COMPARE(shown->productCount(), qint64(total));
        QScrollBar* bar =
            width > 800
                ? shown->desktopView()->findChild<QScrollArea*>(u"productsScroll"_s)->verticalScrollBar()
                : shown->mobileView()->findChild<QScrollArea*>(u"mobileProductsList"_s)->verticalScrollBar();
        // The narrow list first makes cards for the rows it holds, then asks for more.
        for (int round = 0; round < 20 && shown->hasMore(); ++round) {
            bar->setValue(bar->maximum());
            // Until what came in has been laid out below the end shown.
            QTRY_VERIFY(!shown->isFetching() && (bar->maximum() > bar->value() || !shown->hasMore()));
        }
        QVERIFY(!shown->hasMore());
        QStringList expected;
        for (int i = 0; i < total; ++i)
            expected << u"Item %1"_s.arg(i, 3, 10, QChar(u'0'));
        // Comparing the whole list in order would show a row repeated or skipped where two pages
        // meet.
        QCOMPARE(namesOf(shown->filteredProducts()), expected);
        if (width > 800)
            QCOMPARE(shown->desktopView()->table()->model()->rowCount(), total);
        // Counts are of every product, not of the rows shown.
        QCOMPARE(shown->outOfStockCount(), qint64(11));
    }

    // The search is the store's, after the pause, and a newer text's answer is the one shown.
    void searchIsTheStoresAfterThePause_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        // The percent sign has to be taken literally. As a wildcard it would let "50%" find
        // Ricebag 50 as well.
        QTest::addRow("percent sign") << u"50%"_s << QStringList{u"Soap 50%"_s};
        QTest::addRow("underscore") << u"e_b"_s << QStringList{u"Rice_bag"_s};
        // The quote has to reach the store as part of the value and not end a piece of query text.
        QTest::addRow("quote") << u"mama's"_s << QStringList{u"Mama's Tea"_s};
        QTest::addRow("barcode, ignoring case") << u"qvr-"_s << QStringList{u"Rice_bag"_s};
        QTest::addRow("nothing") << u"zzz"_s << QStringList{};
    }
    void searchIsTheStoresAfterThePause() {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        insertProduct(u"Soap 50%"_s, 10, 20, 0, 5, u"SOAP-1"_s);
        insertProduct(u"Rice_bag"_s, 10, 30, 5, 5, u"QVR-000001"_s);
        insertProduct(u"Mama's Tea"_s, 10, 40, 6, 5);
        insertProduct(u"Ricebag 50"_s, 10, 40, 6, 5);
        // Time moves only when the test advances it, so the search pause can be checked to the
        // millisecond without waiting.
        ManualClock clock;
        auto* shown = new ProductsPage({}, supabase(), clock, m_window.get());
        shown->setGeometry(0, 0, 1280, 820);
        m_window->show();
        QTRY_VERIFY(!shown->isLoading() && !shown->isFetching());
        QCOMPARE(shown->filteredProducts().size(), 4);
        QTest::keyClicks(shown->desktopView()->searchField(), typed);
        // Nothing is asked while the typing goes on.
        clock.advance(ProductsPage::kSearchPause - std::chrono::milliseconds(1));
        // A search that is still waiting out its pause already counts as fetching, although the
        // old rows remain on screen.
        QVERIFY(shown->isFetching());
        QCOMPARE(shown->filteredProducts().size(), 4);
        // This last millisecond completes the pause and lets the search go out.
        clock.advance(std::chrono::milliseconds(1));
        QTRY_VERIFY(!shown->isFetching());
        QCOMPARE(namesOf(shown->filteredProducts()), names);
        QCOMPARE(shown->desktopView()->showsTable(), !names.isEmpty());
        // The search narrows the rows only; the product count stays that of the whole catalogue.
        QCOMPARE(shown->productCount(), 4);
    }

    void aNewerSearchWins() {
        insertProduct(u"Soap"_s, 10, 20, 0, 5);
        insertProduct(u"Salt"_s, 10, 20, 0, 5);
        auto gated = std::make_unique<GatedBackend>(m_store->backend());
        // The client takes over the backend below, so a plain pointer is kept for setting gates
        // and reading the number of product reads.
        GatedBackend* backend = gated.get();
        Client client(std::move(gated));
        ManualClock clock;
        auto* shown = new ProductsPage({}, client, clock, m_window.get());
        shown->setGeometry(0, 0, 1280, 820);
        m_window->show();
        QTRY_VERIFY(!shown->isLoading() && !shown->isFetching());
        auto* first = new Gate;
        // Set only after the first load has ended, so the gate holds the read for "soa". The read
        // for "sal" finds no gate left and is answered first.
        backend->gates = {first};
        shown->searchText()->setText(u"soa"_s);
        clock.advance(ProductsPage::kSearchPause);
        // Read 1 was the opening load. Waiting for read 2 makes sure the older search is really on
        // its way before the newer text is typed.
        QTRY_COMPARE(backend->productReads, 2);
        shown->searchText()->setText(u"sal"_s);
        clock.advance(ProductsPage::kSearchPause);
        QTRY_VERIFY(!shown->isFetching());
        QCOMPARE(namesOf(shown->filteredProducts()), (QStringList{u"Salt"_s}));
        // The older answer comes last and is dropped.
        first->open();
        // Lets the event loop deliver the late answer. Without it the next check could pass just
        // because that answer had not arrived.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(namesOf(shown->filteredProducts()), (QStringList{u"Salt"_s}));
        // The page was made over the local client and clock, so it is deleted here, before they go
        // out of scope, and not left to cleanup(). The gate goes last, after what waited on it.
        delete shown;
        delete first;
    }

    // The figures of the sidebar and the cards are the number of rows their filter lists.
    void theFiguresAreTheRowsOfTheirFilters() {
        // Stocks run through 0 to 9, so of 73 products 37 are low (35 in the first seventy, then
        // items 071 and 072) and 8 are out (items 000, 010 up to 070).
        seedMany(73);
        ProductsPage* shown = page(1280);
        QTRY_COMPARE(shown->productCount(), 73);
        // Sets the filter, loads pages until none are left and returns how many rows that gave.
        // Each page is awaited before the next is asked for. The waits sit in lambdas of their own
        // because a failing check returns nothing, while this function returns a number.
        const auto listed = [shown](ProductFilter filter) {
            shown->setFilter(filter);
            [&] { QTRY_VERIFY(!shown->isFetching()); }();
            while (shown->hasMore()) {
                startGuarded(shown, shown->loadMore(), {});
                [&] { QTRY_VERIFY(!shown->isFetching()); }();
            }
            return qint64(shown->filteredProducts().size());
        };
        ProductDesktopPage* view = shown->desktopView();
        QCOMPARE(shown->lowStockCount(), listed(ProductFilter::lowStock));
        QCOMPARE(view->findChild<QLabel*>(u"sidebarStat_1"_s)->text(),
                 QString::number(shown->lowStockCount()));
        QCOMPARE(shown->outOfStockCount(), listed(ProductFilter::deadStock));
        QCOMPARE(view->findChild<QLabel*>(u"sidebarStat_2"_s)->text(),
                 QString::number(shown->outOfStockCount()));
        QCOMPARE(shown->productCount(), listed(ProductFilter::all));
        QCOMPARE(view->findChild<ProductStatCard*>(u"productsStat_0"_s)->look().value, u"73"_s);
    }

    void choicesMadeDuringALoadApplyToItsRows() {
        seed();
        // Made by hand because page() would wait until the first load is over, and the sort has to
        // be chosen while it is still running.
        auto* shown = new ProductsPage({}, m_window.get());
        shown->setGeometry(0, 0, 1280, 820);
        m_window->show();
        // A sort chosen while the first rows are on their way holds: the newer request wins.
        QVERIFY(shown->isLoading());
        shown->setSort(ProductSortColumn::stock);
        QTRY_VERIFY(!shown->isLoading() && !shown->isFetching());
        QCOMPARE(shown->sortColumn(), ProductSortColumn::stock);
        QVERIFY(shown->sortAscending());
        // By stock, ascending: Soap 0, Rice 5, Tea 6. The first request asked for the name order,
        // which would have given Rice, Soap, Tea.
        QCOMPARE(namesOf(shown->filteredProducts()), (QStringList{u"Soap"_s, u"Rice"_s, u"Tea"_s}));
        QTRY_COMPARE(shown->outOfStockCount(), 1);
    }

    void sortingFromTheHeaderAndThePill() {
        seed();
        ProductsPage* shown = page(1280);
        ProductTableHeader* header = shown->desktopView()->table()->header();
        // Clicks the middle of a header cell. Cells are numbered from the left: 0 is the name, 1
        // the barcode, 4 the stock and 7 the profit.
        const auto click = [header](int cell) {
            QTest::mouseClick(header, Qt::LeftButton, {}, header->cellRect(cell).center());
        };
        click(4); // Stock
        QCOMPARE(shown->sortColumn(), ProductSortColumn::stock);
        QVERIFY(shown->sortAscending());
        QTRY_COMPARE(namesOf(shown->filteredProducts()), (QStringList{u"Soap"_s, u"Rice"_s, u"Tea"_s}));
        // A second click on the column already in use reverses it.
        click(4);
        QVERIFY(!shown->sortAscending());
        QTRY_COMPARE(namesOf(shown->filteredProducts()), (QStringList{u"Tea"_s, u"Rice"_s, u"Soap"_s}));
        click(1); // Barcode sorts nothing
        QCOMPARE(shown->sortColumn(), ProductSortColumn::stock);
        QVERIFY(!shown->sortAscending());
        click(7); // another column starts ascending
        QCOMPARE(shown->sortColumn(), ProductSortColumn::profit);
        QVERIFY(shown->sortAscending());

        auto* pill = shown->desktopView()->findChild<ProductDropdownPill*>(u"productsSortPill"_s);
        // The pill shows the sort chosen in the header, so both controls read one state.
        QCOMPARE(pill->currentIndex(), int(ProductSortColumn::profit));
        pill->choose(int(ProductSortColumn::profit)); // the current column again reverses
        QVERIFY(!shown->sortAscending());
        QCOMPARE(pill->icon(), ProductsTheme::Icon::arrowDown);
        pill->choose(int(ProductSortColumn::name));
        QCOMPARE(shown->sortColumn(), ProductSortColumn::name);
        QVERIFY(shown->sortAscending());

        // The narrow list keeps the sort chosen on the wide page.
        click(4);
        // The rows by stock have to be in before the page narrows, or the cards below could still
        // stand in the order by name.
        QTRY_VERIFY(!shown->isFetching());
        shown->setGeometry(0, 0, 420, 820);
        QTRY_VERIFY(!shown->isDesktopLayout());
        QStringList cards;
        // The names are read from the cards themselves, in the order they are laid out, and not
        // from the page's list.
        for (SwipeRow* row : shown->mobileView()->rows())
            cards << MobileProductsView::cardOf(row)->row().value(u"name"_s).toString();
        QCOMPARE(cards, (QStringList{u"Soap"_s, u"Rice"_s, u"Tea"_s}));
    }

    void shortcuts() {
        insertProduct(u"Tea"_s, 10, 40, 6, 5);
        ProductsPage* shown = page(1280);
        // Focus has to be in the desktop view as soon as the page is shown, since a user's keys
        // reach the shortcuts only from there.
        QTRY_VERIFY(shown->desktopView()->hasFocus() ||
                    shown->desktopView()->isAncestorOf(QApplication::focusWidget()));

        QTest::keyClick(shown->desktopView(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(shown->desktopView()->searchField()->hasFocus());

        insertProduct(u"Rice"_s, 10, 30, 5, 5);
        // Sent to the search field, so the shortcut has to work while the cursor is in a text
        // field too.
        QTest::keyClick(shown->desktopView()->searchField(), Qt::Key_R, Qt::ControlModifier);
        QTRY_COMPARE(shown->filteredProducts().size(), 2);
        QTRY_COMPARE(shown->productCount(), 2);

        QTest::keyClick(shown->desktopView()->searchField(), Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(shown->openSheet());
        auto* sheet = qobject_cast<AddProductSheet*>(shown->openSheet()->content());
        QVERIFY(sheet && !sheet->isEditing());
        // A new product starts on tab 1, the scan tab; tab 0 holds the form.
        QCOMPARE(sheet->currentTab(), 1);
        // Ctrl+N again while the sheet is open opens no second one.
        QTest::keyClick(shown->desktopView(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(m_window->findChildren<AddProductSheet*>().size(), 1);
    }

    void deleteAfterConfirmation() {
        const qint64 soap = insertProduct(u"Soap"_s, 10, 20, 3, 1);
        insertProduct(u"Rice"_s, 10, 30, 5, 5);
        ProductsPage* shown = page(1280);
        ProductDesktopTable* table = shown->desktopView()->table();
        // The row's position is looked up by name, so the click lands on Soap wherever the sort
        // has put it.
        const int at = namesOf(shown->filteredProducts()).indexOf(u"Soap"_s);
        const QRect line = table->lineRect(at);
        // The buttons are painted areas of the line and not widgets, so the click goes to the
        // list's viewport at the place deleteRect() gives for that line.
        QTest::mouseClick(table->lines()->viewport(), Qt::LeftButton, {},
                          ProductDesktopRow::deleteRect(line).center());
        ProductDialog* dialog = nullptr;
        // The assignment inside the check looks for the dialog again on each try until it has
        // opened, and then leaves it in the variable.
        QTRY_VERIFY((dialog = dialogNamed(shown, u"deleteProductDialog"_s)));
        QCOMPARE(dialog->windowTitle(), u"Delete product?"_s);
        QCOMPARE(dialog->findChild<QLabel*>(u"dialogText"_s)->text(),
                 u"Are you sure you want to delete \"Soap\"? This can't be undone."_s);
        press(dialog, u"delete"_s);
        QTRY_COMPARE(snackText(shown), u"Soap deleted"_s);
        QCOMPARE(namesOf(shown->filteredProducts()), (QStringList{u"Rice"_s}));
        // Asks the store itself, since the row also leaves the page's list when the delete has not
        // yet been answered.
        const QJsonArray left =
            await(supabase().from(u"products"_s).select(u"id"_s).eq(u"id"_s, soap).execute()).toArray();
        QVERIFY(left.isEmpty());
    }

    void rowButtonsActOnOneClick_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("reloadBetween");
        QTest::addRow("pencil") << true << false;
        QTest::addRow("bin") << false << false;
        QTest::addRow("pencil, rows replaced while pressed") << true << true;
        QTest::addRow("bin, rows replaced while pressed") << false << true;
    }
    void rowButtonsActOnOneClick() {
        QFETCH(bool, edit);
        QFETCH(bool, reloadBetween);
        seed();
        ProductsPage* shown = page(1100);
        ProductDesktopTable* table = shown->desktopView()->table();
        QWidget* viewport = table->lines()->viewport();
        const int at = namesOf(shown->filteredProducts()).indexOf(u"Soap"_s);
        const QRect line = table->lineRect(at);
        // Both rectangles derive from the line's own, so they move with the page width and with
        // the row.
        const QRect button = edit ? ProductDesktopRow::editRect(line) : ProductDesktopRow::deleteRect(line);
        // The button is drawn there: where the page's scroll area shows it, its tint differs from
        // the line's fill.
        QWidget* shownArea = shown->desktopView()->findChild<QScrollArea*>(u"productsScroll"_s)->viewport();
        QVERIFY(viewport->rect().contains(button));
        // The table sits inside the page's scroll area. A button can be within the table's
        // viewport and still lie outside what the page shows, so its corner is mapped there and
        // tested as well.
        QVERIFY(
            shownArea->rect().contains(QRect(viewport->mapTo(shownArea, button.topLeft()), button.size())));
        const QImage drawn = viewport->grab().toImage();
        // Compares a point 5 pixels inside the button's left edge with one 3 pixels outside it at
        // the same height. Equal colours would mean that no button was drawn.
        const QPoint inside = button.topLeft() + QPoint(5, button.height() / 2);
        QVERIFY(drawn.pixelColor(inside) != drawn.pixelColor(QPoint(button.left() - 3, inside.y())));

        // The pointer is moved over the button first, as it would be before a real press.
        QTest::mouseMove(viewport, button.center());
        QTest::mousePress(viewport, Qt::LeftButton, {}, button.center());
        // A quiet reload's answer replaces every row while the button is held.
        if (reloadBetween)
            table->model()->setRows(table->model()->rows());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, button.center());
        if (edit) {
            QTRY_VERIFY(shown->openSheet());
            auto* sheet = qobject_cast<AddProductSheet*>(shown->openSheet()->content());
            QVERIFY(sheet && sheet->isEditing());
        } else {
            ProductDialog* dialog = nullptr;
            QTRY_VERIFY((dialog = dialogNamed(shown, u"deleteProductDialog"_s)));
            QCOMPARE(dialog->findChild<QLabel*>(u"dialogText"_s)->text(),
                     u"Are you sure you want to delete \"Soap\"? This can't be undone."_s);
            // Closes the dialog without deleting, so no question stays open when the page is
            // destroyed.
            press(dialog, u"cancel"_s);
        }
        // The button's press did not also select the line or open it.
        QVERIFY(!table->lines()->currentIndex().isValid());
    }

    void namesHaveRoomAtTheDefaultWidth() {
        insertProduct(u"Coffee Arabica 250g"_s, 10, 20, 3, 1, u"6001234567890"_s);
        insertProduct(u"Coffee Robusta 250g"_s, 10, 20, 3, 1, u"6001234567891"_s);
        ProductsPage* shown = page(1100);
        ProductDesktopTable* table = shown->desktopView()->table();
        // Measured in the bold body font, which takes more room than the plain one, so the names
        // are tested at the wider of the two.
        const QFontMetrics bold(ProductPaint::font(ProductsTheme::Font::body, true));
        for (int i = 0; i < 2; ++i) {
            const QRect line = table->lineRect(i);
            // A line is as wide as what the list shows, and the whole name is written.
            QCOMPARE(line.width(), table->lines()->viewport()->width());
            const QString name = shown->filteredProducts().at(i).value(u"name"_s).toString();
            QVERIFY2(bold.horizontalAdvance(name) <= ProductDesktopRow::nameRect(line).width(),
                     qPrintable(name));
        }
    }

    void aShortWindowShowsTheListFirst() {
        seed();
        ProductsPage* shown = page(800);
        // page() gives a height of 820. The short height is set afterwards, so this also tests
        // changing the order on a page already shown.
        m_window->resize(800, 600);
        shown->setGeometry(0, 0, 800, 600);
        ProductDesktopPage* view = shown->desktopView();
        auto* scroll = view->findChild<QScrollArea*>(u"productsScroll"_s);
        QTRY_VERIFY(view->listFirst());
        // Every toolbar control is whole and inside the page.
        for (const QString& name : {u"productsSearchBox"_s, u"productsFilterPill"_s, u"productsSortPill"_s,
                                    u"productsRefreshButton"_s, u"productsAddButton"_s}) {
            auto* control = view->findChild<QWidget*>(name);
            QVERIFY2(control && control->isVisible(), qPrintable(name));
            // Each control's corner is mapped into the page, since its own position is relative to
            // its parent and says nothing about the page's edges.
            const QRect placed(control->mapTo(shown, QPoint(0, 0)), control->size());
            QVERIFY2(shown->rect().contains(placed), qPrintable(name));
        }
        auto* add = view->findChild<QWidget*>(u"productsAddButton"_s);
        // A button narrower than its size hint would have its label cut.
        QVERIFY(add->width() >= add->sizeHint().width());
        QVERIFY(view->searchField()->width() >= 200);
        // The table's lines, buttons included, show without scrolling.
        ProductDesktopTable* table = view->table();
        for (int i = 0; i < 3; ++i) {
            const QRect line = table->lineRect(i);
            const QRect bin = ProductDesktopRow::deleteRect(line);
            // The button's rectangle is in the list's coordinates. Mapped to the scroll area's
            // viewport, it tells whether the button shows at the present scroll position.
            const QRect shownBin(table->lines()->viewport()->mapTo(scroll->viewport(), bin.topLeft()),
                                 bin.size());
            QVERIFY2(scroll->viewport()->rect().contains(shownBin), qPrintable(QString::number(i)));
        }
        // A taller, wider page keeps the stats first.
        m_window->resize(1280, 820);
        shown->setGeometry(0, 0, 1280, 820);
        QTRY_VERIFY(!view->listFirst());
    }

    void aDeleteShowsAtOnce() {
        insertProduct(u"Soap"_s, 10, 20, 3, 1);
        insertProduct(u"Rice"_s, 10, 30, 5, 5);
        ProductsPage* shown = page(1280);
        // By name the rows are Rice, Soap, so index 1 is Soap.
        const QVariantMap soap = shown->filteredProducts().at(1);
        // The coroutine runs at once up to its first wait. The two checks after it don't poll, so
        // the row has to be removed before that point.
        startGuarded(shown, shown->deleteProduct(soap), {});
        // Gone from the lists and the table before the store has answered.
        QCOMPARE(namesOf(shown->filteredProducts()), (QStringList{u"Rice"_s}));
        QCOMPARE(shown->desktopView()->table()->model()->rowCount(), 1);
        QTRY_COMPARE(snackText(shown), u"Soap deleted"_s);
    }

    void deleteCancelledChangesNothing() {
        insertProduct(u"Soap"_s, 10, 20, 3, 1);
        ProductsPage* shown = page(1280);
        QVariantMap row = shown->filteredProducts().first();
        bool ended = false;
        // The page, the row and the flag are passed as parameters and not captured: a coroutine
        // keeps its parameters alive, but captures would die with the temporary lambda while it
        // waits for the dialog.
        startGuarded(shown,
                     [](ProductsPage* p, QVariantMap r, bool* done) -> QCoro::Task<void> {
                         co_await p->handleDeleteWithConfirm(r);
                         *done = true;
                     }(shown, row, &ended),
                     {});
        ProductDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = dialogNamed(shown, u"deleteProductDialog"_s)));
        press(dialog, u"cancel"_s);
        // Waits for the coroutine to finish, so the checks below see the result of the answer and
        // not a moment before it was handled.
        QTRY_VERIFY(ended);
        QCOMPARE(shown->filteredProducts().size(), 1);
        QVERIFY(snackText(shown).isEmpty());
    }

    void aFailedDeletePutsTheRowBackAtTheEnd() {
        insertProduct(u"Soap"_s, 10, 20, 3, 1);
        insertProduct(u"Rice"_s, 10, 30, 5, 5);
        ProductsPage* shown = page(1280);
        const QVariantMap newest = shown->filteredProducts().first();
        QCOMPARE(newest.value(u"name"_s).toString(), u"Rice"_s);
        // With no user signed in the delete fails, after the row has already been taken off the
        // list.
        m_store->signOut();
        await(shown->deleteProduct(newest));
        // The row returns at the end and not at its old place: sorted by name, Rice would stand
        // before Soap.
        QCOMPARE(namesOf(shown->filteredProducts()), (QStringList{u"Soap"_s, u"Rice"_s}));
        QVERIFY2(snackText(shown).startsWith(u"Failed to delete product: "_s), qPrintable(snackText(shown)));
        QVERIFY(snackText(shown).contains(u"No authenticated user found."_s));
    }

    void aDeleteWithoutAnIdIsAFailure() {
        ProductsPage* shown = page(1280);
        // The map has a name but no id, so there is nothing to tell the store which product to
        // delete. The list is empty to begin with.
        const QVariantMap nameless{{u"name"_s, u"Ghost"_s}};
        await(shown->deleteProduct(nameless));
        QVERIFY2(snackText(shown).startsWith(u"Failed to delete product: "_s), qPrintable(snackText(shown)));
        QVERIFY(!snackText(shown).contains(u"deleted"_s) || snackText(shown).startsWith(u"Failed"_s));
        // The failure path appends the row it was given without asking whether it was listed
        // before, so Ghost now appears in a list that was empty.
        QCOMPARE(namesOf(shown->filteredProducts()), (QStringList{u"Ghost"_s}));
    }

    // A sale or a product written elsewhere while the page was hidden shows when it is next
    // shown, with the rows kept on screen meanwhile.
    void changesSinceTheLoadShowWhenNextShown() {
        seed();
        ProductsPage* shown = page(1280);
        QCOMPARE(shown->filteredProducts().size(), 3);
        m_window->hide();
        insertProduct(u"Salt"_s, 10, 20, 2, 5);
        // Gives the page a chance to react to the new product. While hidden it must not reload, so
        // the count stays at 3.
        QCoreApplication::processEvents();
        QCOMPARE(shown->filteredProducts().size(), 3);

        m_window->show();
        // The reload on showing is a quiet one. If it counted as loading, the view could give up
        // its rows for a loading state.
        QVERIFY(!shown->isLoading());
        QTRY_COMPARE(shown->filteredProducts().size(), 4);
        // The figures come in their own answer after the rows.
        QTRY_COMPARE(shown->lowStockCount(), 2);
    }

    void rightClickOffersEditAndDelete() {
        insertProduct(u"Soap"_s, 10, 20, 3, 1);
        ProductsPage* shown = page(1280);
        ProductDesktopTable* table = shown->desktopView()->table();
        // The list's request signal is emitted directly with a point on the first line, so the
        // test doesn't depend on how a platform turns a right click into a menu.
        emit table->lines()->customContextMenuRequested(table->lineRect(0).center());
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = table->findChild<QMenu*>(u"productRowMenu"_s)));
        QStringList entries;
        for (QAction* action : menu->actions())
            entries << action->text();
        QCOMPARE(entries, (QStringList{u"products_row_edit"_s, u"products_row_delete"_s}));
        // Triggering an action from code leaves the menu open, so it is closed by hand on the next
        // line.
        menu->findChild<QAction*>(u"productRowMenuEdit"_s)->trigger();
        menu->close();
        QTRY_VERIFY(shown->openSheet());
        auto* sheet = qobject_cast<AddProductSheet*>(shown->openSheet()->content());
        QVERIFY(sheet->isEditing());
        QCOMPARE(sheet->form().name, u"Soap"_s);
    }

    void aFailedLoadKeepsTheRows() {
        insertProduct(u"Soap"_s, 10, 20, 3, 1);
        ProductsPage* shown = page(1280);
        // Signing out makes the next load fail while the rows of the first are still held.
        m_store->signOut();
        await(shown->loadData());
        QVERIFY(shown->error());
        QVERIFY(shown->error()->contains(u"Failed to load products: No authenticated user found."_s));
        // The old row stays in the list, although the view now shows the error with its retry
        // button.
        QCOMPARE(shown->filteredProducts().size(), 1);
        QCOMPARE(shown->desktopView()->stateMessage()->state(), ProductStateMessage::State::Error);
        QVERIFY(shown->desktopView()
                    ->stateMessage()
                    ->findChild<QPushButton*>(u"productsRetryButton"_s)
                    ->isVisible());
    }

    void aNewerLoadWins() {
        auto gated = std::make_unique<GatedBackend>(m_store->backend());
        GatedBackend* backend = gated.get();
        Client client(std::move(gated));
        auto* first = new Gate;
        auto* second = new Gate;
        // Gates are used up in order: the opening load waits on the first and the reload on the
        // second, so the test decides which answer comes first.
        backend->gates = {first, second};
        auto* shown = new ProductsPage({}, client, m_window.get());
        shown->setGeometry(0, 0, 1280, 800);
        m_window->show();
        QTRY_COMPARE(backend->productReads, 1);
        // Written after the opening read was counted and before the reload, so only the newer
        // answer is expected to hold Tea.
        insertProduct(u"Tea"_s, 1, 2, 3, 0);
        startGuarded(shown, shown->loadData(), {});
        QTRY_COMPARE(backend->productReads, 2);
        second->open();
        QTRY_VERIFY(!shown->isLoading());
        QCOMPARE(namesOf(shown->filteredProducts()), (QStringList{u"Tea"_s}));
        // The older answer, without Tea, arrives last and is dropped.
        first->open();
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(namesOf(shown->filteredProducts()), (QStringList{u"Tea"_s}));
        // The page goes before the local client it was made over, and before the gates its reads
        // waited on.
        delete shown;
        delete first;
        delete second;
    }

    void aSavedSheetReloads() {
        ProductsPage* shown = page(1280);
        QTest::mouseClick(shown->desktopView()->findChild<ProductHoverButton*>(u"productsAddButton"_s),
                          Qt::LeftButton);
        QTRY_VERIFY(shown->openSheet());
        auto* sheet = qobject_cast<AddProductSheet*>(shown->openSheet()->content());
        QTest::keyClicks(sheet->findChild<QLineEdit*>(u"productName"_s), u"Green Tea"_s);
        sheet->findChild<QLineEdit*>(u"productQuantity"_s)->setText(u"4"_s);
        sheet->findChild<QLineEdit*>(u"productSelling"_s)->setText(u"2.5"_s);
        QTest::mouseClick(sheet->findChild<QPushButton*>(u"sheetSaveButton"_s), Qt::LeftButton);
        // The sheet closes by itself once the save has gone through; the new row then comes from a
        // reload.
        QTRY_VERIFY(!shown->openSheet());
        QTRY_COMPARE(namesOf(shown->filteredProducts()), (QStringList{u"Green Tea"_s}));
        QCOMPARE(shown->filteredProducts().first().value(u"stock_quantity"_s).toLongLong(), 4);
    }

    void aViewAnswerReopensTheSheetOnThatProduct() {
        insertProduct(u"Soap"_s, 10, 20, 3, 1, u"4006381333931"_s);
        ProductsPage* shown = page(1280);
        startGuarded(shown, shown->openProductSheet(), {});
        QTRY_VERIFY(shown->openSheet());
        auto* sheet = qobject_cast<AddProductSheet*>(shown->openSheet()->content());
        // The code belongs to Soap, so the sheet asks what to do with the product found and
        // doesn't fill in a new one.
        await(sheet->processBarcode(u"4006381333931"_s));
        ProductDialog* found = nullptr;
        QTRY_VERIFY((found = dialogNamed(sheet, u"foundProductDialog"_s)));
        press(found, u"view"_s);
        // The content pointer is only compared here. The first sheet may already be gone by then,
        // so nothing is read through it.
        QTRY_VERIFY(shown->openSheet() && shown->openSheet()->content() != sheet);
        auto* again = qobject_cast<AddProductSheet*>(shown->openSheet()->content());
        QVERIFY(again->isEditing());
        QCOMPARE(again->form().name, u"Soap"_s);
        QCOMPARE(again->form().barcode, u"4006381333931"_s);
        // The view answer alone reloads nothing.
        QCOMPARE(shown->filteredProducts().size(), 1);
    }

    void narrowCards_data() {
        QTest::addColumn<qint64>("stock");
        QTest::addColumn<qint64>("reorder");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QColor>("colour");
        QTest::addRow("out of stock")
            << qint64(0) << qint64(5) << u"products_out_of_stock"_s << QColor(0xEF4444);
        // A stock equal to the reorder level already counts as low, so 3 against 3 gets the badge
        // and the warning colour.
        QTest::addRow("low") << qint64(3) << qint64(3) << u"products_low_stock"_s << Palette::light().warning;
        QTest::addRow("normal") << qint64(4) << qint64(3) << QString() << Palette::light().textPrimary;
    }
    void narrowCards() {
        QFETCH(qint64, stock);
        QFETCH(qint64, reorder);
        QFETCH(QString, badge);
        QFETCH(QColor, colour);
        // Bought at 30 and sold at 20, the product makes a loss of 10, so the profit on the card
        // is negative.
        insertProduct(u"Soap"_s, 30, 20, stock, reorder);
        ProductsPage* shown = page(420);
        QCOMPARE(shown->mobileView()->findChild<QLabel*>(u"mobileProductsCount"_s)->text(),
                 u"1 products_count_suffix"_s);
        QCOMPARE(shown->mobileView()->rows().size(), 1);
        MobileProductsCard* card = MobileProductsView::cardOf(shown->mobileView()->rows().first());
        QCOMPARE(card->badgeText(), badge);
        // Value 2 on the card is the stock and value 5 the profit. Value 0 has no data here and
        // shows a dash.
        QCOMPARE(card->valueText(2), QString::number(stock));
        QCOMPARE(card->valueColour(2), colour);
        QCOMPARE(card->valueText(0), u"—"_s);
        QCOMPARE(card->valueText(5), u"₹ -10.00"_s);
        // A loss is written in red whatever the stock, in the same colour as a stock of 0.
        QCOMPARE(card->valueColour(5), QColor(0xEF4444));
        QCOMPARE(card->findChild<QWidget*>(u"mobileCardBarcode"_s)->accessibleName(),
                 u"products_no_barcode"_s);
    }

    void narrowChipsFilterAndAdd() {
        seed();
        ProductsPage* shown = page(420);
        // Chip 1 is the low stock filter and chip 0 the one for all products. Of the three seeded
        // products only Rice is low, so one card remains.
        QTest::mouseClick(shown->mobileView()->findChild<MobileProductsChip*>(u"mobileFilterChip_1"_s),
                          Qt::LeftButton);
        QCOMPARE(shown->filter(), ProductFilter::lowStock);
        QVERIFY(shown->mobileView()->findChild<MobileProductsChip*>(u"mobileFilterChip_1"_s)->isSelected());
        QVERIFY(!shown->mobileView()->findChild<MobileProductsChip*>(u"mobileFilterChip_0"_s)->isSelected());
        QTRY_COMPARE(shown->mobileView()->rows().size(), 1);
        QTest::mouseClick(shown->mobileView()->findChild<MobileProductsChip*>(u"mobileAddChip"_s),
                          Qt::LeftButton);
        QTRY_VERIFY(shown->openSheet());
    }

    void swipeDeletesOnlyWhenConfirmed() {
        insertProduct(u"Soap"_s, 10, 20, 3, 1);
        insertProduct(u"Rice"_s, 10, 30, 5, 5);
        ProductsPage* shown = page(420);
        QCOMPARE(shown->mobileView()->rows().size(), 2);
        // Cards stand by name, so the first is Rice.
        SwipeRow* rice = shown->mobileView()->rows().first();
        QCOMPARE(rice->direction(), SwipeRow::Direction::EndToStart);

        // Cancelled: the card springs back and nothing is deleted.
        rice->requestDismiss();
        ProductDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = dialogNamed(shown, u"deleteProductDialog"_s)));
        press(dialog, u"cancel"_s);
        // The row waits for the answer before it moves. It has to leave this state on a cancel, or
        // the second swipe below could not ask again.
        QTRY_VERIFY(!rice->isAwaitingConfirmation());
        QVERIFY(!rice->isDismissed());
        QCOMPARE(shown->filteredProducts().size(), 2);

        // Confirmed: the card goes and the product with it.
        rice->requestDismiss();
        QTRY_VERIFY((dialog = dialogNamed(shown, u"deleteProductDialog"_s)));
        press(dialog, u"delete"_s);
        QTRY_COMPARE(snackText(shown), u"Rice deleted"_s);
        QCOMPARE(namesOf(shown->filteredProducts()), (QStringList{u"Soap"_s}));
        QCOMPARE(shown->mobileView()->rows().size(), 1);
    }

    // Pictures to look at, written only when PRODUCTS_SHOTS names a folder.
    void screenshots() {
        const QString folder = qEnvironmentVariable("PRODUCTS_SHOTS");
        if (folder.isEmpty())
            QSKIP("PRODUCTS_SHOTS is not set");
        // Fonts are put in place before any page exists, so the pictures are drawn with them
        // throughout.
        Fonts::install();
        // The English texts as they will read once the declared keys are merged.
        QTemporaryDir texts;
        QJsonObject english;
        QStringList sources{QStringLiteral(TALLYROW_SOURCE_DIR "/assets/lang/en.json")};
        QDirIterator declared(QStringLiteral(TALLYROW_SOURCE_DIR "/docs/lang-keys"), {u"*.json"_s},
                              QDir::Files);
        while (declared.hasNext())
            sources << declared.next();
        // Tables are merged in order, with en.json first, so a key declared again in a later file
        // replaces the earlier text.
        for (const QString& source : sources) {
            QFile file(source);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
            for (auto it = table.begin(); it != table.end(); ++it)
                english.insert(it.key(), it.value());
        }
        QFile out(texts.filePath(u"en.json"_s));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(english).toJson());
        // Closing writes out what is still buffered, so the load below reads a complete file.
        out.close();
        // The service is pointed at the temporary folder, which lasts until the end of this
        // method; the reset on the last line takes it off again.
        LangService::setTableFolder(texts.path());
        await(LangService::load(u"en"_s));
        insertProduct(u"Basmati Rice 5kg"_s, 420, 560, 24, 10, u"QVR-000001"_s);
        insertProduct(u"Sunflower Oil 1L"_s, 210, 260, 4, 8, u"6001234567890"_s);
        insertProduct(u"Green Tea"_s, 90, 150, 0, 5);
        insertProduct(u"Bath Soap"_s, 35, 30, 60, 10, u"SOAP-01"_s);
        insertProduct(u"Sugar 2kg"_s, 120, 150, 9, 9, u"QVR-000002"_s);
        insertProduct(u"Toothpaste with a very long product name that will not fit"_s, 60, 95, 33, 6);
        // Two palettes and three widths give 6 pictures of the page. The widths 1100 and 420 add
        // two of the sheet each, 14 pictures in all.
        for (const bool dark : {false, true}) {
            for (const int width : {1280, 1100, 420}) {
                ShopTabContext context;
                context.palette = Palette::forDark(dark);
                context.dark = dark;
                // Assigning a new window deletes the one before, together with its page.
                m_window = std::make_unique<QWidget>();
                auto* shown = new ProductsPage(context, m_window.get());
                m_window->resize(width, 860);
                shown->setGeometry(0, 0, width, 860);
                m_window->show();
                QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
                QTRY_VERIFY(!shown->isLoading());
                // A short pause lets the page finish painting before it is pictured.
                QTest::qWait(50);
                const QString name =
                    u"%1/products_%2_%3"_s.arg(folder).arg(width).arg(dark ? u"dark"_s : u"light"_s);
                m_window->grab().save(name + u".png"_s);
                if (width == 1100 || width == 420) {
                    AddProductSheetOptions quiet;
                    quiet.beep = [] {};
                    shown->setSheetOptions(quiet);
                    startGuarded(shown, shown->openProductSheet(), {});
                    QTRY_VERIFY(shown->openSheet());
                    QTest::qWait(400);
                    m_window->grab().save(name + u"_sheet_scan.png"_s);
                    auto* sheet = qobject_cast<AddProductSheet*>(shown->openSheet()->content());
                    sheet->findChild<QTabBar*>(u"sheetTabs"_s)->setCurrentIndex(0);
                    sheet->findChild<QLineEdit*>(u"productBuying"_s)->setText(u"80"_s);
                    sheet->findChild<QLineEdit*>(u"productSelling"_s)->setText(u"100"_s);
                    sheet->findChild<QLineEdit*>(u"productDiscount"_s)->setText(u"10"_s);
                    sheet->findChild<QLineEdit*>(u"productQuantity"_s)->setText(u"2.5"_s);
                    // The sheet has to stay open after this save, since the lines below picture it
                    // and close it. The name is left unfilled.
                    startGuarded(sheet, sheet->save(), {});
                    QTest::qWait(100);
                    m_window->grab().save(name + u"_sheet_form.png"_s);
                    shown->openSheet()->close();
                    QTRY_VERIFY(!shown->openSheet());
                }
            }
        }
        LangService::reset();
    }

    void narrowStatesAndPull() {
        ProductsPage* shown = page(420);
        // With no products the narrow view shows its message in place of the list.
        QVERIFY(!shown->mobileView()->showsList());
        QCOMPARE(shown->mobileView()->stateMessage()->text(), u"products_no_products"_s);
        QTest::mouseClick(
            shown->mobileView()->stateMessage()->findChild<QPushButton*>(u"productsRetryButton"_s),
            Qt::LeftButton); // hidden while empty: nothing happens
        QCOMPARE(shown->filteredProducts().size(), 0);
        // The page hears of the new product and shows it without being asked.
        insertProduct(u"Soap"_s, 10, 20, 3, 1);
        QTRY_VERIFY(shown->mobileView()->showsList());
        QCOMPARE(shown->filteredProducts().size(), 1);
        insertProduct(u"Rice"_s, 10, 20, 3, 1);
        // The request reports whether a refresh was started. The next check waits for the
        // indicator to end, which happens apart from the arrival of the rows.
        QVERIFY(shown->mobileView()->pull()->requestRefresh());
        QTRY_VERIFY(!shown->mobileView()->pull()->isRefreshing());
        // The change event may start a newer load than the pull's, whose answer then wins.
        QTRY_COMPARE(shown->filteredProducts().size(), 2);
    }
};

// Starts a full widget application, which the windows, focus and mouse events of these tests need.
QTEST_MAIN(TestProductsPage)
#include "tst_products_page.moc"
