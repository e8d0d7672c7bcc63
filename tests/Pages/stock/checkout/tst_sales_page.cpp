/*
 * Runs the sales page against a test backend and a hand-moved clock, from scanned code to cart,
 * completed sale and stored stock. Before each test a new backend, a signed-up user and a clock
 * are made; a test then inserts its products, opens the page and, where it scans, starts a sale
 * first. Scanning types into the page's field and moves the clock past the pause that triggers the
 * lookup. Results are read both from the page and from the stored rows, so the two are checked
 * against each other.
 */
#include "Pages/stock/checkout/checkout_grid.h"
#include "Pages/stock/checkout/sales_page.h"
#include "platform/store/sales_store_functions.h"
#include "platform/ui/snack_bar.h"
#include "services/lang_service.h"
#include "support/await_task.h"
#include "support/manual_clock.h"
#include "support/test_backend.h"

#include <memory>

#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Stores a product for the signed-in user and returns the id the backend gave it. It reads the
// current session, so a user must be signed up first, as init() does. Insert before openPage()
// when the grid is to show the product from the start.
qint64 insertProduct(const QString& name, qint64 stock, double price, double buying, const QString& barcode) {
    const QJsonObject row{{u"user_id"_s, supabase().auth().currentSession()->user.id},
                          {u"name"_s, name},
                          {u"stock_quantity"_s, stock},
                          {u"selling_price"_s, price},
                          {u"buying_price"_s, buying},
                          {u"reorder_level"_s, 1},
                          {u"barcode"_s, barcode}};
    return await(supabase().from(u"products"_s).insert(row).select(u"id"_s).single().execute())
        .toObject()
        .value(u"id"_s)
        .toInteger();
}

// Reads the stock from the stored row and not from the page, so a test can tell what a sale wrote
// from what the grid shows.
qint64 storedStock(qint64 id) {
    return await(
               supabase().from(u"products"_s).select(u"stock_quantity"_s).eq(u"id"_s, id).single().execute())
        .toObject()
        .value(u"stock_quantity"_s)
        .toInteger();
}

// Builds a product in memory without storing it. That is enough for the cart rules, which take a
// product directly and need no lookup.
ProductModel model(qint64 id, const QString& name, qint64 stock, double price, double buying) {
    ProductModel product;
    product.id = id;
    product.name = name;
    product.stockQuantity = stock;
    product.sellingPrice = price;
    product.buyingPrice = buying;
    return product;
}

// Returns an empty string when no snack bar is up, so a comparison fails with a readable
// difference instead of a null access.
QString snackText(QWidget* page) {
    SnackBar* bar = SnackBar::current(page);
    if (!bar)
        return {};
    const QList<QLabel*> labels = bar->findChildren<QLabel*>();
    return labels.isEmpty() ? QString() : labels.first()->text();
}

} // namespace

