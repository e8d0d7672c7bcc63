/*
 * Drives the product sheet as a user would, with key and mouse events, then compares what it
 * shows, what it closes with and what the store holds. Each test gets a fresh store with a
 * signed-up user, a shown window and a manual clock from init(), and open() hands the clock and a
 * counting beep to the sheet. Saving and lookups are asynchronous, so tests wait for the closed
 * signal, a dialog or a flag before they read results. Two tests put a RacingBackend between sheet
 * and store to make an insert collide.
 */
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/products/add_product_metrics_card.h"
#include "Pages/stock/products/add_product_scanner_tab.h"
#include "Pages/stock/products/add_product_sheet.h"
#include "Pages/stock/products/product_dialog.h"
#include "platform/store/product_store_functions.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/snack_bar.h"
#include "products_harness.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"

#include <memory>

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace ProductsHarness;

namespace {

// The store as it is, except that just before a product is inserted another product with the
// same barcode lands: the race the duplicate check cannot close, which the store's key does.
class RacingBackend : public ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;

    // Handles the plain insert of a product. A copy of the sheet's own query goes in first, so the
    // original then carries a barcode that is already taken and its result is the store's refusal.
    // Other tables and other methods pass straight through.
    QCoro::Task<QueryResult> execute(Query query) override {
        if (query.table == u"products"_s && query.method == QueryMethod::Insert && !m_raced) {
            // Set before the wait, so that the rival row is put in once and a later save on the
            // same backend goes through without another one.
            m_raced = true;
            Query first = query;
            QueryResult ignored = co_await inner().execute(std::move(first));
            Q_UNUSED(ignored);
        }
        co_return co_await inner().execute(std::move(query));
    }

    // The same race on a save that carries a new category or supplier.
    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject params) override {
        if (name == u"save_product"_s && !m_raced) {
            m_raced = true;
            // The builder has no client because it only shapes the query; the wrapped backend runs
            // it. The rival is made from the product part of the parameters alone, so it brings no
            // category or supplier of its own.
            Query first =
                QueryBuilder(nullptr, u"products"_s).insert(params.value(u"product"_s).toObject()).query();
            QueryResult ignored = co_await inner().execute(std::move(first));
            Q_UNUSED(ignored);
        }
        // The untouched parameters follow, and this call meets the barcode the rival has just
        // taken.
        co_return co_await inner().rpc(std::move(name), std::move(params));
    }

private:
    // Shared by both paths: whichever save comes first uses up the race.
    bool m_raced = false;
};

// Names of a lookup table in the order the rows were added, since they are sorted by id. An empty
// table gives an empty list.
QStringList lookupNames(const QString& table) {
    QStringList names;
    const QJsonArray rows =
        await(supabase().from(table).select(u"name"_s).order(u"id"_s, true).execute()).toArray();
    for (const QJsonValue& row : rows)
        names << row.toObject().value(u"name"_s).toString();
    return names;
}

// The texts a drop-down offers, in the order it shows them, to compare with a list of names.
QStringList itemsOf(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Reads through the shared client and not through one a test gave to the sheet, so a RacingBackend
// has no part in it. Sorting by id makes first() the earliest row and last() the latest.
QJsonArray storedProducts() {
    return await(supabase().from(u"products"_s).select(u"*"_s).order(u"id"_s, true).execute()).toArray();
}

// Tells which choices a dialog offers by the names of its buttons. The prefix "dialogButton_" is
// 13 characters long, so "dialogButton_view" gives "view". Buttons with other names are left out.
QStringList buttonsOf(ProductDialog* dialog) {
    QStringList results;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->objectName().startsWith(u"dialogButton_"_s))
            results << button->objectName().mid(13);
    }
    return results;
}

} // namespace

// The product sheet in a real bottom sheet over a fresh store: both modes, the live figures, the
// checks, the scanner with timers the test fires, the found-product and duplicate dialogs, and
// saving with its failures.
class TestAddProductSheet : public QObject {
    Q_OBJECT

private:
    // Has to outlive the window, because requests the sheet has started finish against it;
    // cleanup() keeps that order.
    std::unique_ptr<TestBackend> m_store;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<ManualClock> m_clock;
    // Counts calls of the beep that open() passes in. init() sets it back to zero for each test.
    int m_beeps = 0;
    // A guarded pointer, as the sheet deletes itself after closing. It then reads as null, which
    // some tests wait for.
    QPointer<BottomSheet> m_sheet;
    // Records the closed signal of the sheet opened last. Its first argument is the sheet's
    // outcome.
    std::unique_ptr<QSignalSpy> m_closed;

    // Opens a sheet and returns its content once the lookups have ended, so tests can use the
    // drop-downs at once. No product means adding, a product means editing. A client passed in
    // must stay alive until the sheet is gone. A second call in one test points m_sheet and
    // m_closed at the new sheet.
    AddProductSheet* open(std::optional<QVariantMap> product = std::nullopt, QList<QVariantMap> all = {},
                          Client* client = nullptr) {
        AddProductSheetOptions options;
        options.client = client;
        options.clock = m_clock.get();
        options.beep = [this] { ++m_beeps; };
        m_sheet = AddProductSheet::open(m_window.get(), std::move(product), std::move(all), options);
        m_closed = std::make_unique<QSignalSpy>(m_sheet.data(), &BottomSheet::closed);
        auto* sheet = qobject_cast<AddProductSheet*>(m_sheet->content());
        // The macro leaves its function with a plain return when it fails, which does not compile
        // in a function that returns a pointer, hence the lambda. A timeout marks the test as
        // failed, but open() still goes on and returns the sheet.
        [&] { QTRY_VERIFY(!sheet->isLoadingLookups()); }();
        return sheet;
    }

