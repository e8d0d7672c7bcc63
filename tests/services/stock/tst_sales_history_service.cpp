/*
 * Seeds users, products and sales through TestBackend and the row helpers, then reads them back
 * through SalesHistoryService as pages or as sums per period. Time is fixed: pageAt and statsAt
 * build a fresh service on a ManualClock for one read, so the period borders do not depend on the
 * day the tests run. Row parsing is tried separately by handing JSON to SaleRecord::fromMap. A
 * TestBackend has to exist before supabase() is asked for data, and the user signed up last owns
 * what is added afterwards.
 */
#include "services/lang_service.h"
#include "services/stock/sales_history_service.h"
#include "support/await_task.h"
#include "support/manual_clock.h"
#include "support/sales_history_rows.h"
#include "support/test_backend.h"

#include <ctime>
#include <functional>

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace SalesHistoryRows;

namespace {

// Must stay above kClockChangeEvening: constants of one source file are initialised from top to
// bottom, and at() reads this zone while that constant is being built.
const QTimeZone kZone(QByteArrayLiteral("Europe/Berlin"));

QDateTime at(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), kZone);
}

// The evening of the day the clocks go forward: the day has 23 hours.
const QDateTime kClockChangeEvening = at(2026, 3, 29, 22, 30);

QList<qint64> idsOf(const QList<SaleRecord>& records) {
    QList<qint64> ids;
    for (const SaleRecord& record : records)
        ids << record.id;
    return ids;
}

// Waits for the read before returning, so the clock and the service, both locals, outlive the
// work. A new service per call also means that a second read cannot be answered from an earlier
// service's state, which matters where a test changes a buying price between two reads.
QList<SaleRecord> pageAt(const QDateTime& now, const SalesHistoryQuery& query) {
    ManualClock clock(now);
    const SalesHistoryService service(supabase(), clock, kZone);
    return await(service.getSalesHistory(query));
}

QMap<QString, SalesStats> statsAt(const QDateTime& now) {
    ManualClock clock(now);
    const SalesHistoryService service(supabase(), clock, kZone);
    return await(service.getSalesStats());
}

// Gives an empty text when the call ends without an exception, so a test that expects a message
// also fails if nothing was thrown. An exception not derived from std::exception passes through.
QString failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

class TestSalesHistoryService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void recordCarriesTheProductAndTheSharedProfit();
    void rowsThatDoNotReadFailTheRead_data();
    void rowsThatDoNotReadFailTheRead();
    void timesWithAndWithoutAnOffset();
    void aGoneProductReadsInTheShownLanguage_data();
    void aGoneProductReadsInTheShownLanguage();
    void periodFiltersCountCalendarDays_data();
    void periodFiltersCountCalendarDays();
    void statisticsOfTheFourPeriods();
    void statisticsWithoutSalesAreZero();
    void searchMatchesPatternCharactersAsText_data();
    void searchMatchesPatternCharactersAsText();
    void ordersAndPages();
    void onlyTheCallersSales();
    void signedOutFailsBeforeAnyRequest();
};

void TestSalesHistoryService::initTestCase() {
    // The checkout writes local time without an offset: the process keeps the zone of the service.
    qputenv("TZ", "Europe/Berlin");
    tzset();
}

