/*
 * Fills a temporary store with sales, then checks that what the sales functions answer equals
 * tr_money, tr_profit and tr_units run directly over the sales rows. The setup runs before each
 * data row, so each combination of zone and change starts from the same new file. A test first
 * applies its change, then runs the compare helpers, which call a stored function as kUser and put
 * the same question in plain SQL. Times are microseconds in the tables and ISO text in the
 * function calls, so each bound is given in both forms.
 */
#include "client/backend_error.h"
#include "platform/store/app_schema.h"
#include "platform/store/caller.h"
#include "platform/store/sales_chart_store_functions.h"
#include "platform/store/sales_history_store_functions.h"
#include "platform/store/sales_store_functions.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

// The stored sales sums answer as the plain aggregates over the sales rows do: for local days in
// zones at :30 and :45 and across a clock change, for bounds inside a slot, after sales are
// refused or removed and products change or go, and on a file that had no sums before.
class TestSalesTotals : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sumsMatchTheRows_data();
    void sumsMatchTheRows();
    void salesPastWholeCentsAreStillTaken();

private:
    QList<QVariantList> sql(const QString& statement, const QVariantList& binds = {});
    QJsonValue call(const QString& function, const QJsonObject& params, const QString& user);
    void reopen();
    // A failed QCOMPARE in these helpers returns from the helper alone. The test that called it
    // carries on, so one broken sum can be reported by several helpers in a single run.
    void compareSeries(const QList<qint64>& bounds);
    void compareStats(qint64 dayStart, qint64 dayEnd, qint64 weekAfter, qint64 monthAfter);
    void compareBestSellers();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SqliteStore> m_store;
    std::unique_ptr<StoreFunctions> m_functions;
    // Product ids in the order they were made: the first three belong to kUser, the last to
    // kOther.
    QList<qint64> m_products;
};

namespace {
const QString kUser = u"a6e1c5d2-0000-4000-8000-000000000001"_s;
const QString kOther = u"a6e1c5d2-0000-4000-8000-000000000002"_s;
// 2026-03-06 00:00 UTC: the sales run past New York's clock change of 2026-03-08.
constexpr qint64 kStart = 1'772'755'200'000'000LL;
// The created_at values are microseconds since the epoch, so spans added to kStart are built from
// this unit.
constexpr qint64 kSecond = 1'000'000LL;
constexpr qint64 kDay = 86'400 * kSecond;

// The text keeps milliseconds only, so a bound of 17 microseconds reaches the function as 0 while
// the row query sees all 17. Both sides still agree as long as no sale falls within that last
// millisecond.
QString iso(qint64 micros) {
    return QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::UTC).toString(Qt::ISODateWithMs);
}

qint64 microsOf(const QDateTime& time) {
    return time.toMSecsSinceEpoch() * 1000;
}

Caller userCaller(const QString& id) {
    return Caller{Caller::Role::User, id, {}, false, false, false};
}

// A plain enum, so its values go into the int column of the test data without a cast; the test
// casts them back for its switch.
enum Change { Sales, RefusedSale, DeletedSale, DeletedProduct, NewBuyingPrice, OlderFile };
} // namespace

