/*
 * Runs AlertsService against a test store and checks its lists of low, sold-out, fast-selling,
 * dead and to-be-reordered products, its recent movements, its paging and its errors. A store test
 * creates a TestBackend, signs a user up, inserts rows through the helpers and then reads the
 * lists from a service whose clock stands at kNow. The sign-up has to come before the rows,
 * because uid() reads the current session. A second, plain computation of the five product lists
 * serves as the reference for a mixed set of 70 products.
 */
#include "client/backend_error.h"
#include "client/client.h"
#include "services/stock/alert_summary.h"
#include "services/stock/alerts_service.h"
#include "support/await_task.h"
#include "support/manual_clock.h"
#include "support/test_backend.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The instant the service takes as now. Sale and movement times are offsets from it, so a case
// such as "7 days and a second back" gives the same outcome whenever the tests run.
const QDateTime kNow = QDateTime(QDate(2026, 3, 3), QTime(15, 0), QTimeZone::utc());

QString iso(const QDateTime& instant) {
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

// Awaits the task and returns the text of the exception it ended with, or an empty string if it
// succeeded. The exception's type is lost here, so a test that cares about the type has to check
// it separately.
template <class T>
QString failureOf(QCoro::Task<T> task) {
    try {
        await(std::move(task));
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

// Needs a signed-in user: the session is dereferenced without a check, so call it only after
// signUp().
QString uid() {
    return supabase().auth().currentSession()->user.id;
}

// Inserts a product for the current user and returns the id the store gave it. A null name is
// written as JSON null, while an absent stock or reorder level is left out of the row altogether,
// so the tests can cover products on which these were never set.
qint64 addProduct(const QString& name, std::optional<qint64> stock, std::optional<qint64> reorder) {
    QJsonObject row{{u"user_id"_s, uid()}, {u"name"_s, name.isNull() ? QJsonValue() : QJsonValue(name)}};
    if (stock)
        row.insert(u"stock_quantity"_s, *stock);
    if (reorder)
        row.insert(u"reorder_level"_s, *reorder);
    const QJsonValue stored =
        await(supabase().from(u"products"_s).insert(row).select(u"id"_s).single().execute());
    return stored.toObject().value(u"id"_s).toInteger();
}

// Records a sale by the current user with an explicit created_at, which is what places it inside
// or outside the 7-day and 30-day windows. The price is fixed at 10, so total_amount agrees with
// the quantity; the alert tests look only at units.
void addSale(qint64 productId, qint64 quantity, const QDateTime& createdAt) {
    const QJsonObject row{{u"product_id"_s, productId},       {u"user_id"_s, uid()},
                          {u"quantity"_s, quantity},          {u"unit_price"_s, 10},
                          {u"total_amount"_s, quantity * 10}, {u"created_at"_s, iso(createdAt)}};
    await(supabase().from(u"sales"_s).insert(row).execute());
}

// The row carries no user id: a movement is tied to a user only through its product. The sign of
// the quantity is stored as passed.
void addMovement(qint64 productId, const QString& type, qint64 quantity, const QDateTime& createdAt) {
    const QJsonObject row{{u"product_id"_s, productId},
                          {u"movement_type"_s, type},
                          {u"quantity"_s, quantity},
                          {u"created_at"_s, iso(createdAt)}};
    await(supabase().from(u"stock_movements"_s).insert(row).execute());
}

void removeProduct(qint64 id) {
    await(supabase().from(u"products"_s).remove().eq(u"id"_s, id).execute());
}

// The clock is static so that it outlives this function and the services returned from it. All
// tests share it, so a test that moved it would shift the windows of the tests that run later.
AlertsService service() {
    static ManualClock clock(kNow);
    return AlertsService(supabase(), clock);
}

QStringList names(const QList<AlertItem>& items) {
    QStringList out;
    for (const AlertItem& item : items)
        out << item.name;
    return out;
}

// Builds an alert with the three fields the lists have in common. The sales figures keep their
// defaults, and a test sets just those its list is expected to fill.
AlertItem item(const QString& name, qint64 stock, qint64 reorder) {
    AlertItem alert;
    alert.name = name;
    alert.stockQuantity = stock;
    alert.reorderLevel = reorder;
    return alert;
}

// The alert lists as the service made them on the device before the store computed them: every
// product and every sale read, counted and sorted here. The store's lists must equal these.
struct ComputedLists {
    QList<AlertItem> low, out, fast, dead, reorder;
};

// Reads the current user's products in id order and sorts them into the five lists by rules
// written out here, independently of the store's. A product can land in several lists: stock 1
// with level 5 and 25 units sold this week is low, fast and to be reordered. A change to an alert
// rule has to be made here as well, or the comparison with the store fails.
ComputedLists computedInCode(const QDateTime& now) {
    const QJsonArray products = await(supabase()
                                          .from(u"products"_s)
                                          .select(u"*"_s)
                                          .eq(u"user_id"_s, uid())
                                          .order(u"id"_s, true)
                                          .execute())
                                    .toArray();
    // Sums the units sold per product from an instant on, that instant included. The query has no
    // user filter; units of other users' products would do no harm, since the loop below looks up
    // only the current user's product ids. A product without a sale has no key, which differs from
    // a sum of 0.
    const auto unitsSince = [](const QDateTime& since) {
        QHash<qint64, qint64> units;
        const QJsonArray sales =
            await(supabase().from(u"sales"_s).select(u"*"_s).gte(u"created_at"_s, iso(since)).execute())
                .toArray();
        for (const QJsonValue& sale : sales)
            units[AlertsService::_toInt(sale[u"product_id"_s])] += AlertsService::_toInt(sale[u"quantity"_s]);
        return units;
    };
    const QHash<qint64, qint64> week = unitsSince(now.addDays(-7));
    const QHash<qint64, qint64> month = unitsSince(now.addDays(-30));
    ComputedLists lists;
    for (const QJsonValue& value : products) {
        const QJsonObject row = value.toObject();
        const qint64 id = AlertsService::_toInt(row[u"id"_s]);
        // A missing stock or level becomes 0 through _toInt, so a product with neither set counts
        // as out of stock.
        AlertItem alert = item(row[u"name"_s].toString(), AlertsService::_toInt(row[u"stock_quantity"_s]),
                               AlertsService::_toInt(row[u"reorder_level"_s]));
        const qint64 stock = alert.stockQuantity;
        // Out is tested first, so a product is never both out and low: 0 of 0 is out although 0 <=
        // 0 would also make it low.
        if (stock <= 0)
            lists.out << alert;
        else if (stock <= alert.reorderLevel)
            lists.low << alert;
        // Asks whether any sale row exists, not whether the sum is positive. A product whose only
        // row this month is a return of -2 has a key and is therefore not dead.
        if (stock > 0 && !month.contains(id))
            lists.dead << alert;
        // value() gives 0 for a product without sales this week, without adding a key to the hash.
        const qint64 units = week.value(id);
        if (units >= 20) {
            AlertItem fast = alert;
            fast.unitsSold = units;
            lists.fast << fast;
        }
        // Something must have sold this week, and the stock must be at its level already or fall
        // below it after another such week. With stock 10 and level 5, 6 sold leaves 4 and
        // qualifies, while 5 sold leaves exactly 5 and does not.
        if (units > 0 &&
            (stock <= alert.reorderLevel || double(stock) - double(units) < double(alert.reorderLevel))) {
            // A fresh copy of the plain alert, so the units set for the fast list do not leak into
            // this one. The suggestion is four times the week's units: 6 sold gives 24.
            AlertItem reorder = alert;
            reorder.weeklySales = double(units);
            reorder.suggestedQuantity = qint64(std::ceil(double(units) * 4.0));
            lists.reorder << reorder;
        }
    }
    // The sort has to be stable: the products were read by id, and equal units must keep that
    // order to match the store's lists. The same holds for the reorder list below.
    std::stable_sort(lists.fast.begin(), lists.fast.end(),
                     [](const AlertItem& a, const AlertItem& b) { return a.unitsSold > b.unitsSold; });
    std::stable_sort(lists.reorder.begin(), lists.reorder.end(), [](const AlertItem& a, const AlertItem& b) {
        return a.suggestedQuantity > b.suggestedQuantity;
    });
    return lists;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot of the same name without the suffix. A new test therefore needs its declaration
// here as well as its body.
class TestAlertsService : public QObject {
    Q_OBJECT

private slots:
    void toInt_data();
    void toInt();
    void movementOfARow_data();
    void movementOfARow();
    void summaryCountsWhatNeedsAttention();

    void signedOutFailsEveryOperation();
    void userWithoutProductsGetsSixEmptyLists();
    void lowAndOutOfStock_data();
    void lowAndOutOfStock();
    void fastSellingFromTwentyUnitsInSevenDays_data();
    void fastSellingFromTwentyUnitsInSevenDays();
    void fastSellersMostUnitsFirst();
    void deadStockHasNoSaleInThirtyDays_data();
    void deadStockHasNoSaleInThirtyDays();
    void reorderSuggestions_data();
    void reorderSuggestions();
    void reorderSuggestionsLargestFirst();
    void recentActivityIsTheTenNewestMovements();
    void otherUsersRowsNeverCount();
    void fortyThousandProductsInOneMembershipFilter();
    void storeListsEqualTheListsComputedInCode();
    void pageSizesOutsideTheirRangeAreRefused_data();
    void pageSizesOutsideTheirRangeAreRefused();
};

void TestAlertsService::toInt_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << qint64(0);
    QTest::newRow("null") << QJsonValue() << qint64(0);
    QTest::newRow("whole") << QJsonValue(12) << qint64(12);
    // Numbers are cut toward zero, not rounded, so 7.9 gives 7 and -7.9 gives -7.
    QTest::newRow("cut toward zero") << QJsonValue(7.9) << qint64(7);
    QTest::newRow("negative cut toward zero") << QJsonValue(-7.9) << qint64(-7);
    QTest::newRow("text 7") << QJsonValue(u"7"_s) << qint64(7);
    QTest::newRow("text with blanks") << QJsonValue(u" 7 "_s) << qint64(7);
    QTest::newRow("negative text") << QJsonValue(u"-3"_s) << qint64(-3);
    QTest::newRow("seven") << QJsonValue(u"seven"_s) << qint64(0);
    // Text is stricter than numbers: only a whole number counts, with blanks around it allowed.
    // "7.5" gives 0 where the number 7.5 would be cut to 7.
    QTest::newRow("decimal text") << QJsonValue(u"7.5"_s) << qint64(0);
    QTest::newRow("nan text") << QJsonValue(u"nan"_s) << qint64(0);
    // 1e300 lies far outside the range of qint64, so the expected answer is 0 and not a clamped
    // value.
    QTest::newRow("huge number") << QJsonValue(1e300) << qint64(0);
    QTest::newRow("bool") << QJsonValue(true) << qint64(0);
    QTest::newRow("list") << QJsonValue(QJsonArray{1}) << qint64(0);
}

void TestAlertsService::toInt() {
    QFETCH(QJsonValue, value);
    QFETCH(qint64, expected);
    QCOMPARE(AlertsService::_toInt(value), expected);
}

// A row with an empty failure text expects a converted movement; a row with one expects an
// exception carrying exactly that text. In the failing rows the name, type and quantity are
// placeholders that are not compared.
void TestAlertsService::movementOfARow_data() {
    QTest::addColumn<QJsonObject>("movement");
    QTest::addColumn<QJsonObject>("product");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<qint64>("quantity");
    QTest::addColumn<QString>("failure");
    const QJsonObject tea{{u"name"_s, u"Tea"_s}};
    const QString when = u"2026-03-03T14:05:00+00:00"_s;
    QTest::newRow("sale") << QJsonObject{{u"movement_type"_s, u"sale"_s},
                                         {u"quantity"_s, -3},
                                         {u"created_at"_s, when}}
                          << tea << u"Tea"_s << u"sale"_s << qint64(-3) << QString();
    QTest::newRow("not the user's product")
        << QJsonObject{{u"movement_type"_s, u"Restock"_s}, {u"quantity"_s, 10}, {u"created_at"_s, when}}
        << QJsonObject() << u"Unknown product"_s << u"Restock"_s << qint64(10) << QString();
    QTest::newRow("nameless product")
        << QJsonObject{{u"created_at"_s, when}} << QJsonObject{{u"name"_s, u""_s}} << u"Unknown product"_s
        << QString() << qint64(0) << QString();
    QTest::newRow("unparseable time")
        << QJsonObject{{u"created_at"_s, u"last week"_s}} << tea << QString() << QString() << qint64(0)
        << u"Invalid stock_movements row: \"created_at\" is not an ISO-8601 time: "
           u"last week"_s;
    QTest::newRow("missing time") << QJsonObject{} << tea << QString() << QString() << qint64(0)
                                  << u"Invalid stock_movements row: \"created_at\" is not an ISO-8601 time: "
                                     u"not a text"_s;
}

// Both outcomes go through one body. If a row that should fail is converted, the check that
// failure is empty stops the test; if a good row throws, the exception's text is compared with an
// empty string and fails.
void TestAlertsService::movementOfARow() {
    QFETCH(QJsonObject, movement);
    QFETCH(QJsonObject, product);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(qint64, quantity);
    QFETCH(QString, failure);
    try {
        const StockMovementItem item = AlertsService::_movementOf(movement, product);
        QVERIFY(failure.isEmpty());
        QCOMPARE(item.productName, name);
        QCOMPARE(item.movementType, type);
        QCOMPARE(item.quantity, quantity);
        // QDateTime compares instants, so this holds in any time zone of the machine. The next
        // check is needed on top of it, because an equal instant held in UTC would pass here too.
        QCOMPARE(item.createdAt, QDateTime(QDate(2026, 3, 3), QTime(14, 5), QTimeZone::utc()));
        QCOMPARE(item.createdAt.timeSpec(), Qt::LocalTime);
    } catch (const std::invalid_argument& error) {
        QCOMPARE(QString::fromStdString(error.what()), failure);
    }
}

void TestAlertsService::summaryCountsWhatNeedsAttention() {
    QCOMPARE(AlertSummary().needingAttention(), 0);
    QCOMPARE((AlertSummary{1, 2, 3, 4}).needingAttention(), 10);
}

// No user is signed up, so each operation has to end with the same message.
void TestAlertsService::signedOutFailsEveryOperation() {
    TestBackend store;
    const AlertsService alerts = service();
    const QString expected = u"AlertsService: no authenticated user."_s;
    QCOMPARE(failureOf(alerts.getLowStockAlerts()), expected);
    QCOMPARE(failureOf(alerts.getOutOfStockAlerts()), expected);
    QCOMPARE(failureOf(alerts.getFastSellingAlerts()), expected);
    QCOMPARE(failureOf(alerts.getDeadStockAlerts()), expected);
    QCOMPARE(failureOf(alerts.getReorderSuggestions()), expected);
    QCOMPARE(failureOf(alerts.getRecentActivity()), expected);
    QCOMPARE(failureOf(alerts.getSellingPages(10)), expected);
    // failureOf() compares only the text, so the exception's type is checked here once.
    QVERIFY_THROWS_EXCEPTION(AlertsStateError, await(alerts.getRecentActivity()));
}

void TestAlertsService::userWithoutProductsGetsSixEmptyLists() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const AlertsService alerts = service();
    QVERIFY(await(alerts.getLowStockAlerts()).isEmpty());
    QVERIFY(await(alerts.getOutOfStockAlerts()).isEmpty());
    QVERIFY(await(alerts.getFastSellingAlerts()).isEmpty());
    QVERIFY(await(alerts.getDeadStockAlerts()).isEmpty());
    QVERIFY(await(alerts.getReorderSuggestions()).isEmpty());
    QVERIFY(await(alerts.getRecentActivity()).isEmpty());
}

// An absent optional means the column is not written at all; the alert is then expected to report
// 0 for it.
void TestAlertsService::lowAndOutOfStock_data() {
    QTest::addColumn<std::optional<qint64>>("stock");
    QTest::addColumn<std::optional<qint64>>("reorder");
    QTest::addColumn<bool>("low");
    QTest::addColumn<bool>("out");
    QTest::newRow("0 of 0 is out, not low")
        << std::optional<qint64>(0) << std::optional<qint64>(0) << false << true;
    QTest::newRow("nothing set is out")
        << std::optional<qint64>() << std::optional<qint64>() << false << true;
    QTest::newRow("5 of 5 is low") << std::optional<qint64>(5) << std::optional<qint64>(5) << true << false;
    QTest::newRow("6 of 5 is fine") << std::optional<qint64>(6) << std::optional<qint64>(5) << false << false;
    QTest::newRow("1 of 1 is low") << std::optional<qint64>(1) << std::optional<qint64>(1) << true << false;
    QTest::newRow("3 without a level")
        << std::optional<qint64>(3) << std::optional<qint64>() << false << false;
    // One definition with the products page and the dashboard: more sold than counted is out.
    QTest::newRow("negative is out") << std::optional<qint64>(-2) << std::optional<qint64>(5) << false
                                     << true;
}

// "Fine" has 50 in stock against a level of 5 and must appear in neither list, so each comparison
// also shows that the filter leaves out a healthy product.
void TestAlertsService::lowAndOutOfStock() {
    QFETCH(std::optional<qint64>, stock);
    QFETCH(std::optional<qint64>, reorder);
    QFETCH(bool, low);
    QFETCH(bool, out);
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    addProduct(u"Fine"_s, 50, 5);
    addProduct(u"Tea"_s, stock, reorder);
    const AlertsService alerts = service();
    const AlertItem expected = item(u"Tea"_s, stock.value_or(0), reorder.value_or(0));
    QCOMPARE(await(alerts.getLowStockAlerts()), low ? QList<AlertItem>{expected} : QList<AlertItem>());
    QCOMPARE(await(alerts.getOutOfStockAlerts()), out ? QList<AlertItem>{expected} : QList<AlertItem>());
}

// quantities and ageSeconds are parallel lists: entry i of both describes one sale, so they must
// have the same length. Ages count back from the fixed now, which lets the rows probe the edge of
// the window to the second.
void TestAlertsService::fastSellingFromTwentyUnitsInSevenDays_data() {
    QTest::addColumn<QList<qint64>>("quantities");
    QTest::addColumn<QList<qint64>>("ageSeconds");
    QTest::addColumn<qint64>("unitsSold"); // 0: not fast
    const qint64 day = 86'400;
    QTest::newRow("20 in one sale") << QList<qint64>{20} << QList<qint64>{day} << qint64(20);
    QTest::newRow("19") << QList<qint64>{19} << QList<qint64>{day} << qint64(0);
    QTest::newRow("20 over the week")
        << QList<qint64>{5, 5, 10} << QList<qint64>{60, 3 * day, 7 * day - 1} << qint64(20);
    // Only the 15 units of the newer sale fall in the window, and 15 is short of 20. The next row
    // moves the older sale one second closer, onto the edge, and 15 + 5 reaches 20.
    QTest::newRow("one sale 7 days and a second back")
        << QList<qint64>{15, 5} << QList<qint64>{day, 7 * day + 1} << qint64(0);
    QTest::newRow("exactly 7 days back counts")
        << QList<qint64>{15, 5} << QList<qint64>{day, 7 * day} << qint64(20);
}

void TestAlertsService::fastSellingFromTwentyUnitsInSevenDays() {
    QFETCH(QList<qint64>, quantities);
    QFETCH(QList<qint64>, ageSeconds);
    QFETCH(qint64, unitsSold);
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const qint64 tea = addProduct(u"Tea"_s, 40, 5);
    for (qsizetype i = 0; i < quantities.size(); ++i)
        addSale(tea, quantities.at(i), kNow.addSecs(-ageSeconds.at(i)));
    const QList<AlertItem> fast = await(service().getFastSellingAlerts());
    if (unitsSold == 0) {
        QVERIFY(fast.isEmpty());
        return;
    }
    AlertItem expected = item(u"Tea"_s, 40, 5);
    expected.unitsSold = unitsSold;
    QCOMPARE(fast, QList<AlertItem>{expected});
}

void TestAlertsService::fastSellersMostUnitsFirst() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    // Soap and Milk tie at 25 units and Salt, with 3, stays under the threshold of 20.
    const QList<std::pair<QString, qint64>> sold{
        {u"Tea"_s, 21}, {u"Rice"_s, 40}, {u"Salt"_s, 3}, {u"Soap"_s, 25}, {u"Milk"_s, 25}};
    for (const auto& [name, units] : sold)
        addSale(addProduct(name, 10, 2), units, kNow.addSecs(-3600));
    const QList<AlertItem> fast = await(service().getFastSellingAlerts());
    // Equal units keep product order.
    QCOMPARE(names(fast), (QStringList{u"Rice"_s, u"Soap"_s, u"Milk"_s, u"Tea"_s}));
    QCOMPARE(fast.first().unitsSold, 40);
    // The reorder figures belong to another list and stay at 0 in a fast-selling alert.
    QCOMPARE(fast.first().suggestedQuantity, 0);
    QCOMPARE(fast.first().weeklySales, 0.0);
}

void TestAlertsService::deadStockHasNoSaleInThirtyDays_data() {
    QTest::addColumn<qint64>("stock");
    QTest::addColumn<std::optional<qint64>>("lastSaleDaysAgo");
    QTest::addColumn<bool>("dead");
    QTest::newRow("stock 3, sold 31 days ago") << qint64(3) << std::optional<qint64>(31) << true;
    QTest::newRow("stock 3, sold 29 days ago") << qint64(3) << std::optional<qint64>(29) << false;
    QTest::newRow("stock 3, never sold") << qint64(3) << std::optional<qint64>() << true;
    QTest::newRow("stock 0 never is") << qint64(0) << std::optional<qint64>() << false;
    // The last sale is 40 days old, so a negative stock is the only thing that keeps this product
    // off the list.
    QTest::newRow("negative stock never is") << qint64(-1) << std::optional<qint64>(40) << false;
}

void TestAlertsService::deadStockHasNoSaleInThirtyDays() {
    QFETCH(qint64, stock);
    QFETCH(std::optional<qint64>, lastSaleDaysAgo);
    QFETCH(bool, dead);
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    // "Busy" has stock and a sale from yesterday, so it must be missing from each result, whatever
    // the row says about "Tea".
    addSale(addProduct(u"Busy"_s, 10, 2), 1, kNow.addDays(-1));
    const qint64 tea = addProduct(u"Tea"_s, stock, 1);
    if (lastSaleDaysAgo)
        addSale(tea, 2, kNow.addDays(-*lastSaleDaysAgo));
    QCOMPARE(await(service().getDeadStockAlerts()),
             dead ? QList<AlertItem>{item(u"Tea"_s, stock, 1)} : QList<AlertItem>());
}

void TestAlertsService::reorderSuggestions_data() {
    QTest::addColumn<qint64>("stock");
    QTest::addColumn<qint64>("reorder");
    QTest::addColumn<qint64>("soldThisWeek");
    QTest::addColumn<qint64>("suggested"); // 0: none
    QTest::newRow("10/5, 6 sold: another week goes below")
        << qint64(10) << qint64(5) << qint64(6) << qint64(24);
    QTest::newRow("10/5, 5 sold: 10 - 5 is not below 5") << qint64(10) << qint64(5) << qint64(5) << qint64(0);
    QTest::newRow("already at the level") << qint64(5) << qint64(5) << qint64(1) << qint64(4);
    QTest::newRow("below the level, no sales") << qint64(3) << qint64(5) << qint64(0) << qint64(0);
    // Stock 0 is at its level of 0, so any sale this week is enough: 2 sold suggests 2 × 4 = 8.
    QTest::newRow("out of stock, sold") << qint64(0) << qint64(0) << qint64(2) << qint64(8);
}

void TestAlertsService::reorderSuggestions() {
    QFETCH(qint64, stock);
    QFETCH(qint64, reorder);
    QFETCH(qint64, soldThisWeek);
    QFETCH(qint64, suggested);
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const qint64 tea = addProduct(u"Tea"_s, stock, reorder);
    if (soldThisWeek > 0)
        addSale(tea, soldThisWeek, kNow.addDays(-2));
    // Written for each row, including the one without sales this week. Counted by mistake, these
    // 50 units would turn that row's empty result into a suggestion of 200.
    addSale(tea, 50, kNow.addDays(-8)); // last week's sales do not count
    const QList<AlertItem> suggestions = await(service().getReorderSuggestions());
    if (suggested == 0) {
        QVERIFY(suggestions.isEmpty());
        return;
    }
    AlertItem expected = item(u"Tea"_s, stock, reorder);
    expected.suggestedQuantity = suggested;
    expected.weeklySales = double(soldThisWeek);
    QCOMPARE(suggestions, QList<AlertItem>{expected});
}

void TestAlertsService::reorderSuggestionsLargestFirst() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    // The suggestions come to 8, 28, 8 and 12, so Tea and Salt tie and must keep the order in
    // which they were added.
    const QList<std::pair<QString, qint64>> sold{
        {u"Tea"_s, 2}, {u"Rice"_s, 7}, {u"Salt"_s, 2}, {u"Soap"_s, 3}};
    for (const auto& [name, units] : sold) {
        const qint64 id = addProduct(name, 1, 5);
        // The units are split over two sales, so the right order depends on summing them per
        // product: Rice's 7 arrive as 1 and 6.
        addSale(id, 1, kNow.addDays(-1));
        addSale(id, units - 1, kNow.addDays(-3));
    }
    QCOMPARE(names(await(service().getReorderSuggestions())),
             (QStringList{u"Rice"_s, u"Soap"_s, u"Tea"_s, u"Salt"_s}));
}