// Follows one sale from the stored row to the figures: 2 pens at 100 make 200, less 10 percent is
// 180, and two pens bought at 60 cost 120, so 60 stays as profit. The second sale loses its
// product before the read and must still appear, with the fallback name, no barcode and zero
// stock.
void TestSalesHistoryService::recordCarriesTheProductAndTheSharedProfit() {
    TestBackend store;
    store.signUp(u"owner@example.com"_s);
    const qint64 pen = addProduct({u"Pen"_s, u"PEN-1"_s, 60, 3, 5});
    const qint64 gone = addProduct({u"Old stock"_s, std::nullopt, 10});
    const QDateTime now = at(2026, 5, 10, 12, 0);
    const qint64 sale = addSale(pen, 2, 100, now.addSecs(-60), 10);
    addSale(gone, 3, 20, now.addSecs(-120));
    removeProduct(gone);

    QList<SaleRecord> rows = pageAt(now, {});
    QCOMPARE(rows.size(), 2);
    const SaleRecord& first = rows.at(0);
    QCOMPARE(first.id, sale);
    QCOMPARE(first.productId, pen);
    QCOMPARE(first.name, u"Pen"_s);
    QCOMPARE(first.barcode, std::optional<QString>(u"PEN-1"_s));
    QCOMPARE(first.quantity, 2);
    QCOMPARE(first.unitPrice, 100.0);
    QCOMPARE(first.discountPercent, 10.0);
    QCOMPARE(first.totalAmount, 180.0);
    QCOMPARE(first.stockQuantity, 3);
    QCOMPARE(first.reorderLevel, 5);
    QVERIFY(first.isLowStock());
    QCOMPARE(first.createdAt, now.addSecs(-60));
    // What was paid minus the goods at today's buying price: the discount is not profit.
    QCOMPARE(first.profit(), 60.0);

    const SaleRecord& orphan = rows.at(1);
    QCOMPARE(orphan.name, SaleRecord::unknownProduct());
    QVERIFY(!orphan.barcode);
    QCOMPARE(orphan.stockQuantity, 0);
    QCOMPARE(orphan.reorderLevel, 0);
    QCOMPARE(orphan.profit(), 60.0);

    // A later buying price changes the profit of past sales, in the rows and in the sums alike.
    setBuyingPrice(pen, 70);
    rows = pageAt(now, {});
    QCOMPARE(rows.at(0).profit(), 40.0);
    const QMap<QString, SalesStats> stats = statsAt(now);
    // Sums of both sales: revenue 180 + 60 = 240, profit (180 - 2 × 70) + 60 = 100, units 2 + 3 =
    // 5. The sale whose product is gone counts too, with nothing subtracted for buying.
    QCOMPARE(stats.value(u"today"_s), (SalesStats{240, 100, 5}));
}

void TestSalesHistoryService::rowsThatDoNotReadFailTheRead_data() {
    QTest::addColumn<QJsonObject>("row");
    QTest::addColumn<QString>("column");
    // A row with these four columns reads without error, as timesWithAndWithoutAnOffset shows. The
    // cases change one column each through `with`, which replaces a key that is there or adds one
    // that is not, so a failure can come from that column alone.
    const QJsonObject good{
        {u"id"_s, 1}, {u"product_id"_s, 2}, {u"quantity"_s, 1}, {u"created_at"_s, u"2026-01-01T10:00:00"_s}};
    auto with = [&good](const QString& key, const QJsonValue& value) {
        QJsonObject row = good;
        row.insert(key, value);
        return row;
    };
    QTest::newRow("null id") << with(u"id"_s, QJsonValue()) << u"id"_s;
    QTest::newRow("text product id") << with(u"product_id"_s, u"2"_s) << u"product_id"_s;
    QTest::newRow("no time") << with(u"created_at"_s, QJsonValue()) << u"created_at"_s;
    QTest::newRow("time that does not parse") << with(u"created_at"_s, u"yesterday"_s) << u"created_at"_s;
    QTest::newRow("text amount") << with(u"total_amount"_s, u"12"_s) << u"total_amount"_s;
    QTest::newRow("products a list") << with(u"products"_s, QJsonArray{1}) << u"products"_s;
    QTest::newRow("text stock") << with(u"products"_s, QJsonObject{{u"stock_quantity"_s, u"3"_s}})
                                << u"stock_quantity"_s;
}

void TestSalesHistoryService::rowsThatDoNotReadFailTheRead() {
    QFETCH(QJsonObject, row);
    QFETCH(QString, column);
    const QString failure = failureOf([&row] { SaleRecord::fromMap(row, kZone); });
    // The quotes are part of the match: without them a message about "product_id" would also pass
    // the case that expects "id". An empty failure, from a row that read after all, contains
    // neither and fails here.
    QVERIFY2(failure.contains(u'"' + column + u'"'), qPrintable(failure));
}

void TestSalesHistoryService::timesWithAndWithoutAnOffset() {
    QJsonObject row{{u"id"_s, 1}, {u"product_id"_s, 2}, {u"quantity"_s, 2.7}};
    row.insert(u"created_at"_s, u"2026-07-01T10:00:00.250"_s);
    const SaleRecord local = SaleRecord::fromMap(row, kZone);
    QCOMPARE(local.createdAt, at(2026, 7, 1, 10, 0, 0, 250));
    // A count with decimals is cut toward zero.
    QCOMPARE(local.quantity, 2);
    QCOMPARE(local.name, SaleRecord::unknownProduct());
    // A time with an offset is an instant and is moved to the zone: 10:00 UTC is 12:00 in Berlin
    // in July. The time above had no offset and was taken as Berlin's wall clock.
    row.insert(u"created_at"_s, u"2026-07-01T10:00:00Z"_s);
    QCOMPARE(SaleRecord::fromMap(row, kZone).createdAt, at(2026, 7, 1, 12, 0));
}