class TestSalesPage : public QObject {
    Q_OBJECT

private slots:
    void init() {
        LangService::reset();
        m_store = std::make_unique<TestBackend>();
        // The functions belong to this test's backend, so they are registered anew for each one,
        // before any sale is completed.
        registerSalesFunctions(m_store->backend().functions());
        m_store->signUp(u"till@example.com"_s);
        // Time stands still unless a test advances the clock, so pauses and focus delays run out
        // at chosen moments.
        m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 3, 3), QTime(10, 0)));
        // The test object is shared by all tests, so the count has to start again here.
        m_beeps = 0;
    }

    void cleanup() {
        // The page goes first: it was given a bare pointer to the clock and a beep callback into
        // this object, and it works on the backend.
        m_page.reset();
        // Deletes what was left to deleteLater while backend and clock still exist, so no late
        // destructor meets them gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_store.reset();
        m_clock.reset();
        LangService::reset();
    }

    // A sale from the first scan to the grid that shows the lowered stock.
    void scanToCartToCompletedSale() {
        const qint64 soap = insertProduct(u"Soap"_s, 2, 12.5, 8, u"111"_s);
        // The markup in the name is there for the text format check below: the label must show the
        // tags as they are.
        insertProduct(u"<b>Milk</b>"_s, 9, 3, 2, u"222"_s);
        openPage();
        QTRY_COMPARE(m_page->gridProducts().size(), 2);
        // Names are plain text.
        QLabel* name = m_page->findChild<CheckoutGrid*>(u"salesProductGrid"_s)
                           ->findChildren<QLabel*>(u"salesProductName"_s)
                           .first();
        QCOMPARE(name->textFormat(), Qt::PlainText);

        clickStart();
        scan(u"111"_s);
        QCOMPARE(m_page->cart().size(), 1);
        QCOMPARE(m_beeps, 1);
        // An accepted code leaves the field empty, ready for the next one, and is remembered as
        // the last scanned.
        QCOMPARE(m_page->scanField()->text(), QString());
        QCOMPARE(m_page->lastScanned().value_or(QString()), u"111"_s);
        // Enter before the pause: looked up once, at the Enter.
        QTest::keyClicks(m_page->scanField(), u"111"_s);
        QTest::keyClick(m_page->scanField(), Qt::Key_Return);
        QTRY_COMPARE(m_page->cart().first().quantity, 2);
        // Moves well past the typing pause. If the Enter had not settled the code, the pause would
        // look it up again and the count would reach three.
        m_clock->advance(200ms);
        QCoreApplication::processEvents();
        QCOMPARE(m_beeps, 2);
        // A third unit is more than the stock.
        scan(u"111"_s);
        // The stock is 2, so the quantity stays at 2 with a stock error, and the total stays at 2
        // × 12.5 = 25.
        QCOMPARE(m_page->cart().first().quantity, 2);
        QVERIFY(m_page->stockError());
        QCOMPARE(m_page->totals().finalTotal.value_or(0), 25.0);

        auto* complete = m_page->findChild<QPushButton*>(u"salesCompleteSale"_s);
        QVERIFY(complete->isEnabled());
        // The spy must exist before the click, or a signal sent early would be missed.
        QSignalSpy finished(m_page.get(), &SalesPage::saleFinished);
        QTest::mouseClick(complete, Qt::LeftButton);
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(m_page->cart().isEmpty());
        // A completed sale resets the page for the next customer: empty cart, discount back to 0
        // and no last code.
        QCOMPARE(m_page->findChild<QLineEdit*>(u"salesDiscountField"_s)->text(), u"0"_s);
        QVERIFY(!m_page->lastScanned());
        QCOMPARE(snackText(m_page.get()), LangService::t(u"sales_sale_completed"_s));
        QCOMPARE(storedStock(soap), 0);
        // The grid catches up some time after the sale, hence the wait. A product sold down to 0
        // stays in the grid.
        QTRY_VERIFY(std::any_of(m_page->gridProducts().begin(), m_page->gridProducts().end(),
                                [&](const ProductModel& p) { return p.id == soap && p.stockQuantity == 0; }));
        QTRY_VERIFY(m_page->scanField()->hasFocus());
    }

    void emptyAndBusyCodesAreDropped() {
        insertProduct(u"Soap"_s, 5, 1, 1, u"111"_s);
        openPage();
        clickStart();
        // A code of blanks alone counts as empty: the field is cleared with no beep and no lookup.
        QTest::keyClicks(m_page->scanField(), u"   "_s);
        QTest::keyClick(m_page->scanField(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(m_page->scanField()->text(), QString());
        QCOMPARE(m_beeps, 0);
        // A code that arrives while one is looked up is dropped, field and all.
        QTest::keyClicks(m_page->scanField(), u"111"_s);
        QTest::keyClick(m_page->scanField(), Qt::Key_Return);
        // No events are processed between the Enter and this check, so the lookup cannot have
        // finished yet. The second code below depends on that.
        QVERIFY(m_page->isLookingUp());
        QTest::keyClicks(m_page->scanField(), u"999"_s);
        QTest::keyClick(m_page->scanField(), Qt::Key_Return);
        QCOMPARE(m_page->scanField()->text(), QString());
        QTRY_VERIFY(!m_page->isLookingUp());
        // One beep, one cart line and 111 as the last code show that 999 left no trace.
        QCOMPARE(m_beeps, 1);
        QCOMPARE(m_page->cart().size(), 1);
        QCOMPARE(m_page->lastScanned().value_or(QString()), u"111"_s);
    }

    // While the sale is being written the cart holds still: a scanned code is dropped with its
    // field, without a beep, and the sale writes what the cart held when Complete was pressed.
    void codesDuringCompletionAreDropped() {
        const qint64 soap = insertProduct(u"Soap"_s, 5, 10, 5, u"111"_s);
        // A real product with stock, so that its code would reach the cart if the page let it
        // through.
        const qint64 milk = insertProduct(u"Milk"_s, 5, 3, 2, u"222"_s);
        openPage();
        clickStart();
        scan(u"111"_s);
        QCOMPARE(m_beeps, 1);
        QSignalSpy finished(m_page.get(), &SalesPage::saleFinished);
        QTest::mouseClick(m_page->findChild<QPushButton*>(u"salesCompleteSale"_s), Qt::LeftButton);
        // Checked before events are processed, while the write is still under way. The codes that
        // follow must be typed before anything waits.
        QVERIFY(m_page->isCompleting());
        QTest::keyClicks(m_page->scanField(), u"222"_s);
        QTest::keyClick(m_page->scanField(), Qt::Key_Return);
        QCOMPARE(m_page->scanField()->text(), QString());
        QVERIFY(!m_page->isLookingUp());
        QCOMPARE(m_beeps, 1);
        QCOMPARE(m_page->cart().size(), 1);
        QCOMPARE(m_page->cart().first().product.id, soap);
        // The pause timer of the dropped code finds nothing left to look up.
        QTest::keyClicks(m_page->scanField(), u"222"_s);
        // This time there is no Enter: the code is left to the pause, which must find the field
        // already empty.
        m_clock->advance(200ms);
        QCoreApplication::processEvents();
        QCOMPARE(m_page->scanField()->text(), QString());
        QCOMPARE(m_beeps, 1);

        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(m_page->cart().isEmpty());
        // One soap was sold, 5 − 1 = 4, and the milk keeps its 5. The single stored sale shows
        // that the click was carried out once.
        QCOMPARE(storedStock(soap), 4);
        QCOMPARE(storedStock(milk), 5);
        QCOMPARE(await(supabase().from(u"sales"_s).select(u"id"_s).execute()).toArray().size(), 1);
    }

    // The scanner field takes the focus back only from what is not a text field, and never while
    // a dialog is open.
    void focusComesBackOnlyWhenFree() {
        openPage();
        auto* search = m_page->findChild<QLineEdit*>(u"salesSearchField"_s);
        auto* start = m_page->findChild<QPushButton*>(u"salesStartNewSale"_s);
        // Before a sale starts the field keeps nothing.
        start->setFocus();
        // Well beyond the delay after which an armed field takes the focus back, so the missing
        // focus is due to no sale having started.
        m_clock->advance(100ms);
        QVERIFY(!m_page->scanField()->hasFocus());
        clickStart();
        QTRY_VERIFY(m_page->scanField()->hasFocus());
        start->setFocus();
        QCoreApplication::processEvents();
        // The focus does not return at once. It waits on the page's clock, and 30 ms are enough
        // for it to run out.
        QVERIFY(!m_page->scanField()->hasFocus());
        m_clock->advance(30ms);
        QVERIFY(m_page->scanField()->hasFocus());
        // Typing a search is not cut short.
        search->setFocus();
        QCoreApplication::processEvents();
        // Longer than that delay, so the search field keeps the focus because it is a text field
        // and not because time was short.
        m_clock->advance(100ms);
        QVERIFY(search->hasFocus());
        // An unknown code opens the dialog, which keeps the focus.
        m_page->scanField()->setFocus();
        // No products are stored in this test, so any code is unknown.
        scan(u"404"_s);
        QDialog* dialog = m_page->findChild<QDialog*>(u"salesNotFoundDialog"_s);
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(m_page->isDialogOpen());
        m_clock->advance(100ms);
        QVERIFY(!m_page->scanField()->hasFocus());
        QTest::mouseClick(dialog->findChild<QPushButton*>(u"salesNotFoundCancel"_s), Qt::LeftButton);
        QVERIFY(!m_page->isDialogOpen());
        // The window manager gives the window back its activation.
        m_page->activateWindow();
        QTRY_VERIFY(m_page->scanField()->hasFocus());
    }

    void createProductStartsWithTheCode() {
        openPage();
        clickStart();
        // The angle brackets would vanish if the code were read as markup, so they show that it
        // passes through unchanged.
        scan(u"NEW-<1>"_s);
        QDialog* dialog = m_page->findChild<QDialog*>(u"salesNotFoundDialog"_s);
        QVERIFY(dialog);
        auto* text = dialog->findChild<QLabel*>(u"salesNotFoundText"_s);
        QCOMPARE(text->textFormat(), Qt::PlainText);
        // No language is loaded here, so the label may hold the bare text key, which has no place
        // for the code. Either form is accepted.
        QVERIFY(text->text().contains(u"NEW-<1>"_s) || text->text().contains(u"sales_no_product_match"_s));
        QTest::mouseClick(dialog->findChild<QPushButton*>(u"salesCreateProduct"_s), Qt::LeftButton);
        QLineEdit* barcode = nullptr;
        // The assignment sits inside the retried condition, so the field is looked up again on
        // each try until the sheet exists. The search starts at the window because the sheet may
        // not be a child of the page.
        QTRY_VERIFY((barcode = m_page->window()->findChild<QLineEdit*>(u"productBarcode"_s)));
        QCOMPARE(barcode->text(), u"NEW-<1>"_s);
        // The sheet counts as a dialog: the scanner does not take the focus from it.
        QVERIFY(m_page->isDialogOpen());
        m_clock->advance(100ms);
        QVERIFY(!m_page->scanField()->hasFocus());
    }

    void cartRulesAndTotals() {
        openPage();
        clickStart();
        const ProductModel a = model(1, u"A"_s, 2, 1500, 1000);
        const ProductModel b = model(2, u"B"_s, 5, 800, 500);
        const ProductModel none = model(3, u"C"_s, 0, 10, 5);
        // With a stock of 0 even the first unit is refused, and the error names the product. The
        // next successful add clears it.
        m_page->_addProductToCart(none);
        QVERIFY(m_page->cart().isEmpty());
        QCOMPARE(m_page->stockError().value_or(QString()),
                 u"C: "_s + LangService::t(u"sales_insufficient_stock"_s));
        m_page->_addProductToCart(a);
        QVERIFY(!m_page->stockError());
        m_page->_addProductToCart(a);
        m_page->_addProductToCart(b);
        // A is already at its stock of 2, so the plus button's path is held to the same limit as
        // adding.
        m_page->_incrementQty(a.id);
        QCOMPARE(m_page->cart().first().quantity, 2);
        QVERIFY(m_page->stockError());
        QTest::keyClicks(m_page->findChild<QLineEdit*>(u"salesDiscountField"_s), u"\b10"_s);
        // Leaves exactly 10 in the field, whatever the keystrokes before it produced.
        m_page->findChild<QLineEdit*>(u"salesDiscountField"_s)->setText(u"10"_s);
        // Two A and one B: 2 × 1500 + 800 = 3800, less 10 % = 380, leaves 3420. The profit before
        // discount is 2 × 500 + 300 = 1300, and the whole discount comes off it: 1300 − 380 = 920.
        const CartTotals totals = m_page->totals();
        QCOMPARE(totals.totalItems, 3);
        QCOMPARE(*totals.subtotal, 3800.0);
        QCOMPARE(*totals.discountAmount, 380.0);
        QCOMPARE(*totals.finalTotal, 3420.0);
        QCOMPARE(*totals.estimatedProfit, 920.0);
        // The discount is written with the real minus sign, U+2212, and not with a hyphen.
        QCOMPARE(m_page->findChild<QLabel*>(u"salesDiscountAmount"_s)->text().front(), QChar(0x2212));
        QVERIFY(m_page->findChild<QLabel*>(u"salesCartHeader"_s)
                    ->text()
                    .endsWith(LangService::t(u"sales_item_plural"_s)));
        // Taking the last unit removes the line. The header then turns singular although two units
        // of A remain, so it counts lines and not units.
        m_page->_decrementQty(b.id);
        QCOMPARE(m_page->cart().size(), 1);
        QVERIFY(m_page->findChild<QLabel*>(u"salesCartHeader"_s)
                    ->text()
                    .endsWith(LangService::t(u"sales_item_singular"_s)));
    }

    void discountText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("percent");
        QTest::addRow("letters") << u"abc"_s << 0.0;
        QTest::addRow("a fraction") << u"12.5"_s << 12.5;
        // A readable number is held to the range 0 to 100, so 150 becomes 100 and −5 becomes 0.
        QTest::addRow("above 100") << u"150"_s << 100.0;
        QTest::addRow("negative") << u"-5"_s << 0.0;
        QTest::addRow("nan") << u"nan"_s << 0.0;
        QTest::addRow("infinity") << u"inf"_s << 0.0;
        // Too large for a double, so it counts as unreadable and gives 0, not the limit of 100
        // that a large but readable number gets.
        QTest::addRow("huge") << u"1e400"_s << 0.0;
        QTest::addRow("empty") << QString() << 0.0;
    }
    void discountText() {
        QFETCH(QString, text);
        QFETCH(double, percent);
        openPage();
        auto* field = m_page->findChild<QLineEdit*>(u"salesDiscountField"_s);
        field->setText(text);
        QCOMPARE(m_page->discountPercent(), percent);
        // Just the percentage used is corrected; the text stays as typed, so the user's input is
        // not rewritten under the cursor.
        QCOMPARE(field->text(), text);
    }

    // Sold elsewhere since it was scanned: the sale fails whole and the cart stays for another try.
    void failedSaleKeepsTheCart() {
        const qint64 soap = insertProduct(u"Soap"_s, 2, 10, 5, u"111"_s);
        openPage();
        clickStart();
        scan(u"111"_s);
        scan(u"111"_s);
        m_page->findChild<QLineEdit*>(u"salesDiscountField"_s)->setText(u"5"_s);
        // Lowers the stock behind the page's back: the cart holds 2 from the earlier scans while
        // the store now has 1.
        await(supabase()
                  .from(u"products"_s)
                  .update(QJsonObject{{u"stock_quantity"_s, 1}})
                  .eq(u"id"_s, soap)
                  .execute());
        QSignalSpy finished(m_page.get(), &SalesPage::saleFinished);
        QTest::mouseClick(m_page->findChild<QPushButton*>(u"salesCompleteSale"_s), Qt::LeftButton);
        // The signal is also sent when a sale fails, so it marks the end of the attempt and not
        // its success.
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(snackText(m_page.get()),
                 u"Insufficient stock for \"Soap\": requested 2, only 1 available."_s);
        QCOMPARE(m_page->cart().size(), 1);
        QCOMPARE(m_page->cart().first().quantity, 2);
        QCOMPARE(m_page->discountPercent(), 5.0);
        QVERIFY(!m_page->isCompleting());
        // Nothing may be half written: the stock is still 1 and there is no sales row.
        QCOMPARE(storedStock(soap), 1);
        QVERIFY(await(supabase().from(u"sales"_s).select(u"id"_s).execute()).toArray().isEmpty());
    }

    // The rows sit on both sides of the step at 660 and at the two ends: narrow grids keep at
    // least 2 columns and wide ones stop at 5.
    void gridColumns_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addRow("narrow") << 300 << 2;
        QTest::addRow("659") << 659 << 2;
        QTest::addRow("660") << 660 << 3;
        QTest::addRow("1100") << 1100 << 5;
        QTest::addRow("wide") << 3000 << 5;
    }
    void gridColumns() {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(CheckoutGrid::columnsFor(width), columns);
    }

