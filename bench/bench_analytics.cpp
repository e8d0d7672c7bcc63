// The sales analytics' full load (the dashboard and the weekdays) at 100,000 sales over 10,000
// products and 1,000,000 sales over 100,000 products, a year of them, beside its floor: the same
// sums by hand-written statements (SQLite's own sum, no money rules) over the same local bounds.
// The page's load runs on the offscreen platform with its longest UI-thread block.

#include "Pages/stock/analytics/sales_analytics_page.h"
#include "client/client.h"
#include "platform/embedded/embedded_backend.h"
#include "platform/store/app_schema.h"
#include "platform/store/sales_chart_store_functions.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "screen_bench.h"
#include "services/stock/sales_chart_service.h"

#include <map>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDateTime>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Timestamps in this benchmark are microseconds since the epoch, so Qt's millisecond values are
// multiplied by 1000 before they meet this constant or the store.
constexpr qint64 kMicrosPerDay = 86'400'000'000LL;

struct World : BenchStore {};

// The store for a sales count is built on the first call and kept for the rest of the process. The
// benchmark library may enter a benchmark function several times while it settles the iteration
// count, and the three benchmarks share their sizes, so the seeding runs once per size and stays
// outside the timed loops.
World& world(int sales) {
    static std::map<int, std::unique_ptr<World>> worlds;
    // operator[] adds an empty pointer for a new count. The reference stays good because a
    // std::map does not move its elements when others are added.
    std::unique_ptr<World>& slot = worlds[sales];
    if (slot)
        return *slot;
    slot = std::make_unique<World>();
    World& w = *slot;
    openBenchStore(w, registerSalesChartFunctions);
    // 100,000 sales give 10,000 products. The count must be at least 10, or the modulo below would
    // divide by zero.
    const int products = sales / 10;
    const qint64 now = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000;
    w.backend->store().runBlocking([&](StoreConnection& c) {
        // One transaction holds the whole seeding; without it SQLite would commit after every
        // insert.
        StoreConnection::Transaction tx(c);
        // The sales below name products as 1 to `products`, so this relies on ids being handed out
        // in order from 1.
        for (int i = 0; i < products; ++i)
            c.exec(u"INSERT INTO products (user_id, name, stock_quantity, reorder_level, buying_price, "
                   "selling_price, created_at) VALUES (?, ?, 50, 10, 2.5, 4.0, ?)"_s,
                   {w.userId, u"Item %1"_s.arg(i), now});
        // The stride 7919 shares no factor with 10,000 or 100,000, so the sales visit every
        // product once before repeating: ids 1, 7920, 5839 and so on at the smaller size. The
        // product is taken in 64 bits because 999,999 * 7919 does not fit in 32. Sales go back
        // from now in equal steps, 315.36 seconds apart at 100,000 sales, and so cover just under
        // a year.
        for (int i = 0; i < sales; ++i)
            c.exec(u"INSERT INTO sales (product_id, user_id, quantity, unit_price, discount_percent, "
                   u"total_amount,"
                   " created_at) VALUES (?, ?, ?, 4.0, 0, ?, ?)"_s,
                   {1 + (qint64(i) * 7919) % products, w.userId, 1 + i % 4, 4.0 * (1 + i % 4),
                    now - qint64(i) * (365 * kMicrosPerDay / sales)});
        tx.commit();
    });
    return w;
}

// The page's full load, as SalesAnalyticsPage asks for it.
void BM_AnalyticsLoad(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    const SalesChartService service(*w.client);
    for (auto _ : state) {
        const SalesDashboardData data = QCoro::waitFor(service.loadDashboard(SalesTrendRange::day7));
        const QList<SalesDayPoint> days = QCoro::waitFor(service.loadSalesByWeekday());
        // Both results feed the sum, so neither load can be dropped as unused. first() needs a
        // non-empty list.
        benchmark::DoNotOptimize(data.todayRevenue + days.first().revenue);
    }
    reportMemory(state);
}

// Local midnights from `first`, `count` + 1 of them, in micros.
std::vector<qint64> dayBounds(const QDate& first, int count) {
    std::vector<qint64> bounds;
    // The loop includes `count` because n segments need n + 1 bounds: from yesterday with count 2
    // it gives the midnights of yesterday, today and tomorrow. Days are added to the date before
    // startOfDay(), so a day of 23 or 25 hours still ends at local midnight.
    for (int i = 0; i <= count; ++i)
        bounds.push_back(first.addDays(i).startOfDay().toMSecsSinceEpoch() * 1000);
    return bounds;
}

