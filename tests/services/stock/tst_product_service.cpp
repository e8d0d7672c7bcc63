/*
 * Checks ProductService against an embedded test store, from its static text and date helpers up
 * to saves, deletes, searches and counts read back from real rows. A typical test creates a
 * TestBackend, signs up one or two users, writes rows through the client or straight into the
 * store, calls the service, and compares what comes back or what raw SQL finds. The latest sign-up
 * is the user the service acts for, so where ownership matters the other user signs up first.
 * CountingBackend sits between a client and the store where the number of requests or a failing
 * request matters. Expected failures are turned into text by failureOf and compared as strings.
 */
#include "client/client.h"
#include "platform/store/product_store_functions.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "services/stock/product_service.h"
#include "support/await_task.h"
#include "support/forwarding_backend.h"
#include "support/test_backend.h"

#include <ctime>
#include <functional>
#include <memory>

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The embedded store as it is, counting the requests that reach it and failing one on demand.
class CountingBackend : public ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;

    // Raised before the failure check, so a request that is made to fail is counted too.
    int requests = 0;
    // The 1-based request that fails; 0 for none.
    int failAt = 0;

    // Throwing inside the coroutine stores the error in the task, so the caller meets it when it
    // awaits, just as it would a failure from the store itself.
    QCoro::Task<QueryResult> execute(Query query) override {
        ++requests;
        // The count has already been raised here, so the first request compares as 1. It can't
        // equal the default 0, which is why 0 means no failure.
        if (requests == failAt)
            throw BackendError(u"XX000"_s, u"store unavailable"_s);
        co_return co_await inner().execute(std::move(query));
    }
};

// A client over the test store whose requests are counted.
struct CountingClient {
    // Puts a CountingBackend in front of the store's own backend and gives it to a new Client. The
    // tests declare the store before this object, so the store is destroyed after it.
    explicit CountingClient(TestBackend& store) {
        auto backend = std::make_unique<CountingBackend>(store.backend());
        // The raw pointer has to be taken before the move below, which leaves the local unique_ptr
        // empty.
        counter = backend.get();
        client = std::make_unique<Client>(std::move(backend));
    }
    // Not owned: it points into the backend that the client holds and is valid as long as the
    // client is.
    CountingBackend* counter = nullptr;
    // Owns the counting backend through the pointer moved into it.
    std::unique_ptr<Client> client;
};

// Runs the call and gives the message of the ProductException it throws. Any other outcome yields
// text that an expected message won't equal: a marker for a wrong what() or another exception
// type, or an empty string when nothing was thrown. A failing comparison therefore shows what
// really happened.
QString failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const ProductException& error) {
        // The text form carries the "Exception: " of a failure the service raises itself.
        if (QString::fromStdString(error.what()) != u"Exception: "_s + error.message())
            return u"<bad what()>"_s;
        return error.message();
    } catch (const std::exception& error) {
        return u"<not a ProductException> "_s + QString::fromStdString(error.what());
    }
    // Reached when the call returned normally, so a test that expects a failure compares its
    // message with an empty string and fails.
    return {};
}

// A product written straight through the client as the signed-in user; gives its id.
qint64 insertProduct(const QJsonObject& columns) {
    // A user has to be signed up first, because the current session is dereferenced for its id.
    // The insert below replaces a user_id given in the columns, so the row belongs to the
    // signed-in user in either case.
    QJsonObject row = columns;
    row.insert(u"user_id"_s, supabase().auth().currentSession()->user.id);
    // Asking for the id with single() makes the answer one object, so the id the store assigned
    // can be read from it directly.
    const QJsonValue stored =
        await(supabase().from(u"products"_s).insert(row).select(u"id"_s).single().execute());
    return stored.toObject().value(u"id"_s).toInteger();
}

// Shorthand for tests that care about the name and perhaps the barcode. Without a barcode the
// column is sent as an explicit null, so several such products can exist side by side.
qint64 insertProduct(const QString& name, const QJsonValue& barcode = QJsonValue::Null) {
    return insertProduct(QJsonObject{{u"name"_s, name}, {u"barcode"_s, barcode}});
}

// A category or supplier as an earlier product left it.
qint64 insertLookup(TestBackend& store, const QString& table, const QString& userId, const QString& name) {
    // A table name can't be bound as a parameter, so one of two complete statements is picked.
    // Anything other than "categories" goes to suppliers.
    const QString sql = table == u"categories"_s ? u"INSERT INTO categories (user_id, name) VALUES (?, ?)"_s
                                                 : u"INSERT INTO suppliers (user_id, name) VALUES (?, ?)"_s;
    // Goes past the client, so the row can be given to a user who isn't signed in. Insert and id
    // lookup share one connection because last_insert_rowid() reports the last insert of the
    // connection it is asked on.
    return store.backend().store().runBlocking([&](StoreConnection& c) {
        c.exec(sql, {userId, name});
        return c.query(u"SELECT last_insert_rowid()"_s).value(0).value(0).toLongLong();
    });
}

// Asks the store directly, so rows of every user are counted, including those the service would
// hide from the caller. The statement must give its number in the first column of the first row,
// as a count(*) does even on an empty table.
qint64 rawCount(TestBackend& store, const QString& sql) {
    return store.backend().store().runBlocking(
        [&](StoreConnection& c) { return c.query(sql).value(0).value(0).toLongLong(); });
}

// Keeps the order of the rows, so comparing the result with a list checks the sorting as well as
// the selection.
QStringList namesOf(const QList<QVariantMap>& rows) {
    QStringList names;
    for (const QVariantMap& row : rows)
        names << row.value(u"name"_s).toString();
    return names;
}

// Lets a list of strings in a data row express a missing barcode. The marker text becomes JSON
// null, while an empty string stays an empty string, so the two cases can be tested apart.
QJsonValue barcodeValue(const QString& text) {
    return text == u"<null>"_s ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data fills the table for the slot without that ending, which then runs once per row and reads
// its cells with QFETCH. The tests that need a store create their own, so no rows pass from one
// test or data row to the next.
class TestProductService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    // These three pairs call static helpers of the service and need neither a store nor a
    // signed-in user.
    void formatBarcode_data();
    void formatBarcode();
    void parseDate_data();
    void parseDate();
    void flattenRow_data();
    void flattenRow();

    void signedOutFailsWithThePrefix_data();
    void signedOutFailsWithThePrefix();
    void blankBarcodeSendsNoRequest_data();
    void blankBarcodeSendsNoRequest();
    void internalBarcode_data();
    void internalBarcode();
    void failedCheckReachesTheGenerator();
    void callsOutliveTheService();

    void productRowsCarryEveryColumnAndTheEmbeds();
    void productsNewestFirstAndOnlyOwn();
    void lookupsByNameAndOnlyOwn();
    void findByBarcodeIsExactAndTrimmed();
    void barcodeExists_data();
    void barcodeExists();
    void addDropsIdAndWritesForTheUser();
    void duplicateBarcodeIsRefusedByTheStore();
    void updateStampsButKeepsIdAndCreatedAt();
    void updateThatReachesNoRowFails_data();
    void updateThatReachesNoRowFails();
    void newNamesAreSavedWithTheProduct_data();
    void newNamesAreSavedWithTheProduct();
    void aFailedSaveLeavesNoNewName_data();
    void aFailedSaveLeavesNoNewName();
    void lookupNamed_data();
    void lookupNamed();
    void deleteKeepsSalesAndMovements();
    void deleteOfAnotherUsersOrMissingRowChangesNothing();
    void deleteWithoutAnIdFails();

    void pageIsSearchedFilteredAndOrderedByTheStore_data();
    void pageIsSearchedFilteredAndOrderedByTheStore();
    void pagesFollowOneAnother();
    void countsEqualTheRowsOfTheirFilters();
    void pageAndCountsAreTheCallersOwn();
    void pageRefusesUnknownChoices_data();
    void pageRefusesUnknownChoices();
    void findByNameIgnoresCaseAndPatterns();
};

// Qt Test calls this once before the first test, so the zone is in place before any data function
// builds a QDateTime.
void TestProductService::initTestCase() {
    // A zone away from UTC, so local and UTC readings differ.
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library read the changed TZ variable. On 3 March 2026 Berlin is one hour ahead
    // of UTC, so 10:15 there is 09:15 UTC, and mixing up the two readings shows as a wrong time.
    tzset();
}

void TestProductService::formatBarcode_data() {
    // Six digits are a minimum width: 42 is padded to 000042, 999999 just fits, and 1000000 is
    // written in full instead of being cut or wrapped.
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1") << qint64(1) << u"QVR-000001"_s;
    QTest::newRow("42") << qint64(42) << u"QVR-000042"_s;
    QTest::newRow("six digits") << qint64(999999) << u"QVR-999999"_s;
    QTest::newRow("seven digits") << qint64(1000000) << u"QVR-1000000"_s;
}

void TestProductService::formatBarcode() {
    QFETCH(qint64, n);
    QFETCH(QString, expected);
    QCOMPARE(ProductService::_formatBarcode(n), expected);
}