void TestAlertsService::recentActivityIsTheTenNewestMovements() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const qint64 tea = addProduct(u"Tea"_s, 10, 2);
    const qint64 nameless = addProduct(QString(), 10, 2);
    // Products and types repeat with periods 3 and 5 and the sign alternates, so the ten expected
    // rows can be told apart. Row 11, for example, is Tea, "restock" and 12; row 10 is Tea, "sale"
    // and -11. Both lie two hours back, and the one inserted later is expected first.
    const QStringList types{u"sale"_s, u"restock"_s, u"purchase"_s, u"adjustment"_s, u"return"_s};
    // Twelve movements an hour apart, oldest first; the newest two share one instant.
    for (int i = 0; i < 12; ++i)
        addMovement(i % 3 == 0 ? nameless : tea, types.at(i % types.size()), i % 2 == 0 ? -(i + 1) : i + 1,
                    kNow.addSecs(-3600 * qint64(12 - std::min(i, 10))));
    // The newest of all belongs to a product deleted since: no longer one of the user's products.
    const qint64 gone = addProduct(u"Gone"_s, 10, 2);
    addMovement(gone, u"sale"_s, -1, kNow);
    removeProduct(gone);

    const QList<StockMovementItem> activity = await(service().getRecentActivity());
    // Each movement is flattened to one text, so a single comparison covers names, types, signed
    // quantities and order.
    QStringList seen;
    for (const StockMovementItem& movement : activity)
        seen << movement.productName + u' ' + movement.movementType + u' ' +
                    QString::number(movement.quantity);
    QCOMPARE(seen, (QStringList{u"Tea restock 12"_s, u"Tea sale -11"_s, u"Unknown product return 10"_s,
                                u"Tea adjustment -9"_s, u"Tea purchase 8"_s, u"Unknown product restock -7"_s,
                                u"Tea sale 6"_s, u"Tea return -5"_s, u"Unknown product adjustment 4"_s,
                                u"Tea purchase -3"_s}));
    QCOMPARE(activity.first().createdAt, kNow.addSecs(-7200));
    QCOMPARE(activity.first().createdAt.timeSpec(), Qt::LocalTime);
    // The tenth newest is row 2, ten hours back; rows 0 and 1 are cut off by the limit.
    QCOMPARE(activity.last().createdAt, kNow.addSecs(-10 * 3600));
}

