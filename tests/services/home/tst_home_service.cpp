/*
 * Runs HomeService against a store built anew for every test run and compares what load returns
 * with figures worked out by hand or read from the services that own the data. The tests write
 * their rows first, then await load, and pass its sums to HomeFigures::of where the shown figures
 * matter. The signed-in user and the two workspace ids come from init, and each write names the
 * workspace it belongs to. The last tests cover a load without a session and the stored row of a
 * quick expense.
 */
#include "services/auth_services.h"
#include "services/home/home_figures.h"
#include "services/home/home_service.h"
#include "services/planning/goals_service.h"
#include "services/planning/task_service.h"
#include "services/records/records_service.h"
#include "services/stock/sales_history_service.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/sales_history_rows.h"
#include "support/test_backend.h"

#include <memory>

#include <QtTest>

using namespace Qt::StringLiterals;

// The dashboard's loads over a real store: today's figures in both workspaces, the previews, a
// failing source, and the quick expense's budget.
class TestHomeService : public QObject {
    Q_OBJECT

    std::unique_ptr<TestBackend> m_backend;
    qint64 m_personal = 0;
    qint64 m_business = 0;

private slots:
    // Qt Test calls this before each test function and again before each data row, so no rows
    // carry over. The account must exist before its workspaces can be ensured, and the ids are
    // read only after that.
    void init() {
        m_backend = std::make_unique<TestBackend>();
        m_backend->signUp(u"ada@example.com"_s, u"secret-123"_s, u"Ada"_s);
        await(Auth_Services().ensureWorkspaces());
        const auto ids = WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces()));
        m_personal = ids.value(u"personal"_s);
        m_business = ids.value(u"business"_s);
    }
    void cleanup() { m_backend.reset(); }

    void todaysFigures_data() {
        QTest::addColumn<bool>("business");
        QTest::addColumn<double>("sales");
        QTest::addColumn<double>("expenses");
        QTest::addColumn<double>("shopPrice"); // one unit sold today, bought at shopBuying
        QTest::addColumn<double>("shopBuying");
        QTest::addColumn<double>("revenue");
        QTest::addColumn<double>("expensesShown");
        QTest::addColumn<double>("net");
        QTest::addColumn<bool>("profitable");
        QTest::addColumn<QString>("coach");
        // Revenue is 100 + 300 = 400 and net is 100 - 50 + (300 - 220) = 130. The buying price
        // lowers the net but is not shown among the expenses, which stay at 50.
        QTest::addRow("business: the shop's profit enters the net")
            << true << 100.0 << 50.0 << 300.0 << 220.0 << 400.0 << 50.0 << 130.0 << true
            << u"home_ai_small_profit"_s;
        QTest::addRow("personal: the shop counts nowhere")
            << false << 100.0 << 50.0 << 300.0 << 220.0 << 100.0 << 50.0 << 50.0 << true
            << u"home_ai_small_profit"_s;
        QTest::addRow("break even is profitable")
            << false << 50.0 << 50.0 << 0.0 << 0.0 << 50.0 << 50.0 << 0.0 << true << u"home_ai_break_even"_s;
        // The coach sees 0 - 1000 = -1000, a heavy loss, though the shop's 4900 of profit lifts
        // the net to 3900 and the day counts as profitable.
        QTest::addRow("business loss, the coach reads records only")
            << true << 0.0 << 1000.0 << 5000.0 << 100.0 << 5000.0 << 1000.0 << 3900.0 << true
            << u"home_ai_heavy_loss"_s;
        QTest::addRow("strong day") << false << 1000.01 << 0.0 << 0.0 << 0.0 << 1000.01 << 0.0 << 1000.01
                                    << true << u"home_ai_strong_profit"_s;
        QTest::addRow("small loss") << true << 10.0 << 20.5 << 0.0 << 0.0 << 10.0 << 20.5 << -10.5 << false
                                    << u"home_ai_small_loss"_s;
    }
    void todaysFigures() {
        QFETCH(bool, business);
        QFETCH(double, sales);
        QFETCH(double, expenses);
        QFETCH(double, shopPrice);
        QFETCH(double, shopBuying);
        QFETCH(double, revenue);
        QFETCH(double, expensesShown);
        QFETCH(double, net);
        QFETCH(bool, profitable);
        QFETCH(QString, coach);
        const qint64 ws = business ? m_business : m_personal;
        const qint64 other = business ? m_personal : m_business;
        RecordsService records;
        // A zero in the table means that no row is written, so these cases also cover a day
        // without sales or expenses.
        if (sales > 0)
            await(records.createSale(u"Tea"_s, std::nullopt, ws, sales));
        if (expenses > 0)
            await(records.createExpense(u"Rent"_s, std::nullopt, ws, expenses));
        await(records.createSale(u"Elsewhere"_s, std::nullopt, other, 999)); // the other workspace
        // The shop sale is added without a workspace; the business flag passed to load and to
        // HomeFigures::of decides whether it counts.
        if (shopPrice > 0) {
            const qint64 product = SalesHistoryRows::addProduct({u"Soap"_s, std::nullopt, shopBuying});
            SalesHistoryRows::addSale(product, 1, shopPrice, QDateTime::currentDateTime());
        }

        const HomeDashboardData data = await(HomeService().load(ws, business));
        const HomeFigures f = HomeFigures::of(data.today, data.posRevenue, data.posProfit, business);
        QCOMPARE(f.revenue, revenue);
        QCOMPARE(f.expenses, expensesShown);
        QCOMPARE(f.net, net);
        QCOMPARE(f.profitable, profitable);
        QCOMPARE(f.coachKey, coach);
        QCOMPARE(data.userName, std::optional<QString>(u"Ada"_s));
    }

    void coachThresholds_data() {
        QTest::addColumn<double>("difference");
        QTest::addColumn<QString>("key");
        // The bounds are not symmetric: 1000 is still a small profit and only more is strong,
        // while -1000 is already a heavy loss. Break even is exactly 0.
        QTest::addRow("1000") << 1000.0 << u"home_ai_small_profit"_s;
        QTest::addRow("1000.01") << 1000.01 << u"home_ai_strong_profit"_s;
        QTest::addRow("0") << 0.0 << u"home_ai_break_even"_s;
        QTest::addRow("-999.99") << -999.99 << u"home_ai_small_loss"_s;
        QTest::addRow("-1000") << -1000.0 << u"home_ai_heavy_loss"_s;
    }
    void coachThresholds() {
        QFETCH(double, difference);
        QFETCH(QString, key);
        QCOMPARE(HomeFigures::coachKeyFor(difference), key);
    }

    // Five newest records of the workspace; the first three open goals and pending tasks.
    void previewsAreCut() {
        RecordsService records;
        // Seven awaited inserts exceed the preview's limit, and the last one made, Item 6, must
        // come first.
        for (int i = 0; i < 7; ++i)
            await(records.createSale(u"Item %1"_s.arg(i), std::nullopt, m_personal, 10 + i));
        const HomeDashboardData data = await(HomeService().load(m_personal, false));
        QCOMPARE(data.recentRecords.size(), HomeService::kRecentRecords);
        QCOMPARE(data.recentRecords.first().label(), u"Item 6"_s);
        QCOMPARE(data.posRevenue, 0.0);
    }

    // The one request answers what the owning services answer, read one by one: the name, today's
    // sums of the records and of the shop, and the previews cut from the full lists.
    void oneRequestAnswersAsTheOwningServices() {
        const QDateTime now = QDateTime::currentDateTime();
        // Writes straight to a table, so a test row can have a past date or a null status. The row
        // is taken by value because the user's id is added to it before the insert.
        const auto insert = [](const QString& table, QJsonObject row) {
            row.insert(u"user_id"_s, SalesHistoryRows::uid());
            await(supabase().from(table).insert(row).execute());
        };
        RecordsService records;
        for (int i = 0; i < 4; ++i) {
            await(records.createSale(u"Tea %1"_s.arg(i), std::nullopt, m_business, 10.25 + i));
            await(records.createExpense(u"Rent %1"_s.arg(i), u"note"_s, m_business, 3.5 + i));
        }
        // createSale is called without a date, so yesterday's row is written directly. It must
        // stay out of today's sum: the four sales give 10.25 + 11.25 + 12.25 + 13.25 = 47, and 77
        // more would show.
        insert(u"records"_s, {{u"workspace_id"_s, m_business},
                              {u"type"_s, u"sale"_s},
                              {u"item_name"_s, u"Yesterday"_s},
                              {u"amount"_s, 77},
                              {u"created_at"_s, now.addDays(-1).toString(Qt::ISODate)}});
        await(records.createSale(u"Elsewhere"_s, std::nullopt, m_personal, 999));
        // Completed, open and status-less goals, newest last.
        const QList<QJsonValue> statuses = {u"completed"_s, u"active"_s, QJsonValue(),
                                            u"completed"_s, u"active"_s, u"active"_s};
        // The goals are dated a minute apart, from 600 to 300 seconds ago, so no two share a
        // creation time and their order is fixed. The empty QJsonValue is sent as null. Goals 1, 4
        // and 5 are active, enough to fill a preview of three.
        for (int i = 0; i < statuses.size(); ++i)
            insert(u"goals"_s, {{u"workspace_id"_s, m_business},
                                {u"title"_s, u"Goal %1"_s.arg(i)},
                                {u"target_amount"_s, 100},
                                {u"current_amount"_s, 10 * i},
                                {u"status"_s, statuses.at(i)},
                                {u"created_at"_s, now.addSecs(-600 + i * 60).toString(Qt::ISODate)}});
        // Done, pending with and without a due date, and one without a flag at all.
        const QList<QJsonValue> flags = {true, false, QJsonValue(), false, true, false};
        for (int i = 0; i < flags.size(); ++i) {
            QJsonObject task{{u"workspace_id"_s, m_business},
                             {u"title"_s, u"Task %1"_s.arg(i)},
                             {u"is_completed"_s, flags.at(i)},
                             {u"created_at"_s, now.addSecs(-600 + i * 60).toString(Qt::ISODate)}};
            // Only odd tasks get a due date, and a later task is due sooner: task 1 in four days,
            // task 3 in two, task 5 now. Due order and creation order therefore differ.
            if (i % 2 == 1)
                task.insert(u"due_date"_s, now.addDays(5 - i).toUTC().toString(Qt::ISODate));
            insert(u"tasks"_s, task);
        }
        const qint64 product = SalesHistoryRows::addProduct({u"Soap"_s, std::nullopt, 1.2});
        SalesHistoryRows::addSale(product, 3, 2.5, now);
        SalesHistoryRows::addSale(product, 2, 9.0, now.addDays(-1));

        const HomeDashboardData data = await(HomeService().load(m_business, true));

        // Takes the same moment as the inserted rows and cuts it to local midnight, so getSummary
        // covers the day those rows were written for.
        const QDateTime start = now.date().startOfDay();
        QCOMPARE(data.userName, await(Auth_Services().getName()));
        QCOMPARE(data.today, await(records.getSummary(start, start.addSecs(86400), m_business)));
        const SalesStats shop = await(SalesHistoryService().getTodayRevenue());
        QCOMPARE(data.posRevenue, shop.revenue);
        QCOMPARE(data.posProfit, shop.profit);
        QCOMPARE(data.recentRecords,
                 await(records.getRecords(m_business)).mid(0, HomeService::kRecentRecords));
        // Filters the service's full list first and cuts it after; cutting first would lose open
        // goals that stand behind completed ones.
        QList<Goal> open;
        for (const Goal& goal : await(GoalsService().getGoals(m_business)))
            if (!goal.isCompleted())
                open.append(goal);
        QCOMPARE(data.openGoals, open.mid(0, HomeService::kOpenGoals));
        QList<Task> pending;
        for (const Task& task : await(TaskService().getTasks(m_business)))
            if (!task.isCompleted())
                pending.append(task);
        QCOMPARE(data.pendingTasks, pending.mid(0, HomeService::kPendingTasks));
        // The comparisons above would also pass with two equally short lists, since mid returns
        // whatever there is. These sizes prove that both previews were full.
        QCOMPARE(data.openGoals.size(), HomeService::kOpenGoals);
        QCOMPARE(data.pendingTasks.size(), HomeService::kPendingTasks);
    }

    void signedOutFailsTheLoad() {
        m_backend->signOut();
        // The catch takes whatever await throws, as the test asks only that the load fails, not
        // with which error. The flag carries this out to QVERIFY.
        bool failed = false;
        try {
            await(HomeService().load(m_personal, false));
        } catch (...) {
            failed = true;
        }
        QVERIFY(failed);
    }

    // The quick expense's group reaches the record, with the active budget's id when there is one.
    void quickExpenseCarriesItsBudget_data() {
        QTest::addColumn<bool>("withBudget");
        QTest::addRow("active budget") << true;
        QTest::addRow("no budget") << false;
    }
    void quickExpenseCarriesItsBudget() {
        QFETCH(bool, withBudget);
        QString budgetId;
        if (withBudget) {
            const QJsonObject row{{u"user_id"_s, SalesHistoryRows::uid()},
                                  {u"workspace_id"_s, m_personal},
                                  {u"name"_s, u"March"_s},
                                  {u"start_date"_s, u"2026-03-01"_s},
                                  {u"end_date"_s, u"2026-03-31"_s},
                                  {u"income"_s, 1000},
                                  {u"status"_s, u"active"_s}};
            budgetId = await(supabase().from(u"budgets"_s).insert(row).select(u"id"_s).single().execute())
                           .toObject()
                           .value(u"id"_s)
                           .toString();
            // toString gives an empty string for anything but a JSON string, null included. An
            // empty id here would let the later comparison pass with a null budget_id.
            QVERIFY(!budgetId.isEmpty());
        }
        const Record saved =
            await(HomeService().createQuickExpense(u"Bus"_s, std::nullopt, m_personal, 12.5, u"wants"_s));
        // Reads the row back from the table instead of using the returned Record, so the checks
        // cover what was stored.
        const QJsonObject stored = await(supabase()
                                             .from(u"records"_s)
                                             .select(u"budget_group, budget_id, amount, category"_s)
                                             .eq(u"id"_s, saved.id())
                                             .single()
                                             .execute())
                                       .toObject();
        QCOMPARE(stored.value(u"budget_group"_s).toString(), u"wants"_s);
        QCOMPARE(stored.value(u"category"_s).toString(), u"Bus"_s);
        QCOMPARE(stored.value(u"amount"_s).toDouble(), 12.5);
        // Without a budget the column must be present and null: isNull is false for a key that is
        // absent, as that value is undefined.
        if (withBudget)
            QCOMPARE(stored.value(u"budget_id"_s).toString(), budgetId);
        else
            QVERIFY(stored.value(u"budget_id"_s).isNull());
    }
};

QTEST_MAIN(TestHomeService)
#include "tst_home_service.moc"