void TestProductService::parseDate_data() {
    QTest::addColumn<QVariant>("value");
    // Invalid when the result is null.
    QTest::addColumn<QDateTime>("expected");
    // The instant most rows describe in different spellings. In the test's zone it is 11:15 local
    // time.
    const QDateTime utcMorning(QDate(2026, 3, 3), QTime(10, 15), Qt::UTC);
    QTest::newRow("null") << QVariant() << QDateTime();
    QTest::newRow("store text") << QVariant(u"2026-03-03T10:15:00+00:00"_s) << utcMorning;
    // QDateTime holds milliseconds, so .123456 is expected as 123 ms and the remaining 456
    // microseconds are dropped.
    QTest::newRow("store text with microseconds")
        << QVariant(u"2026-03-03T10:15:00.123456+00:00"_s) << utcMorning.addMSecs(123);
    QTest::newRow("Z") << QVariant(u"2026-03-03T10:15:00Z"_s) << utcMorning;
    // 13:15 at three hours ahead of UTC is 10:15 UTC, the same instant as the rows above.
    QTest::newRow("another offset") << QVariant(u"2026-03-03T13:15:00+03:00"_s) << utcMorning;
    // Text without an offset is read in the local zone, so this row means 09:15 UTC and differs
    // from utcMorning by an hour.
    QTest::newRow("no offset is local")
        << QVariant(u"2026-03-03T10:15:00"_s) << QDateTime(QDate(2026, 3, 3), QTime(10, 15));
    // A blank in place of the T is accepted and, as before, the missing offset means local time.
    QTest::newRow("blank separator") << QVariant(u"2026-03-03 10:15:00"_s)
                                     << QDateTime(QDate(2026, 3, 3), QTime(10, 15));
    // This row and the two after it can't be read as dates. They must give null rather than an
    // error or a default date, and a bare number isn't taken as a timestamp.
    QTest::newRow("not a date") << QVariant(u"yesterday"_s) << QDateTime();
    QTest::newRow("empty") << QVariant(u""_s) << QDateTime();
    QTest::newRow("number") << QVariant(12345) << QDateTime();
}

void TestProductService::parseDate() {
    QFETCH(QVariant, value);
    QFETCH(QDateTime, expected);
    const QVariant parsed = ProductService::_parseDate(value);
    // An invalid QDateTime in the table stands for a null result, so the type and zone checks
    // below don't apply to it.
    if (!expected.isValid()) {
        QVERIFY(parsed.isNull());
        return;
    }
    QCOMPARE(parsed.typeId(), QMetaType::QDateTime);
    QCOMPARE(parsed.toDateTime(), expected);
    // Equality of QDateTime compares instants, so a value left in UTC would pass the comparison
    // above. This line is what requires the conversion to local time.
    QCOMPARE(parsed.toDateTime().timeSpec(), Qt::LocalTime);
}

// Each row is one shape in which the related category may arrive. Only an object with a non-null
// name gives a category_name; the other shapes must give null without failing.
void TestProductService::flattenRow_data() {
    QTest::addColumn<QJsonValue>("categories");
    QTest::addColumn<QVariant>("categoryName");
    QTest::newRow("embedded row") << QJsonValue(QJsonObject{{u"name"_s, u"Drinks"_s}})
                                  << QVariant(u"Drinks"_s);
    QTest::newRow("no related row") << QJsonValue(QJsonValue::Null) << QVariant();
    // Undefined tells the test to leave the key out of the row altogether, unlike the row above,
    // where the key is present and null.
    QTest::newRow("not returned") << QJsonValue(QJsonValue::Undefined) << QVariant();
    QTest::newRow("not a map") << QJsonValue(u"Drinks"_s) << QVariant();
    QTest::newRow("map without a name") << QJsonValue(QJsonObject{}) << QVariant();
    QTest::newRow("null name") << QJsonValue(QJsonObject{{u"name"_s, QJsonValue::Null}}) << QVariant();
}

void TestProductService::flattenRow() {
    QFETCH(QJsonValue, categories);
    QFETCH(QVariant, categoryName);
    // The supplier is well formed in every run, so a malformed category can be seen not to disturb
    // it. One date is unreadable and the other valid, to check both outcomes in the same row.
    QJsonObject row{{u"id"_s, 7},
                    {u"name"_s, u"Soda"_s},
                    {u"suppliers"_s, QJsonObject{{u"name"_s, u"Azam"_s}}},
                    {u"created_at"_s, u"not a time"_s},
                    {u"updated_at"_s, u"2026-03-03T10:15:00+00:00"_s}};
    if (!categories.isUndefined())
        row.insert(u"categories"_s, categories);
    const QVariantMap flat = ProductService::_flattenProductRow(row);
    QCOMPARE(flat.value(u"category_name"_s), categoryName);
    // The key has to exist even when the store's row lacked it, so readers of the flat map find
    // the same keys in each case.
    QVERIFY(flat.contains(u"categories"_s));
    // An embedded object stays available as a map, and a null or absent one becomes null. For the
    // plain string row only the name and the key are checked, leaving its value open.
    if (categories.isObject())
        QCOMPARE(flat.value(u"categories"_s).typeId(), QMetaType::QVariantMap);
    else if (!categories.isString())
        QVERIFY(flat.value(u"categories"_s).isNull());
    QCOMPARE(flat.value(u"supplier_name"_s), QVariant(u"Azam"_s));
    QCOMPARE(flat.value(u"suppliers"_s).toMap().value(u"name"_s), QVariant(u"Azam"_s));
    // An unreadable date keeps its key with a null value, which is different from the column going
    // missing.
    QVERIFY(flat.contains(u"created_at"_s));
    QVERIFY(flat.value(u"created_at"_s).isNull());
    // The expected value is in UTC while the parsed one is local. The comparison holds because
    // both name the same instant.
    QCOMPARE(flat.value(u"updated_at"_s).toDateTime(), QDateTime(QDate(2026, 3, 3), QTime(10, 15), Qt::UTC));
    QCOMPARE(flat.value(u"id"_s).toLongLong(), 7);
    QCOMPARE(flat.value(u"name"_s), QVariant(u"Soda"_s));
}

void TestProductService::signedOutFailsWithThePrefix_data() {
    // The number selects a case of the switch in the test below, so the two lists have to be
    // changed together. Some operations share a prefix: the page uses that of getProducts, and
    // findByName that of barcodeExists.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("getProducts") << 0 << ProductService::loadProductsPrefix;
    QTest::newRow("getCategories") << 1 << ProductService::loadCategoriesPrefix;
    QTest::newRow("getSuppliers") << 2 << ProductService::loadSuppliersPrefix;
    QTest::newRow("findByBarcode") << 3 << ProductService::findPrefix;
    QTest::newRow("barcodeExists") << 4 << ProductService::checkPrefix;
    QTest::newRow("generateInternalBarcode") << 5 << ProductService::generatePrefix;
    QTest::newRow("addProduct") << 6 << ProductService::addPrefix;
    QTest::newRow("updateProduct") << 7 << ProductService::updatePrefix;
    QTest::newRow("deleteProduct") << 8 << ProductService::deletePrefix;
    QTest::newRow("getProductPage") << 9 << ProductService::loadProductsPrefix;
    QTest::newRow("getProductCounts") << 10 << ProductService::loadCountsPrefix;
    QTest::newRow("findByName") << 11 << ProductService::checkPrefix;
}

void TestProductService::signedOutFailsWithThePrefix() {
    QFETCH(int, operation);
    QFETCH(QString, prefix);
    // No user is signed up on this store, which is the condition under test.
    TestBackend store;
    CountingClient counting(store);
    const ProductService service(*counting.client);
    const QString message = failureOf([&] {
        // A number without a case would call nothing. failureOf would then return an empty string
        // and the message comparison would fail, so a forgotten case doesn't go unnoticed.
        switch (operation) {
        case 0:
            await(service.getProducts());
            break;
        case 1:
            await(service.getCategories());
            break;
        case 2:
            await(service.getSuppliers());
            break;
        case 3:
            await(service.findByBarcode(u"4006381333931"_s));
            break;
        case 4:
            await(service.barcodeExists(u"4006381333931"_s));
            break;
        case 5:
            await(service.generateInternalBarcode());
            break;
        case 6:
            await(service.addProduct({{u"name"_s, u"Soap"_s}}));
            break;
        case 7:
            await(service.updateProduct(u"1"_s, {{u"name"_s, u"Soap"_s}}));
            break;
        case 8:
            await(service.deleteProduct(u"1"_s));
            break;
        case 9:
            await(service.getProductPage({}, 0, 50));
            break;
        case 10:
            await(service.getProductCounts());
            break;
        case 11:
            await(service.findByName(u"Soap"_s));
            break;
        }
    });
    QCOMPARE(message, prefix + u"No authenticated user found."_s);
    // The missing user has to be noticed before anything is sent, so not even a query reaches the
    // store.
    QCOMPARE(counting.counter->requests, 0);
}

void TestProductService::blankBarcodeSendsNoRequest_data() {
    QTest::addColumn<QString>("barcode");
    QTest::newRow("empty") << u""_s;
    QTest::newRow("blanks") << u"   "_s;
    QTest::newRow("tab and newline") << u"\t\n"_s;
}