// Bob's tea would be low, fast-selling and due for reorder if it leaked into Ada's lists. Ada
// signs up second, so the rows added and the lists read after that are hers. Her rice, 2 in stock
// with a level of 5 and no sales, is low and dead but gets no reorder suggestion.
void TestAlertsService::otherUsersRowsNeverCount() {
    TestBackend store;
    store.signUp(u"bob@example.com"_s);
    const qint64 bobs = addProduct(u"Bob's tea"_s, 3, 5);
    addSale(bobs, 30, kNow.addDays(-1));
    addMovement(bobs, u"sale"_s, -30, kNow.addDays(-1));
    store.signUp(u"ada@example.com"_s);
    addProduct(u"Ada's rice"_s, 2, 5);
    const AlertsService alerts = service();
    QCOMPARE(names(await(alerts.getLowStockAlerts())), QStringList{u"Ada's rice"_s});
    QVERIFY(await(alerts.getFastSellingAlerts()).isEmpty());
    QCOMPARE(names(await(alerts.getDeadStockAlerts())), QStringList{u"Ada's rice"_s});
    QVERIFY(await(alerts.getReorderSuggestions()).isEmpty());
    QVERIFY(await(alerts.getRecentActivity()).isEmpty());
    QCOMPARE(await(alerts.getSellingPages(10)), SellingPages());
}