private:
    // Opens the page and returns once it is active and its grid has loaded. Activation matters
    // because a widget gains focus only in the active window.
    void openPage() {
        SalesPageOptions options;
        options.clock = m_clock.get();
        // Counts beeps instead of sounding them, so tests can tell an accepted code from a dropped
        // one.
        options.beep = [this] { ++m_beeps; };
        m_page = std::make_unique<SalesPage>(ShopTabContext{}, options);
        m_page->resize(1280, 800);
        m_page->show();
        m_page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
        QTRY_VERIFY(!m_page->isGridLoading());
    }

    void clickStart() {
        QTest::mouseClick(m_page->findChild<QPushButton*>(u"salesStartNewSale"_s), Qt::LeftButton);
        // Scans count only once the scanner is armed, so tests that scan call this first.
        QVERIFY(m_page->isScannerArmed());
    }

    // A scanner typing a code and pausing.
    void scan(const QString& code) {
        // Watches from before the first key and expects exactly one finished lookup, whether or
        // not the product exists. A code the page drops finishes no lookup, so tests of dropped
        // codes type by hand instead.
        QSignalSpy done(m_page.get(), &SalesPage::lookupFinished);
        QTest::keyClicks(m_page->scanField(), code);
        // 80 ms without a key is enough for the page to take the code as complete.
        m_clock->advance(std::chrono::milliseconds(80));
        QTRY_COMPARE(done.size(), 1);
    }

    // Members are destroyed in reverse order, so the page, declared after backend and clock, would
    // go before them even without cleanup().
    std::unique_ptr<TestBackend> m_store;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<SalesPage> m_page;
    int m_beeps = 0;
};

QTEST_MAIN(TestSalesPage)
#include "tst_sales_page.moc"