void TestSalesHistoryService::aGoneProductReadsInTheShownLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");
    QTest::addRow("en") << u"en"_s << u"Unknown product"_s;
    QTest::addRow("ar") << u"ar"_s << u"منتج غير معروف"_s;
    QTest::addRow("hi") << u"hi"_s << u"अज्ञात उत्पाद"_s;
}

void TestSalesHistoryService::aGoneProductReadsInTheShownLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, name);
    // The language is state of the whole process. The reset before the load makes this row
    // independent of what an earlier test loaded, and the one at the end keeps the language from
    // leaking into tests that follow.
    LangService::reset();
    await(LangService::load(language));
    const QJsonObject row{{u"id"_s, 1},
                          {u"product_id"_s, 2},
                          {u"products"_s, QJsonValue::Null},
                          {u"created_at"_s, u"2026-07-01T10:00:00"_s}};
    QCOMPARE(SaleRecord::fromMap(row, kZone).name, name);
    LangService::reset();
}

void TestSalesHistoryService::periodFiltersCountCalendarDays_data() {
    QTest::addColumn<SaleFilter>("filter");
    QTest::addColumn<QList<int>>("kept"); // indices into the sales below, newest first
    // Sales: 0 the next day, 1 at today's midnight, 2 a minute after it, 3 the evening before,
    // 4 a minute after the same time seven days ago, 5 a minute before it (inside 7 × 24 hours,
    // which is an hour less across the clock change), 6 a minute after thirty days ago, 7 before.
    QTest::newRow("all") << SaleFilter::All << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    // Today has no upper bound, and a sale at midnight itself is not after midnight.
    QTest::newRow("today") << SaleFilter::Today << QList<int>{0, 2};
    // The border is the same wall-clock time seven dates back, 22 March 22:30. Sale 4 at 22:31 is
    // kept and sale 5 at 22:29 is not, though 168 hours before the fixed now is 21:30 and would
    // let it in.
    QTest::newRow("week") << SaleFilter::Week << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("month") << SaleFilter::Month << QList<int>{0, 1, 2, 3, 4, 5, 6};
}

void TestSalesHistoryService::periodFiltersCountCalendarDays() {
    QFETCH(SaleFilter, filter);
    QFETCH(QList<int>, kept);
    TestBackend store;
    store.signUp(u"owner@example.com"_s);
    const qint64 product = addProduct({u"Tea"_s, u"T-1"_s, 1});
    const QDateTime now = kClockChangeEvening;
    const QList<QDateTime> times = {
        at(2026, 3, 30, 0, 30),  at(2026, 3, 29, 0, 0),   at(2026, 3, 29, 0, 1),   at(2026, 3, 28, 23, 0),
        at(2026, 3, 22, 22, 31), at(2026, 3, 22, 22, 29), at(2026, 2, 27, 22, 31), at(2026, 2, 27, 22, 29),
    };
    // Kept in the order of `times`, so an index from the data table finds both the time of a sale
    // and the id of its row.
    QList<qint64> ids;
    for (const QDateTime& time : times)
        ids << addSale(product, 1, 5, time);
    QList<qint64> expected;
    // Newest first; sales 1 and 2 are in time order the other way round.
    QList<int> byTime = kept;
    std::sort(byTime.begin(), byTime.end(), [&times](int a, int b) { return times.at(a) > times.at(b); });
    for (int index : byTime)
        expected << ids.at(index);
    SalesHistoryQuery query;
    query.filter = filter;
    QCOMPARE(idsOf(pageAt(now, query)), expected);
}

