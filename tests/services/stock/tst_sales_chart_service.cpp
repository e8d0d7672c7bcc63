/*
 * Runs SalesChartService against a test backend and checks the figures behind the dashboard:
 * today's totals, trend buckets, hours, weekdays, best sellers and growth. Most tests sign a user
 * up, store products and sales through the shared client, fix the present with a ManualClock and
 * then load. The sign-up must come before the helpers, since they take the user id from the
 * current session. Expected values follow calendar days in the service's zone, while sales are
 * stored in UTC.
 */
#include "client/client.h"
#include "services/stock/sales_chart_service.h"
#include "support/await_task.h"
#include "support/manual_clock.h"
#include "support/test_backend.h"

#include <functional>

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The service's zone is not the process's, so nothing leans on the machine's zone. Berlin goes
// back an hour on 27 October 2024 and forward on 30 March 2025.
const QTimeZone kZone(QByteArrayLiteral("Europe/Berlin"));

// Takes wall clock time in the service's zone. An hour that occurs twice is ambiguous in this
// form, so the clock change test builds those two times in UTC instead.
QDateTime at(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), kZone);
}

// Gives the message of the exception that await lets through, or an empty string when the load
// succeeds.
QString failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

// Stores the product for whoever is signed in at that moment and returns the id the store
// assigned, which addSale needs. The session is dereferenced unchecked, so a user must be signed
// in.
qint64 addProduct(const QString& name, double buying) {
    const QJsonObject row{{u"user_id"_s, supabase().auth().currentSession()->user.id},
                          {u"name"_s, name},
                          {u"buying_price"_s, buying},
                          {u"selling_price"_s, buying * 2},
                          {u"stock_quantity"_s, 100}};
    const QJsonValue stored =
        await(supabase().from(u"products"_s).insert(row).select(u"id"_s).single().execute());
    return stored.toObject().value(u"id"_s).toInteger();
}

// A sale as the checkout writes it: the total after the cart's discount, the time as UTC text.
void addSale(qint64 productId, qint64 quantity, double unitPrice, const QDateTime& createdAt,
             double discount = 0) {
    // Three units at 10 with a 10 percent discount are stored as 3 * 10 * 0.9 = 27. The unit price
    // stays undiscounted in its own column.
    const QJsonObject row{{u"product_id"_s, productId},
                          {u"user_id"_s, supabase().auth().currentSession()->user.id},
                          {u"quantity"_s, quantity},
                          {u"unit_price"_s, unitPrice},
                          {u"discount_percent"_s, discount},
                          {u"total_amount"_s, double(quantity) * unitPrice * (1 - discount / 100)},
                          {u"created_at"_s, createdAt.toUTC().toString(Qt::ISODateWithMs)}};
    // Waiting here means the sale is stored before the test goes on to load anything.
    await(supabase().from(u"sales"_s).insert(row).execute());
}

QList<QDate> datesOf(const QList<SalesTrendPoint>& points) {
    QList<QDate> dates;
    for (const SalesTrendPoint& point : points)
        dates.append(point.date);
    return dates;
}

// Pulls out one field so that a whole series can be compared with a plain list, including its
// length.
QList<double> revenuesOf(const QList<SalesTrendPoint>& points) {
    QList<double> revenues;
    for (const SalesTrendPoint& point : points)
        revenues.append(point.revenue);
    return revenues;
}

} // namespace

