// The records page, its month sum, the all-records list and reports at 1,000, 10,000 and 100,000
// records of one user, each beside its floor: the same answer by one hand-written SQL statement.
// The page runs on the offscreen platform; its longest UI-thread block is the largest gap between
// the ticks of a 1 ms timer while it loads, and the peak resident memory of the process is reported.

#include "Pages/records/all_records_page.h"
#include "Pages/records/records_page.h"
#include "client/client.h"
#include "platform/embedded/embedded_backend.h"
#include "platform/store/app_schema.h"
#include "platform/store/records_store_functions.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "screen_bench.h"
#include "services/records/records_service.h"
#include "services/reports/reports_service.h"

#include <chrono>
#include <map>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMicrosPerDay = 86'400'000'000LL;

struct World : BenchStore {
    qint64 workspaceId = 0;
};

World& world(int records) {
    static std::map<int, std::unique_ptr<World>> worlds;
    std::unique_ptr<World>& slot = worlds[records];
    if (slot)
        return *slot;
    slot = std::make_unique<World>();
    World& w = *slot;
    openBenchStore(w, registerRecordsFunctions);
    QCoro::waitFor(
        w.client->from(u"workspaces"_s)
            .insert(QJsonObject{{u"user_id"_s, w.userId}, {u"name"_s, u"Shop"_s}, {u"type"_s, u"business"_s}})
            .execute());
    w.workspaceId =
        QCoro::waitFor(
            w.client->from(u"workspaces"_s).select(u"id"_s).eq(u"user_id"_s, w.userId).single().execute())
            .toObject()
            .value(u"id"_s)
            .toInteger();
    const qint64 now = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000;
    w.backend->store().runBlocking([&](StoreConnection& c) {
        StoreConnection::Transaction tx(c);
        for (int i = 0; i < records; ++i) {
            const bool sale = i % 3 != 0;
            c.exec(
                u"INSERT INTO records (user_id, workspace_id, type, item_name, category, amount, created_at) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                {w.userId, w.workspaceId, sale ? u"sale"_s : u"expense"_s,
                 sale ? u"Item %1"_s.arg(i % 500) : QVariant(),
                 sale ? QVariant() : u"Category %1"_s.arg(i % 20), double(i % 9000) / 100.0 + 1.0,
                 now - qint64(i) * (400 * kMicrosPerDay / records)});
        }
        tx.commit();
    });
    return w;
}

// Runs `sql` with `binds` on the worker and steps every row: one hand-written statement.
void floorStatement(benchmark::State& state, const char* sql, int binds) {
    World& w = world(int(state.range(0)));
    const QByteArray uid = w.userId.toUtf8();
    const qint64 monthStart =
        QDateTime(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).startOfDay())
            .toMSecsSinceEpoch() *
        1000;
    w.backend->store().runBlocking([&](StoreConnection& c) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(c.handle(), sql, -1, &stmt, nullptr);
        for (auto _ : state) {
            sqlite3_bind_text(stmt, 1, uid.constData(), int(uid.size()), SQLITE_STATIC);
            sqlite3_bind_int64(stmt, 2, w.workspaceId);
            if (binds > 2)
                sqlite3_bind_int64(stmt, 3, monthStart);
            qint64 sum = 0;
            while (sqlite3_step(stmt) == SQLITE_ROW)
                sum += sqlite3_column_int64(stmt, 1);
            sqlite3_reset(stmt);
            benchmark::DoNotOptimize(sum);
        }
        sqlite3_finalize(stmt);
    });
}

// The records page's answer in one statement: the count and cents of each type, and the five newest
// rows of each.
void BM_RecordsPageFloor(benchmark::State& state) {
    floorStatement(state,
                   "SELECT type, count(*), sum(tr_cents(amount)) FROM records WHERE user_id = ?1 AND "
                   "workspace_id = ?2 AND type IN ('sale', 'expense') GROUP BY type "
                   "UNION ALL SELECT * FROM (SELECT id, amount, 0 FROM records WHERE user_id = ?1 AND "
                   "workspace_id = ?2 AND type = 'sale' ORDER BY created_at DESC LIMIT 5) "
                   "UNION ALL SELECT * FROM (SELECT id, amount, 0 FROM records WHERE user_id = ?1 AND "
                   "workspace_id = ?2 AND type = 'expense' ORDER BY created_at DESC LIMIT 5)",
                   2);
    reportMemory(state);
}

// The month's sales and expenses in one statement.
void BM_MonthSumFloor(benchmark::State& state) {
    floorStatement(state,
                   "SELECT type, sum(tr_cents(amount)) FROM records WHERE user_id = ?1 AND workspace_id = ?2 "
                   "AND type IN ('sale', 'expense') AND created_at >= ?3 GROUP BY type",
                   3);
}