void TestProductService::blankBarcodeSendsNoRequest() {
    QFETCH(QString, barcode);
    TestBackend store;
    CountingClient counting(store);
    const ProductService service(*counting.client);
    // Signed out on purpose: a blank code never even asks for the user.
    QCOMPARE(await(service.findByBarcode(barcode)), std::nullopt);
    // A blank code counts as not taken. The signed-out test shows the same method throwing for a
    // real code, so a plain false here proves that the blank check comes before the one for the
    // user.
    QCOMPARE(await(service.barcodeExists(barcode)), false);
    // An id to exclude must not change the early answer.
    QCOMPARE(await(service.barcodeExists(barcode, u"1"_s)), false);
    QCOMPARE(counting.counter->requests, 0);
}

// The generator asks for the highest internal code, starts one above its number, or at 1 if it has
// no usable number, and tries candidates until one is free. The expected request count shows how
// many candidates were tried.
void TestProductService::internalBarcode_data() {
    QTest::addColumn<QStringList>("mine");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QString>("expected");
    // The highest-code query plus one existence check per candidate.
    QTest::addColumn<int>("requests");
    // One query finds no code, then one check finds candidate 1 free: two requests.
    QTest::newRow("no products") << QStringList() << QStringList() << u"QVR-000001"_s << 2;
    // Codes of another form, a null and an empty barcode don't take part in the numbering.
    QTest::newRow("no internal codes") << QStringList{u"4006381333931"_s, u"ABC-1"_s, u"<null>"_s, u""_s}
                                       << QStringList() << u"QVR-000001"_s << 2;
    // The highest number is 41, so candidate 42 is tried first and is free.
    QTest::newRow("after 41") << QStringList{u"QVR-000041"_s, u"<null>"_s} << QStringList() << u"QVR-000042"_s
                              << 2;
    QTest::newRow("41 and 42 taken") << QStringList{u"QVR-000041"_s, u"QVR-000042"_s} << QStringList()
                                     << u"QVR-000043"_s << 2;
    // As text QVR-12AB sorts above the others, but 12AB isn't a number, so counting starts at 1.
    // Candidates 1 and 2 are taken and 3 is free: one query and three checks make four requests.
    QTest::newRow("typed code sorts highest") << QStringList{u"QVR-000001"_s, u"QVR-000002"_s, u"QVR-12AB"_s}
                                              << QStringList() << u"QVR-000003"_s << 4;
    // Growing to seven digits needs no special step, since the padding sets only a minimum width.
    QTest::newRow("after 999999") << QStringList{u"QVR-999999"_s} << QStringList() << u"QVR-1000000"_s << 2;
    // Text order puts QVR-999999 above the seven-digit codes, so the first candidate is 1000000.
    // That and 1000001 are taken and 1000002 is free, again one query and three checks.
    QTest::newRow("seven-digit codes sort below")
        << QStringList{u"QVR-999999"_s, u"QVR-1000000"_s, u"QVR-1000001"_s} << QStringList()
        << u"QVR-1000002"_s << 4;
    // If case were ignored, the code with 50 would lead to 51. The expected 8 shows that only the
    // upper-case code with 7 was considered.
    QTest::newRow("lower case is not matched")
        << QStringList{u"qvr-000050"_s, u"QVR-000007"_s} << QStringList() << u"QVR-000008"_s << 2;
    QTest::newRow("only lower case") << QStringList{u"qvr-000050"_s} << QStringList() << u"QVR-000001"_s << 2;
    // The existence check is case-sensitive as well, so the lower-case spelling doesn't occupy
    // candidate 1.
    QTest::newRow("lower case taken is not a clash")
        << QStringList{u"qvr-000001"_s} << QStringList() << u"QVR-000001"_s << 2;
    // Another user's codes neither raise the starting number nor block a candidate: the result is
    // 1 although that user already has 1 and 9.
    QTest::newRow("other users' codes")
        << QStringList() << QStringList{u"QVR-000009"_s, u"QVR-000001"_s} << u"QVR-000001"_s << 2;
    // Twenty nines don't fit a signed 64-bit integer, so the counter is treated as unusable and
    // numbering starts at 1.
    QTest::newRow("counter past 64 bits")
        << QStringList{u"QVR-99999999999999999999"_s} << QStringList() << u"QVR-000001"_s << 2;
    QTest::newRow("prefix alone") << QStringList{u"QVR-"_s} << QStringList() << u"QVR-000001"_s << 2;
    // What follows the prefix is -5. A sign isn't accepted as part of a counter, so the code is
    // ignored instead of leading to a negative candidate.
    QTest::newRow("signed counter") << QStringList{u"QVR--5"_s} << QStringList() << u"QVR-000001"_s << 2;
}

void TestProductService::internalBarcode() {
    QFETCH(QStringList, mine);
    QFETCH(QStringList, others);
    QFETCH(QString, expected);
    QFETCH(int, requests);
    TestBackend store;
    // The other user's products have to be inserted while that user is signed in, because
    // insertProduct writes for the current session.
    if (!others.isEmpty()) {
        store.signUp(u"baraka@example.com"_s);
        for (const QString& code : others)
            insertProduct(u"Other"_s, barcodeValue(code));
    }
    // Signing up last makes this user the current one for the inserts below and for the generator.
    store.signUp(u"amina@example.com"_s);
    for (const QString& code : mine)
        insertProduct(u"Mine"_s, barcodeValue(code));
    // The inserts above go through supabase() and not through this client, so the count covers the
    // service's own requests alone.
    CountingClient counting(store);
    const ProductService service(*counting.client);
    QCOMPARE(await(service.generateInternalBarcode()), expected);
    QCOMPARE(counting.counter->requests, requests);
}

void TestProductService::failedCheckReachesTheGenerator() {
    TestBackend store;
    store.signUp(u"amina@example.com"_s);
    CountingClient counting(store);
    // Request 1 is the query for the highest code and request 2 the check of the first candidate,
    // so the failure strikes inside the nested barcode check.
    counting.counter->failAt = 2;
    const ProductService service(*counting.client);
    // Both prefixes are expected, the generator's outside and the check's inside, so the text
    // tells which step failed.
    QCOMPARE(failureOf([&] { await(service.generateInternalBarcode()); }),
             u"Failed to generate barcode: Failed to check barcode: store unavailable"_s);
}

// Guards the lifetime rule for callers: a call already begun must finish correctly after the
// service object is gone, so its coroutine can't depend on the service's members once it has been
// suspended.
void TestProductService::callsOutliveTheService() {
    TestBackend store;
    store.signUp(u"amina@example.com"_s);
    insertProduct(u"Soap"_s, u"QVR-000004"_s);
    auto service = std::make_unique<ProductService>();
    QCoro::Task<QString> code = service->generateInternalBarcode();
    QCoro::Task<QList<QVariantMap>> products = service->getProducts();
    // Both calls have been made but not awaited when the service is destroyed. Moving this line
    // below the awaits would leave nothing to test.
    service.reset();
    // The stored code has number 4, so the finished call must still deliver 5.
    QCOMPARE(await(std::move(code)), u"QVR-000005"_s);
    QCOMPARE(await(std::move(products)).size(), 1);
}

