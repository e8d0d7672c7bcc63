// The sales history's load at 100,000 and 1,000,000 sales of one user: its first page and its four
// period sums through the service, each beside its floor, the same answer by one hand-written
// statement on the store's connection with every row stepped.

#include "client/client.h"
#include "platform/store/sales_history_store_functions.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"
#include "screen_bench.h"
#include "services/stock/sales_history_service.h"

#include <map>
#include <memory>

#include <QDateTime>
#include <QTimeZone>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Each benchmark asks world() for a store seeded to its size, then times one way of getting the
// history's first page or its period sums from it. The service, client and store function runs
// take the application's own path, while the floor runs step raw SQL on the same connection. The
// seeded stores are shared by all the runs and stay unchanged after seeding, so the results
// compare like with like. Times are in microseconds since the epoch, hence the factor of 1000 on
// Qt's milliseconds.
constexpr qint64 kMicrosPerDay = 86'400'000'000LL;
constexpr int kProducts = 10'000;

struct World : BenchStore {};

// Seeds a store on the first request for a size and returns the same one afterwards. The library
// may call a benchmark function several times to settle its iteration count, so without the map
// each call would insert every sale again. Callers fetch the world before their timed loop, which
// keeps seeding out of the figures.
World& world(int size) {
    static std::map<int, std::unique_ptr<World>> worlds;
    std::unique_ptr<World>& slot = worlds[size];
    if (slot)
        return *slot;
    slot = std::make_unique<World>();
    World& w = *slot;
    openBenchStore(w, registerSalesHistoryFunctions);
    const qint64 now = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000;
    w.backend->store().runBlocking([&](StoreConnection& c) {
        // One transaction spans every insert, since SQLite would otherwise commit each row on its
        // own.
        StoreConnection::Transaction tx(c);
        for (int i = 0; i < kProducts; ++i)
            c.exec(
                u"INSERT INTO products (user_id, name, barcode, stock_quantity, reorder_level, buying_price,"
                " selling_price, created_at) VALUES (?, ?, ?, ?, 10, 2.5, 4.0, ?)"_s,
                {w.userId, u"Item %1"_s.arg(i), u"BC%1"_s.arg(i), (i * 37) % 100, now});
        // A year of sales, newest first by id.
        for (int i = 0; i < size; ++i)
            c.exec(u"INSERT INTO sales (product_id, user_id, quantity, unit_price, discount_percent, "
                   u"total_amount,"
                   " created_at) VALUES (?, ?, ?, 4.0, 0, ?, ?)"_s,
                   {1 + (qint64(i) * 7919) % kProducts, w.userId, 1 + i % 4, 4.0 * (1 + i % 4),
                    now - qint64(i) * (365 * kMicrosPerDay / size)});
        tx.commit();
    });
    return w;
}

// The timed part includes the service's conversion of the rows, which the two runs below leave
// out.
void BM_HistoryFirstPage(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    const SalesHistoryService service(*w.client);
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(service.getSalesHistory()).size());
    reportMemory(state);
}

// The first page by the store function called on the store's own thread, and through the client
// without the service's conversion: where the call path's time goes.
void BM_HistoryFirstPageInStore(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    // Looked up once, outside the loop, so the timing covers the function's work and not the
    // search for it by name.
    const StoreFunction page = w.backend->functions().find(u"sales_history_page"_s);
    const Caller caller{Caller::Role::User, w.userId, {}, false, false, false};
    // Keep these equal to the parameters of BM_HistoryFirstPageRpc: the two times can be
    // subtracted only while both ask for the same page.
    const QJsonObject params{
        {u"order"_s, u"created_at"_s}, {u"ascending"_s, false}, {u"offset"_s, 0}, {u"limit"_s, 100}};
    // The whole loop runs inside a single runBlocking, so the handover to the store is not part of
    // an iteration. BM_HistoryFirstPageFloor calls it in every iteration and does pay for it.
    w.backend->store().runBlocking([&](StoreConnection& c) {
        for (auto _ : state)
            benchmark::DoNotOptimize(page(c, params, caller));
    });
}

void BM_HistoryFirstPageRpc(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    const QJsonObject params{
        {u"order"_s, u"created_at"_s}, {u"ascending"_s, false}, {u"offset"_s, 0}, {u"limit"_s, 100}};
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(w.client->rpc(u"sales_history_page"_s, params)));
}