// The floor: each figure by plain statements over the same bounds: a sum per segment (today and
// yesterday, seven days, twelve months, 24 hours, 31 weekday segments) and the best sellers.
void BM_AnalyticsFloor(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    // Kept outside the lambda because SQLITE_STATIC makes SQLite hold the pointer without copying
    // the text.
    const QByteArray uid = w.userId.toUtf8();
    const QDate today = QDate::currentDate();
    // With the months and hours added below, one iteration runs 2 + 7 + 31 + 12 + 24 = 76 sums.
    std::vector<std::vector<qint64>> segments{
        dayBounds(today.addDays(-1), 2), dayBounds(today.addDays(-6), 7), dayBounds(today.addDays(-30), 31)};
    std::vector<qint64> months;
    // In March, i = 0 is the first of last April, i = 11 the first of March, and i = 12 the first
    // of this April, which only closes the last segment.
    for (int i = 0; i <= 12; ++i)
        months.push_back(
            QDate(today.year(), today.month(), 1).addMonths(i - 11).startOfDay().toMSecsSinceEpoch() * 1000);
    segments.push_back(months);
    std::vector<qint64> hours;
    for (int i = 0; i <= 24; ++i)
        hours.push_back(today.startOfDay().addSecs(3600 * i).toMSecsSinceEpoch() * 1000);
    segments.push_back(hours);
    w.backend->store().runBlocking([&](StoreConnection& c) {
        sqlite3_stmt* sum = nullptr;
        // Prepared before the loop, so parsing and planning are not timed. The range takes its
        // start and leaves out its end, so a sale exactly on a bound falls in one segment of a
        // group.
        sqlite3_prepare_v2(c.handle(),
                           "SELECT count(*), sum(s.quantity), sum(s.total_amount),"
                           " sum(s.total_amount - p.buying_price * s.quantity) FROM sales s"
                           " JOIN products p ON p.id = s.product_id AND p.user_id = ?1"
                           " WHERE s.user_id = ?1 AND s.created_at >= ?2 AND s.created_at < ?3",
                           -1, &sum, nullptr);
        sqlite3_stmt* top = nullptr;
        // A product keeps the same quantity in all its sales, because the product count is a
        // multiple of 4. A quarter of the products therefore tie at 40 units, and the earliest
        // sale id decides which ten come first.
        sqlite3_prepare_v2(
            c.handle(),
            "SELECT t.product_id, p.name, t.units, t.revenue FROM (SELECT product_id,"
            " sum(quantity) AS units, sum(total_amount) AS revenue, min(id) AS first FROM sales"
            " WHERE user_id = ?1 GROUP BY product_id) t JOIN products p ON p.id = t.product_id"
            " AND p.user_id = ?1 ORDER BY t.units DESC, t.first LIMIT 10",
            -1, &top, nullptr);
        for (auto _ : state) {
            double total = 0;
            for (const std::vector<qint64>& bounds : segments)
                for (size_t i = 0; i + 1 < bounds.size(); ++i) {
                    sqlite3_bind_text(sum, 1, uid.constData(), int(uid.size()), SQLITE_STATIC);
                    sqlite3_bind_int64(sum, 2, bounds[i]);
                    sqlite3_bind_int64(sum, 3, bounds[i + 1]);
                    // A sum without GROUP BY gives one row even for an empty range, such as an
                    // hour still to come; its NULL total then reads as 0.
                    while (sqlite3_step(sum) == SQLITE_ROW)
                        total += sqlite3_column_double(sum, 2);
                    // A stepped statement must be reset before it can take new bindings for the
                    // next segment.
                    sqlite3_reset(sum);
                }
            sqlite3_bind_text(top, 1, uid.constData(), int(uid.size()), SQLITE_STATIC);
            while (sqlite3_step(top) == SQLITE_ROW)
                total += sqlite3_column_double(top, 3);
            sqlite3_reset(top);
            benchmark::DoNotOptimize(total);
        }
        sqlite3_finalize(sum);
        sqlite3_finalize(top);
    });
    reportMemory(state);
}

// The page shown until its figures are in, with its longest UI-thread block.
void BM_AnalyticsPage(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    qint64 longestBlock = 0;
    for (auto _ : state) {
        longestBlock = std::max(longestBlock, longestBlockOf([&] {
                                    SalesAnalyticsPage page({}, SalesChartService(*w.client));
                                    page.resize(1280, 820);
                                    page.show();
                                    // Loading finishes through events, so the wait sleeps until
                                    // one arrives instead of spinning.
                                    while (page.isLoading())
                                        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                                    QCoreApplication::processEvents();
                                    benchmark::DoNotOptimize(page.trendPoints().size());
                                }));
        // No event loop runs between iterations, so objects left to deleteLater() are deleted
        // here; otherwise they would pile up from one page to the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["longest_block_ms"] = double(longestBlock) / 1e6;
    reportMemory(state);
}

} // namespace

BENCHMARK(BM_AnalyticsLoad)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyticsFloor)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyticsPage)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runScreenBenchmarks(argc, argv);
}