void TestProductService::productRowsCarryEveryColumnAndTheEmbeds() {
    TestBackend store;
    const QString uid = store.signUp(u"amina@example.com"_s);
    const qint64 drinks = insertLookup(store, u"categories"_s, uid, u"Drinks"_s);
    const ProductService service;
    // The sheet sends ids as decimal text and may send prices as text; the store keeps numbers.
    await(service.addProduct({{u"name"_s, u"Soda"_s},
                              {u"description"_s, QVariant()},
                              {u"category_id"_s, QString::number(drinks)},
                              {u"supplier_id"_s, QVariant()},
                              {u"stock_quantity"_s, 12},
                              {u"buying_price"_s, u"12.50"_s},
                              {u"selling_price"_s, 15.0},
                              {u"discount_percent"_s, 150},
                              {u"reorder_level"_s, 3},
                              {u"barcode"_s, u"4006381333931"_s},
                              {u"image_url"_s, QVariant()}}));
    // Only the name is given, so this product shows what the columns left out look like when they
    // are read back.
    await(service.addProduct({{u"name"_s, u"Bread"_s}}));

    const QList<QVariantMap> rows = await(service.getProducts());
    QCOMPARE(rows.size(), 2);
    // The products are picked by name, as this test doesn't fix their creation times and so can't
    // rely on their order.
    const QVariantMap soda = rows.value(0).value(u"name"_s) == u"Soda"_s ? rows.value(0) : rows.value(1);
    const QVariantMap bread = rows.value(0).value(u"name"_s) == u"Bread"_s ? rows.value(0) : rows.value(1);

    // The whole key set is compared, so an additional column fails the test just as a missing one
    // does. Whoever adds a product column or an embed has to extend the list below.
    QStringList keys = soda.keys();
    keys.sort();
    QStringList expectedKeys{u"id"_s,
                             u"user_id"_s,
                             u"name"_s,
                             u"description"_s,
                             u"category_id"_s,
                             u"supplier_id"_s,
                             u"stock_quantity"_s,
                             u"buying_price"_s,
                             u"selling_price"_s,
                             u"discount_percent"_s,
                             u"reorder_level"_s,
                             u"barcode"_s,
                             u"image_url"_s,
                             u"created_at"_s,
                             u"updated_at"_s,
                             u"categories"_s,
                             u"suppliers"_s,
                             u"category_name"_s,
                             u"supplier_name"_s};
    // Both lists are sorted because only the set of keys matters, not the order in which they are
    // written here.
    expectedKeys.sort();
    QCOMPARE(keys, expectedKeys);

    // Ids must arrive as 64-bit integers. A double would lose exactness for large values.
    QCOMPARE(soda.value(u"id"_s).typeId(), QMetaType::LongLong);
    QCOMPARE(soda.value(u"user_id"_s), QVariant(uid));
    // The id was sent as decimal text and comes back as the number it stands for.
    QCOMPARE(soda.value(u"category_id"_s), QVariant(drinks));
    // The price sent as the text 12.50 is read back as the number 12.5.
    QCOMPARE(soda.value(u"buying_price"_s).toDouble(), 12.5);
    // A discount above 100 is stored as given; it is neither limited nor refused on this path.
    QCOMPARE(soda.value(u"discount_percent"_s).toDouble(), 150.0);
    QCOMPARE(soda.value(u"stock_quantity"_s).toLongLong(), 12);
    // The embed carries the name alone, and category_name repeats it for readers that want a flat
    // row.
    QCOMPARE(soda.value(u"categories"_s).toMap(), (QVariantMap{{u"name"_s, u"Drinks"_s}}));
    QCOMPARE(soda.value(u"category_name"_s), QVariant(u"Drinks"_s));
    // Without a supplier both the embed and its flat name are null.
    QVERIFY(soda.value(u"suppliers"_s).isNull());
    QVERIFY(soda.value(u"supplier_name"_s).isNull());
    QVERIFY(soda.value(u"description"_s).isNull());
    QCOMPARE(soda.value(u"created_at"_s).typeId(), QMetaType::QDateTime);
    QVERIFY(soda.value(u"created_at"_s).toDateTime().isValid());
    QCOMPARE(soda.value(u"created_at"_s).toDateTime().timeSpec(), Qt::LocalTime);
    // A product that has only been added has no update time; updateProduct is what sets one.
    QVERIFY(soda.value(u"updated_at"_s).isNull());

    QVERIFY(bread.value(u"categories"_s).isNull());
    QVERIFY(bread.value(u"category_name"_s).isNull());
    QVERIFY(bread.value(u"barcode"_s).isNull());
}

void TestProductService::productsNewestFirstAndOnlyOwn() {
    TestBackend store;
    store.signUp(u"baraka@example.com"_s);
    insertProduct(u"Not mine"_s);
    store.signUp(u"amina@example.com"_s);
    const QList<qint64> ids{insertProduct(u"Old"_s), insertProduct(u"Newest"_s), insertProduct(u"Middle"_s)};
    // Creation times a day apart, written as an operator would.
    const QList<qint64> micros{1'700'000'000'000'000, 1'700'172'800'000'000, 1'700'086'400'000'000};
    // The times are set in microseconds: Old at the base, Middle 86,400 seconds later and Newest
    // 172,800 seconds later. The insertion order was Old, Newest, Middle, so sorting by id or by
    // insertion wouldn't give the expected list.
    store.backend().store().runBlocking([&](StoreConnection& c) {
        for (int i = 0; i < ids.size(); ++i)
            c.exec(u"UPDATE products SET created_at = ? WHERE id = ?"_s, {micros.at(i), ids.at(i)});
    });
    const QList<QVariantMap> rows = await(ProductService().getProducts());
    QCOMPARE(namesOf(rows), (QStringList{u"Newest"_s, u"Middle"_s, u"Old"_s}));
    // The stored microseconds divided by 1000 must appear as milliseconds, which checks the unit
    // as well as the order.
    QCOMPARE(rows.first().value(u"created_at"_s).toDateTime().toMSecsSinceEpoch(), 1'700'172'800'000);
}

void TestProductService::lookupsByNameAndOnlyOwn() {
    TestBackend store;
    const QString other = store.signUp(u"baraka@example.com"_s);
    // The second sign-up makes this user the current one; the first user's id is kept for rows
    // written directly under it.
    const QString uid = store.signUp(u"amina@example.com"_s);
    for (const QString& name : {u"Tea"_s, u"Drinks"_s, u"Bread"_s})
        insertLookup(store, u"categories"_s, uid, name);
    // Apples would sort before Bread, so a leak of the other user's category would change the
    // first entry of the list.
    insertLookup(store, u"categories"_s, other, u"Apples"_s);
    insertLookup(store, u"suppliers"_s, uid, u"Mo Traders"_s);
    insertLookup(store, u"suppliers"_s, uid, u"Azam"_s);
    // Bakhresa would fall between Azam and Mo Traders if suppliers weren't limited to the caller.
    insertLookup(store, u"suppliers"_s, other, u"Bakhresa"_s);
    const ProductService service;
    const QList<QVariantMap> categories = await(service.getCategories());
    QCOMPARE(namesOf(categories), (QStringList{u"Bread"_s, u"Drinks"_s, u"Tea"_s}));
    QCOMPARE(categories.first().value(u"user_id"_s), QVariant(uid));
    // The lookup rows are whole rows and not just names. The id is what a product refers to in
    // category_id.
    QVERIFY(categories.first().contains(u"id"_s));
    QVERIFY(categories.first().contains(u"created_at"_s));
    QCOMPARE(namesOf(await(service.getSuppliers())), (QStringList{u"Azam"_s, u"Mo Traders"_s}));
}

void TestProductService::findByBarcodeIsExactAndTrimmed() {
    TestBackend store;
    store.signUp(u"baraka@example.com"_s);
    // The code exists in the store, which makes the last lookup of this test one about ownership
    // and not about a missing product.
    insertProduct(u"Their soap"_s, u"OTHER-1"_s);
    const QString uid = store.signUp(u"amina@example.com"_s);
    const qint64 drinks = insertLookup(store, u"categories"_s, uid, u"Drinks"_s);
    insertProduct(
        QJsonObject{{u"name"_s, u"Soda"_s}, {u"barcode"_s, u"ABC-1"_s}, {u"category_id"_s, drinks}});
    const ProductService service;
    // Blanks around the code are removed before the search, as a typed or scanned code may carry
    // them.
    const std::optional<QVariantMap> found = await(service.findByBarcode(u"  ABC-1 "_s));
    QVERIFY(found);
    QCOMPARE(found->value(u"name"_s), QVariant(u"Soda"_s));
    // A found product has the same flattened form as a row of the list, with related name and
    // parsed dates.
    QCOMPARE(found->value(u"category_name"_s), QVariant(u"Drinks"_s));
    QCOMPARE(found->value(u"created_at"_s).typeId(), QMetaType::QDateTime);
    // The three lookups that must find nothing differ from stored codes in one way each: by case,
    // by being only the beginning of a code, and by belonging to another user.
    QCOMPARE(await(service.findByBarcode(u"abc-1"_s)), std::nullopt);
    QCOMPARE(await(service.findByBarcode(u"ABC"_s)), std::nullopt);
    QCOMPARE(await(service.findByBarcode(u"OTHER-1"_s)), std::nullopt);
}

void TestProductService::barcodeExists_data() {
    QTest::addColumn<QString>("barcode");
    // "own", "other" (the other product of the same user), or empty for no exclusion.
    QTest::addColumn<QString>("exclude");
    // The result is true if one of the user's products, apart from an excluded one, carries the
    // code.
    QTest::addColumn<bool>("exists");
    QTest::newRow("carried") << u"ABC-1"_s << QString() << true;
    QTest::newRow("carried, blanks around") << u" ABC-1\t"_s << QString() << true;
    QTest::newRow("case differs") << u"abc-1"_s << QString() << false;
    // This is the case of editing a product without changing its code: its own barcode must not
    // count as a clash.
    QTest::newRow("only the product itself") << u"ABC-1"_s << u"own"_s << false;
    // Excluding Tea leaves Soda, which carries the code, so the code still exists.
    QTest::newRow("another product excluded") << u"ABC-1"_s << u"other"_s << true;
    // An id that is present but empty has to act like no exclusion at all.
    QTest::newRow("empty exclusion is none") << u"ABC-1"_s << u"empty"_s << true;
    QTest::newRow("free") << u"ABC-2"_s << QString() << false;
    QTest::newRow("another user's") << u"THEIRS"_s << QString() << false;
}

void TestProductService::barcodeExists() {
    QFETCH(QString, barcode);
    QFETCH(QString, exclude);
    QFETCH(bool, exists);
    TestBackend store;
    store.signUp(u"baraka@example.com"_s);
    insertProduct(u"Theirs"_s, u"THEIRS"_s);
    store.signUp(u"amina@example.com"_s);
    const qint64 own = insertProduct(u"Soda"_s, u"ABC-1"_s);
    const qint64 other = insertProduct(u"Tea"_s);
    // Stays without a value for the rows that exclude nothing. The "empty" row gives it a value
    // that is an empty string, which the method sees as a different argument.
    std::optional<QString> excludeId;
    if (exclude == u"own"_s)
        excludeId = QString::number(own);
    else if (exclude == u"other"_s)
        excludeId = QString::number(other);
    else if (exclude == u"empty"_s)
        excludeId = QString();
    QCOMPARE(await(ProductService().barcodeExists(barcode, excludeId)), exists);
}

void TestProductService::addDropsIdAndWritesForTheUser() {
    TestBackend store;
    const QString other = store.signUp(u"baraka@example.com"_s);
    const QString uid = store.signUp(u"amina@example.com"_s);
    // The caller tries to choose both the id and the owner. Neither may take effect: the store
    // assigns the id and the signed-in user becomes the owner.
    await(ProductService().addProduct({{u"id"_s, 777}, {u"user_id"_s, other}, {u"name"_s, u"Soap"_s}}));
    const QList<QVariantMap> rows = await(ProductService().getProducts());
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows.first().value(u"id"_s).toLongLong() != 777);
    QCOMPARE(rows.first().value(u"user_id"_s), QVariant(uid));
    // Counts across all users, so a second row written under the other user would be noticed even
    // though getProducts hides it.
    QCOMPARE(rawCount(store, u"SELECT count(*) FROM products"_s), 1);
}