void BM_HistoryFirstPageFloor(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    // SQLITE_STATIC makes SQLite keep the pointer without copying the text, so these bytes must
    // outlive every statement that binds them.
    const QByteArray uid = w.userId.toUtf8();
    for (auto _ : state)
        w.backend->store().runBlocking([&](StoreConnection& c) {
            sqlite3_stmt* stmt = nullptr;
            // Preparing and finalizing are inside the iteration and count towards the floor. The
            // product's owner is tested in the join and not in WHERE, so a sale without a matching
            // product still yields a row, with nulls for the product's columns.
            sqlite3_prepare_v2(c.handle(),
                               "SELECT s.id, s.product_id, s.quantity, s.unit_price, s.discount_percent,"
                               " s.total_amount, s.created_at, p.name, p.barcode, p.buying_price,"
                               " p.stock_quantity, p.reorder_level FROM sales s LEFT JOIN products p"
                               " ON p.id = s.product_id AND p.user_id = ?1 WHERE s.user_id = ?1"
                               " ORDER BY s.created_at DESC, s.id DESC LIMIT 100",
                               -1, &stmt, nullptr);
            sqlite3_bind_text(stmt, 1, uid.constData(), int(uid.size()), SQLITE_STATIC);
            int rows = 0;
            while (sqlite3_step(stmt) == SQLITE_ROW)
                ++rows;
            sqlite3_finalize(stmt);
            benchmark::DoNotOptimize(rows);
        });
}

void BM_HistoryStats(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    const SalesHistoryService service(*w.client);
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(service.getSalesStats()).size());
    reportMemory(state);
}

void BM_HistoryStatsFloor(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    const QByteArray uid = w.userId.toUtf8();
    // Read once, so the period limits stay fixed across iterations.
    const qint64 now = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000;
    for (auto _ : state)
        w.backend->store().runBlocking([&](StoreConnection& c) {
            sqlite3_stmt* stmt = nullptr;
            // One pass over the user's sales fills all twelve sums. A CASE without ELSE gives null
            // outside its period, which sum() skips; a period with no sales therefore sums to
            // null, not zero.
            sqlite3_prepare_v2(
                c.handle(),
                "SELECT sum(CASE WHEN s.created_at >= ?2 THEN s.total_amount END),"
                " sum(CASE WHEN s.created_at >= ?2 THEN s.total_amount - p.buying_price * s.quantity END),"
                " sum(CASE WHEN s.created_at >= ?2 THEN s.quantity END),"
                " sum(CASE WHEN s.created_at > ?3 THEN s.total_amount END),"
                " sum(CASE WHEN s.created_at > ?3 THEN s.total_amount - p.buying_price * s.quantity END),"
                " sum(CASE WHEN s.created_at > ?3 THEN s.quantity END),"
                " sum(CASE WHEN s.created_at > ?4 THEN s.total_amount END),"
                " sum(CASE WHEN s.created_at > ?4 THEN s.total_amount - p.buying_price * s.quantity END),"
                " sum(CASE WHEN s.created_at > ?4 THEN s.quantity END),"
                " sum(s.total_amount), sum(s.total_amount - p.buying_price * s.quantity), sum(s.quantity)"
                " FROM sales s LEFT JOIN products p ON p.id = s.product_id AND p.user_id = ?1 WHERE "
                "s.user_id = ?1",
                -1, &stmt, nullptr);
            sqlite3_bind_text(stmt, 1, uid.constData(), int(uid.size()), SQLITE_STATIC);
            // The shortest period is the last twelve hours, not a calendar day. With 100,000 sales
            // spaced 315.36 seconds apart, that is about 137 sales, fewer by however long ago the
            // store was seeded.
            sqlite3_bind_int64(stmt, 2, now - kMicrosPerDay / 2);
            sqlite3_bind_int64(stmt, 3, now - 7 * kMicrosPerDay);
            sqlite3_bind_int64(stmt, 4, now - 30 * kMicrosPerDay);
            // An aggregate without GROUP BY returns exactly one row, so a single step does all the
            // work. Column 9, counted from zero, is the total amount of all sales.
            sqlite3_step(stmt);
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, 9));
            sqlite3_finalize(stmt);
        });
}

} // namespace

// Arg becomes state.range(0), the number of sales. Both seeded stores live until the process ends
// and peak memory never falls, so the memory reported by later runs includes what earlier ones
// used.
BENCHMARK(BM_HistoryFirstPage)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryFirstPageInStore)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryFirstPageRpc)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryFirstPageFloor)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryStats)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryStatsFloor)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runScreenBenchmarks(argc, argv);
}
