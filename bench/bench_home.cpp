// The home dashboard at 100,000 records and 1,000,000 sales of one user: its load through the
// service beside its floor (today's record sums, the five newest records, today's shop sums, the
// name and the goal and task previews by one hand-written statement each, every row stepped), and the tab as
// the user sees it, built, shown and loaded to its first content, with its longest UI-thread block and the
// peak memory.

#include "Home/home.h"
#include "client/client.h"
#include "platform/device/clock.h"
#include "platform/store/goals_store_functions.h"
#include "platform/store/home_store_functions.h"
#include "platform/store/records_store_functions.h"
#include "platform/store/sales_history_store_functions.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "platform/store/task_store_functions.h"
#include "screen_bench.h"
#include "services/home/home_service.h"

#include <map>
#include <memory>

#include <QDateTime>
#include <QJsonObject>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMicrosPerDay = 86'400'000'000LL;
// The records and products stay at these counts for both sizes; only the number of sales changes
// between the runs.
constexpr int kRecords = 100'000;
constexpr int kProducts = 10'000;

struct World : BenchStore {
    // Stays 0 until world() has read the new workspace's id back; the seeded records, goals and
    // tasks and the benchmarks' queries all use it.
    qint64 workspaceId = 0;
};

// Returns the same store for the same sales count, so the floor, the load and the page are
// measured over identical rows and the long seeding happens once per size, before a timed loop
// begins.
World& world(int sales) {
    static std::map<int, std::unique_ptr<World>> worlds;
    std::unique_ptr<World>& slot = worlds[sales];
    if (slot)
        return *slot;
    slot = std::make_unique<World>();
    World& w = *slot;
    // The home load covers records, sales, goals and tasks, so the store gets the functions of
    // those areas beside the home's own.
    openBenchStore(w, [](StoreFunctions& functions) {
        registerRecordsFunctions(functions);
        registerSalesHistoryFunctions(functions);
        registerGoalsFunctions(functions);
        registerTaskFunctions(functions);
        registerHomeFunctions(functions);
    });
    // The workspace goes in through the client and must exist before the rows below, which carry
    // its id.
    QCoro::waitFor(
        w.client->from(u"workspaces"_s)
            .insert(QJsonObject{{u"user_id"_s, w.userId}, {u"name"_s, u"Shop"_s}, {u"type"_s, u"business"_s}})
            .execute());
    // The id is looked up by user alone, which relies on this user having just the one workspace
    // made above.
    w.workspaceId =
        QCoro::waitFor(
            w.client->from(u"workspaces"_s).select(u"id"_s).eq(u"user_id"_s, w.userId).single().execute())
            .toObject()
            .value(u"id"_s)
            .toInteger();
    const qint64 now = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000;
    w.backend->store().runBlocking([&](StoreConnection& c) {
        StoreConnection::Transaction tx(c);
        for (int i = 0; i < kRecords; ++i) {
            // Every third record is an expense: 33,334 expenses and 66,666 sales. A sale carries
            // an item name and no category, an expense the reverse. Amounts run from 1.00 to
            // 90.99. The records lie 345.6 seconds apart, which makes 250 a day over 400 days, so
            // the sums of today have rows to add unless midnight has only just passed.
            const bool sale = i % 3 != 0;
            c.exec(
                u"INSERT INTO records (user_id, workspace_id, type, item_name, category, amount, created_at) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                {w.userId, w.workspaceId, sale ? u"sale"_s : u"expense"_s,
                 sale ? u"Item %1"_s.arg(i % 500) : QVariant(),
                 sale ? QVariant() : u"Category %1"_s.arg(i % 20), double(i % 9000) / 100.0 + 1.0,
                 now - qint64(i) * (400 * kMicrosPerDay / kRecords)});
        }
        // 37 shares no factor with 100, so stock levels 0 to 99 are spread evenly, 100 products
        // each. A tenth of the products are therefore under the reorder level of 10.
        for (int i = 0; i < kProducts; ++i)
            c.exec(
                u"INSERT INTO products (user_id, name, barcode, stock_quantity, reorder_level, buying_price,"
                " selling_price, created_at) VALUES (?, ?, ?, ?, 10, 2.5, 4.0, ?)"_s,
                {w.userId, u"Item %1"_s.arg(i), u"BC%1"_s.arg(i), (i * 37) % 100, now});
        // The stride scatters neighbouring sales over the products, and each product is sold
        // equally often: 10 times at 100,000 sales, 100 times at 1,000,000. The sales always span
        // a year, so a larger count means a fuller day, about 274 sales against 2,740.
        for (int i = 0; i < sales; ++i)
            c.exec(u"INSERT INTO sales (product_id, user_id, quantity, unit_price, discount_percent, "
                   "total_amount, created_at) VALUES (?, ?, ?, 4.0, 0, ?, ?)"_s,
                   {1 + (qint64(i) * 7919) % kProducts, w.userId, 1 + i % 4, 4.0 * (1 + i % 4),
                    now - qint64(i) * (365 * kMicrosPerDay / sales)});
        // Five of the 20 goals are completed and seven of the 20 tasks are done, which leaves
        // enough open ones to fill previews of three. The newest goal and the newest task are both
        // finished, so a preview has to skip them: it shows goals 1, 2 and 3 and tasks 1, 2 and 4.
        for (int i = 0; i < 20; ++i) {
            c.exec(u"INSERT INTO goals (user_id, workspace_id, title, target_amount, current_amount, status, "
                   "created_at) VALUES (?, ?, ?, 1000, ?, ?, ?)"_s,
                   {w.userId, w.workspaceId, u"Goal %1"_s.arg(i), i * 50,
                    i % 4 == 0 ? u"completed"_s : u"active"_s, now - qint64(i) * kMicrosPerDay});
            c.exec(
                u"INSERT INTO tasks (user_id, workspace_id, title, is_completed, created_at) "
                "VALUES (?, ?, ?, ?, ?)"_s,
                {w.userId, w.workspaceId, u"Task %1"_s.arg(i), i % 3 == 0, now - qint64(i) * kMicrosPerDay});
        }
        tx.commit();
    });
    return w;
}