void TestProductService::duplicateBarcodeIsRefusedByTheStore() {
    TestBackend store;
    store.signUp(u"amina@example.com"_s);
    const ProductService service;
    await(service.addProduct({{u"name"_s, u"Soap"_s}, {u"barcode"_s, u"4006381333931"_s}}));
    const QString added = failureOf([&] {
        await(service.addProduct({{u"name"_s, u"Tea"_s}, {u"barcode"_s, u"4006381333931"_s}}));
    });
    // Only the beginning of the message is compared, because the store's text after "duplicate
    // key" isn't fixed by this test.
    QVERIFY2(added.startsWith(ProductService::addPrefix + u"duplicate key"_s), qPrintable(added));
    // Two products without a barcode follow each other to show that nulls don't clash under the
    // uniqueness rule.
    await(service.addProduct({{u"name"_s, u"Tea"_s}, {u"barcode"_s, QVariant()}}));
    await(service.addProduct({{u"name"_s, u"Milk"_s}, {u"barcode"_s, QVariant()}}));
    // addProduct isn't used for an id here, so Tea is looked up by name in the list. The id is
    // turned into text because updateProduct takes it in that form.
    const std::optional<QString> tea = [&]() -> std::optional<QString> {
        for (const QVariantMap& row : await(service.getProducts()))
            if (row.value(u"name"_s) == u"Tea"_s)
                return row.value(u"id"_s).toString();
        return std::nullopt;
    }();
    QVERIFY(tea);
    // The rule applies to updates as well: Tea may not take over the code Soap already has.
    const QString updated = failureOf([&] {
        await(service.updateProduct(*tea, {{u"barcode"_s, u"4006381333931"_s}}));
    });
    QVERIFY2(updated.startsWith(ProductService::updatePrefix + u"duplicate key"_s), qPrintable(updated));
    // Soap, Tea and Milk remain. The refused add at the start left no fourth row.
    QCOMPARE(await(service.getProducts()).size(), 3);
}

void TestProductService::updateStampsButKeepsIdAndCreatedAt() {
    TestBackend store;
    store.signUp(u"amina@example.com"_s);
    const qint64 id = insertProduct(u"Soap"_s);
    const qint64 createdMicros = 1'700'000'000'000'000;
    // Moving the creation time far into the past makes the later check certain: updated_at must be
    // strictly greater, and two times taken within the same instant could be equal.
    store.backend().store().runBlocking([&](StoreConnection& c) {
        c.exec(u"UPDATE products SET created_at = ? WHERE id = ?"_s, {createdMicros, id});
    });
    const ProductService service;
    // The id and created_at among the changes must be ignored, while the name and stock beside
    // them take effect.
    await(service.updateProduct(QString::number(id), {{u"id"_s, 999},
                                                      {u"created_at"_s, u"2000-01-01T00:00:00Z"_s},
                                                      {u"name"_s, u"Soap bar"_s},
                                                      {u"stock_quantity"_s, 3},
                                                      {u"category_id"_s, QVariant()}}));
    const QList<QVariantMap> rows = await(service.getProducts());
    QCOMPARE(rows.size(), 1);
    const QVariantMap row = rows.first();
    QCOMPARE(row.value(u"id"_s).toLongLong(), id);
    QCOMPARE(row.value(u"name"_s), QVariant(u"Soap bar"_s));
    QCOMPARE(row.value(u"stock_quantity"_s).toLongLong(), 3);
    // The store holds microseconds and Qt gives milliseconds, so the untouched creation time must
    // read 1,700,000,000,000.
    QCOMPARE(row.value(u"created_at"_s).toDateTime().toMSecsSinceEpoch(), createdMicros / 1000);
    const QDateTime updatedAt = row.value(u"updated_at"_s).toDateTime();
    QVERIFY(updatedAt.isValid());
    QVERIFY(updatedAt > row.value(u"created_at"_s).toDateTime());
}

void TestProductService::updateThatReachesNoRowFails_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    // A missing row and another user's row give the same message, so a caller can't learn from it
    // whether an id exists elsewhere.
    QTest::newRow("missing row") << u"missing"_s
                                 << ProductService::updatePrefix + ProductService::notFoundMessage;
    QTest::newRow("another user's row")
        << u"theirs"_s << ProductService::updatePrefix + ProductService::notFoundMessage;
    // A blank id has a message of its own, different from that for an id which matches no product.
    QTest::newRow("no id") << u" "_s << ProductService::updatePrefix + ProductService::missingIdMessage;
    // Text that isn't a number fails with the wording for a wrong bigint. The test compares
    // beginnings, so more text may follow.
    QTest::newRow("not a number") << u"abc"_s
                                  << ProductService::updatePrefix + u"invalid input syntax for type bigint"_s;
}

void TestProductService::updateThatReachesNoRowFails() {
    QFETCH(QString, target);
    QFETCH(QString, message);
    TestBackend store;
    store.signUp(u"baraka@example.com"_s);
    const qint64 theirs = insertProduct(u"Their soap"_s);
    store.signUp(u"amina@example.com"_s);
    const qint64 mine = insertProduct(u"Soap"_s);
    // Both ids are positive, so their sum plus 100 is greater than either and names no product.
    // Other targets, such as the blank, are passed on as they stand.
    const QString id = target == u"missing"_s  ? QString::number(mine + theirs + 100)
                       : target == u"theirs"_s ? QString::number(theirs)
                                               : target;
    const QString failure = failureOf([&] {
        await(ProductService().updateProduct(id, {{u"name"_s, u"Gone"_s}}));
    });
    QVERIFY2(failure.startsWith(message), qPrintable(failure));
    // Looks at both users' rows: none may have the new name and none may have an update stamp, so
    // the failed call changed nothing at all.
    QCOMPARE(
        rawCount(store, u"SELECT count(*) FROM products WHERE name = 'Gone' OR updated_at IS NOT NULL"_s), 0);
}

void TestProductService::newNamesAreSavedWithTheProduct_data() {
    QTest::addColumn<bool>("update");
    QTest::addColumn<QString>("typedCategory");
    QTest::addColumn<QString>("typedSupplier");
    QTest::addColumn<QStringList>("categories");  // the user's, by name, after the save
    QTest::addColumn<QString>("productCategory"); // its name
    QTest::addColumn<QString>("productSupplier");
    // Before each save the user has the category "Drinks" and another user "Tools".
    QTest::newRow("a new category") << false << u"  Snacks "_s << QString()
                                    << QStringList{u"Drinks"_s, u"Snacks"_s} << u"Snacks"_s << QString();
    // The existing category is reused, and the product shows the stored spelling Drinks and not
    // the one just typed.
    QTest::newRow("an existing one in another case")
        << false << u"dRINKS"_s << QString() << QStringList{u"Drinks"_s} << u"Drinks"_s << QString();
    // The other user's Tools isn't reused. The caller gets a separate category with the same name.
    QTest::newRow("another user's name is not theirs to share")
        << false << u"Tools"_s << QString() << QStringList{u"Drinks"_s, u"Tools"_s} << u"Tools"_s
        << QString();
    // A new name is stored in the spelling it was typed in, accented capital included.
    QTest::newRow("case folding beyond ASCII")
        << false << u"ÉPICERIE"_s << QString() << QStringList{u"Drinks"_s, u"ÉPICERIE"_s} << u"ÉPICERIE"_s
        << QString();
    // An empty typed category adds none and leaves the product without one, while the new supplier
    // is created and linked.
    QTest::newRow("a new supplier on an update")
        << true << QString() << u"Acme"_s << QStringList{u"Drinks"_s} << QString() << u"Acme"_s;
    // The trailing blank and the different case are ignored for the category, so only the supplier
    // is new.
    QTest::newRow("both on an update")
        << true << u"drinks "_s << u"Acme"_s << QStringList{u"Drinks"_s} << u"Drinks"_s << u"Acme"_s;
}