// The month sum through the service and the store function.
void BM_MonthSum(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    const RecordsService service(*w.client);
    const QDate today = QDate::currentDate();
    const QDateTime start = QDate(today.year(), today.month(), 1).startOfDay();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            QCoro::waitFor(service.getSummary(start, start.addMonths(1), w.workspaceId)));
}

// The records page as the user sees it: built, shown and loaded to its first content.
void BM_RecordsPage(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    qint64 longestBlock = 0;
    for (auto _ : state) {
        QElapsedTimer ticks;
        ticks.start();
        qint64 last = 0;
        QTimer pulse;
        pulse.setInterval(1);
        QObject::connect(&pulse, &QTimer::timeout, [&] {
            const qint64 at = ticks.nsecsElapsed();
            longestBlock = std::max(longestBlock, at - last);
            last = at;
        });
        pulse.start();
        RecordsPage page(w.workspaceId, true, RecordsService(*w.client));
        page.resize(420, 860);
        page.show();
        while (page.isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        pulse.stop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["longest_block_ms"] = double(longestBlock) / 1e6;
    reportMemory(state);
}

// The see-all list of sales: built, shown and its first page on screen.
void BM_AllSalesFirstPage(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    qint64 longestBlock = 0;
    for (auto _ : state) {
        longestBlock =
            std::max(longestBlock, longestBlockOf([&] {
                         AllRecordsPage page(u"Sales"_s, 0xE092, 0xFF10B981, RecordsService(*w.client),
                                             w.workspaceId, u"sale"_s, 0, Money(), {}, {}, {});
                         page.resize(420, 860);
                         page.show();
                         while (page.isLoading() || page.records().isEmpty())
                             QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                         QCoreApplication::processEvents();
                     }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["longest_block_ms"] = double(longestBlock) / 1e6;
    reportMemory(state);
}

// A search keystroke once the pause has passed: the store's search of the list's first page.
void BM_AllSalesSearch(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    const RecordsService service(*w.client);
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(
            service.getPage(w.workspaceId, u"sale"_s, RecordSearch{u"item 42"_s, {}}, 0, 100)));
}

// The first page of sales as one statement.
void BM_AllSalesFirstPageFloor(benchmark::State& state) {
    floorStatement(
        state,
        "SELECT id, amount FROM records WHERE user_id = ?1 AND workspace_id = ?2 AND type = 'sale' "
        "ORDER BY created_at DESC LIMIT 100",
        2);
}

// The searched first page as one statement.
void BM_AllSalesSearchFloor(benchmark::State& state) {
    floorStatement(
        state,
        "SELECT id, amount FROM records WHERE user_id = ?1 AND workspace_id = ?2 AND type = 'sale' "
        "AND (item_name LIKE '%item 42%' OR note LIKE '%item 42%') ORDER BY created_at DESC LIMIT 100",
        2);
}

// The reports page's one request, as it sends it.
void BM_Reports(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    const ReportsService service(*w.client);
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(service.getReport(w.workspaceId)));
    reportMemory(state);
}

// The reports' answer in one statement: six months by month and type, and the sellers ranked.
void BM_ReportsFloor(benchmark::State& state) {
    floorStatement(state,
                   "SELECT strftime('%Y-%m', created_at / 1000000, 'unixepoch', 'localtime') || type, "
                   "sum(tr_cents(amount)) FROM records WHERE user_id = ?1 AND workspace_id = ?2 AND "
                   "created_at >= ?3 GROUP BY 1 UNION ALL SELECT * FROM (SELECT item_name, "
                   "sum(tr_cents(amount)) AS s FROM records WHERE user_id = ?1 AND workspace_id = ?2 AND "
                   "type = 'sale' AND item_name IS NOT NULL GROUP BY item_name ORDER BY s DESC LIMIT 5)",
                   3);
}

} // namespace

#define SIZES ->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_RecordsPageFloor) SIZES;
BENCHMARK(BM_RecordsPage) SIZES;
BENCHMARK(BM_MonthSumFloor) SIZES;
BENCHMARK(BM_MonthSum) SIZES;
BENCHMARK(BM_AllSalesFirstPageFloor) SIZES;
BENCHMARK(BM_AllSalesFirstPage) SIZES;
BENCHMARK(BM_AllSalesSearchFloor) SIZES;
BENCHMARK(BM_AllSalesSearch) SIZES;
BENCHMARK(BM_ReportsFloor) SIZES;
BENCHMARK(BM_Reports) SIZES;

int main(int argc, char** argv) {
    return runScreenBenchmarks(argc, argv);
}