    static QLineEdit* line(AddProductSheet* sheet, const QString& name) {
        return sheet->findChild<QLineEdit*>(name);
    }
    // The message under a field, found by the field's name plus "Error", or an empty string while
    // no message is shown. isHidden() asks about the label itself, so the answer does not depend
    // on whether the page around it is in front.
    static QString error(AddProductSheet* sheet, const QString& name) {
        auto* label = sheet->findChild<QLabel*>(name + u"Error"_s);
        return label && !label->isHidden() ? label->text() : QString();
    }
    // Replaces the text of a field with real key events, so the sheet reacts as it does to typing.
    // The events go straight to the field, which need not have the focus.
    static void fill(AddProductSheet* sheet, const QString& name, const QString& text) {
        QLineEdit* edit = line(sheet, name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Only presses the button. The outcome comes later, so callers wait for the closed signal, a
    // dialog or a snack bar.
    static void save(AddProductSheet* sheet) {
        QTest::mouseClick(sheet->findChild<QPushButton*>(u"sheetSaveButton"_s), Qt::LeftButton);
    }
    // An invalid value can mean that the sheet is still open or that it closed without a result,
    // so tests check the size of m_closed as well.
    QVariant closedWith() const { return m_closed->isEmpty() ? QVariant() : m_closed->first().first(); }

    // A scanned code: typed into the scanner field, then the pause passes.
    void scan(AddProductSheet* sheet, const QString& code) {
        QTest::keyClicks(sheet->scannerTab()->field(), code);
        // This ends the pause but not the lookup that follows, so callers still wait for
        // isProcessing() to turn false or for a dialog.
        fire(*m_clock, sheetTimer(sheet, u"scanPauseTimer"_s));
    }

private slots:
    void initTestCase() {
        // With the language reset, labels show their keys, which is why the tests expect texts
        // such as addproduct_title_add.
        LangService::reset();
        ShopMotion::setEnabled(false);
    }

    void init() {
        m_store = std::make_unique<TestBackend>();
        registerProductFunctions(m_store->backend().functions());
        // The sheet's lookups and the barcode generator need a signed-in user; tests that want
        // them to fail sign out again.
        m_store->signUp(u"owner@example.com"_s);
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 900);
        m_window->show();
        // Focus and visibility are checked later on, and both need a window that is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_clock = std::make_unique<ManualClock>();
        m_beeps = 0;
    }

    // The order matters. The spy goes first, then the window with the sheet in it, and the store
    // last. The clock is left alone until init() replaces it, so it outlives the timers of the
    // sheet destroyed here.
    void cleanup() {
        m_closed.reset();
        m_window.reset();
        // Objects that asked to be deleted later are deleted now, while the store and the clock
        // still exist, and not in the middle of the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Requests still on their way finish against the store they were made on.
        m_store->settle();
        m_store.reset();
    }

    void addingStartsOnTheScanner() {
        AddProductSheet* sheet = open();
        QVERIFY(!sheet->isEditing());
        QCOMPARE(sheet->findChild<QLabel*>(u"sheetTitle"_s)->text(), u"addproduct_title_add"_s);
        QTabBar* tabs = sheet->findChild<QTabBar*>(u"sheetTabs"_s);
        QVERIFY(tabs && tabs->isVisible());
        QCOMPARE(tabs->count(), 2);
        // Page 1 is the scanner and page 0 the form; the other tests use the same numbers.
        QCOMPARE(sheet->currentTab(), 1);
        QTRY_VERIFY(sheet->scannerTab()->field()->hasFocus());
        QCOMPARE(sheet->scannerTab()->badgeText(), u"Scanner Ready"_s);
        QCOMPARE(sheet->findChild<QPushButton*>(u"sheetSaveButton"_s)->text(), u"addproduct_save_button"_s);
        QVERIFY(qAbs(m_sheet->heightFraction() - 0.92) < 0.01);
        QTest::mouseClick(sheet->findChild<QWidget*>(u"sheetClose"_s), Qt::LeftButton);
        QTRY_COMPARE(m_closed->size(), 1);
        // Closing without saving gives no result, and an invalid value and a null one both count
        // as that.
        QVERIFY(!closedWith().isValid() || closedWith().isNull());
    }

    void editingShowsTheFormFilledIn() {
        // The row mixes the cases a stored product can bring: null description and discount, a
        // whole and a broken price, a reorder level held as a fraction type, and no supplier at
        // all.
        const QVariantMap row{{u"id"_s, qlonglong(7)},
                              {u"name"_s, u"Soap"_s},
                              {u"description"_s, QVariant()},
                              {u"stock_quantity"_s, qlonglong(12)},
                              {u"buying_price"_s, 12.0},
                              {u"selling_price"_s, 12.5},
                              {u"discount_percent"_s, QVariant()},
                              {u"reorder_level"_s, 3.0},
                              {u"barcode"_s, u"QVR-000007"_s},
                              {u"category_id"_s, qlonglong(4)}};
        AddProductSheet* sheet = open(row);
        QVERIFY(sheet->isEditing());
        QVERIFY(!sheet->findChild<QTabBar*>(u"sheetTabs"_s));
        QVERIFY(!sheet->scannerTab());
        QCOMPARE(sheet->findChild<QLabel*>(u"sheetTitle"_s)->text(), u"addproduct_title_edit"_s);
        QCOMPARE(sheet->findChild<QPushButton*>(u"sheetSaveButton"_s)->text(), u"addproduct_update_button"_s);
        const AddProductForm form = sheet->form();
        QCOMPARE(form.name, u"Soap"_s);
        QCOMPARE(form.description, QString());
        QCOMPARE(form.quantity, u"12"_s);
        // A price keeps one decimal even when it is whole, so 12.0 reads "12.0", while the reorder
        // level 3.0 reads "3".
        QCOMPARE(form.buying, u"12.0"_s);
        QCOMPARE(form.selling, u"12.5"_s);
        // A null discount becomes "0", but a null description becomes an empty text.
        QCOMPARE(form.discount, u"0"_s);
        QCOMPARE(form.reorder, u"3"_s);
        QCOMPARE(form.barcode, u"QVR-000007"_s);
        // Ids are held as text in the form, and a missing one is an empty optional, not "0".
        QCOMPARE(form.categoryId, std::optional<QString>(u"4"_s));
        QVERIFY(!form.supplierId);
        QVERIFY(form.errors().isEmpty());
    }

    void figuresFollowTheFields() {
        AddProductSheet* sheet = open();
        fill(sheet, u"productBuying"_s, u"80"_s);
        fill(sheet, u"productSelling"_s, u"100"_s);
        fill(sheet, u"productDiscount"_s, u"10"_s);
        fill(sheet, u"productQuantity"_s, u"5"_s);
        AddProductMetricsCard* metrics = sheet->metrics();
        // The selling price of 100 less 10% is 90. Less the buying price of 80 that leaves a
        // profit of 10, which is 11.1% of 90. Five pieces cost 400 to buy and bring in 450.
        QCOMPARE(metrics->valueText(0), u"₹ 10.00"_s);
        QCOMPARE(metrics->valueColour(0), QColor(0x10B981));
        QCOMPARE(metrics->valueText(1), u"11.1%"_s);
        QCOMPARE(metrics->valueText(2), u"₹ 400.00"_s);
        QCOMPARE(metrics->valueText(3), u"₹ 450.00"_s);
        // A discount of 150% would take the price to -50, but it stops at 0. The loss is therefore
        // the full buying price, -80 and not -130, and the sales value is 0.
        fill(sheet, u"productDiscount"_s, u"150"_s);
        QCOMPARE(metrics->valueText(0), u"₹ -80.00"_s);
        QCOMPARE(metrics->valueColour(0), QColor(0xEF4444));
        QCOMPARE(metrics->valueText(1), u"0.0%"_s);
        QCOMPARE(metrics->valueText(3), u"₹ 0.00"_s);
        // With a price of 0 there is nothing to divide the profit by, and the margin shows 0.0%.
        fill(sheet, u"productSelling"_s, u"0"_s);
        fill(sheet, u"productDiscount"_s, u"0"_s);
        QCOMPARE(metrics->valueText(1), u"0.0%"_s);
    }

    void checksShowTheirMessages() {
        AddProductSheet* sheet = open();
        // Each text is wrong in its own way: a fraction where a whole number is wanted, a negative
        // price, a word that some number parsers accept, and plain letters. The name is left
        // empty.
        fill(sheet, u"productQuantity"_s, u"2.7"_s);
        fill(sheet, u"productBuying"_s, u"-1"_s);
        fill(sheet, u"productSelling"_s, u"nan"_s);
        fill(sheet, u"productReorder"_s, u"ten"_s);
        save(sheet);
        QCOMPARE(error(sheet, u"productName"_s), u"addproduct_validation_name_required"_s);
        QCOMPARE(error(sheet, u"productQuantity"_s), u"addproduct_validation_quantity"_s);
        QCOMPARE(error(sheet, u"productBuying"_s), u"addproduct_validation_required"_s);
        QCOMPARE(error(sheet, u"productSelling"_s), u"addproduct_validation_required"_s);
        QCOMPARE(error(sheet, u"productReorder"_s), u"addproduct_validation_quantity"_s);
        // The form shows, at its first failing field, and nothing is written.
        QCOMPARE(sheet->currentTab(), 0);
        QTRY_VERIFY(line(sheet, u"productName"_s)->hasFocus());
        // Whatever the sheet may have asked of the store has answered by now.
        m_store->settle();
        QVERIFY(storedProducts().isEmpty());
        QVERIFY(m_closed->isEmpty());

        // The same sheet is used again, which shows that a refused save does not block a later
        // one.
        fill(sheet, u"productName"_s, u"Soap"_s);
        fill(sheet, u"productQuantity"_s, u"3"_s);
        fill(sheet, u"productBuying"_s, u"1"_s);
        fill(sheet, u"productSelling"_s, u"2"_s);
        fill(sheet, u"productReorder"_s, u"1"_s);
        save(sheet);
        QTRY_COMPARE(m_closed->size(), 1);
        QCOMPARE(closedWith(), QVariant(true));
    }

    void savingWritesTheColumns() {
        AddProductSheet* sheet = open();
        fill(sheet, u"productName"_s, u"  Green Soap "_s);
        fill(sheet, u"productQuantity"_s, u"5"_s);
        fill(sheet, u"productBuying"_s, u"80"_s);
        fill(sheet, u"productSelling"_s, u"100"_s);
        // A discount above 100 is stored as typed. The limit seen in the live figures applies to
        // the calculation and not to the column.
        fill(sheet, u"productDiscount"_s, u"150"_s);
        fill(sheet, u"productReorder"_s, u"2"_s);
        save(sheet);
        QTRY_COMPARE(m_closed->size(), 1);
        const QJsonArray rows = storedProducts();
        QCOMPARE(rows.size(), 1);
        const QJsonObject row = rows.first().toObject();
        // Blanks around the name are cut off, while the one inside stays.
        QCOMPARE(row.value(u"name"_s).toString(), u"Green Soap"_s);
        QCOMPARE(row.value(u"stock_quantity"_s).toInteger(), 5);
        QCOMPARE(row.value(u"discount_percent"_s).toDouble(), 150.0);
        QCOMPARE(row.value(u"reorder_level"_s).toInteger(), 2);
        // Fields left empty are stored as null and not as empty text.
        QVERIFY(row.value(u"barcode"_s).isNull());
        QVERIFY(row.value(u"description"_s).isNull());
    }

    // The price fields read what is typed in the user's number locale, as every amount field does;
    // an edited product opens in a form that reads back as what is stored.
    void pricesAreReadInTheUsersLocale_data() {
        // A negative price is refused by the form, so -1 can never be a stored price and is free
        // to mark the rows that must fail.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored"); // -1 when refused
        QTest::addRow("euro comma") << u"de_DE"_s << u"12,5"_s << 12.5;
        // The comma is the decimal sign in French, yet a point is accepted too. The reverse does
        // not hold: the last row types a comma where the point is the decimal sign and is refused.
        QTest::addRow("euro C point") << u"fr_FR"_s << u"12.5"_s << 12.5;
        QTest::addRow("default locale comma") << u"en_IN"_s << u"12,5"_s << -1.0;
    }
    void pricesAreReadInTheUsersLocale() {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        CurrencyNotifier& notifier = CurrencyProvider::notifier();
        // The preferences are shared by the process. They are changed before the sheet opens, and
        // the guard puts them back even when a failed check leaves the test early.
        const UserPreferences before = notifier.prefs();
        notifier.update(before.withCurrencyLocale(locale));
        const auto restore = qScopeGuard([&] { notifier.update(before); });
        AddProductSheet* sheet = open();
        fill(sheet, u"productName"_s, u"Tea"_s);
        fill(sheet, u"productBuying"_s, typed);
        fill(sheet, u"productSelling"_s, typed);
        save(sheet);
        // In a refused row both price fields must show their message. The store is settled before
        // it is read, so a write on its way could not be missed.
        if (stored < 0) {
            QCOMPARE(error(sheet, u"productBuying"_s), u"addproduct_validation_required"_s);
            QCOMPARE(error(sheet, u"productSelling"_s), u"addproduct_validation_required"_s);
            m_store->settle();
            QVERIFY(storedProducts().isEmpty());
            QVERIFY(m_closed->isEmpty());
            return;
        }
        QTRY_COMPARE(m_closed->size(), 1);
        const QJsonObject row = storedProducts().first().toObject();
        QCOMPARE(row.value(u"buying_price"_s).toDouble(), stored);
        QCOMPARE(row.value(u"selling_price"_s).toDouble(), stored);
    }

    void anEditOpensWithTextTheLocaleReadsBack_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shown");
        // The same stored 2.675 is shown with the decimal sign of each locale, and all three
        // decimals are kept.
        QTest::addRow("German") << u"de_DE"_s << u"2,675"_s;
        QTest::addRow("Indian") << u"en_IN"_s << u"2.675"_s;
    }
    void anEditOpensWithTextTheLocaleReadsBack() {
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        CurrencyNotifier& notifier = CurrencyProvider::notifier();
        const UserPreferences before = notifier.prefs();
        notifier.update(before.withCurrencyLocale(locale));
        const auto restore = qScopeGuard([&] { notifier.update(before); });
        // The selling price lies above a thousand, where German writes a point between groups of
        // digits. Misreading that point or the decimal comma would change the stored number.
        const qint64 id = insertProduct(u"Rice"_s, 2.675, 1234.5, 4, 1);
        const QVariantMap row = storedProducts().first().toObject().toVariantMap();
        AddProductSheet* sheet = open(row, {row});
        QCOMPARE(line(sheet, u"productBuying"_s)->text(), shown);
        // Turning stored numbers into text must not count as typing, or closing an untouched sheet
        // would ask about lost changes.
        QVERIFY(!sheet->hasTypedChanges());
        // Saved without touching a field, so the values below went from number to text and back.
        // The id shows that the row was updated and not added again.
        save(sheet);
        QTRY_COMPARE(m_closed->size(), 1);
        const QJsonObject saved = storedProducts().first().toObject();
        QCOMPARE(saved.value(u"id"_s).toInteger(), id);
        QCOMPARE(saved.value(u"buying_price"_s).toDouble(), 2.675);
        QCOMPARE(saved.value(u"selling_price"_s).toDouble(), 1234.5);
    }

