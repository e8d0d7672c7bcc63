// The planning pages' loads at a real shop's size (1,000 and 5,000 bills, goals or tasks in one
// workspace): their first pages and sums through the service and the screens opened, beside their
// floors, the same answers by hand-written statements on the store's connection with every row
// stepped.

#include "Pages/planning/bills/bills_page.h"
#include "Pages/planning/goals/goals.h"
#include "Pages/planning/tasks/task_list_model.h"
#include "Pages/planning/tasks/tasks_page.h"
#include "client/client.h"
#include "platform/device/clock.h"
#include "platform/store/bills_store_functions.h"
#include "platform/store/goals_store_functions.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "platform/store/task_store_functions.h"
#include "platform/ui/icon_font.h"
#include "screen_bench.h"
#include "services/planning/bills_service.h"
#include "services/planning/goals_service.h"
#include "services/planning/task_service.h"

#include <map>
#include <memory>

#include <QCoreApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMicrosPerDay = 86'400'000'000LL;

// One hand-written statement of a floor, bound to the user and the workspace, with every row stepped;
// the bytes of the rows' first value, so no step can be left out.
qint64 stepAll(sqlite3* handle, const char* sql, const QByteArray& uid, qint64 workspace) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, uid.constData(), int(uid.size()), SQLITE_STATIC);
    sqlite3_bind_int64(stmt, 2, workspace);
    qint64 seen = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        seen += sqlite3_column_bytes(stmt, 0);
    sqlite3_finalize(stmt);
    return seen;
}

struct World : BenchStore {
    qint64 workspace = 0;
};

World& world(int size) {
    static std::map<int, std::unique_ptr<World>> worlds;
    std::unique_ptr<World>& slot = worlds[size];
    if (slot)
        return *slot;
    slot = std::make_unique<World>();
    World& w = *slot;
    openBenchStore(w, registerBillsFunctions);
    const qint64 now = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000;
    const QDate today = QDate::currentDate();
    static const QString statuses[] = {u"pending"_s, u"paid"_s, u"lent"_s, u"they_returned"_s};
    w.backend->store().runBlocking([&](StoreConnection& c) {
        StoreConnection::Transaction tx(c);
        c.exec(u"INSERT INTO workspaces (user_id, name, type) VALUES (?, 'Shop', 'business')"_s, {w.userId});
        w.workspace = c.lastInsertRowId();
        // Two years of bills, each pair made at the same moment, as an import does.
        for (int i = 0; i < size; ++i)
            c.exec(u"INSERT INTO bills (user_id, workspace_id, name, amount, status, due_date, created_at)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                   {w.userId, w.workspace, u"Bill %1"_s.arg(i), 10.5 + i % 90, statuses[i % 4],
                    today.addDays(i % 120 - 60).toString(Qt::ISODate),
                    now - qint64(i / 2) * (730 * kMicrosPerDay / size)});
        tx.commit();
    });
    return w;
}

// The first page of the due tab and the sums, as the page asks for them.
void BM_BillsFirstPage(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    for (auto _ : state) {
        BillsService service(*w.client);
        service.setView({Bill::pending, {}, std::nullopt});
        service.bind(w.workspace);
        while (!service.hasLoaded() || !service.summary())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(service.bills().size());
        service.dispose();
    }
    reportMemory(state);
}

// The floor: one page statement and one sums statement on the store's connection, the sums in
// whole cents as the list's figures are.
void BM_BillsFirstPageFloor(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    const QByteArray uid = w.userId.toUtf8();
    const QByteArray day = QDate::currentDate().toString(Qt::ISODate).toUtf8();
    w.backend->store().runBlocking([&](StoreConnection& c) {
        for (auto _ : state) {
            qint64 seen = 0;
            sqlite3_stmt* stmt = nullptr;
            seen +=
                stepAll(c.handle(),
                        "SELECT * FROM bills WHERE user_id = ? AND workspace_id = ? AND status = 'pending'"
                        " ORDER BY created_at DESC, id DESC LIMIT 51",
                        uid, w.workspace);
            sqlite3_prepare_v2(
                c.handle(),
                "SELECT sum(CASE WHEN status = 'pending' AND due_date >= ?1 THEN tr_cents(amount) END),"
                " sum(CASE WHEN status = 'pending' AND due_date < ?1 THEN tr_cents(amount) END),"
                " sum(CASE WHEN substr(due_date, 1, 7) = substr(?1, 1, 7) THEN tr_cents(amount) END),"
                " count(*) FROM bills WHERE user_id = ? AND workspace_id = ?",
                -1, &stmt, nullptr);
            sqlite3_bind_text(stmt, 1, day.constData(), int(day.size()), SQLITE_STATIC);
            sqlite3_bind_text(stmt, 2, uid.constData(), int(uid.size()), SQLITE_STATIC);
            sqlite3_bind_int64(stmt, 3, w.workspace);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                seen += sqlite3_column_int64(stmt, 3);
            sqlite3_finalize(stmt);
            benchmark::DoNotOptimize(seen);
        }
    });
}