void TestAlertsService::fortyThousandProductsInOneMembershipFilter() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    constexpr int count = 40'000;
    QJsonArray rows;
    // Item 0 alone is low, with 1 against a level of 5; the others hold 100 and can only show up
    // as dead stock.
    for (int i = 0; i < count; ++i)
        rows.append(QJsonObject{{u"user_id"_s, uid()},
                                {u"name"_s, QString(u"Item "_s + QString::number(i))},
                                {u"stock_quantity"_s, i == 0 ? 1 : 100},
                                {u"reorder_level"_s, 5}});
    await(supabase().from(u"products"_s).insert(rows).execute());
    const QJsonArray ids =
        await(supabase().from(u"products"_s).select(u"id"_s).order(u"id"_s, true).execute()).toArray();
    // Makes sure the whole id list was read before its ends are used: a list cut short would give
    // a wrong last product.
    QCOMPARE(ids.size(), count);
    const qint64 first = ids.first().toObject().value(u"id"_s).toInteger();
    const qint64 last = ids.last().toObject().value(u"id"_s).toInteger();
    // Sales and the movement sit on the lowest and highest ids, so an answer that covers only part
    // of the products shows up. Item 0 sold 25 this week, which makes it fast and suggests 25 × 4
    // = 100. The last item's sale is 40 days old, so it stays dead, and all but Item 0 are
    // expected there.
    addSale(first, 25, kNow.addDays(-1));
    addSale(last, 3, kNow.addDays(-40));
    addMovement(last, u"restock"_s, 7, kNow.addDays(-1));

    const AlertsService alerts = service();
    AlertItem fast = item(u"Item 0"_s, 1, 5);
    fast.unitsSold = 25;
    QCOMPARE(await(alerts.getFastSellingAlerts()), QList<AlertItem>{fast});
    AlertItem reorder = item(u"Item 0"_s, 1, 5);
    reorder.suggestedQuantity = 100;
    reorder.weeklySales = 25;
    QCOMPARE(await(alerts.getReorderSuggestions()), QList<AlertItem>{reorder});
    const QList<AlertItem> dead = await(alerts.getDeadStockAlerts());
    QCOMPARE(dead.size(), count - 1);
    QCOMPARE(dead.first().name, u"Item 1"_s);
    QCOMPARE(dead.last().name, u"Item 39999"_s);
    const QList<StockMovementItem> activity = await(alerts.getRecentActivity());
    QCOMPARE(activity.size(), 1);
    QCOMPARE(activity.first().productName, u"Item 39999"_s);
    QCOMPARE(activity.first().quantity, 7);
}