    void scannerTiming() {
        AddProductSheet* sheet = open();
        ManualClock::Timer* pause = sheetTimer(sheet, u"scanPauseTimer"_s);
        QVERIFY(pause);
        // A blank-only field starts no timer; Enter alone starts nothing.
        QTest::keyClicks(sheet->scannerTab()->field(), u"   "_s);
        QVERIFY(!pause->isActive());
        QCOMPARE(pause->starts(), 0);
        QTest::keyClick(sheet->scannerTab()->field(), Qt::Key_Return);
        QVERIFY(!pause->isActive());
        // Clearing leaves a blank text and starts nothing either, so the six starts counted below
        // belong to the six characters.
        sheet->scannerTab()->field()->clear();
        // Characters within the pause make one code: every change restarts the same 80 ms.
        QTest::keyClicks(sheet->scannerTab()->field(), u"123456"_s);
        QCOMPARE(pause->starts(), 6);
        QCOMPARE(pause->interval(), std::chrono::milliseconds(80));
        QCOMPARE(m_beeps, 0);
        // The two steps stand on either side of the limit: nothing has happened after 79 ms, and
        // the code is taken at 80.
        m_clock->advance(std::chrono::milliseconds(79));
        QCOMPARE(m_beeps, 0);
        m_clock->advance(std::chrono::milliseconds(1));
        // The beep and the scanned mark come as soon as the pause ends, before the lookup has
        // answered, so they are checked without waiting. Only the end of processing has to be
        // waited for.
        QCOMPARE(m_beeps, 1);
        QVERIFY(sheet->justScanned());
        QCOMPARE(sheet->scannerTab()->badgeText(), u"Scan Successful"_s);
        QTRY_VERIFY(!sheet->isProcessing());
        // The end of the lookup does not beep a second time.
        QCOMPARE(m_beeps, 1);
        QCOMPARE(sheet->lastScanned(), u"123456"_s);
        // The field is emptied for the next scan, and the code stays readable in its label.
        QCOMPARE(sheet->scannerTab()->field()->text(), QString());
        QCOMPARE(sheet->scannerTab()->findChild<QLabel*>(u"lastScannedCode"_s)->text(), u"123456"_s);
        // The scanned mark lasts until the 600 ms flash ends.
        ManualClock::Timer* flash = sheetTimer(sheet, u"scanFlashTimer"_s);
        QVERIFY(flash);
        QCOMPARE(flash->interval(), std::chrono::milliseconds(600));
        fire(*m_clock, flash);
        QVERIFY(!sheet->justScanned());
    }