// The quantities are powers of two, so a sum of units tells exactly which sales were counted: 15
// in the week is 1 + 2 + 4 + 8, and one sale too many cannot be hidden by another that is missing.
// Unlike the Today filter of the page, the figures for today take in midnight itself and stop
// before the next day.
void TestSalesHistoryService::statisticsOfTheFourPeriods() {
    TestBackend store;
    store.signUp(u"owner@example.com"_s);
    const qint64 product = addProduct({u"Tea"_s, std::nullopt, 2});
    const QDateTime now = kClockChangeEvening;
    addSale(product, 1, 10, at(2026, 3, 29, 0, 0));    // today's first instant
    addSale(product, 2, 10, at(2026, 3, 29, 21, 0));   // today
    addSale(product, 4, 10, at(2026, 3, 30, 0, 0));    // tomorrow: not today, but in the periods
    addSale(product, 8, 10, at(2026, 3, 28, 23, 59));  // yesterday
    addSale(product, 16, 10, at(2026, 3, 22, 22, 29)); // outside the calendar week
    addSale(product, 32, 10, at(2026, 1, 1, 9, 0));    // outside the month

    const QMap<QString, SalesStats> stats = statsAt(now);
    QCOMPARE(stats.keys(), (QStringList{u"allTime"_s, u"month"_s, u"today"_s, u"week"_s}));
    // Revenue is the paid total, profit the total minus 2 a unit.
    QCOMPARE(stats.value(u"today"_s), (SalesStats{30, 24, 3}));
    QCOMPARE(stats.value(u"week"_s), (SalesStats{150, 120, 15}));
    QCOMPARE(stats.value(u"month"_s), (SalesStats{310, 248, 31}));
    QCOMPARE(stats.value(u"allTime"_s), (SalesStats{630, 504, 63}));

    ManualClock clock(now);
    const SalesHistoryService service(supabase(), clock, kZone);
    QCOMPARE(await(service.getTodayRevenue()), (SalesStats{30, 24, 3}));
}

void TestSalesHistoryService::statisticsWithoutSalesAreZero() {
    TestBackend store;
    store.signUp(u"owner@example.com"_s);
    const QMap<QString, SalesStats> stats = statsAt(kClockChangeEvening);
    // Checked first, because the loop below would pass on an empty map.
    QCOMPARE(stats.size(), 4);
    for (const SalesStats& period : stats)
        QCOMPARE(period, SalesStats{});
    QVERIFY(pageAt(kClockChangeEvening, {}).isEmpty());
}

void TestSalesHistoryService::searchMatchesPatternCharactersAsText_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("blanks around, any case") << u"  ab "_s << QStringList{u"Abc"_s, u"Cab"_s, u"Scanned"_s};
    QTest::newRow("percent") << u"%"_s << QStringList{u"50% off"_s};
    QTest::newRow("underscore") << u"a_b"_s << QStringList{u"a_b"_s};
    QTest::newRow("backslash") << u"\\"_s << QStringList{u"back\\slash"_s};
    QTest::newRow("beyond ASCII") << u"äpfel"_s << QStringList{u"ÄPFEL"_s};
    QTest::newRow("nothing") << u"zzz"_s << QStringList{};
}

// Some products are there to be found wrongly: `500 g` and `axb` would match if `%` or `_` acted
// as wildcards. `Scanned` is found by its barcode `XAB12`, not by its name, and `Plain` has no
// barcode, so the search also runs over a row with a missing code.
void TestSalesHistoryService::searchMatchesPatternCharactersAsText() {
    QFETCH(QString, search);
    QFETCH(QStringList, names);
    TestBackend store;
    store.signUp(u"owner@example.com"_s);
    const QDateTime now = at(2026, 5, 10, 12, 0);
    int minute = 0;
    // Added oldest first, so the newest-first page lists them from the bottom up.
    const QList<Product> products = {
        {u"Abc"_s, u"111"_s},       {u"Cab"_s, u"222"_s},         {u"Scanned"_s, u"XAB12"_s},
        {u"50% off"_s, u"333"_s},   {u"500 g"_s, u"444"_s},       {u"a_b"_s, u"555"_s},
        {u"axb"_s, u"666"_s},       {u"back\\slash"_s, u"777"_s}, {u"ÄPFEL"_s, u"888"_s},
        {u"Plain"_s, std::nullopt},
    };
    // The sales lie one minute apart from 11:00 on, in list order. The page comes back newest
    // first and prepend turns it round, so `shown` follows the order of `products` again.
    for (const Product& product : products)
        addSale(addProduct(product), 1, 1, now.addSecs(-3600 + 60 * minute++));
    SalesHistoryQuery query;
    query.search = search;
    QStringList shown;
    for (const SaleRecord& record : pageAt(now, query))
        shown.prepend(record.name);
    QCOMPARE(shown, names);
}