// The dashboard's answer by hand: today's sums of the records by type, the five newest records,
// today's shop sums with the profit against the products' buying prices, the user's name, and the
// three open goals and three pending tasks it previews.
void BM_HomeLoadFloor(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    const QByteArray uid = w.userId.toUtf8();
    const QDateTime midnight = QDate::currentDate().startOfDay();
    // Local midnight in the micros of created_at; rows are taken from here up to, but not
    // including, `end`.
    const qint64 start = midnight.toMSecsSinceEpoch() * 1000;
    const qint64 end = start + kMicrosPerDay;
    w.backend->store().runBlocking([&](StoreConnection& c) {
        // All six statements are bound by one loop with the same four values: user, workspace,
        // start and end. Terms such as ?3 = ?3 are true for any bound value and filter nothing;
        // they only give a statement the parameters it would otherwise lack, since SQLite refuses
        // to bind an index that a statement does not have. A statement added here needs all four
        // as well.
        const char* statements[] = {
            "SELECT type, sum(tr_cents(amount)) FROM records WHERE user_id = ?1 AND workspace_id = ?2"
            " AND created_at >= ?3 AND created_at < ?4 AND type IN ('sale', 'expense') GROUP BY type",
            "SELECT * FROM records WHERE user_id = ?1 AND workspace_id = ?2"
            " AND ?3 = ?3 AND ?4 = ?4 ORDER BY created_at DESC LIMIT 5",
            "SELECT name FROM users WHERE id = ?1 AND ?2 = ?2 AND ?3 = ?3 AND ?4 = ?4",
            "SELECT * FROM goals WHERE user_id = ?1 AND workspace_id = ?2"
            " AND (status IS NULL OR status <> 'completed') AND ?3 = ?3 AND ?4 = ?4"
            " ORDER BY created_at DESC LIMIT 3",
            "SELECT * FROM tasks WHERE user_id = ?1 AND workspace_id = ?2 AND is_completed IS NOT 1"
            " AND ?3 = ?3 AND ?4 = ?4"
            " ORDER BY is_completed IS NULL, is_completed, due_date IS NULL, due_date, created_at DESC LIMIT "
            "3",
            "SELECT sum(s.total_amount), sum((s.unit_price - p.buying_price) * s.quantity), sum(s.quantity)"
            " FROM sales s LEFT JOIN products p ON p.id = s.product_id AND p.user_id = ?1"
            " WHERE s.user_id = ?1 AND ?2 = ?2 AND s.created_at >= ?3 AND s.created_at < ?4"};
        // Prepared ahead of the loop and used again in each iteration, so the floor leaves out
        // parsing and planning.
        std::vector<sqlite3_stmt*> prepared;
        for (const char* sql : statements) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(c.handle(), sql, -1, &stmt, nullptr);
            prepared.push_back(stmt);
        }
        for (auto _ : state) {
            double sum = 0;
            for (sqlite3_stmt* stmt : prepared) {
                // SQLite keeps the pointer and not a copy, so `uid` must outlive the loop.
                sqlite3_bind_text(stmt, 1, uid.constData(), int(uid.size()), SQLITE_STATIC);
                sqlite3_bind_int64(stmt, 2, w.workspaceId);
                sqlite3_bind_int64(stmt, 3, start);
                sqlite3_bind_int64(stmt, 4, end);
                while (sqlite3_step(stmt) == SQLITE_ROW)
                    sum += sqlite3_column_double(stmt, 1);
                // Makes the statement ready to be bound again in the next iteration.
                sqlite3_reset(stmt);
            }
            benchmark::DoNotOptimize(sum);
        }
        // Prepared statements belong to the connection and are released here, while it is still at
        // hand.
        for (sqlite3_stmt* stmt : prepared)
            sqlite3_finalize(stmt);
    });
}