    // A code that no product has is taken as the barcode of the new one: it goes into the form,
    // the form comes to the front and a snack bar confirms the scan.
    void anUnknownCodeFillsTheForm() {
        AddProductSheet* sheet = open();
        scan(sheet, u"4006381333931"_s);
        QTRY_VERIFY(!sheet->isProcessing());
        QCOMPARE(line(sheet, u"productBarcode"_s)->text(), u"4006381333931"_s);
        QTRY_COMPARE(sheet->currentTab(), 0);
        QCOMPARE(snackText(sheet), u"addproduct_scan_success"_s);
        QCOMPARE(sheet->scannerTab()->field()->text(), QString());
    }

    void theRealBeepNeverHoldsTheLookup() {
        // The shipped beep through the sound player: silent without an audio device, and the
        // lookup goes on either way.
        AddProductSheetOptions options;
        // Only the clock is set. open() is not used here because it would put the counting beep in
        // place of the default one.
        options.clock = m_clock.get();
        m_sheet = AddProductSheet::open(m_window.get(), std::nullopt, {}, options);
        auto* sheet = qobject_cast<AddProductSheet*>(m_sheet->content());
        scan(sheet, u"777"_s);
        QTRY_VERIFY(!sheet->isProcessing());
        QCOMPARE(line(sheet, u"productBarcode"_s)->text(), u"777"_s);
    }