void TestProductService::newNamesAreSavedWithTheProduct() {
    QFETCH(bool, update);
    QFETCH(QString, typedCategory);
    QFETCH(QString, typedSupplier);
    QFETCH(QStringList, categories);
    QFETCH(QString, productCategory);
    QFETCH(QString, productSupplier);
    TestBackend store;
    // The two tests that pass typed names to a save register the product functions on the store
    // before their first call.
    registerProductFunctions(store.backend().functions());
    const QString other = store.signUp(u"baraka@example.com"_s);
    insertLookup(store, u"categories"_s, other, u"Tools"_s);
    const QString uid = store.signUp(u"amina@example.com"_s);
    insertLookup(store, u"categories"_s, uid, u"Drinks"_s);
    const ProductService service;
    // The category id is null on purpose, so a category found on the saved product can only have
    // come from the typed name.
    const QVariantMap columns{{u"name"_s, u"Juice"_s}, {u"category_id"_s, QVariant()}};
    const ProductLookupNames names{typedCategory, typedSupplier};
    // An update needs a product to work on, so one is inserted first. Either branch ends with
    // exactly one product, and the checks below can be shared.
    if (update)
        await(service.updateProduct(QString::number(insertProduct(u"Juice"_s)), columns, names));
    else
        await(service.addProduct(columns, names));

    QCOMPARE(namesOf(await(service.getCategories())), categories);
    const QList<QVariantMap> products = await(service.getProducts());
    QCOMPARE(products.size(), 1);
    // toString() turns a null name into an empty string, which matches the empty cell of the rows
    // that expect no category or supplier.
    QCOMPARE(products.first().value(u"category_name"_s).toString(), productCategory);
    QCOMPARE(products.first().value(u"supplier_name"_s).toString(), productSupplier);
    QCOMPARE(products.first().value(u"user_id"_s).toString(), uid);
    // The other user's list is as it was.
    QCOMPARE(rawCount(store, u"SELECT count(*) FROM categories WHERE user_id = '"_s + other + u"'"_s), 1);
}

// Saving the typed names and the product must succeed or fail as a whole. Each row breaks the save
// in another way, and the test then looks for names left behind.
void TestProductService::aFailedSaveLeavesNoNewName_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("a barcode another product carries")
        << u"barcode"_s << ProductService::addPrefix + u"duplicate key"_s;
    QTest::newRow("an update that reaches no product")
        << u"missing"_s << ProductService::updatePrefix + ProductService::notFoundMessage;
    QTest::newRow("another user's product")
        << u"theirs"_s << ProductService::updatePrefix + ProductService::notFoundMessage;
    // The category name is valid and only the supplier name is too long, so a category saved ahead
    // of the failing supplier would be left over and found.
    QTest::newRow("a name past the column's limit")
        << u"long name"_s << ProductService::addPrefix + u"value too long"_s;
}

void TestProductService::aFailedSaveLeavesNoNewName() {
    QFETCH(QString, failure);
    QFETCH(QString, message);
    TestBackend store;
    registerProductFunctions(store.backend().functions());
    store.signUp(u"baraka@example.com"_s);
    const qint64 theirs = insertProduct(u"Their soap"_s);
    store.signUp(u"amina@example.com"_s);
    const qint64 mine = insertProduct(u"Soap"_s, u"B-1"_s);
    const ProductService service;
    // One character more than the permitted length, the smallest length that must be refused.
    const QString supplier =
        failure == u"long name"_s ? QString(ProductService::lookupNameLength() + 1, u's') : u"Acme"_s;
    const ProductLookupNames names{u"Snacks"_s, supplier};
    const QString got = failureOf([&] {
        if (failure == u"barcode"_s || failure == u"long name"_s) {
            // B-1 is already used by the user's own product. B-2 is free, so in the long-name case
            // the barcode can't be the reason for the failure.
            const QString barcode = failure == u"barcode"_s ? u"B-1"_s : u"B-2"_s;
            await(service.addProduct({{u"name"_s, u"Tea"_s}, {u"barcode"_s, barcode}}, names));
        } else {
            // The missing id is larger than both existing ones, as ids are positive.
            const qint64 id = failure == u"theirs"_s ? theirs : mine + theirs + 100;
            await(service.updateProduct(QString::number(id), {{u"name"_s, u"Gone"_s}}, names));
        }
    });
    QVERIFY2(got.startsWith(message), qPrintable(got));
    // No category or supplier was inserted during setup, so a single row in either table must come
    // from the failed save.
    QCOMPARE(rawCount(store, u"SELECT count(*) FROM categories"_s), 0);
    QCOMPARE(rawCount(store, u"SELECT count(*) FROM suppliers"_s), 0);
    // The two products from the setup, one for each user; the refused add left none.
    QCOMPARE(rawCount(store, u"SELECT count(*) FROM products"_s), 2);
    QCOMPARE(rawCount(store, u"SELECT count(*) FROM products WHERE name = 'Gone'"_s), 0);
}

void TestProductService::lookupNamed_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("found");
    QTest::newRow("same name") << u"Drinks"_s << QVariant(1);
    QTest::newRow("other case and blanks") << u"  dRinks "_s << QVariant(1);
    // The stored name is Tea with a blank after it, so blanks are removed from the stored side of
    // the comparison too.
    QTest::newRow("a stored trailing blank") << u"tea"_s << QVariant(2);
    // É and é count as the same letter, so the comparison folds case beyond the ASCII range.
    QTest::newRow("beyond ASCII") << u"épicerie"_s << QVariant(3);
    QTest::newRow("a prefix is not the name") << u"Drink"_s << QVariant();
    // The rows include one with a null name, which could pass for empty text. A blank entry must
    // still find nothing.
    QTest::newRow("blank") << u"  "_s << QVariant();
}

void TestProductService::lookupNamed() {
    QFETCH(QString, typed);
    QFETCH(QVariant, found);
    const QList<QVariantMap> rows{{{u"id"_s, 1}, {u"name"_s, u"Drinks"_s}},
                                  {{u"id"_s, 2}, {u"name"_s, u"Tea "_s}},
                                  {{u"id"_s, 3}, {u"name"_s, u"ÉPICERIE"_s}},
                                  {{u"id"_s, 4}, {u"name"_s, QVariant()}}};
    const std::optional<QVariantMap> row = ProductService::_lookupNamed(rows, typed);
    // An invalid QVariant in the table means that no row is expected. The id is compared only when
    // there is a row to read it from.
    QCOMPARE(row.has_value(), found.isValid());
    if (row)
        QCOMPARE(row->value(u"id"_s), found);
}

void TestProductService::deleteKeepsSalesAndMovements() {
    TestBackend store;
    const QString uid = store.signUp(u"amina@example.com"_s);
    const qint64 id = insertProduct(u"Soap"_s, u"QVR-000001"_s);
    // A sale and a stock movement refer to the product, so that its deletion is tested with
    // dependent rows in place.
    const QJsonObject sale{{u"product_id"_s, id}, {u"user_id"_s, uid},     {u"quantity"_s, 2},
                           {u"unit_price"_s, 5},  {u"total_amount"_s, 10}, {u"discount_percent"_s, 0}};
    await(supabase().from(u"sales"_s).insert(sale).execute());
    const QJsonObject movement{{u"product_id"_s, id},
                               {u"movement_type"_s, u"sale"_s},
                               {u"quantity"_s, -2},
                               {u"notes"_s, u"Sold 2 x Soap"_s}};
    await(supabase().from(u"stock_movements"_s).insert(movement).execute());

    await(ProductService().deleteProduct(QString::number(id)));
    QVERIFY(await(ProductService().getProducts()).isEmpty());
    // The sales history still names the product's id; the movements stay in the store.
    const QJsonArray sales =
        await(supabase().from(u"sales"_s).select(u"product_id, products(name)"_s).execute()).toArray();
    QCOMPARE(sales.size(), 1);
    QCOMPARE(sales.first().toObject().value(u"product_id"_s).toInteger(), id);
    // The embedded product is null since the product row is gone, although product_id still holds
    // its number.
    QVERIFY(sales.first().toObject().value(u"products"_s).isNull());
    // Counted straight in the store, independent of what the client would show for a product that
    // no longer exists.
    QCOMPARE(
        rawCount(store, u"SELECT count(*) FROM stock_movements WHERE product_id = "_s + QString::number(id)),
        1);
    // The code is free again.
    QCOMPARE(await(ProductService().generateInternalBarcode()), u"QVR-000001"_s);
}