// The dashboard's one read through the service, the business workspace's shop sums included.
void BM_HomeLoad(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    const HomeService service(*w.client);
    // waitFor() runs an event loop until the answer is in, so the time covers the whole call and
    // not only its start. The service is made before the loop and is not timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(service.load(w.workspaceId, true)).recentRecords.size());
    reportMemory(state);
}

// The tab as the user sees it: built, shown and loaded to its first content.
void BM_HomePage(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    qint64 longestBlock = 0;
    for (auto _ : state) {
        // The page lives inside the measured function, so building and destroying it count towards
        // the block as well. The largest value over all iterations is kept, not an average.
        longestBlock = std::max(longestBlock, longestBlockOf([&] {
                                    Home page(HomeService(*w.client), systemClock());
                                    page.resize(420, 860);
                                    page.show();
                                    page.setWorkspace(w.workspaceId, true, false);
                                    // An error ends the wait too, so a failed load cannot leave
                                    // the benchmark hanging.
                                    while (page.body() != Home::Body::Content && !page.hasError())
                                        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                                    // One more pass handles the events still waiting once the
                                    // content is in.
                                    QCoreApplication::processEvents();
                                }));
        // Deletes what deleteLater() left behind, as no event loop runs between the iterations to
        // do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The block is measured in nanoseconds; dividing by 1e6 gives milliseconds.
    state.counters["longest_block_ms"] = double(longestBlock) / 1e6;
    reportMemory(state);
}

} // namespace

// The text begins with an arrow because it continues the expression that BENCHMARK(...) opens, so
// the three registrations below get the same sizes and unit. The argument is the number of sales
// that world() receives.
#define SIZES ->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_HomeLoadFloor) SIZES;
BENCHMARK(BM_HomeLoad) SIZES;
BENCHMARK(BM_HomePage) SIZES;

int main(int argc, char** argv) {
    return runScreenBenchmarks(argc, argv);
}