    // Calls processBarcode() directly, without the pause timer, so that the second code arrives
    // while the first is still being looked up. The first call runs up to its first wait and has
    // set the processing flag by the time it returns. The second one ends without a beep and
    // leaves neither the last code nor the form changed.
    void aSecondCodeWhileProcessingIsDropped() {
        AddProductSheet* sheet = open();
        startGuarded(sheet, sheet->processBarcode(u"111"_s), {});
        QVERIFY(sheet->isProcessing());
        startGuarded(sheet, sheet->processBarcode(u"222"_s), {});
        QCOMPARE(m_beeps, 1);
        QTRY_VERIFY(!sheet->isProcessing());
        QCOMPARE(sheet->lastScanned(), u"111"_s);
        QCOMPARE(line(sheet, u"productBarcode"_s)->text(), u"111"_s);
    }

    void aKnownCodeOffersToViewTheProduct() {
        insertProduct(u"Soap"_s, 10, 20.5, 7, 2, u"4006381333931"_s);
        AddProductSheet* sheet = open();
        scan(sheet, u"4006381333931"_s);
        ProductDialog* found = nullptr;
        // The pointer is assigned inside the condition, so each try looks for the dialog again and
        // the one found stays in the variable.
        QTRY_VERIFY((found = dialogNamed(sheet, u"foundProductDialog"_s)));
        QVERIFY(!found->isDismissible());
        QStringList values;
        for (QLabel* value : found->findChildren<QLabel*>(u"dialogValue"_s))
            values << value->text();
        // The dialog lists name, barcode, stock and selling price in that order. The buying price
        // of 10 is not among them.
        QCOMPARE(values, (QStringList{u"Soap"_s, u"4006381333931"_s, u"7"_s, u"₹ 20.50"_s}));
        // Esc does not close it; cancel does, and the scanner is ready again.
        QTest::keyClick(found, Qt::Key_Escape);
        QVERIFY(found->isVisible());
        press(found, u"cancel"_s);
        QTRY_VERIFY(!dialogNamed(sheet, u"foundProductDialog"_s));
        QVERIFY(m_closed->isEmpty());
        QCOMPARE(sheet->currentTab(), 1);

        // The same code can be scanned again after a cancel, and it brings the dialog back.
        scan(sheet, u"4006381333931"_s);
        QTRY_VERIFY((found = dialogNamed(sheet, u"foundProductDialog"_s)));
        press(found, u"view"_s);
        QTRY_COMPARE(m_closed->size(), 1);
        // Choosing to view closes the sheet with a map that holds the action and the whole
        // product, so whoever opened the sheet can show it. A plain save closes with true instead.
        const QVariantMap view = closedWith().toMap();
        QCOMPARE(view.value(u"action"_s).toString(), u"view"_s);
        QCOMPARE(view.value(u"product"_s).toMap().value(u"name"_s).toString(), u"Soap"_s);
    }

    void aDuplicateNameMayBeSavedAnyway() {
        const qint64 soap = insertProduct(u"Soap"_s, 10, 20, 3, 1);
        const QVariantMap existing{{u"id"_s, soap}, {u"name"_s, u"Soap"_s}, {u"barcode"_s, QVariant()}};
        AddProductSheet* sheet = open(std::nullopt, {existing});
        // Only the case differs from the stored "Soap", and the names still count as equal.
        fill(sheet, u"productName"_s, u"soap"_s);
        save(sheet);
        ProductDialog* warning = nullptr;
        QTRY_VERIFY((warning = dialogNamed(sheet, u"duplicateProductDialog"_s)));
        QCOMPARE(warning->findChild<QLabel*>(u"dialogText"_s)->text(),
                 u"addproduct_duplicate_prefix \"Soap\" addproduct_duplicate_suffix"_s);
        // A repeated name is only a warning, so saving anyway is offered. The barcode test below
        // expects no such button.
        QCOMPARE(buttonsOf(warning), (QStringList{u"view"_s, u"save_anyway"_s}));
        // Dismissed: the sheet stays open with its entries and nothing is written.
        QTest::keyClick(warning, Qt::Key_Escape);
        QTRY_VERIFY(!dialogNamed(sheet, u"duplicateProductDialog"_s));
        QCOMPARE(storedProducts().size(), 1);
        QVERIFY(m_closed->isEmpty());
        QCOMPARE(sheet->form().name, u"soap"_s);

        // The dismissed warning is not remembered, so the second save asks again.
        save(sheet);
        QTRY_VERIFY((warning = dialogNamed(sheet, u"duplicateProductDialog"_s)));
        press(warning, u"save_anyway"_s);
        QTRY_COMPARE(m_closed->size(), 1);
        QCOMPARE(closedWith(), QVariant(true));
        QCOMPARE(storedProducts().size(), 2);
    }

