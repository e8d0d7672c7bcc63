/*
 * Exercises AiService from stored rows up to the coach's reply. Each slot signs in on a fresh
 * TestBackend, inserts rows, and builds a service from a hand-moved clock, a scripted model and a
 * CoachMemory that the test can inspect. The first slots check the money, bill, goal and task
 * summaries and how long they are cached; the later ones send questions through askAI to check
 * local answers, remote answers, the hourly limit and failures. The signIn call must come before
 * record, which relies on the user and workspace ids it stores.
 */
#include "client/client.h"
#include "platform/ai/gemini_client.h"
#include "platform/ai/generative_client.h"
#include "services/auth_services.h"
#include "services/coach/ai_service.h"
#include "services/coach/coach_intents.h"
#include "services/lang_service.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/manual_clock.h"
#include "support/test_backend.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The remote model as a test scripts it: the prompts it got, and the answer or failure it gives.
class ScriptedModel final : public GenerativeClient {
public:
    // Kept in call order, so an empty list proves that a question was answered without the model.
    QStringList prompts;
    // The default is a JSON object because the service is expected to take both the reply and the
    // follow-up questions out of it.
    QString answer = u"{\"reply\": \"Grow it\", \"quick_questions\": [\"A\"]}"_s;
    QString failure;

    QCoro::Task<QString> generate(QString prompt) override {
        // The prompt is stored before the failure check, so failed calls are recorded as well.
        prompts << prompt;
        // Inside a coroutine the exception is held in the task and reaches the caller when it
        // awaits the result, just as a failing remote call would.
        if (!failure.isEmpty())
            throw GenerativeError(failure);
        co_return answer;
    }
};

// Waits for the insert to finish, so a summary fetched on the next line already sees the row.
void insert(const QString& table, QJsonObject row) {
    await(supabase().from(table).insert(row).execute());
}

} // namespace

class TestAiService : public QObject {
    Q_OBJECT

private:
    // These three are overwritten by each signIn, because every test has its own backend and
    // earlier ids mean nothing there.
    qint64 m_ws = 0;
    qint64 m_business = 0;
    QString m_uid;

    void signIn(TestBackend& store) {
        m_uid = store.signUp(u"coach@example.com"_s);
        // The workspaces must exist before the next line: getWorkspaceIds throws when the personal
        // or business one is absent.
        await(Auth_Services().ensureWorkspaces());
        const auto ids = WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces()));
        m_ws = ids.value(u"personal"_s);
        m_business = ids.value(u"business"_s);
    }
    // Adds one money row for the signed-in user. A ws of 0 means the personal workspace.
    void record(const QString& type, double amount, const QJsonObject& more = {}, qint64 ws = 0) {
        QJsonObject row{{u"user_id"_s, m_uid},
                        {u"workspace_id"_s, ws ? ws : m_ws},
                        {u"type"_s, type},
                        {u"amount"_s, amount}};
        // Extra columns go in last and replace a default of the same name, which also lets a test
        // set created_at to place a row in the past.
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        insert(u"records"_s, row);
    }