void TestSalesTotals::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<SqliteStore>(
        SqliteStore::Options{m_dir->filePath(u"store.sqlite"_s), appSchema(), false});
    m_functions = std::make_unique<StoreFunctions>();
    registerSalesFunctions(*m_functions);
    registerSalesHistoryFunctions(*m_functions);
    registerSalesChartFunctions(*m_functions);
    m_products.clear();
    // Buying prices whose cost per sale rounds, so a sum of rounded costs differs from the cost of
    // summed units.
    const QList<double> prices = {0.333, 1.255, 2.0, 0.1};
    for (qsizetype i = 0; i < prices.size(); ++i) {
        // Only item 3 belongs to kOther. Its sales must not show in any figure compared below,
        // since the comparisons ask as kUser.
        sql(u"INSERT INTO products (user_id, name, stock_quantity, buying_price, selling_price, created_at)"
            " VALUES (?, ?, 1000, ?, 4.0, ?)"_s,
            {i == 3 ? kOther : kUser, u"Item %1"_s.arg(i), prices.at(i), kStart});
        // Nothing else writes to this file, so the highest id is that of the product just
        // inserted.
        m_products.append(sql(u"SELECT max(id) FROM products"_s).value(0).value(0).toLongLong());
    }
    // Every 997 s for four days, so slots hold several sales and bounds fall between them; one
    // sale without a time, and sales of the other user.
    for (qint64 i = 0; i < 350; ++i) {
        // Of the 350 sales, the 32 with i divisible by 11 go to kOther and item 3. The other 318
        // are spread over the three products of kUser.
        const bool other = i % 11 == 0;
        // The totals are left with fractions of a cent: i == 1 gives quantity 2 and 1.1 * 2 *
        // 0.925 = 2.035. The sale at i == 17 is one of kUser's, with 3 units, and has a NULL time.
        sql(u"INSERT INTO sales (product_id, user_id, quantity, unit_price, discount_percent, total_amount,"
            " created_at) VALUES (?, ?, ?, 1.1, 7.5, ?, ?)"_s,
            {m_products.at(other ? 3 : i % 3), other ? kOther : kUser, 1 + i % 5,
             1.1 * double(1 + i % 5) * 0.925, i == 17 ? QVariant() : QVariant(kStart + i * 997 * kSecond)});
    }
}

// The store goes first because it holds the database file open, and the directory deletes its
// files when it is destroyed.
void TestSalesTotals::cleanup() {
    m_store.reset();
    m_dir.reset();
}

QList<QVariantList> TestSalesTotals::sql(const QString& statement, const QVariantList& binds) {
    return m_store->runBlocking([&](StoreConnection& c) { return c.query(statement, binds); });
}

// The lambda may hold references to locals because runBlocking hands back the result, so the work
// is over by then. A BackendError thrown inside reaches the caller, which the refused sale relies
// on.
QJsonValue TestSalesTotals::call(const QString& function, const QJsonObject& params, const QString& user) {
    const StoreFunction f = m_functions->find(function);
    return m_store->runBlocking([&](StoreConnection& c) { return f(c, params, userCaller(user)); });
}

void TestSalesTotals::reopen() {
    m_store.reset();
    m_store = std::make_unique<SqliteStore>(
        SqliteStore::Options{m_dir->filePath(u"store.sqlite"_s), appSchema(), false});
}

// Takes ascending bounds. Each neighbouring pair is one segment that includes its start and
// excludes its end, so seven bounds give six segments and a sale on a shared bound counts once, in
// the later segment.
void TestSalesTotals::compareSeries(const QList<qint64>& bounds) {
    QJsonArray times;
    for (const qint64 bound : bounds)
        times.append(iso(bound));
    const QJsonArray segments = call(u"sales_series"_s, {{u"bounds"_s, times}}, kUser).toArray();
    QCOMPARE(segments.size(), bounds.size() - 1);
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        const QVariantList rows =
            sql(u"SELECT count(*), tr_units(s.quantity), tr_money(s.total_amount),"
                " tr_profit(s.total_amount, p.buying_price, s.quantity) FROM sales s JOIN products p"
                " ON p.id = s.product_id AND p.user_id = ?1 WHERE s.user_id = ?1 AND s.created_at >= ?2"
                " AND s.created_at < ?3"_s,
                {kUser, bounds.at(i), bounds.at(i + 1)})
                .constFirst();
        const QJsonObject segment = segments.at(i).toObject();
        QCOMPARE(segment[u"sales"_s].toInteger(), rows.at(0).toLongLong());
        QCOMPARE(segment[u"units"_s].toInteger(), rows.at(1).toLongLong());
        QCOMPARE(segment[u"revenue"_s].toDouble(), rows.at(2).toDouble());
        QCOMPARE(segment[u"profit"_s].toDouble(), rows.at(3).toDouble());
    }
}