    void aDuplicateBarcodeCannotBeSaved() {
        const qint64 soap = insertProduct(u"Soap"_s, 10, 20, 3, 1, u"B-1"_s);
        // No product list is passed in, so the match can only come from the store.
        AddProductSheet* sheet = open();
        fill(sheet, u"productName"_s, u"Other"_s);
        // The blanks around the code are cut off before it is compared, and the message shows
        // "B-1" without them.
        fill(sheet, u"productBarcode"_s, u" B-1 "_s);
        save(sheet);
        ProductDialog* warning = nullptr;
        QTRY_VERIFY((warning = dialogNamed(sheet, u"duplicateProductDialog"_s)));
        QVERIFY(warning->findChildren<QLabel*>(u"dialogText"_s)
                    .first()
                    ->text()
                    .contains(u"\"Soap\" (addproduct_barcode B-1)"_s));
        QCOMPARE(buttonsOf(warning), (QStringList{u"cancel"_s, u"view"_s}));
        press(warning, u"cancel"_s);
        QTRY_VERIFY(!dialogNamed(sheet, u"duplicateProductDialog"_s));
        QCOMPARE(storedProducts().size(), 1);
        QVERIFY(m_closed->isEmpty());

        // The cancel left the entries in place, so saving again leads to the same warning and the
        // other button can be tried.
        save(sheet);
        QTRY_VERIFY((warning = dialogNamed(sheet, u"duplicateProductDialog"_s)));
        press(warning, u"view"_s);
        QTRY_COMPARE(m_closed->size(), 1);
        QCOMPARE(closedWith().toMap().value(u"product"_s).toMap().value(u"id"_s).toLongLong(), soap);
    }

    void editingUnchangedExcludesItsOwnRow() {
        const qint64 soap = insertProduct(u"Soap"_s, 10, 20, 3, 1, u"B-1"_s);
        insertProduct(u"Rice"_s, 10, 20, 3, 1);
        const QJsonArray rows = storedProducts();
        QVariantMap own = rows.first().toObject().toVariantMap();
        QVariantMap other = rows.last().toObject().toVariantMap();
        // The sheet is given its own row among the others. Name and barcode stay unchanged and
        // match that row, which must not count as a duplicate.
        QPointer<AddProductSheet> sheet = open(own, {own, other});
        fill(sheet, u"productQuantity"_s, u"9"_s);
        save(sheet);
        // Saved without asking: a duplicate warning would have kept the sheet open. Once closed the
        // sheet deletes itself, so only its outcome is looked at.
        QTRY_COMPARE(m_closed->size(), 1);
        QCOMPARE(closedWith(), QVariant(true));
        const QJsonObject stored = storedProducts().first().toObject();
        QCOMPARE(stored.value(u"id"_s).toInteger(), soap);
        QCOMPARE(stored.value(u"stock_quantity"_s).toInteger(), 9);
        QCOMPARE(stored.value(u"barcode"_s).toString(), u"B-1"_s);
    }

    void theStoreRefusesABarcodeThatLandedMeanwhile() {
        // The duplicate check finds nothing, as the rival row lands only when the insert runs. No
        // new category or supplier is typed, so the save takes the plain insert path of the
        // backend.
        auto racing = std::make_unique<RacingBackend>(m_store->backend());
        Client client(std::move(racing));
        AddProductSheet* sheet = open(std::nullopt, {}, &client);
        fill(sheet, u"productName"_s, u"Soap"_s);
        fill(sheet, u"productBarcode"_s, u"B-9"_s);
        save(sheet);
        QTRY_VERIFY(snackText(sheet).startsWith(u"addproduct_error_save_failed "_s));
        QVERIFY2(snackText(sheet).contains(u"Failed to add product: "_s), qPrintable(snackText(sheet)));
        // After the failure the sheet is open, no longer saving, and its button works again, so
        // the user can change the barcode and retry. The one stored row is the rival.
        QVERIFY(m_closed->isEmpty());
        QVERIFY(!sheet->isSaving());
        QVERIFY(sheet->findChild<QPushButton*>(u"sheetSaveButton"_s)->isEnabled());
        QCOMPARE(storedProducts().size(), 1);
        // The client is local to this test, so the sheet that uses it has to be gone before the
        // test returns.
        m_sheet->close();
        QTRY_VERIFY(!m_sheet);
    }