void TestProductService::deleteOfAnotherUsersOrMissingRowChangesNothing() {
    TestBackend store;
    store.signUp(u"baraka@example.com"_s);
    const qint64 theirs = insertProduct(u"Their soap"_s);
    store.signUp(u"amina@example.com"_s);
    const qint64 mine = insertProduct(u"Soap"_s);
    const ProductService service;
    // Neither delete throws, unlike an update that reaches no row: deleting something the user
    // doesn't have ends quietly.
    await(service.deleteProduct(QString::number(theirs)));
    await(service.deleteProduct(QString::number(mine + theirs + 100)));
    // One product of each user, so nothing was deleted by either call.
    QCOMPARE(rawCount(store, u"SELECT count(*) FROM products"_s), 2);
}

void TestProductService::deleteWithoutAnIdFails() {
    TestBackend store;
    store.signUp(u"amina@example.com"_s);
    insertProduct(u"Soap"_s);
    CountingClient counting(store);
    const ProductService service(*counting.client);
    // Covers an empty id and one made of blanks; both count as missing.
    for (const QString& id : {QString(), u"  "_s})
        QCOMPARE(failureOf([&] { await(service.deleteProduct(id)); }),
                 ProductService::deletePrefix + ProductService::missingIdMessage);
    // The id is checked before anything is sent. The user is signed in here, so it is the id alone
    // that stops the call.
    QCOMPARE(counting.counter->requests, 0);
    QCOMPARE(rawCount(store, u"SELECT count(*) FROM products"_s), 1);
}