// The day includes its start and excludes its end, while week and month take sales strictly after
// their bound and have no upper end.
void TestSalesTotals::compareStats(qint64 dayStart, qint64 dayEnd, qint64 weekAfter, qint64 monthAfter) {
    const QJsonObject stats = call(u"sales_history_stats"_s,
                                   {{u"today_start"_s, iso(dayStart)},
                                    {u"today_end"_s, iso(dayEnd)},
                                    {u"week_after"_s, iso(weekAfter)},
                                    {u"month_after"_s, iso(monthAfter)}},
                                   kUser)
                                  .toObject();
    // A NULL time makes the first three conditions NULL, so the sale without a time counts under
    // allTime alone. With these bounds that is the one difference between month and allTime: 3
    // units.
    const QList<QPair<QString, QString>> periods = {
        {u"today"_s, u"s.created_at >= ?2 AND s.created_at < ?3"_s},
        {u"week"_s, u"s.created_at > ?4"_s},
        {u"month"_s, u"s.created_at > ?5"_s},
        {u"allTime"_s, u"true"_s}};
    for (const auto& [period, condition] : periods) {
        // The coalesce test is true for each period. It names ?2 to ?5 so that the statement has
        // all five parameters whichever condition follows, matching the five values bound. The
        // left join keeps sales whose product is gone, unlike the series and the best sellers.
        const QVariantList rows =
            sql(u"SELECT tr_money(s.total_amount), tr_profit(s.total_amount, p.buying_price, s.quantity),"
                " tr_units(s.quantity) FROM sales s LEFT JOIN products p ON p.id = s.product_id AND"
                " p.user_id = ?1 WHERE s.user_id = ?1 AND coalesce(?2, ?3, ?4, ?5) IS NOT NULL AND "_s +
                    condition,
                {kUser, dayStart, dayEnd, weekAfter, monthAfter})
                .constFirst();
        const QJsonObject sums = stats[period].toObject();
        // Each period must hold sales, or two zeros would compare equal and prove nothing.
        QVERIFY2(sums[u"items"_s].toInteger() > 0, qPrintable(period));
        QCOMPARE(sums[u"revenue"_s].toDouble(), rows.at(0).toDouble());
        QCOMPARE(sums[u"profit"_s].toDouble(), rows.at(1).toDouble());
        QCOMPARE(sums[u"items"_s].toInteger(), rows.at(2).toLongLong());
    }
}

void TestSalesTotals::compareBestSellers() {
    const QJsonArray best = call(u"sales_best_sellers"_s, {}, kUser).toArray();
    // Products with equal units are ordered by their earliest sale id, which makes the order fixed
    // and lets the lists be compared position by position. kUser has three products at most, so
    // the limit of 10 is not reached here.
    const QList<QVariantList> rows =
        sql(u"SELECT s.product_id, tr_units(s.quantity) AS units, tr_money(s.total_amount) FROM sales s"
            " JOIN products p ON p.id = s.product_id AND p.user_id = ?1 WHERE s.user_id = ?1"
            " GROUP BY s.product_id ORDER BY units DESC, min(s.id) LIMIT 10"_s,
            {kUser});
    QCOMPARE(best.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QCOMPARE(best.at(i)[u"product_id"_s].toInteger(), rows.at(i).at(0).toLongLong());
        QCOMPARE(best.at(i)[u"units"_s].toInteger(), rows.at(i).at(1).toLongLong());
        QCOMPARE(best.at(i)[u"revenue"_s].toDouble(), rows.at(i).at(2).toDouble());
    }
}

void TestSalesTotals::sumsMatchTheRows_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("change");
    const QList<QPair<const char*, int>> changes = {{"sales", Sales},
                                                    {"refused sale", RefusedSale},
                                                    {"deleted sale", DeletedSale},
                                                    {"deleted product", DeletedProduct},
                                                    {"new buying price", NewBuyingPrice},
                                                    {"older file", OlderFile}};
    // Three zones times six changes give 18 rows, named like "Asia/Kolkata, sales".
    for (const QByteArray& zone : {"Asia/Kolkata"_ba, "Asia/Kathmandu"_ba, "America/New_York"_ba})
        for (const auto& [name, change] : changes)
            QTest::addRow("%s, %s", zone.constData(), name) << zone << change;
}