// The next page at the list's end, the cost of a scroll.
void BM_BillsNextPage(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    BillsService service(*w.client);
    service.setView({Bill::pending, {}, std::nullopt});
    service.bind(w.workspace);
    while (!service.hasLoaded())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (auto _ : state) {
        if (!service.hasMore()) {
            state.PauseTiming();
            service.bind(w.workspace);
            while (!service.hasLoaded())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            state.ResumeTiming();
        }
        const qsizetype before = service.bills().size();
        service.loadMore();
        while (service.bills().size() == before && service.hasMore())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    service.dispose();
}

// The page opened until its first list is painted, with the longest block of the UI thread on the
// way (the model's first rows and the painted cards of the visible ones).
void BM_BillsPageFirstPaint(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    qint64 longest = 0;
    for (auto _ : state) {
        longest = std::max(longest, longestBlockOf([&] {
                               BillsPage page(w.workspace, *w.client);
                               page.resize(900, 1200);
                               page.show();
                               page.selectTab(BillTab::Due);
                               while (page.shown().isEmpty() || !page.service().summary())
                                   QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                               benchmark::DoNotOptimize(page.grab());
                           }));
    }
    state.counters["ui_block_ms"] = double(longest) / 1e6;
    reportMemory(state);
}

// The goals screen at 1,000 and 5,000 goals of one workspace, a quarter of them completed, many
// written at the same moment as an import does.
World& goalsWorld(int size) {
    static std::map<int, std::unique_ptr<World>> worlds;
    std::unique_ptr<World>& slot = worlds[size];
    if (slot)
        return *slot;
    slot = std::make_unique<World>();
    World& w = *slot;
    openBenchStore(w, [](StoreFunctions& functions) {
        registerGoalsFunctions(functions);
        registerTaskFunctions(functions);
    });
    const qint64 now = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000;
    w.backend->store().runBlocking([&](StoreConnection& c) {
        StoreConnection::Transaction tx(c);
        c.exec(u"INSERT INTO workspaces (user_id, name, type) VALUES (?, 'Home', 'personal')"_s, {w.userId});
        w.workspace = c.lastInsertRowId();
        for (int i = 0; i < size; ++i)
            c.exec(
                u"INSERT INTO goals (id, user_id, workspace_id, title, target_amount, current_amount, status,"
                " deadline, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {QUuid::createUuid().toString(QUuid::WithoutBraces), w.userId, w.workspace,
                 u"Goal %1"_s.arg(i), 1000.5 + i % 70, i % 4 == 0 ? 1000.5 + i % 70 : double(i % 900),
                 i % 4 == 0 ? u"completed"_s : u"active"_s,
                 QDate::currentDate().addDays(i % 90 - 10).toString(Qt::ISODate),
                 now - qint64(i / 3) * kMicrosPerDay / 24});
        tx.commit();
    });
    return w;
}