    void lookupsFillTheDropDowns() {
        const QString uid = supabase().auth().currentSession()->user.id;
        // Filled in by the block below, which runs to its end before the sheet opens.
        qint64 drinks = 0;
        m_store->backend().store().runBlocking([&](StoreConnection& c) {
            c.exec(u"INSERT INTO categories (user_id, name) VALUES (?, ?)"_s, {uid, u"Food"_s});
            c.exec(u"INSERT INTO categories (user_id, name) VALUES (?, ?)"_s, {uid, u"Drinks"_s});
            // Has to run before the supplier is inserted, as the function gives the id of the
            // latest insert on the connection.
            drinks = c.query(u"SELECT last_insert_rowid()"_s).value(0).value(0).toLongLong();
            c.exec(u"INSERT INTO suppliers (user_id, name) VALUES (?, ?)"_s, {uid, u"Acme"_s});
            return 0;
        });
        AddProductSheet* sheet = open(QVariantMap{{u"id"_s, qlonglong(1)},
                                                  {u"name"_s, u"Juice"_s},
                                                  {u"category_id"_s, drinks},
                                                  {u"supplier_id"_s, qlonglong(999)}});
        auto* category = sheet->findChild<QComboBox*>(u"productCategory"_s);
        auto* supplier = sheet->findChild<QComboBox*>(u"productSupplier"_s);
        QCOMPARE(category->count(), 2);
        // Drinks was added after Food but comes first, so the list does not follow the order of
        // adding.
        QCOMPARE(category->itemText(0), u"Drinks"_s);
        QCOMPARE(category->currentText(), u"Drinks"_s);
        // An id that is not among the rows shows the hint and is kept.
        QCOMPARE(supplier->currentIndex(), -1);
        QCOMPARE(sheet->form().supplierId, std::optional<QString>(u"999"_s));
        // Setting the index from code does not send activated(), which Qt keeps for a choice by
        // the user, so the test sends it itself. Index 1 is Food, and the form must take over the
        // id stored with that item.
        category->setCurrentIndex(1);
        emit category->activated(1);
        QCOMPARE(sheet->form().categoryId, std::optional<QString>(category->itemData(1).toString()));
    }