namespace {

// A product with the figures the catalogue filters and orders by.
qint64 insertStocked(const QString& name, const QJsonValue& barcode, double buying, double selling,
                     const QJsonValue& stock, qint64 reorder) {
    // The stock is a JSON value and not a number so that a test can pass null for a product
    // without a stock figure.
    return insertProduct(QJsonObject{{u"name"_s, name},
                                     {u"barcode"_s, barcode},
                                     {u"buying_price"_s, buying},
                                     {u"selling_price"_s, selling},
                                     {u"stock_quantity"_s, stock},
                                     {u"reorder_level"_s, reorder}});
}

// Names with the pattern characters and a quote, figures that make each filter differ; created in
// this order, so "Bread" is the newest.
void seedCatalogue(TestBackend& store) {
    // The elements of a braced list are evaluated from left to right, so the ids follow the order
    // written here. The profits are 10, 20, 30, 0 and 20, which add up to 80 and average 16.
    const QList<qint64> ids{
        insertStocked(u"Soap 50% off"_s, u"S-1"_s, 10, 20, 0, 5),        // out, profit 10
        insertStocked(u"rice_5kg"_s, u"QVR-000001"_s, 10, 30, 5, 5),     // low, profit 20
        insertStocked(u"Mama's Tea"_s, QJsonValue::Null, 10, 40, 6, 5),  // in stock, profit 30
        insertStocked(u"salt"_s, u"50%-B"_s, 5, 5, QJsonValue::Null, 2), // out (no stock), profit 0
        insertStocked(u"Bread"_s, u"b-7"_s, 1, 21, 2, 2),                // low, profit 20
    };
    // A second apart, oldest first, as an operator would write them.
    store.backend().store().runBlocking([&](StoreConnection& c) {
        // Product i is created i seconds after the base, one second being 1,000,000 microseconds.
        // Distinct times make the newest-first rule for equal sort values predictable.
        for (int i = 0; i < ids.size(); ++i)
            c.exec(u"UPDATE products SET created_at = ? WHERE id = ?"_s,
                   {1'700'000'000'000'000 + qint64(i) * 1'000'000, ids.at(i)});
    });
}

} // namespace

void TestProductService::pageIsSearchedFilteredAndOrderedByTheStore_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<ProductFilter>("filter");
    QTest::addColumn<ProductSortColumn>("column");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("names");
    const auto all = ProductFilter::all;
    const auto byName = ProductSortColumn::name;
    // Sorting by character codes would put the capitals of Mama's Tea and Soap before rice and
    // salt. The expected order mixes them as a reader would.
    QTest::addRow("everything by name, ignoring case")
        << u""_s << all << byName << true
        << QStringList{u"Bread"_s, u"Mama's Tea"_s, u"rice_5kg"_s, u"salt"_s, u"Soap 50% off"_s};
    QTest::addRow("by name, descending")
        << u""_s << all << byName << false
        << QStringList{u"Soap 50% off"_s, u"salt"_s, u"rice_5kg"_s, u"Mama's Tea"_s, u"Bread"_s};
    // The stocks in this order are none, 0, 2, 5 and 6. Salt comes before Soap because it is
    // newer, so ties go newest first even in an ascending sort.
    QTest::addRow("by stock, a missing stock as 0, equal stocks newest first")
        << u""_s << all << ProductSortColumn::stock << true
        << QStringList{u"salt"_s, u"Soap 50% off"_s, u"Bread"_s, u"rice_5kg"_s, u"Mama's Tea"_s};
    // Bread and rice_5kg both earn 20, and Bread is the newer one, so it stands first between 30
    // and 10.
    QTest::addRow("by profit, descending, equal profits newest first")
        << u""_s << all << ProductSortColumn::profit << false
        << QStringList{u"Mama's Tea"_s, u"Bread"_s, u"rice_5kg"_s, u"Soap 50% off"_s, u"salt"_s};
    // Bread costs 1 and salt 5. The other three cost 10 each and therefore appear newest first.
    QTest::addRow("by buying price") << u""_s << all << ProductSortColumn::buying << true
                                     << QStringList{u"Bread"_s, u"salt"_s, u"Mama's Tea"_s, u"rice_5kg"_s,
                                                    u"Soap 50% off"_s};
    QTest::addRow("by selling price, descending")
        << u""_s << all << ProductSortColumn::selling << false
        << QStringList{u"Mama's Tea"_s, u"rice_5kg"_s, u"Bread"_s, u"Soap 50% off"_s, u"salt"_s};
    // Soap is matched by its name and salt by its barcode 50%-B, so one search covers both
    // columns.
    QTest::addRow("a percent sign is itself, in names and barcodes")
        << u"50%"_s << all << byName << true << QStringList{u"salt"_s, u"Soap 50% off"_s};
    // As a pattern, the underscore would let e followed by any character match Bread and Mama's
    // Tea as well.
    QTest::addRow("an underscore is itself")
        << u"e_"_s << all << byName << true << QStringList{u"rice_5kg"_s};
    QTest::addRow("a quote is itself") << u"'s"_s << all << byName << true << QStringList{u"Mama's Tea"_s};
    QTest::addRow("a backslash matches nothing here") << u"\\"_s << all << byName << true << QStringList{};
    // The blanks are removed, and B- then matches Bread's barcode b-7. Salt's barcode ends in -B,
    // which isn't the same text.
    QTest::addRow("trimmed, ignoring case, in the barcode too")
        << u"  B-  "_s << all << byName << true << QStringList{u"Bread"_s};
    // With the asterisk as a wildcard this would find Soap.
    QTest::addRow("an asterisk is no wildcard") << u"s*p"_s << all << byName << true << QStringList{};
    // Stock 5 at level 5 and stock 2 at level 2 both count, so reaching the reorder level is
    // enough. Mama's Tea has 6 at level 5 and isn't low, and products with nothing left belong to
    // the other filter.
    QTest::addRow("low stock") << u""_s << ProductFilter::lowStock << byName << true
                               << QStringList{u"Bread"_s, u"rice_5kg"_s};
    QTest::addRow("out of stock, a missing stock included")
        << u""_s << ProductFilter::deadStock << byName << true << QStringList{u"salt"_s, u"Soap 50% off"_s};
    // The mean profit is 16: in stock and at least that.
    QTest::addRow("best sellers") << u""_s << ProductFilter::bestSeller << byName << true
                                  << QStringList{u"Bread"_s, u"Mama's Tea"_s, u"rice_5kg"_s};
    QTest::addRow("a search within a filter")
        << u"r"_s << ProductFilter::lowStock << byName << true << QStringList{u"Bread"_s, u"rice_5kg"_s};
}

void TestProductService::pageIsSearchedFilteredAndOrderedByTheStore() {
    QFETCH(QString, search);
    QFETCH(ProductFilter, filter);
    QFETCH(ProductSortColumn, column);
    QFETCH(bool, ascending);
    QFETCH(QStringList, names);
    TestBackend store;
    store.signUp(u"amina@example.com"_s);
    seedCatalogue(store);
    ProductListQuery query;
    query.search = search;
    query.filter = filter;
    query.column = column;
    query.ascending = ascending;
    // The window of 50 rows is larger than the five seeded products, so paging doesn't affect the
    // result.
    const QList<QVariantMap> rows = await(ProductService().getProductPage(query, 0, 50));
    QCOMPARE(namesOf(rows), names);
}

void TestProductService::pagesFollowOneAnother() {
    TestBackend store;
    const QString uid = store.signUp(u"amina@example.com"_s);
    const qint64 drinks = insertLookup(store, u"categories"_s, uid, u"Drinks"_s);
    seedCatalogue(store);
    const ProductService service;
    const QList<QVariantMap> whole = await(service.getProductPage({}, 0, 50));
    QCOMPARE(whole.size(), 5);
    // Offsets 0, 2 and 4 with a size of 2 give two, two and one rows, which together must be the
    // five of the single large page.
    QList<QVariantMap> paged = await(service.getProductPage({}, 0, 2));
    paged += await(service.getProductPage({}, 2, 2));
    const QList<QVariantMap> last = await(service.getProductPage({}, 4, 2));
    QCOMPARE(last.size(), 1);
    paged += last;
    // Compares complete rows in order, so a row that is repeated, skipped or moved between pages
    // fails the test.
    QCOMPARE(paged, whole);
    // An offset just past the last row gives an empty page and no failure, so a reader can stop
    // there.
    QVERIFY(await(service.getProductPage({}, 5, 2)).isEmpty());
    // The rows are those of a select, embeds and dates included.
    QCOMPARE(whole.first().value(u"created_at"_s).typeId(), QMetaType::QDateTime);
    QVERIFY(whole.first().contains(u"category_name"_s));

    // One category.
    store.backend().store().runBlocking([&](StoreConnection& c) {
        // The category is assigned only now, after the page comparisons, and to a single product,
        // so the filter has one row to find.
        c.exec(u"UPDATE products SET category_id = ? WHERE name = 'salt'"_s, {drinks});
    });
    ProductListQuery inDrinks;
    inDrinks.categoryId = drinks;
    const QList<QVariantMap> salt = await(service.getProductPage(inDrinks, 0, 50));
    QCOMPARE(namesOf(salt), (QStringList{u"salt"_s}));
    QCOMPARE(salt.first().value(u"category_name"_s), QVariant(u"Drinks"_s));
}

void TestProductService::countsEqualTheRowsOfTheirFilters() {
    {
        // The inner block ends this store's life before the second one is created below.
        TestBackend store;
        store.signUp(u"amina@example.com"_s);
        const ProductService service;
        // With no products the counts equal a default-constructed ProductCounts, so the average
        // over zero rows causes no failure.
        QCOMPARE(await(service.getProductCounts()), ProductCounts{});
        seedCatalogue(store);
        // Profits of a tenth each: their mean is a tenth exactly, so every one of them is a best seller.
        for (int i = 0; i < 3; ++i)
            insertStocked(u"Gum %1"_s.arg(i), QJsonValue::Null, 0.2, 0.3, 100, 1);
        const ProductCounts counts = await(service.getProductCounts());
        // Counts the rows the page really returns for a filter. Comparing this with the summary
        // keeps the two from applying different rules. The limit of 1000 is far above the eight
        // products.
        const auto rowsOf = [&](ProductFilter filter) {
            ProductListQuery query;
            query.filter = filter;
            return qint64(await(service.getProductPage(query, 0, 1000)).size());
        };
        QCOMPARE(counts.total, rowsOf(ProductFilter::all));
        QCOMPARE(counts.total, 8);
        // Bread and rice_5kg; the added products have 100 in stock at a level of 1 and are not
        // low.
        QCOMPARE(counts.lowStock, rowsOf(ProductFilter::lowStock));
        QCOMPARE(counts.lowStock, 2);
        // Soap has a stock of 0 and salt has none recorded; both count as out of stock.
        QCOMPARE(counts.outOfStock, rowsOf(ProductFilter::deadStock));
        QCOMPARE(counts.outOfStock, 2);
        // (10 + 20 + 30 + 0 + 20 + 3 × 0.1) / 8, in cents.
        QCOMPARE(counts.averageProfit, 10.0375);
        // Bread, rice_5kg and Mama's Tea earn 20, 20 and 30, above the mean of 10.0375. The three
        // small items earn a tenth each and fall well below it.
        QCOMPARE(rowsOf(ProductFilter::bestSeller), 3);
    }
    // A store holding nothing but equal profits is the sensitive case. In binary floating point
    // 0.3 minus 0.2 is slightly less than 0.1, so a rounded mean could lie above every single
    // profit and leave no best seller.
    TestBackend same;
    same.signUp(u"baraka@example.com"_s);
    for (int i = 0; i < 3; ++i)
        insertStocked(u"Gum %1"_s.arg(i), QJsonValue::Null, 0.2, 0.3, 100, 1);
    QCOMPARE(await(ProductService().getProductCounts()).averageProfit, 0.1);
    ProductListQuery best;
    best.filter = ProductFilter::bestSeller;
    // All three are expected, because a profit equal to the mean is enough to qualify.
    QCOMPARE(await(ProductService().getProductPage(best, 0, 50)).size(), 3);
}

void TestProductService::pageAndCountsAreTheCallersOwn() {
    TestBackend store;
    store.signUp(u"baraka@example.com"_s);
    insertStocked(u"Their soap"_s, u"T-1"_s, 1, 2, 0, 1);
    store.signUp(u"amina@example.com"_s);
    insertStocked(u"My soap"_s, u"M-1"_s, 1, 2, 3, 1);
    const ProductService service;
    ProductListQuery soap;
    // The word occurs in the names of both users' products, so only the ownership rule can keep
    // the other one out.
    soap.search = u"soap"_s;
    QCOMPARE(namesOf(await(service.getProductPage(soap, 0, 50))), (QStringList{u"My soap"_s}));
    const ProductCounts counts = await(service.getProductCounts());
    QCOMPARE(counts.total, 1);
    // The other user's product has a stock of 0. If it were counted, this would be 1 and the total
    // 2.
    QCOMPARE(counts.outOfStock, 0);
}

// Each row sends one unusable value and leaves the other parameters out, so the refusal can be
// traced to that value.
void TestProductService::pageRefusesUnknownChoices_data() {
    QTest::addColumn<QJsonObject>("params");
    QTest::addRow("filter") << QJsonObject{{u"filter"_s, u"cheap"_s}};
    // The sort choice has to be one of the known names. Text meant as SQL is refused like any
    // other unknown word.
    QTest::addRow("sort") << QJsonObject{{u"sort"_s, u"name; DROP TABLE products"_s}};
    QTest::addRow("negative offset") << QJsonObject{{u"from"_s, -1}};
    QTest::addRow("too many rows") << QJsonObject{{u"count"_s, 100000}};
    QTest::addRow("fractional count") << QJsonObject{{u"count"_s, 2.5}};
    QTest::addRow("category as text") << QJsonObject{{u"category_id"_s, u"1 OR 1=1"_s}};
}

void TestProductService::pageRefusesUnknownChoices() {
    QFETCH(QJsonObject, params);
    TestBackend store;
    store.signUp(u"amina@example.com"_s);
    insertProduct(u"Soap"_s);
    // Stays empty if the call is accepted, so the comparison below fails when a bad value gets
    // through.
    QString code;
    try {
        // Calls the store function directly, since the service takes its filter and sort as enum
        // values and can't send an unknown name. For the same reason a BackendError is caught here
        // and not a ProductException.
        await(supabase().rpc(u"product_page"_s, params));
    } catch (const BackendError& error) {
        code = error.code();
    }
    QCOMPARE(code, u"22023"_s);
    // The product is still there and an ordinary page still works after the refused call.
    QCOMPARE(await(ProductService().getProductPage({}, 0, 50)).size(), 1);
}

void TestProductService::findByNameIgnoresCaseAndPatterns() {
    TestBackend store;
    store.signUp(u"baraka@example.com"_s);
    insertProduct(u"Their Soap"_s);
    store.signUp(u"amina@example.com"_s);
    const qint64 soap = insertProduct(u"Soap"_s);
    const qint64 star = insertProduct(u"2*3 Tiles"_s);
    insertProduct(u"100% Juice"_s);
    const ProductService service;
    // Surrounding blanks and case are ignored, unlike the barcode search, which is exact in case.
    const std::optional<QVariantMap> found = await(service.findByName(u"  sOAP "_s));
    QVERIFY(found);
    QCOMPARE(found->value(u"id"_s).toLongLong(), soap);
    // With the product itself excluded nothing is left, so saving a product under its own name
    // isn't reported as a duplicate.
    QCOMPARE(await(service.findByName(u"Soap"_s, QString::number(soap))), std::nullopt);
    // As patterns, So_p and S% would both find Soap. They are compared as plain text and match
    // nothing.
    QCOMPARE(await(service.findByName(u"So_p"_s)), std::nullopt);
    QCOMPARE(await(service.findByName(u"S%"_s)), std::nullopt);
    // The name exists, but under the other user.
    QCOMPARE(await(service.findByName(u"Their Soap"_s)), std::nullopt);
    QCOMPARE(await(service.findByName(u"2*3 tiles"_s))->value(u"id"_s).toLongLong(), star);
    // The asterisk in the stored name 2*3 Tiles stands for itself and doesn't match an x.
    QCOMPARE(await(service.findByName(u"2x3 Tiles"_s)), std::nullopt);
    QVERIFY(await(service.findByName(u"100% juice"_s)));
    // A blank name is answered with no product.
    QCOMPARE(await(service.findByName(u"  "_s)), std::nullopt);
}

// Generates a main() with a QCoreApplication, so the tests run with an event loop but without a
// display. The moc output included after it is needed because the Q_OBJECT class is defined in a
// source file and not in a header.
QTEST_GUILESS_MAIN(TestProductService)
#include "tst_product_service.moc"