class TestSalesChartService : public QObject {
    Q_OBJECT

private slots:
    void noSalesGivesZerosInEveryBucket() {
        TestBackend store;
        store.signUp(u"ada@example.com"_s);
        // Today is whatever this clock says, so the expected dates do not depend on the day the
        // test runs.
        ManualClock clock(at(2025, 1, 15, 12, 0));
        const SalesChartService service(store.client(), clock, kZone);

        const SalesDashboardData data = await(service.loadDashboard(SalesTrendRange::day7));
        QCOMPARE(data.todayRevenue, 0.0);
        QCOMPARE(data.todayProfit, 0.0);
        QCOMPARE(data.todayItemsSold, 0);
        QCOMPARE(data.growthPercent, 0.0);
        // Days without sales still get a point: seven zeros and not an empty list.
        QCOMPARE(revenuesOf(data.trendPoints), QList<double>(7, 0.0));
        QCOMPARE(data.trendPoints.last().date, QDate(2025, 1, 15));
        QVERIFY(data.topSellingProducts.isEmpty());
        QCOMPARE(data.hourPoints.size(), 24);
        // In January the twelve months start in February of the year before.
        QCOMPARE(data.revenueProfitPoints.size(), 12);
        QCOMPARE(data.revenueProfitPoints.first().label, u"Feb"_s);
        QCOMPARE(data.revenueProfitPoints.first().month, QDate(2024, 2, 1));
        QCOMPARE(data.revenueProfitPoints.last().label, u"Jan"_s);
        QCOMPARE(await(service.loadTrend(SalesTrendRange::day30)).size(), 30);
        const QList<SalesTrendPoint> months = await(service.loadTrend(SalesTrendRange::month12));
        QCOMPARE(months.size(), 12);
        QCOMPARE(months.first().date, QDate(2024, 2, 1));
        const QList<SalesDayPoint> weekdays = await(service.loadSalesByWeekday());
        QCOMPARE(weekdays.size(), 7);
        // Weekdays use Qt's numbering, where 1 is Monday, and the list starts there.
        QCOMPARE(weekdays.first().weekday, 1);
        QCOMPARE(weekdays.last().revenue, 0.0);
    }

    // The week of 21 to 27 October 2024 ends on the day Berlin's clocks go back (25 hours); the
    // days are calendar days, so the week has seven keys and each sale sits on its own local day.
    void daysAreLocalCalendarDaysAcrossAClockChange() {
        TestBackend store;
        store.signUp(u"ada@example.com"_s);
        const qint64 tea = addProduct(u"Tea"_s, 1);
        addSale(tea, 1, 10, at(2024, 10, 21, 0, 10));  // Monday just after midnight (summer time)
        addSale(tea, 1, 20, at(2024, 10, 26, 23, 50)); // Saturday's last minutes
        // 02:30 happens twice that night: at 00:30 UTC in summer time, at 01:30 UTC after it.
        addSale(tea, 1, 30, QDateTime(QDate(2024, 10, 27), QTime(0, 30), Qt::UTC));
        // This instant is one hour after the previous sale, yet both read 02:30 on a Berlin clock.
        addSale(tea, 1, 10, QDateTime(QDate(2024, 10, 27), QTime(1, 30), Qt::UTC));
        addSale(tea, 1, 80, at(2024, 10, 27, 23, 30)); // 22:30 UTC, still Sunday here
        addSale(tea, 1, 160, at(2024, 10, 28, 0, 30)); // 23:30 UTC on Sunday, Monday here

        // The clock stands at 18:00, but the sale at 23:30 is still expected in today's figures:
        // the day's bucket runs to midnight and does not stop at the present moment.
        ManualClock clock(at(2024, 10, 27, 18, 0));
        const SalesChartService service(store.client(), clock, kZone);
        const QList<SalesTrendPoint> week = await(service.loadTrend(SalesTrendRange::day7));
        QCOMPARE(datesOf(week), (QList<QDate>{QDate(2024, 10, 21), QDate(2024, 10, 22), QDate(2024, 10, 23),
                                              QDate(2024, 10, 24), QDate(2024, 10, 25), QDate(2024, 10, 26),
                                              QDate(2024, 10, 27)}));
        // Sunday holds 30 + 10 + 80 = 120. The 160 belongs to Monday and falls outside the week;
        // grouping by UTC date would have added it to Sunday.
        QCOMPARE(revenuesOf(week), (QList<double>{10, 0, 0, 0, 0, 20, 120}));

        // Today's hours: the hour the clock repeats counts both of its halves.
        const SalesDashboardData data = await(service.loadDashboard(SalesTrendRange::day7));
        // The index is the local hour, so the list has one entry for 2 o'clock even though that
        // hour passes twice.
        QCOMPARE(data.hourPoints.at(2).salesCount, 2);
        QCOMPARE(data.hourPoints.at(3).salesCount, 0);
        QCOMPARE(data.hourPoints.at(23).salesCount, 1);
        QCOMPARE(data.todayRevenue, 120.0);
        // Saturday took 20 and Sunday 120: (120 - 20) / 20 is 500 percent.
        QCOMPARE(data.growthPercent, 500.0);

        // The day after: Monday holds the sale made at 23:30 UTC on Sunday.
        clock.setNow(at(2024, 10, 28, 9, 0));
        const QList<SalesTrendPoint> next = await(service.loadTrend(SalesTrendRange::day7));
        QCOMPARE(next.last().date, QDate(2024, 10, 28));
        QCOMPARE(next.last().revenue, 160.0);
        // The week now runs from 22 to 28 October, so index 5 is Sunday the 27th.
        QCOMPARE(next.at(5).revenue, 120.0);
        const QList<SalesDayPoint> weekdays = await(service.loadSalesByWeekday());
        // 10 from 21 October plus 160 from the 28th. The weekday figures therefore reach further
        // back than the seven days of the trend, which has already dropped the 21st.
        QCOMPARE(weekdays.at(0).revenue, 170.0); // both Mondays
        QCOMPARE(weekdays.at(5).revenue, 20.0);
        QCOMPARE(weekdays.at(6).revenue, 120.0);
    }