private slots:
    void initTestCase() {
        LangService::reset();
        // The leading u"" makes the joined literal UTF-16, which the _s suffix needs. Replies are
        // compared with LangService texts, so the table has to be loaded before any test runs.
        LangService::setTableFolder(u"" TALLYROW_SOURCE_DIR "/assets/lang"_s);
        await(LangService::load(u"en"_s));
    }
    // LangService state is static and outlives this object, so the folder and the loaded table are
    // put back.
    void cleanupTestCase() {
        LangService::setTableFolder({});
        LangService::reset();
    }

    void moneySummaryIsSummedPerLabel() {
        TestBackend store;
        signIn(store);
        // The label comes from item_name if it holds more than blanks, then from category, then
        // from a fixed word. The leading blank in " Bread" is kept, so 100 and 0.2 join under that
        // exact label as 100.2.
        record(u"sale"_s, 100, {{u"item_name"_s, u" Bread"_s}});
        record(u"sale"_s, 20.1, {{u"category"_s, u"Shop"_s}});
        record(u"sale"_s, 5, {{u"item_name"_s, u"  "_s}});
        record(u"sale"_s, 0.2, {{u"item_name"_s, u" Bread"_s}});
        record(u"expense"_s, 150, {{u"category"_s, u"   "_s}});
        record(u"expense"_s, 10, {{u"category"_s, u"Rent"_s}});
        record(u"investment"_s, 40, {{u"category"_s, u"Shares"_s}});
        // This row and the next two must not count: an unknown type, a date in 2000, and the
        // business workspace. What remains is 100 + 20.1 + 5 + 0.2 = 125.3.
        record(u"refund"_s, 999);
        record(u"sale"_s, 1000, {{u"item_name"_s, u"Old"_s}, {u"created_at"_s, u"2000-01-01T00:00:00Z"_s}});
        record(u"sale"_s, 77, {}, m_business);
        ManualClock clock;
        ScriptedModel model;
        CoachMemory memory;
        AiService service(supabase(), clock, &model, memory);
        const FinancialSnapshot f = await(service._fetchFinancialSnapshot(m_uid, m_ws));
        QCOMPARE(f.salesIncome, 125.3);
        QCOMPARE(f.expenses, 160.0);
        QCOMPARE(f.investments, 40.0);
        // Investments are reported separately and not subtracted: profit is 125.3 - 160, without
        // the 40.
        QCOMPARE(f.profit, 125.3 - 160.0);
        QCOMPARE(f.salesByItem, (LabelledAmounts{{u" Bread"_s, 100.2}, {u"Shop"_s, 20.1}, {u"Sales"_s, 5}}));
        QCOMPARE(f.expensesByCategory, (LabelledAmounts{{u"Uncategorized"_s, 150}, {u"Rent"_s, 10}}));
        QCOMPARE(f.investmentsByCategory, (LabelledAmounts{{u"Shares"_s, 40}}));
    }

    void billsGoalsAndTasks() {
        TestBackend store;
        signIn(store);
        // The clock is fixed at noon on 10 May, so bills due on that day show that whole dates are
        // compared and not times.
        ManualClock clock(QDateTime(QDate(2024, 5, 10), QTime(12, 0)));
        const auto bill = [&](const QString& name, double amount, const QJsonValue& due,
                              const QString& status) {
            insert(u"bills"_s, {{u"user_id"_s, m_uid},
                                {u"workspace_id"_s, m_ws},
                                {u"name"_s, name},
                                {u"amount"_s, amount},
                                {u"due_date"_s, due},
                                {u"status"_s, status}});
        };
        bill(u"Yesterday"_s, 10, u"2024-05-09"_s, u"pending"_s);
        // Past its date but paid, so not overdue. The lent bill below is left out in the same way,
        // yet both count in the total.
        bill(u"Paid late"_s, 20, u"2024-05-01"_s, u"paid"_s);
        bill(u"Lent"_s, 30, u"2024-05-02"_s, u"lent"_s);
        bill(u"Today"_s, 40, u"2024-05-10"_s, u"pending"_s);
        // The window for bills due soon includes the seventh day: 17 May is in, 18 May is out.
        bill(u"In a week"_s, 50, u"2024-05-17"_s, u"pending"_s);
        bill(u"In eight days"_s, 60, u"2024-05-18"_s, u"pending"_s);
        bill(u"No date"_s, 70.5, QJsonValue(), u"pending"_s);
        const auto goal = [&](const QString& title, double current, double target, const QString& status) {
            insert(u"goals"_s, {{u"user_id"_s, m_uid},
                                {u"workspace_id"_s, m_ws},
                                {u"title"_s, title},
                                {u"current_amount"_s, current},
                                {u"target_amount"_s, target},
                                {u"status"_s, status}});
        };
        // A target of 0 must not lead to a division by zero; the progress expected for it is 0.0.
        goal(u"Zero target"_s, 10, 0, u"active"_s);
        goal(u"Over"_s, 150, 100, u"active"_s);
        goal(u"Third"_s, 1, 3, u"active"_s);
        // Completed by its status although nothing was saved, whereas "Over" counts as completed
        // because its amount passed the target.
        goal(u"Marked"_s, 0, 50, u"completed"_s);
        for (int i = 0; i < 8; ++i)
            insert(u"tasks"_s, {{u"user_id"_s, m_uid},
                                {u"workspace_id"_s, m_ws},
                                {u"title"_s, u"T%1"_s.arg(i)},
                                {u"is_completed"_s, i == 2}});
        ScriptedModel model;
        CoachMemory memory;
        AiService service(supabase(), clock, &model, memory);

        const BillsSnapshot bills = await(service._fetchBillsSnapshot(m_uid, m_ws));
        QCOMPARE(bills.billCount, 7);
        // Every bill counts here whatever its status or date: 10 + 20 + 30 + 40 + 50 + 60 + 70.5 =
        // 280.5.
        QCOMPARE(bills.totalAmount, 280.5);
        QCOMPARE(bills.overdueCount, 1);
        QCOMPARE(bills.overdue.constFirst().name, u"Yesterday"_s);
        QCOMPARE(bills.dueSoonCount, 2);
        QCOMPARE(bills.dueSoon.at(0).name, u"Today"_s);
        QCOMPARE(bills.dueSoon.at(1).dueDate, u"2024-05-17"_s);

        const GoalsSnapshot goals = await(service._fetchGoalsSnapshot(m_uid, m_ws));
        QCOMPARE(goals.goalCount, 4);
        QCOMPARE(goals.completedCount, 2);
        QCOMPARE(goals.openCount, 2);
        QCOMPARE(goals.openGoals.at(0).progress, u"0.0"_s);
        QCOMPARE(goals.openGoals.at(1).progress, u"33.3"_s);
        // Progress is capped: 150 of 100 would be 150 percent but is shown as 100.0.
        QCOMPARE(goals.completedGoals.at(0).progress, u"100.0"_s);
        QCOMPARE(goals.completedGoals.at(0).target, 100.0);
        // The mean uses the rounded 33.3 and not the exact third, and the goal marked completed
        // still adds 0: 133.3 / 4 = 33.325.
        QCOMPARE(goals.meanProgress, (0 + 100 + 33.3 + 0) / 4);

        const TasksSnapshot tasks = await(service._fetchTasksSnapshot(m_uid, m_ws));
        QCOMPARE(tasks.taskCount, 8);
        QCOMPARE(tasks.pendingCount, 7);
        // T2 is done, so seven tasks are pending, but only the first five titles are listed. The
        // count is therefore not the length of this list.
        QCOMPARE(tasks.pendingTitles, (QStringList{u"T0"_s, u"T1"_s, u"T3"_s, u"T4"_s, u"T5"_s}));
    }

    void summariesAreKeptThirtySeconds() {
        TestBackend store;
        signIn(store);
        record(u"sale"_s, 10);
        ManualClock clock;
        ScriptedModel model;
        CoachMemory memory;
        AiService service(supabase(), clock, &model, memory);
        QCOMPARE(await(service._fetchFinancialSnapshot(m_uid, m_ws)).salesIncome, 10.0);
        record(u"sale"_s, 5);
        // At exactly 30 seconds the entry is still fresh, so the sale of 5 stays unseen. One more
        // millisecond further down makes it 15.
        clock.advance(30s);
        QCOMPARE(await(service._fetchFinancialSnapshot(m_uid, m_ws)).salesIncome, 10.0);
        // The other workspace has its own entry.
        QCOMPARE(await(service._fetchFinancialSnapshot(m_uid, m_business)).salesIncome, 0.0);
        clock.advance(1ms);
        QCOMPARE(await(service._fetchFinancialSnapshot(m_uid, m_ws)).salesIncome, 15.0);

        // Setting the wall clock back keeps nothing fresh: the cache runs on the monotonic clock.
        record(u"sale"_s, 1);
        clock.setNow(clock.now().addDays(-1));
        clock.advance(31s);
        QCOMPARE(await(service._fetchFinancialSnapshot(m_uid, m_ws)).salesIncome, 16.0);

        // Clearing forgets this user's summaries only.
        memory.snapshotCache.insert(AiService::_cacheKey(u"other"_s, m_ws, u"financial"_s),
                                    {FinancialSnapshot{}, clock.monotonic()});
        record(u"sale"_s, 4);
        // No time passes after the sale of 4, so without this call the cached 16 would come back
        // in place of 20.
        service.clearHistory(m_uid);
        QVERIFY(memory.snapshotCache.contains(AiService::_cacheKey(u"other"_s, m_ws, u"financial"_s)));
        QCOMPARE(await(service._fetchFinancialSnapshot(m_uid, m_ws)).salesIncome, 20.0);
    }

    void rateLimitRollsOverTheHour() {
        TestBackend store;
        signIn(store);
        ManualClock clock;
        ScriptedModel model;
        CoachMemory memory;
        AiService service(supabase(), clock, &model, memory);
        // The first question is stamped at minute 0 and the other nineteen at minute 10, so one
        // stamp alone can expire later. Locally answered questions use up the limit too.
        for (int i = 0; i < 20; ++i) {
            const AiResponse answer = await(service.askAI(u"$"_s, u"my tasks"_s, m_uid, m_ws));
            QVERIFY(answer.instant);
            QVERIFY(answer.reply != LangService::t(u"ai_rate_limit"_s));
            if (i == 0)
                clock.advance(10min);
        }
        const AiResponse refused = await(service.askAI(u"$"_s, u"my tasks"_s, m_uid, m_ws));
        QCOMPARE(refused.reply, LangService::t(u"ai_rate_limit"_s));
        QVERIFY(refused.instant);
        QCOMPARE(refused.quickQuestions, CoachIntents::defaultQuickQuestions());
        // The refused question is not added to the history.
        QCOMPARE(service.history(m_uid).size(), 20);
        // Exactly an hour after the first question it still counts; a moment later it is gone.
        clock.advance(50min);
        QCOMPARE(await(service.askAI(u"$"_s, u"my tasks"_s, m_uid, m_ws)).reply,
                 LangService::t(u"ai_rate_limit"_s));
        // Now the first stamp drops out and 19 remain, leaving room for one question. It also
        // shows that refusals leave no stamp: the two above would have kept the count over the
        // limit.
        clock.advance(1ms);
        QVERIFY(await(service.askAI(u"$"_s, u"my tasks"_s, m_uid, m_ws)).reply !=
                LangService::t(u"ai_rate_limit"_s));
        // The limit is kept per user id, so a different id is answered while this user is back at
        // 20.
        QVERIFY(await(service.askAI(u"$"_s, u"my tasks"_s, u"someone else"_s, m_ws)).reply !=
                LangService::t(u"ai_rate_limit"_s));
        // Clearing keeps the stamps.
        service.clearHistory(m_uid);
        QCOMPARE(await(service.askAI(u"$"_s, u"my tasks"_s, m_uid, m_ws)).reply,
                 LangService::t(u"ai_rate_limit"_s));
    }

    void questionFlow() {
        TestBackend store;
        signIn(store);
        record(u"sale"_s, 1000);
        record(u"expense"_s, 600, {{u"category"_s, u"Stock"_s}});
        ManualClock clock;
        ScriptedModel model;
        CoachMemory memory;
        AiService service(supabase(), clock, &model, memory);

        const AiResponse local = await(service.askAI(u"$"_s, u"Am I profitable?"_s, m_uid, m_ws));
        QVERIFY(local.instant);
        // 1000 in sales less 600 in expenses, shown with the currency sign passed to askAI.
        QVERIFY(local.reply.contains(u"$400.00"_s));
        QVERIFY(model.prompts.isEmpty());

        const AiResponse remote = await(service.askAI(u"$"_s, u"How do I grow my revenue?"_s, m_uid, m_ws));
        QCOMPARE(remote.reply, u"Grow it"_s);
        QCOMPARE(remote.quickQuestions, QStringList{u"A"_s});
        QVERIFY(!remote.instant);
        QCOMPARE(model.prompts.size(), 1);
        QVERIFY(model.prompts.at(0).contains(u"RECENT CONVERSATION:\nUser: Am I profitable?\nCoach: "_s));
        // In the quoted conversation a question is followed by a Coach line. The current question
        // has no answer yet, so it must not appear in that form.
        QVERIFY(!model.prompts.at(0).contains(u"How do I grow my revenue?\nCoach"_s));
        QCOMPARE(service.history(m_uid).size(), 2);

        model.failure = u"Gemini API error 500: boom"_s;
        const AiResponse failed = await(service.askAI(u"$"_s, u"Should I hire?"_s, m_uid, m_ws));
        // The generic reply quotes the error with "Exception: " put before the text the model
        // threw.
        QCOMPARE(failed.reply, LangService::t(u"ai_error_generic"_s,
                                              {{u"error"_s, u"Exception: Gemini API error 500: boom"_s}}));
        QVERIFY(!failed.instant);
        QCOMPARE(failed.quickQuestions, CoachIntents::defaultQuickQuestions());
        QCOMPARE(service.history(m_uid).size(), 2);
        // The failed question counts towards the hourly limit although it left no history entry:
        // three stamps against two entries.
        QCOMPARE(memory.callTimestamps.value(m_uid).size(), 3);

        // After clearing, the prompt quotes no conversation.
        model.failure.clear();
        service.clearHistory(m_uid);
        await(service.askAI(u"$"_s, u"Should I hire?"_s, m_uid, m_ws));
        QVERIFY(!model.prompts.constLast().contains(u"RECENT CONVERSATION"_s));
    }

    void withoutTheServiceLocalAnswersStillWork() {
        TestBackend store;
        signIn(store);
        ManualClock clock;
        // With empty settings the failure appears when a question needs the model, not when the
        // client or the service is built.
        GeminiClient unconfigured(GeminiClient::Settings{});
        CoachMemory memory;
        AiService service(supabase(), clock, &unconfigured, memory);
        const AiResponse remote = await(service.askAI(u"$"_s, u"Should I hire?"_s, m_uid, m_ws));
        QCOMPARE(remote.reply, LangService::t(u"ai_error_generic"_s,
                                              {{u"error"_s, u"Exception: AI service is not configured"_s}}));
        QVERIFY(await(service.askAI(u"$"_s, u"Overdue bills"_s, m_uid, m_ws)).instant);
    }

    void aFailedSummaryGivesTheGenericReply() {
        TestBackend store;
        signIn(store);
        ManualClock clock;
        ScriptedModel model;
        CoachMemory memory;
        AiService service(supabase(), clock, &model, memory);
        // Signing out after signIn leaves m_uid and m_ws filled, so askAI gets valid-looking ids
        // and the failure arises while the bills summary is read.
        store.signOut();
        const AiResponse answer = await(service.askAI(u"$"_s, u"Overdue bills"_s, m_uid, m_ws));
        QVERIFY(!answer.instant);
        // The exact error text is left open, so only the first ten characters are compared. This
        // works while the translated message places its error part after them.
        QVERIFY(answer.reply.startsWith(
            LangService::t(u"ai_error_generic"_s, {{u"error"_s, QString()}}).left(10)));
        QVERIFY(service.history(m_uid).isEmpty());
        // A failed read leaves no cache entry, so a later question reads again and is not answered
        // from an empty summary.
        QVERIFY(memory.snapshotCache.isEmpty());
    }

    void healthScoreReadsTheSummaries() {
        TestBackend store;
        signIn(store);
        record(u"sale"_s, 1000);
        record(u"expense"_s, 600);
        insert(u"goals"_s, {{u"user_id"_s, m_uid},
                            {u"workspace_id"_s, m_ws},
                            {u"title"_s, u"Half"_s},
                            {u"current_amount"_s, 50},
                            {u"target_amount"_s, 100}});
        ManualClock clock;
        ScriptedModel model;
        CoachMemory memory;
        AiService service(supabase(), clock, &model, memory);
        // The score is built from a profit of 400 on sales of 1000 and one goal at 50 percent,
        // with no bills or tasks. A change to the scoring formula can show up here as a different
        // number.
        const HealthScore score = await(service.fetchHealthScore(m_uid, m_ws));
        QCOMPARE(score.shownScore(), 74);
        QCOMPARE(score.band(), HealthScore::Band::Good);
    }
};

QTEST_GUILESS_MAIN(TestAiService)
#include "tst_ai_service.moc"