// The screen as the user opens it: built, shown, its first page and figures loaded and painted;
// the longest block of the window's thread is reported beside the time.
void BM_GoalsScreen(benchmark::State& state) {
    World& w = goalsWorld(int(state.range(0)));
    qint64 longestBlock = 0;
    for (auto _ : state) {
        longestBlock = std::max(longestBlock, longestBlockOf([&] {
                                    Goals page(w.workspace, GoalsService(*w.client), systemClock());
                                    page.resize(900, 900);
                                    page.show();
                                    while (page.isLoading())
                                        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                                    page.repaint();
                                    QCoreApplication::processEvents();
                                }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["longest_block_ms"] = double(longestBlock) / 1e6;
    reportMemory(state);
}

// The load alone: the first page and the figures through the service, as the screen asks.
void BM_GoalsLoad(benchmark::State& state) {
    World& w = goalsWorld(int(state.range(0)));
    const GoalsService service(*w.client);
    for (auto _ : state) {
        bool done = false;
        qsizetype seen = 0;
        auto load = [&]() -> QCoro::Task<void> {
            const QList<Goal> page = co_await service.getGoalsPage(w.workspace, 0);
            const GoalsSummary summary = co_await service.getSummary(w.workspace);
            seen = page.size() + qsizetype(summary.total);
            done = true;
        };
        auto task = load();
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(seen);
    }
}

// The floor: the first page and the figures by two hand-written statements, every row stepped.
void BM_GoalsScreenFloor(benchmark::State& state) {
    World& w = goalsWorld(int(state.range(0)));
    const QByteArray uid = w.userId.toUtf8();
    w.backend->store().runBlocking([&](StoreConnection& c) {
        for (auto _ : state) {
            qint64 seen = 0;
            seen += stepAll(c.handle(),
                            "SELECT * FROM goals WHERE user_id = ? AND workspace_id = ?"
                            " ORDER BY status = 'completed', created_at DESC, id DESC LIMIT 50",
                            uid, w.workspace);
            seen += stepAll(c.handle(),
                            "SELECT count(*), sum(status = 'completed'), sum(target_amount)"
                            " FROM goals WHERE user_id = ? AND workspace_id = ?",
                            uid, w.workspace);
            benchmark::DoNotOptimize(seen);
        }
    });
}

// The tasks page's store: 1,000 or 5,000 tasks in one workspace, a third completed, most with a
// due day (many on the same day, made in pairs at the same moment), the rest undated.
World& taskWorld(int size) {
    static std::map<int, std::unique_ptr<World>> worlds;
    std::unique_ptr<World>& slot = worlds[size];
    if (slot)
        return *slot;
    slot = std::make_unique<World>();
    World& w = *slot;
    openBenchStore(w, registerTaskFunctions);
    const qint64 now = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000;
    const QDate today = QDate::currentDate();
    w.backend->store().runBlocking([&](StoreConnection& c) {
        StoreConnection::Transaction tx(c);
        c.exec(u"INSERT INTO workspaces (user_id, name, type) VALUES (?, 'Home', 'personal')"_s, {w.userId});
        w.workspace = c.lastInsertRowId();
        for (int i = 0; i < size; ++i) {
            const QVariant due =
                i % 5 == 4 ? QVariant()
                           : QVariant(today.addDays(i % 90 - 30).startOfDay().toMSecsSinceEpoch() * 1000);
            c.exec(
                u"INSERT INTO tasks (id, user_id, workspace_id, title, description, due_date, is_completed,"
                " created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {QUuid::createUuid().toString(QUuid::WithoutBraces), w.userId, w.workspace,
                 u"Task %1"_s.arg(i), i % 2 ? QVariant(u"Notes for task %1"_s.arg(i)) : QVariant(), due,
                 i % 3 == 0 ? 1 : 0, now - qint64(i / 2) * kMicrosPerDay / 24});
        }
        tx.commit();
    });
    return w;
}

// The first page and its counts through the service, as the page asks for them.
void BM_TasksFirstPage(benchmark::State& state) {
    World& w = taskWorld(int(state.range(0)));
    const TaskService service(*w.client);
    for (auto _ : state) {
        const TaskPage page = QCoro::waitFor(service.getTaskPage(w.workspace, 0));
        benchmark::DoNotOptimize(page.tasks.size());
    }
    reportMemory(state);
}

// The floor: the page's rows by one ordered statement and the counts by one aggregate, on the
// store's connection with every row stepped.
void BM_TasksFirstPageFloor(benchmark::State& state) {
    World& w = taskWorld(int(state.range(0)));
    const QByteArray uid = w.userId.toUtf8();
    w.backend->store().runBlocking([&](StoreConnection& c) {
        for (auto _ : state) {
            qint64 seen = 0;
            seen += stepAll(c.handle(),
                            "SELECT * FROM tasks WHERE user_id = ? AND workspace_id = ?"
                            " ORDER BY coalesce(is_completed, 0), due_date NULLS LAST,"
                            " created_at DESC NULLS LAST, id LIMIT 51",
                            uid, w.workspace);
            seen += stepAll(c.handle(),
                            "SELECT sum(coalesce(is_completed, 0) = 0), sum(coalesce(is_completed, 0) <> 0)"
                            " FROM tasks WHERE user_id = ? AND workspace_id = ?",
                            uid, w.workspace);
            benchmark::DoNotOptimize(seen);
        }
    });
}

// The tab as the user sees it: built, shown, loaded and painted to its first page, with the
// longest block of the UI thread on the way.
void BM_TasksPage(benchmark::State& state) {
    World& w = taskWorld(int(state.range(0)));
    // The window's navigation bar draws with the icon font before any tab opens, so its one load
    // per process is start-up's, not the tab's.
    QFontMetrics(IconFont::font(16)).horizontalAdvance(IconFont::glyph(0xE000));
    qint64 longestBlock = 0;
    for (auto _ : state) {
        longestBlock = std::max(longestBlock, longestBlockOf([&] {
                                    TasksPage page(w.workspace, false, TaskService(*w.client));
                                    page.resize(420, 860);
                                    page.show();
                                    while (page.isLoading() || page.listModel()->rowCount() == 0)
                                        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                                    page.repaint();
                                    QCoreApplication::processEvents();
                                }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["longest_block_ms"] = double(longestBlock) / 1e6;
    reportMemory(state);
}

} // namespace

BENCHMARK(BM_TasksFirstPage)->Arg(1'000)->Arg(5'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TasksFirstPageFloor)->Arg(1'000)->Arg(5'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TasksPage)->Arg(1'000)->Arg(5'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillsPageFirstPaint)->Arg(1'000)->Arg(5'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillsFirstPage)->Arg(1'000)->Arg(5'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillsFirstPageFloor)->Arg(1'000)->Arg(5'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillsNextPage)->Arg(5'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoalsScreen)->Arg(1'000)->Arg(5'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoalsLoad)->Arg(1'000)->Arg(5'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoalsScreenFloor)->Arg(1'000)->Arg(5'000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runScreenBenchmarks(argc, argv);
}