void TestSalesHistoryService::ordersAndPages() {
    TestBackend store;
    store.signUp(u"owner@example.com"_s);
    const QDateTime now = at(2026, 5, 10, 12, 0);
    const qint64 zed = addProduct({u"Zed"_s, std::nullopt, 1, 0});
    const qint64 apple = addProduct({u"apple"_s, std::nullopt, 9, 7});
    const qint64 s1 = addSale(zed, 5, 10, now.addSecs(-300));   // total 50, profit 45
    const qint64 s2 = addSale(apple, 1, 80, now.addSecs(-200)); // total 80, profit 71
    const qint64 s3 = addSale(zed, 2, 10, now.addSecs(-100));   // total 20, profit 18
    const qint64 s4 = addSale(apple, 3, 5, now.addSecs(-400));  // total 15, profit -12

    // The flag `ascending` has no effect without a sort column: with `true` passed, the first two
    // calls below still give newest first and highest total first.
    auto ids = [&now](SaleFilter filter, std::optional<int> column, bool ascending) {
        SalesHistoryQuery query;
        query.filter = filter;
        query.sortColumn = column;
        query.ascending = ascending;
        return idsOf(pageAt(now, query));
    };
    QCOMPARE(ids(SaleFilter::All, std::nullopt, true), (QList<qint64>{s3, s2, s1, s4}));
    QCOMPARE(ids(SaleFilter::HighestRevenue, std::nullopt, true), (QList<qint64>{s2, s1, s3, s4}));
    // The column sort decides over the filter's order; names by character codes ("Z" < "a").
    QCOMPARE(ids(SaleFilter::HighestRevenue, 2, true), (QList<qint64>{s2, s3, s4, s1}));
    // Equal names keep the order in which the sales were added: s1 before s3 for Zed, s2 before s4
    // for apple. Descending turns the whole list round, ties included.
    QCOMPARE(ids(SaleFilter::All, 0, true), (QList<qint64>{s1, s3, s2, s4}));
    QCOMPARE(ids(SaleFilter::All, 0, false), (QList<qint64>{s4, s2, s3, s1}));
    QCOMPARE(ids(SaleFilter::All, 6, false), (QList<qint64>{s2, s1, s3, s4}));
    QCOMPARE(ids(SaleFilter::All, 7, true), (QList<qint64>{s1, s3, s2, s4}));
    QCOMPARE(ids(SaleFilter::All, 8, true), (QList<qint64>{s4, s1, s2, s3}));
    // The barcode column offers no sort: the filter's order stands.
    QCOMPARE(ids(SaleFilter::All, 1, true), (QList<qint64>{s3, s2, s1, s4}));

    // Pages cut the same order.
    QList<qint64> paged;
    // Offsets 0 and 3 cut four sales into a page of three and a page of one. Joined, they have to
    // give the full order with nothing repeated or lost at the cut.
    for (int offset = 0; offset < 6; offset += 3) {
        SalesHistoryQuery query;
        query.sortColumn = 5;
        query.offset = offset;
        query.limit = 3;
        paged << idsOf(pageAt(now, query));
    }
    QCOMPARE(paged, (QList<qint64>{s4, s3, s1, s2}));
}

void TestSalesHistoryService::onlyTheCallersSales() {
    TestBackend store;
    store.signUp(u"other@example.com"_s);
    const QDateTime now = at(2026, 5, 10, 12, 0);
    addSale(addProduct({u"Theirs"_s, std::nullopt}), 1, 99, now.addSecs(-60));
    // Signing up again makes the second user the current one. Both sales have the same time, so
    // ownership alone can keep the first out, and in the sums its 99 would turn the 1 into 100.
    store.signUp(u"owner@example.com"_s);
    addSale(addProduct({u"Mine"_s, std::nullopt}), 1, 1, now.addSecs(-60));
    const QList<SaleRecord> rows = pageAt(now, {});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).name, u"Mine"_s);
    QCOMPARE(statsAt(now).value(u"allTime"_s), (SalesStats{1, 1, 1}));
}

void TestSalesHistoryService::signedOutFailsBeforeAnyRequest() {
    TestBackend store;
    const SalesHistoryService service(supabase());
    const QString expected = u"Bad state: SalesHistoryService: no authenticated user."_s;
    QCOMPARE(failureOf([&service] { await(service.getSalesHistory()); }), expected);
    QCOMPARE(failureOf([&service] { await(service.getSalesStats()); }), expected);
    QCOMPARE(failureOf([&service] { await(service.getTodayRevenue()); }), expected);
}

// Starts a QCoreApplication without a GUI. The moc output is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSalesHistoryService)
#include "tst_sales_history_service.moc"