    // A category or supplier typed by a new name is saved with the product and offered by the next
    // sheet; a name the user already has, in any case, is that row.
    void typedNamesAreSavedAndOfferedNextTime_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QStringList>("suppliers");
        QTest::addColumn<QString>("saved"); // the product's category name
        // The blanks around "Snacks" are cut off, and both new names become rows.
        QTest::addRow("new names") << u"  Snacks "_s << u"Acme"_s << QStringList{u"Drinks"_s, u"Snacks"_s}
                                   << QStringList{u"Acme"_s} << u"Snacks"_s;
        // "dRINKS" finds the existing row, so no category is added and the stored spelling stays.
        QTest::addRow("a known name in another case")
            << u"dRINKS"_s << QString() << QStringList{u"Drinks"_s} << QStringList{} << u"Drinks"_s;
        QTest::addRow("nothing typed")
            << QString() << QString() << QStringList{u"Drinks"_s} << QStringList{} << QString();
    }
    void typedNamesAreSavedAndOfferedNextTime() {
        QFETCH(QString, category);
        QFETCH(QString, supplier);
        QFETCH(QStringList, categories);
        QFETCH(QStringList, suppliers);
        QFETCH(QString, saved);
        const QString uid = supabase().auth().currentSession()->user.id;
        m_store->backend().store().runBlocking([&](StoreConnection& c) {
            c.exec(u"INSERT INTO categories (user_id, name) VALUES (?, ?)"_s, {uid, u"Drinks"_s});
            return 0;
        });
        AddProductSheet* sheet = open();
        fill(sheet, u"productName"_s, u"Juice"_s);
        // Typed into the edit line of the drop-down without choosing an item, which is how a new
        // name is entered. Empty texts send no keys and leave the field as it opened.
        QTest::keyClicks(sheet->findChild<QComboBox*>(u"productCategory"_s)->lineEdit(), category);
        QTest::keyClicks(sheet->findChild<QComboBox*>(u"productSupplier"_s)->lineEdit(), supplier);
        save(sheet);
        QTRY_COMPARE(m_closed->size(), 1);
        QCOMPARE(closedWith(), QVariant(true));
        QCOMPARE(lookupNames(u"categories"_s), categories);
        QCOMPARE(lookupNames(u"suppliers"_s), suppliers);
        // Read through the product service, because its rows carry the category's name and not
        // only its id. A product without a category gives an empty text here.
        const QList<QVariantMap> products = await(ProductService().getProducts());
        QCOMPARE(products.size(), 1);
        QCOMPARE(products.first().value(u"category_name"_s).toString(), saved);

        // A new sheet loads its lookups afresh, so the names it offers come from the store and not
        // from the first sheet.
        AddProductSheet* next = open();
        QCOMPARE(itemsOf(next->findChild<QComboBox*>(u"productCategory"_s)), categories);
        QCOMPARE(itemsOf(next->findChild<QComboBox*>(u"productSupplier"_s)), suppliers);
        m_sheet->close();
    }

    void aFailedSaveLeavesNoNewCategory() {
        auto racing = std::make_unique<RacingBackend>(m_store->backend());
        Client client(std::move(racing));
        AddProductSheet* sheet = open(std::nullopt, {}, &client);
        fill(sheet, u"productName"_s, u"Soap"_s);
        fill(sheet, u"productBarcode"_s, u"B-9"_s);
        // A new category makes the sheet save through save_product, so the rival comes from the
        // backend's rpc() this time.
        QTest::keyClicks(sheet->findChild<QComboBox*>(u"productCategory"_s)->lineEdit(), u"Snacks"_s);
        save(sheet);
        QTRY_VERIFY(snackText(sheet).startsWith(u"addproduct_error_save_failed "_s));
        QVERIFY(m_closed->isEmpty());
        QCOMPARE(storedProducts().size(), 1);
        // The product was refused, and the category sent with it must not stay behind: both are
        // saved or neither is.
        QCOMPARE(lookupNames(u"categories"_s), QStringList());
        // The typed name is still there to save again.
        QCOMPARE(sheet->form().newCategory, u"Snacks"_s);
        m_sheet->close();
        // As in the other racing test, the sheet must be gone before its local client is.
        QTRY_VERIFY(!m_sheet);
    }

    void failedLookupsShowALine() {
        // Signed out before the sheet opens, so the lookups fail. open() still returns, because
        // loading ends on a failure as well.
        m_store->signOut();
        AddProductSheet* sheet = open();
        auto* line = sheet->findChild<QLabel*>(u"lookupsError"_s);
        QVERIFY(!line->isHidden());
        QVERIFY(line->text().startsWith(u"addproduct_error_load_lookups "_s));
        QVERIFY(line->text().contains(u"No authenticated user found."_s));
        // The drop-downs have nothing to offer and give way to the error line.
        QVERIFY(sheet->findChild<QComboBox*>(u"productCategory"_s)->isHidden());
    }

    // Esc, a click outside, Back and the close button throw typed input away only once the user
    // says so; a sheet that holds what it opened with closes at once.
    void dismissingAsksBeforeLosingTypedInput_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("typed"); // into the name field; empty for none
        QTest::addColumn<bool>("discard");
        for (const QString& gesture : {u"esc"_s, u"scrim"_s, u"back"_s, u"close button"_s}) {
            // Kept in a variable because constData() points into it while the rows are being
            // named.
            const QByteArray name = gesture.toUtf8();
            QTest::addRow("%s, adding, untouched", name.constData())
                << gesture << false << QString() << false;
            QTest::addRow("%s, editing, untouched", name.constData())
                << gesture << true << QString() << false;
            QTest::addRow("%s, keep editing", name.constData()) << gesture << false << u"Soap"_s << false;
            QTest::addRow("%s, discard", name.constData()) << gesture << false << u"Soap"_s << true;
            QTest::addRow("%s, edited, discard", name.constData()) << gesture << true << u" Bar"_s << true;
        }
    }

    // One body serves all rows. Rows without typed text must close at once, rows with discard set
    // must close after the question, and the remaining ones go on to the end, where the sheet is
    // kept and then saved.
    void dismissingAsksBeforeLosingTypedInput() {
        QFETCH(QString, gesture);
        QFETCH(bool, editing);
        QFETCH(QString, typed);
        QFETCH(bool, discard);
        // The prices are turned into text when the sheet opens. An untouched edit must still close
        // without a question, so that change of form may not count as input.
        const QVariantMap row{{u"id"_s, qlonglong(3)},
                              {u"name"_s, u"Rice"_s},
                              {u"buying_price"_s, 2.675},
                              {u"selling_price"_s, 4.0},
                              {u"stock_quantity"_s, qlonglong(8)},
                              {u"category_id"_s, qlonglong(2)}};
        AddProductSheet* sheet = editing ? open(row) : open();
        QLineEdit* name = line(sheet, u"productName"_s);
        const QString before = name->text();
        if (!typed.isEmpty()) {
            QTest::keyClicks(name, typed);
            name->setFocus();
        }
        // Keys go to the field a user would be in: the scanner field in an untouched new sheet,
        // the name field otherwise.
        QWidget* focused = typed.isEmpty() && !editing ? sheet->scannerTab()->field() : name;
        // Back is sent as Alt+Left. The click outside lands near the top left corner of the sheet
        // widget, beside the panel that holds the form.
        if (gesture == u"esc"_s)
            QTest::keyClick(focused, Qt::Key_Escape);
        else if (gesture == u"scrim"_s)
            QTest::mouseClick(m_sheet.data(), Qt::LeftButton, {}, QPoint(5, 5));
        else if (gesture == u"back"_s)
            QTest::keyClick(focused, Qt::Key_Left, Qt::AltModifier);
        else
            QTest::mouseClick(sheet->findChild<QWidget*>(u"sheetClose"_s), Qt::LeftButton);

        // Looked up anew on each call, since the box may be deleted between two checks and a kept
        // pointer would then dangle.
        const auto question = [this] { return m_window->findChild<QMessageBox*>(u"confirmDialog"_s); };
        if (typed.isEmpty()) {
            QTRY_COMPARE(m_closed->size(), 1);
            QVERIFY(!question());
            QVERIFY(!closedWith().isValid() || closedWith().isNull());
            return;
        }
        // Nothing closes until the question is answered.
        QTRY_VERIFY(question() && question()->isVisible());
        QCOMPARE(question()->text(), u"common_discard_text"_s);
        QVERIFY(m_closed->isEmpty());
        QTest::mouseClick(
            question()->findChild<QPushButton*>(discard ? u"dialogConfirm"_s : u"dialogCancel"_s),
            Qt::LeftButton);
        if (discard) {
            QTRY_COMPARE(m_closed->size(), 1);
            QVERIFY(!closedWith().isValid() || closedWith().isNull());
            m_store->settle();
            QVERIFY(storedProducts().isEmpty());
            return;
        }
        // The box may be hidden or already deleted after the answer; both count as closed.
        QTRY_VERIFY(!question() || !question()->isVisible());
        QVERIFY(m_closed->isEmpty());
        QVERIFY(m_sheet && m_sheet->isVisible());
        // Compared with the text from before typing, so the check proves that nothing was lost.
        QCOMPARE(name->text(), before + typed);
        // Saving still closes without a question.
        fill(sheet, u"productName"_s, u"Soap"_s);
        save(sheet);
        QTRY_COMPARE(m_closed->size(), 1);
        QCOMPARE(closedWith(), QVariant(true));
    }

    // The new code follows the one already stored, 000041 to 000042, with the zeros kept.
    void generatingABarcode() {
        insertProduct(u"Soap"_s, 1, 2, 3, 0, u"QVR-000041"_s);
        AddProductSheet* sheet = open();
        QTest::mouseClick(sheet->findChild<QPushButton*>(u"generateBarcodeButton"_s), Qt::LeftButton);
        QTRY_COMPARE(line(sheet, u"productBarcode"_s)->text(), u"QVR-000042"_s);
        m_store->signOut();
        QTest::mouseClick(sheet->findChild<QPushButton*>(u"generateBarcodeButton"_s), Qt::LeftButton);
        QTRY_VERIFY(snackText(sheet).startsWith(u"addproduct_error_generate_barcode "_s));
        // A failed request reports itself in the snack bar and leaves the earlier code in the
        // field.
        QCOMPARE(line(sheet, u"productBarcode"_s)->text(), u"QVR-000042"_s);
    }
};

// The class is declared in a .cpp file, so the generated moc code has to be included after it for
// the signals and slots to link.
QTEST_MAIN(TestAddProductSheet)
#include "tst_add_product_sheet.moc"