void TestSalesTotals::sumsMatchTheRows() {
    QFETCH(QByteArray, zone);
    QFETCH(int, change);
    switch (Change(change)) {
    case Sales:
        break;
    case RefusedSale:
        // A good line, then one short of stock: nothing of it may reach the sums.
        try {
            // 5000 is more than the 1000 in stock, so the second line fails after the first one
            // could have been written. The whole call has to be undone, including the 2 units of
            // item 0.
            call(u"complete_sale"_s,
                 {{u"items"_s, QJsonArray{QJsonObject{{u"product_id"_s, m_products.at(0)},
                                                      {u"quantity"_s, 2},
                                                      {u"unit_price"_s, 4.0},
                                                      {u"name"_s, u"Item 0"_s}},
                                          QJsonObject{{u"product_id"_s, m_products.at(1)},
                                                      {u"quantity"_s, 5000},
                                                      {u"unit_price"_s, 4.0},
                                                      {u"name"_s, u"Item 1"_s}}}},
                  {u"at"_s, iso(kStart + kDay + 7 * kSecond)}},
                 kUser);
            // Reached only if no error was thrown. Without it, an accepted sale would go
            // unnoticed, as the sums and the rows would still agree.
            QFAIL("the sale was written");
        } catch (const BackendError&) {
        }
        // A sale that is accepted, two seconds after the refused one, shows that the sums still
        // follow new writes after a rollback.
        call(u"complete_sale"_s,
             {{u"items"_s, QJsonArray{QJsonObject{{u"product_id"_s, m_products.at(2)},
                                                  {u"quantity"_s, 3},
                                                  {u"unit_price"_s, 3.3},
                                                  {u"name"_s, u"Item 2"_s}}}},
              {u"at"_s, iso(kStart + kDay + 9 * kSecond)}},
             kUser);
        break;
    case DeletedSale:
        // Removes the 41st to 45th sale of kUser, which are i == 45 to 49.
        sql(u"DELETE FROM sales WHERE id IN (SELECT id FROM sales WHERE user_id = ? ORDER BY id LIMIT 5 OFFSET 40)"_s,
            {kUser});
        // With ids counted from 1 this is i == 59, a sale of kUser. Its units go from 5 to 7 and
        // its time moves one hour later, so the old figures must leave one place and the new ones
        // enter another.
        sql(u"UPDATE sales SET quantity = 7, created_at = created_at + 3600000000 WHERE id = 60"_s);
        break;
    case DeletedProduct:
        // The sales of item 1 must now drop out of the series and best sellers.
        sql(u"DELETE FROM products WHERE id = ?"_s, {m_products.at(1)});
        break;
    case NewBuyingPrice:
        // Profit is worked out from the product's present price, so sales already made change
        // their profit too: item 0 goes from 0.333 to 0.777 a unit.
        sql(u"UPDATE products SET buying_price = 0.777 WHERE id = ?"_s, {m_products.at(0)});
        // Stock appears in none of the compared figures, so this update must leave the sums as
        // they were.
        sql(u"UPDATE products SET stock_quantity = 3 WHERE id = ?"_s, {m_products.at(2)});
        break;
    case OlderFile:
        // A file from before the stored sums: no tables, no triggers, the older version.
        m_store->runBlocking([](StoreConnection& c) {
            c.execScript(u"DROP TABLE sales_bucket_totals; DROP TABLE sales_seller_totals;"_s);
            // The query returns its rows as a finished list, so no read is still open on
            // sqlite_master while the triggers are dropped.
            for (
                const QVariantList& row : c.query(
                    u"SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'sales_totals_%'"_s))
                c.execScript(u"DROP TRIGGER "_s + row.at(0).toString());
            c.execScript(u"PRAGMA user_version = 6"_s);
        });
        // No sale is written after this, so the figures compared below have to come from the rows
        // already in the file.
        reopen();
        break;
    }

    const QTimeZone tz(zone);
    // A system without this zone's data fails here instead of comparing the wrong days.
    QVERIFY(tz.isValid());
    // Local midnights as UTC instants: 18:30 the evening before in Kolkata, 18:15 in Kathmandu,
    // and in New York 05:00 up to 8 March and 04:00 after it. That makes 8 March 23 hours long
    // there, so adding kDay repeatedly would miss the later midnights.
    QList<qint64> days;
    for (QDate day(2026, 3, 5); day <= QDate(2026, 3, 11); day = day.addDays(1))
        days.append(microsOf(day.startOfDay(tz)));
    compareSeries(days);
    // Bounds between slot edges, and a segment inside one slot.
    compareSeries({kStart + 7 * 60 * kSecond + 13 * kSecond, kStart + 8 * 60 * kSecond,
                   kStart + kDay + 3 * 3600 * kSecond + kSecond, kStart + 3 * kDay + 17});
    const qint64 today = microsOf(QDate(2026, 3, 8).startOfDay(tz));
    // The week bound falls between two sales, and the month bound lies just under a second before
    // kStart, so it takes in every sale that has a time.
    compareStats(today, microsOf(QDate(2026, 3, 9).startOfDay(tz)), kStart + kDay + 123'456'789,
                 kStart + 1 - kSecond);
    compareBestSellers();
}