    // 30 March 2025 has 23 hours: 02:00 to 03:00 never happens.
    void theHourTheClockSkipsIsEmpty() {
        TestBackend store;
        store.signUp(u"ada@example.com"_s);
        const qint64 tea = addProduct(u"Tea"_s, 1);
        // The last minute before the jump. The next sale, at 03:15, is just 16 minutes later in
        // real time and must land in hour 3, leaving hour 2 empty.
        addSale(tea, 1, 5, at(2025, 3, 30, 1, 59));
        addSale(tea, 2, 5, at(2025, 3, 30, 3, 15));
        ManualClock clock(at(2025, 3, 30, 12, 0));
        const SalesChartService service(store.client(), clock, kZone);
        const SalesDashboardData data = await(service.loadDashboard(SalesTrendRange::day7));
        QCOMPARE(data.hourPoints.at(1).salesCount, 1);
        QCOMPARE(data.hourPoints.at(2).salesCount, 0);
        // A sale is one row whatever its quantity.
        QCOMPARE(data.hourPoints.at(3).salesCount, 1);
        // Items sold adds up quantities, 1 + 2 = 3, where the hour points count rows.
        QCOMPARE(data.todayItemsSold, 3);
        // 1 * 5 + 2 * 5 = 15.
        QCOMPARE(data.trendPoints.last().revenue, 15.0);
    }

    // Profit is the paid total minus the goods at today's buying price, so a discount lowers it.
    void figuresCountOnlyTheUsersOwnLiveProducts() {
        TestBackend store;
        // Another shop's sales of the same day count nowhere.
        store.signUp(u"bob@example.com"_s);
        addSale(addProduct(u"Bob's"_s, 1), 9, 1, at(2025, 6, 10, 11, 0));
        // Signing up again makes Ada the current user, so the products and sales below are hers
        // and the service loads as her.
        store.signUp(u"ada@example.com"_s);
        const qint64 tea = addProduct(u"Tea"_s, 4);
        const qint64 gone = addProduct(u"Gone"_s, 1);
        addSale(tea, 3, 10, at(2025, 6, 10, 9, 0), 10); // paid 27, cost 12
        addSale(gone, 5, 10, at(2025, 6, 10, 10, 0));
        // Removed after its sale was stored. That sale was worth 50, so revenue would read 77
        // instead of 27 if it still counted.
        await(store.client().from(u"products"_s).eq(u"id"_s, gone).remove().execute());

        ManualClock clock(at(2025, 6, 10, 18, 0));
        const SalesChartService service(store.client(), clock, kZone);
        // With this range the trend points are months dated on their first day, which is why the
        // last one is 1 June. Today's figures do not depend on the range.
        const SalesDashboardData data = await(service.loadDashboard(SalesTrendRange::month12));
        QCOMPARE(data.todayRevenue, 27.0);
        // 27 paid minus 3 * 4 of cost leaves 15.
        QCOMPARE(data.todayProfit, 15.0);
        QCOMPARE(data.todayItemsSold, 3);
        QCOMPARE(data.revenueProfitPoints.last().revenue, 27.0);
        QCOMPARE(data.revenueProfitPoints.last().profit, 15.0);
        QCOMPARE(data.trendPoints.last().date, QDate(2025, 6, 1));
        QCOMPARE(data.trendPoints.last().revenue, 27.0);
        QCOMPARE(data.topSellingProducts, (QList<TopSellingProduct>{{u"Tea"_s, 3, 27.0}}));
        // The hour of the removed product's sale is empty too, so the hour counts follow the same
        // filter as the revenue.
        QCOMPARE(data.hourPoints.at(10).salesCount, 0);
    }