// Builds one varied stock of products, computes the expected lists with computedInCode() and
// compares them with the service's full lists, its pages and its combined selling pages.
void TestAlertsService::storeListsEqualTheListsComputedInCode() {
    TestBackend store;
    // Another user's rows never count.
    store.signUp(u"bob@example.com"_s);
    addSale(addProduct(u"Bob's tea"_s, 3, 5), 30, kNow.addDays(-1));
    store.signUp(u"ada@example.com"_s);
    // Stocks from negative to large, equal stocks and equal sales (ties keep product order),
    // missing numbers, nameless products and the ends of the stock column.
    const QList<std::optional<qint64>> stocks{
        -7, -1, 0, 1, 2, 2, 3, 5, 5, 8, 20, std::nullopt, 2147483647, -2147483648LL};
    const QList<std::optional<qint64>> levels{0, 2, 5, std::nullopt, 40};
    QList<qint64> ids;
    // Stocks repeat every 14 products while the level changes after every third, so the same stock
    // meets different levels. Where i % 11 is 4 the name is null.
    for (int i = 0; i < 70; ++i) {
        const QString name = i % 11 == 4 ? QString() : u"P%1"_s.arg(i);
        ids << addProduct(name, stocks.at(i % stocks.size()), levels.at((i / 3) % levels.size()));
    }
    // The patterns overlap on purpose. Product 9 gets 15 units a day ago and 10 six days ago,
    // which makes 25 and puts it on the fast list. Product 23 has stock 8 and only the return of
    // -2: it gets no suggestion, yet is not dead, because a sale row exists within the month.
    for (int i = 0; i < ids.size(); ++i) {
        // Within the week, within the month but not the week, and older, in repeating patterns.
        if (i % 3 == 0)
            addSale(ids.at(i), 10 + (i % 4) * 5, kNow.addDays(-1));
        if (i % 4 == 1)
            addSale(ids.at(i), 10, kNow.addDays(-6));
        if (i % 5 == 2)
            addSale(ids.at(i), 4, kNow.addDays(-20));
        if (i % 7 == 3)
            addSale(ids.at(i), 50, kNow.addDays(-45));
        if (i % 9 == 5)
            addSale(ids.at(i), -2, kNow.addDays(-2)); // a return
    }

    const ComputedLists expected = computedInCode(kNow);
    const AlertsService alerts = service();
    // Two empty lists would compare equal and prove nothing, so the data must produce rows for
    // each of the five.
    QVERIFY(!expected.low.isEmpty() && !expected.out.isEmpty() && !expected.fast.isEmpty() &&
            !expected.dead.isEmpty() && !expected.reorder.isEmpty());
    QCOMPARE(await(alerts.getLowStockAlerts()), expected.low);
    QCOMPARE(await(alerts.getOutOfStockAlerts()), expected.out);
    QCOMPARE(await(alerts.getFastSellingAlerts()), expected.fast);
    QCOMPARE(await(alerts.getDeadStockAlerts()), expected.dead);
    QCOMPARE(await(alerts.getReorderSuggestions()), expected.reorder);

    // Read in pages of 3, each list is the same rows in the same order, and every page counts
    // the whole list.
    const QList<QPair<AlertList, QList<AlertItem>>> lists{{AlertList::Low, expected.low},
                                                          {AlertList::Out, expected.out},
                                                          {AlertList::Fast, expected.fast},
                                                          {AlertList::Dead, expected.dead},
                                                          {AlertList::Reorder, expected.reorder}};
    for (const auto& [list, whole] : lists) {
        QList<AlertItem> stitched;
        // The offset is the number of rows gathered so far, and an empty page ends the loop. A
        // list of 7 is read at offsets 0, 3, 6 and 7. The total is checked before the break, so
        // even the empty page past the end has to report the full count.
        for (;;) {
            const AlertPage page = await(alerts.getAlertPage(list, stitched.size(), 3));
            QCOMPARE(page.total, whole.size());
            if (page.items.isEmpty())
                break;
            QVERIFY(page.items.size() <= 3);
            stitched += page.items;
        }
        QCOMPARE(stitched, whole);
    }

    // Both first pages read together are the same as each read alone, with the same counts.
    for (const int limit : {1, 3, 1000}) {
        const SellingPages pages = await(alerts.getSellingPages(limit));
        QCOMPARE(pages.fast.items, expected.fast.mid(0, limit));
        QCOMPARE(pages.fast.total, expected.fast.size());
        QCOMPARE(pages.reorder.items, expected.reorder.mid(0, limit));
        QCOMPARE(pages.reorder.total, expected.reorder.size());
    }
}