void TestSalesTotals::salesPastWholeCentsAreStillTaken() {
    // Each total fits in cents, their sum in one slot does not: every write is still taken, and the
    // sums carry on as doubles, as the aggregates over the rows do (so only nearly equal).
    for (qint64 i = 0; i < 60; ++i)
        sql(u"INSERT INTO sales (product_id, user_id, quantity, total_amount, created_at)"
            " VALUES (?, ?, 2000000, 2000000001000000.0, ?)"_s,
            {m_products.at(0), kUser, kStart + 2 * kDay + i * kSecond});
    // The cost of each large sale becomes 999999999 * 2000000, about 2e15, so 60 of them pass the
    // range of 64-bit cents just as the revenue does. The update must be taken even so.
    sql(u"UPDATE products SET buying_price = 999999999 WHERE id = ?"_s, {m_products.at(0)});
    // The setup sells at most 5 units at a time, so this quantity picks out the 60 large sales. At
    // about 2e17 cents each, the 47th takes the sum past 9.22e18, the most a qint64 holds.
    QCOMPARE(sql(u"SELECT count(*) FROM sales WHERE quantity = 2000000"_s).value(0).value(0).toLongLong(),
             60);
    const QJsonObject all = call(u"sales_history_stats"_s,
                                 {{u"today_start"_s, iso(kStart)},
                                  {u"today_end"_s, iso(kStart + 4 * kDay)},
                                  {u"week_after"_s, iso(kStart - kDay)},
                                  {u"month_after"_s, iso(kStart - kDay)}},
                                 kUser)[u"allTime"_s]
                                .toObject();
    const QVariantList rows =
        sql(u"SELECT tr_money(s.total_amount), tr_profit(s.total_amount, p.buying_price, s.quantity) FROM "
            u"sales s"
            " LEFT JOIN products p ON p.id = s.product_id AND p.user_id = ?1 WHERE s.user_id = ?1"_s,
            {kUser})
            .constFirst();
    // Relative to the expected value, but never tighter than 1e-9 in absolute terms, so figures
    // near zero can still match.
    const auto near = [](double a, double b) {
        return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
    };
    QVERIFY2(near(all[u"revenue"_s].toDouble(), rows.at(0).toDouble()),
             qPrintable(QString::number(all[u"revenue"_s].toDouble(), 'g', 17)));
    QVERIFY2(near(all[u"profit"_s].toDouble(), rows.at(1).toDouble()),
             qPrintable(QString::number(all[u"profit"_s].toDouble(), 'g', 17)));
}

// The class with Q_OBJECT is defined in this .cpp, so its generated moc code has to be included
// after it.
QTEST_GUILESS_MAIN(TestSalesTotals)
#include "tst_sales_totals.moc"