    void bestSellersAreTheTenWithMostUnits() {
        TestBackend store;
        store.signUp(u"ada@example.com"_s);
        // Product Pi sells i units at 2 each, so the ranking is known in advance. The sales date
        // from January 2023, over two years before the clock, which shows that the best sellers
        // are not limited to the chosen range.
        for (int i = 1; i <= 11; ++i)
            addSale(addProduct(u"P%1"_s.arg(i), 1), i, 2, at(2023, 1, i, 12, 0));
        ManualClock clock(at(2025, 6, 10, 18, 0));
        const SalesChartService service(store.client(), clock, kZone);
        const QList<TopSellingProduct> top =
            await(service.loadDashboard(SalesTrendRange::day7)).topSellingProducts;
        QCOMPARE(top.size(), 10);
        // 11 units at 2 give 22. With ten places for eleven products, P1 drops out and P2 comes
        // last.
        QCOMPARE(top.first(), (TopSellingProduct{u"P11"_s, 11, 22.0}));
        QCOMPARE(top.last().name, u"P2"_s);
    }

    void growthComparesTodayWithYesterday_data() {
        QTest::addColumn<double>("today");
        QTest::addColumn<double>("yesterday");
        QTest::addColumn<double>("growth");
        // With nothing sold yesterday there is no base to divide by, so any sale today counts as
        // 100 percent.
        QTest::newRow("from nothing") << 50.0 << 0.0 << 100.0;
        // (150 - 200) / 200 is -25 percent: the change is measured against yesterday.
        QTest::newRow("a fall") << 150.0 << 200.0 << -25.0;
        // Two empty days give 0, not the 100 of a start from nothing.
        QTest::newRow("nothing either day") << 0.0 << 0.0 << 0.0;
        QTest::newRow("doubled") << 200.0 << 100.0 << 100.0;
    }
    void growthComparesTodayWithYesterday() {
        QFETCH(double, today);
        QFETCH(double, yesterday);
        QFETCH(double, growth);
        // Called on the class itself, so these rows need no store, clock or session.
        QCOMPARE(SalesChartService::_growthPercent(today, yesterday), growth);
    }

    void withoutASessionEveryLoadFails() {
        // No sign-up follows, so there is no session. Each load must fail with this exact message
        // and not return zeros, which would look like a day without sales.
        TestBackend store;
        ManualClock clock(at(2025, 6, 10, 18, 0));
        const SalesChartService service(store.client(), clock, kZone);
        const QString expected = u"Bad state: SalesChartService: no authenticated user."_s;
        QCOMPARE(failureOf([&] { await(service.loadDashboard(SalesTrendRange::day7)); }), expected);
        QCOMPARE(failureOf([&] { await(service.loadTrend(SalesTrendRange::day30)); }), expected);
        QCOMPARE(failureOf([&] { await(service.loadSalesByWeekday()); }), expected);
    }

    void theStoreRefusesBoundsOutOfOrder() {
        TestBackend store;
        store.signUp(u"ada@example.com"_s);
        // The second bound is a day before the first. The call goes straight to the stored
        // function, since this rule belongs to the store and not to the service.
        const QJsonObject params{
            {u"bounds"_s, QJsonArray{u"2025-01-02T00:00:00Z"_s, u"2025-01-01T00:00:00Z"_s}}};
        // An accepted call would give an empty text, which does not contain the word, so the check
        // fails both on success and on an unrelated error.
        QVERIFY(
            failureOf([&] { await(store.client().rpc(u"sales_series"_s, params)); }).contains(u"bounds"_s));
    }
};

QTEST_GUILESS_MAIN(TestSalesChartService)
#include "tst_sales_chart_service.moc"