// Each row breaks exactly one bound: the limit has to lie from 1 to 1000 and the offset must not
// be negative.
void TestAlertsService::pageSizesOutsideTheirRangeAreRefused_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<qint64>("offset");
    QTest::newRow("no rows") << 0 << qint64(0);
    QTest::newRow("too many rows") << 1001 << qint64(0);
    QTest::newRow("before the start") << 10 << qint64(-1);
}

void TestAlertsService::pageSizesOutsideTheirRangeAreRefused() {
    QFETCH(int, limit);
    QFETCH(qint64, offset);
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    // With stock 0 the product is on the Out list, so there is a row to read and the refusal
    // cannot be put down to an empty list.
    addProduct(u"Tea"_s, 0, 5);
    try {
        await(service().getAlertPage(AlertList::Out, offset, limit));
        QFAIL("the page was read");
    } catch (const BackendError& error) {
        QCOMPARE(error.code(), u"22023"_s);
    }
    // getSellingPages() takes no offset, and the limit of 10 in the negative-offset row is a valid
    // one, so there is nothing to refuse in that case.
    if (offset != 0)
        return;
    try {
        await(service().getSellingPages(limit));
        QFAIL("the selling pages were read");
    } catch (const BackendError& error) {
        QCOMPARE(error.code(), u"22023"_s);
    }
}

QTEST_GUILESS_MAIN(TestAlertsService)
#include "tst_alerts_service.moc"
