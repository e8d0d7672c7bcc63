/*
 * Runs the budget service against a local test backend and checks both its answers and the rows it
 * leaves behind. The pure calculations (rule detection, split by rule, refusal of an unknown rule)
 * need no backend; the tests that store something build their own TestBackend, sign a user up, ask
 * for a workspace id and only then call the service. Results are checked twice where it matters:
 * through the service, and by SQL straight on the store, which does not depend on who is signed
 * in. The order backend, sign-up, workspace has to be kept, because the workspaces belong to the
 * signed-in user.
 */
#include "client/backend_error.h"
#include "client/client.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "services/auth_services.h"
#include "services/planning/budget_service.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/manual_clock.h"
#include "support/test_backend.h"

#include <functional>

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Turns a thrown std::exception into its text, so a test can compare the message in one line. An
// empty string means that nothing was thrown, so an exception with an empty message would look
// like success. Anything not derived from std::exception passes through and fails the test.
QString failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

// Fills only the four numbers that the rule detection tests vary; the other fields keep their
// defaults. The rule is not passed in, since budgetRule() has to work it out from the amounts.
BudgetData budgetOf(double income, double needs, double wants, double savings) {
    BudgetData budget;
    budget.income = income;
    budget.needsAmount = needs;
    budget.wantsAmount = wants;
    budget.savingsAmount = savings;
    return budget;
}

// A valid creation request that tests change one field at a time. The income of 1000 keeps the
// splits easy to check: 50/30/20 gives 500, 300 and 200. The end date lies after the start date,
// so the date check passes unless a test overrides it.
CreateBudgetInput inputFor(qint64 ws, const QString& rule = u"50/30/20"_s) {
    CreateBudgetInput input;
    input.workspaceId = ws;
    input.name = u"March"_s;
    input.income = 1000;
    input.rule = rule;
    input.startDate = QDate(2026, 3, 1);
    input.endDate = QDate(2026, 3, 31);
    return input;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot once per row of
// the slot with the same name and the suffix _data. No state is kept in members, so a test can be
// run alone or moved.
class TestBudgetService : public QObject {
    Q_OBJECT

private slots:
    void detectsTheRuleWithinOnePoint_data();
    void detectsTheRuleWithinOnePoint();
    void amountsPerRule_data();
    void amountsPerRule();
    void unknownRuleIsRefused();
    void defaultNameUsesTheCurrentMonth();

    void createsAndReadsBack();
    void readsOutliveTheService();
    void creationNeedsAnEndDayAfterTheStartDay_data();
    void creationNeedsAnEndDayAfterTheStartDay();
    void oneActiveBudgetPerWorkspace();
    void twoCreationsAtOnceStoreOne();
    void aDirectWriteCannotMakeASecondActiveBudget_data();
    void aDirectWriteCannotMakeASecondActiveBudget();
    void spendingIsSummedByBucket();
    void customLeavesTheStoredAmountsAlone();
    void namedRulesRewriteTheSplit();
    void businessBucketsWriteOneColumn();
    void deleteReportsWhetherARowWent();
    void signedOutFailsOrAnswersFalse();
    void otherUsersBudgetsAreOutOfReach();

private:
    qint64 workspace(const QString& type = u"personal"_s);
    double column(TestBackend& store, const QString& id, const QString& name);
    int budgetCount(TestBackend& store);
};

// Needs a signed-in user and a living TestBackend, because the services here are built without
// naming a client. The workspaces are ensured before they are listed, so the first call after a
// sign-up finds them too. A type that is not in the map gives the default value and not an error.
qint64 TestBudgetService::workspace(const QString& type) {
    await(Auth_Services().ensureWorkspaces());
    return WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces())).value(type);
}

// Reads one stored number past the service, so a test sees what was really written and not what
// the service reports. The id is bound as a parameter, but a column name cannot be bound in SQL
// and is joined into the text, so pass only fixed column names. A missing row gives -1, which
// keeps it apart from a stored 0. The lambda may write to the local by reference because the call
// blocks until it has run.
double TestBudgetService::column(TestBackend& store, const QString& id, const QString& name) {
    double value = -1;
    store.backend().store().runBlocking([&](StoreConnection& c) {
        const auto rows = c.query(u"SELECT "_s + name + u" FROM budgets WHERE id = ?"_s, {id});
        value = rows.isEmpty() ? -1 : rows.first().first().toDouble();
    });
    return value;
}

// Counts the whole table, across users and workspaces, so a row stored in the wrong workspace
// shows up as well.
int TestBudgetService::budgetCount(TestBackend& store) {
    int count = 0;
    store.backend().store().runBlocking([&](StoreConnection& c) {
        count = c.query(u"SELECT count(*) FROM budgets"_s, {}).first().first().toInt();
    });
    return count;
}

// The rule is not stored with the amounts here; it is recognised from their share of the income,
// and what fits no named rule is Custom.
void TestBudgetService::detectsTheRuleWithinOnePoint_data() {
    QTest::addColumn<double>("income");
    QTest::addColumn<double>("needs");
    QTest::addColumn<double>("wants");
    QTest::addColumn<double>("savings");
    QTest::addColumn<QString>("rule");
    QTest::newRow("exact 50/30/20") << 1000.0 << 500.0 << 300.0 << 200.0 << u"50/30/20"_s;
    // The shares are 50.9, 29.5 and 19.6 percent, each less than one point from 50, 30 and 20.
    QTest::newRow("within a point") << 1000.0 << 509.0 << 295.0 << 196.0 << u"50/30/20"_s;
    // 510 of 1000 is 51 percent, exactly one point off, and already counts as Custom: the
    // tolerance excludes its own limit.
    QTest::newRow("a whole point off") << 1000.0 << 510.0 << 300.0 << 190.0 << u"Custom"_s;
    QTest::newRow("60/20/20") << 2000.0 << 1200.0 << 400.0 << 400.0 << u"60/20/20"_s;
    QTest::newRow("70/20/10") << 2000.0 << 1400.0 << 400.0 << 200.0 << u"70/20/10"_s;
    // No share can be taken of an income of 0, so amounts that look like 50/30/20 still read as
    // Custom.
    QTest::newRow("income 0") << 0.0 << 500.0 << 300.0 << 200.0 << u"Custom"_s;
    // The same amounts against 2000 are 25, 15 and 10 percent. Raising the income alone therefore
    // changes the detected rule.
    QTest::newRow("income raised over old amounts") << 2000.0 << 500.0 << 300.0 << 200.0 << u"Custom"_s;
}

void TestBudgetService::detectsTheRuleWithinOnePoint() {
    QFETCH(double, income);
    QFETCH(double, needs);
    QFETCH(double, wants);
    QFETCH(double, savings);
    QFETCH(QString, rule);
    const BudgetData budget = budgetOf(income, needs, wants, savings);
    QCOMPARE(budget.budgetRule(), rule);
    // With no income the percentage has to be a plain 0 and not the infinity that 500 divided by 0
    // would give.
    if (income <= 0)
        QCOMPARE(budget.needsPercent(), 0.0);
}

// Only the Custom rows need the three percentages in the custom column; the named rules carry
// their own, so most of those rows leave the list empty.
void TestBudgetService::amountsPerRule_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<double>("income");
    QTest::addColumn<QList<double>>("custom");
    QTest::addColumn<QList<double>>("amounts");
    QTest::newRow("50/30/20") << u"50/30/20"_s << 2500.0 << QList<double>{} << QList<double>{1250, 750, 500};
    QTest::newRow("60/20/20") << u"60/20/20"_s << 1000.0 << QList<double>{} << QList<double>{600, 200, 200};
    // 70, 20 and 10 percent of 1234.5 come to 864.15, 246.9 and 123.45, so the split keeps cents
    // and does not round to whole units.
    QTest::newRow("70/20/10") << u"70/20/10"_s << 1234.5 << QList<double>{}
                              << QList<double>{864.15, 246.9, 123.45};
    QTest::newRow("custom") << u"Custom"_s << 1000.0 << QList<double>{33.3, 33.3, 33.4}
                            << QList<double>{333, 333, 334};
    // The raw shares are 124.99875, 0 and 874.99125; rounded to the cent they are 125, 0 and
    // 874.99, which still add up to the income of 999.99.
    QTest::newRow("custom to the cent")
        << u"Custom"_s << 999.99 << QList<double>{12.5, 0, 87.5} << QList<double>{125, 0, 874.99};
    // Percentages passed along with a named rule have no effect: 100 is split 50, 30, 20 although
    // 90, 5, 5 was given.
    QTest::newRow("named rule ignores custom")
        << u"50/30/20"_s << 100.0 << QList<double>{90, 5, 5} << QList<double>{50, 30, 20};
}

// value() gives 0 for an index past the end, so an empty custom list turns into three zeros, while
// at() would assert. The amounts list has three entries in each row and can use at(). QCOMPARE
// allows doubles a tiny relative difference, but an expected 0 has to be met exactly.
void TestBudgetService::amountsPerRule() {
    QFETCH(QString, rule);
    QFETCH(double, income);
    QFETCH(QList<double>, custom);
    QFETCH(QList<double>, amounts);
    const BudgetAmounts split =
        BudgetService::calculateAmounts(rule, income, custom.value(0), custom.value(1), custom.value(2));
    QCOMPARE(split.needsAmount, amounts.at(0));
    QCOMPARE(split.wantsAmount, amounts.at(1));
    QCOMPARE(split.savingsAmount, amounts.at(2));
}

// The static calculation throws and names the refused rule in the message, so a mistyped rule does
// not quietly become a Custom split of zeros.
void TestBudgetService::unknownRuleIsRefused() {
    QCOMPARE(failureOf([] { BudgetService::calculateAmounts(u"80/10/10"_s, 100); }),
             u"Unknown rule: 80/10/10"_s);
}

void TestBudgetService::defaultNameUsesTheCurrentMonth() {
    TestBackend store;
    // A fixed clock makes the month in the default name predictable; with the system clock the
    // expected text would change every month.
    ManualClock clock(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
    const BudgetService service(store.client(), clock);
    QCOMPARE(service._defaultName(u"60/20/20"_s), u"60/20/20 Budget \u2013 Mar 2026"_s);
    // Month and day are padded to two digits, as ISO dates require: 5 March becomes 03-05.
    QCOMPARE(BudgetService::_fmt(QDate(2026, 3, 5)), u"2026-03-05"_s);

    // The month of the creation names an unnamed budget, not the month of its start.
    store.signUp(u"ada@example.com"_s);
    CreateBudgetInput input = inputFor(workspace(), u"60/20/20"_s);
    // A name of blanks only counts as no name, so the default takes its place. The dates are set
    // in May and June to differ from the clock's March, which shows where the month in the name
    // comes from.
    input.name = u"  "_s;
    input.startDate = QDate(2026, 5, 5);
    input.endDate = QDate(2026, 6, 4);
    const BudgetData created = await(service.createBudget(input));
    QCOMPARE(created.name, u"60/20/20 Budget \u2013 Mar 2026"_s);
    QCOMPARE(created.startDate, QDate(2026, 5, 5));
}

void TestBudgetService::createsAndReadsBack() {
    TestBackend store;
    // The service is built before anyone has signed up and still works afterwards, so it has to
    // look at the session when a method is called and not when it is constructed.
    const BudgetService service(store.client());
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace();
    // Having no active budget is an ordinary answer, an empty optional, and not an error.
    QCOMPARE(await(service.fetchActiveBudget(ws)), std::nullopt);

    CreateBudgetInput input = inputFor(ws);
    // These two amounts are stored as given. They take no part in the 50/30/20 split, so needs is
    // still 500 further down.
    input.coreAmount = 120.5;
    input.growthAmount = 80;
    const BudgetData created = await(service.createBudget(input));
    QVERIFY(!created.id.isEmpty());
    QCOMPARE(created.name, u"March"_s);
    QCOMPARE(created.status, u"active"_s);
    QCOMPARE(created.income, 1000.0);
    QCOMPARE(created.needsAmount, 500.0);
    QCOMPARE(created.coreAmount, 120.5);
    QCOMPARE(created.growthAmount, 80.0);
    QCOMPARE(created.startDate, QDate(2026, 3, 1));
    QCOMPARE(created.endDate, QDate(2026, 3, 31));
    QCOMPARE(created.spent, SpentAmounts());
    // The spent column is read from the store as well, since the zero totals in the returned
    // budget alone would not show what was written.
    QCOMPARE(column(store, created.id, u"needs_spent"_s), 0.0);

    const std::optional<BudgetData> active = await(service.fetchActiveBudget(ws));
    QVERIFY(active);
    QCOMPARE(active->id, created.id);
    QCOMPARE(active->budgetRule(), u"50/30/20"_s);
    const QList<BudgetData> all = await(service.fetchAllBudgets(ws));
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().id, created.id);
    // The other workspace has none.
    QCOMPARE(await(service.fetchActiveBudget(workspace(u"business"_s))), std::nullopt);
}

// A page that closes while its budgets are read takes its service with it; the reads go on.
void TestBudgetService::readsOutliveTheService() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace();
    const BudgetData created = await(BudgetService(store.client()).createBudget(inputFor(ws)));
    // Held by pointer so that the test can destroy the service while its reads are pending. Both
    // tasks are created first and awaited only after the reset, so the coroutines may not reach
    // back into the service object once they have been suspended.
    auto service = std::make_unique<BudgetService>(store.client());
    QCoro::Task<std::optional<BudgetData>> active = service->fetchActiveBudget(ws);
    QCoro::Task<QList<BudgetData>> all = service->fetchAllBudgets(ws);
    service.reset();
    // A QCoro task can be moved but not copied, so it is handed over to await and not used again.
    const std::optional<BudgetData> read = await(std::move(active));
    QVERIFY(read);
    QCOMPARE(read->id, created.id);
    QCOMPARE(await(std::move(all)).size(), 1);
}

void TestBudgetService::creationNeedsAnEndDayAfterTheStartDay_data() {
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("accepted");
    // A budget of a single day is refused: the end has to be strictly later than the start. The
    // next two rows sit on either side of that limit.
    QTest::newRow("same day") << QDate(2026, 3, 5) << QDate(2026, 3, 5) << false;
    QTest::newRow("end before") << QDate(2026, 3, 5) << QDate(2026, 3, 4) << false;
    QTest::newRow("next day") << QDate(2026, 3, 5) << QDate(2026, 3, 6) << true;
    // The night the clocks go forward is still a whole calendar day.
    QTest::newRow("across a clock change") << QDate(2026, 3, 28) << QDate(2026, 3, 29) << true;
}

void TestBudgetService::creationNeedsAnEndDayAfterTheStartDay() {
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(bool, accepted);
    TestBackend store;
    const BudgetService service(store.client());
    store.signUp(u"ada@example.com"_s);
    CreateBudgetInput input = inputFor(workspace());
    input.startDate = start;
    input.endDate = end;
    // The same call serves accepted and refused rows: an empty text means that the budget was
    // created.
    const QString failure = failureOf([&] { await(service.createBudget(input)); });
    QCOMPARE(failure.isEmpty(), accepted);
    if (!accepted)
        QCOMPARE(failure, BudgetService::endDateMessage);
    // A refusal must leave nothing behind, so the table is counted and not just the message
    // compared.
    QCOMPARE(budgetCount(store), accepted ? 1 : 0);
}

void TestBudgetService::oneActiveBudgetPerWorkspace() {
    TestBackend store;
    const BudgetService service(store.client());
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace();
    await(service.createBudget(inputFor(ws)));
    bool refused = false;
    // Only the dedicated exception type is caught. Any other failure leaves the test as an error
    // and cannot pass for the expected refusal.
    try {
        await(service.createBudget(inputFor(ws, u"60/20/20"_s)));
    } catch (const ActiveBudgetExistsException&) {
        refused = true;
    }
    QVERIFY(refused);
    QCOMPARE(budgetCount(store), 1);
    // The business workspace is another planner.
    await(service.createBudget(inputFor(workspace(u"business"_s))));
    // The count rises from 1 to 2, so the limit holds per workspace and not per user.
    QCOMPARE(budgetCount(store), 2);
}

void TestBudgetService::twoCreationsAtOnceStoreOne() {
    TestBackend store;
    const BudgetService service(store.client());
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace();
    // Both are sent before either answers; the check and the insert of each are one step.
    QCoro::Task<BudgetData> first = service.createBudget(inputFor(ws));
    // Started while the first creation is still open. If a creation looked for an active budget in
    // one step and inserted in another, both could find none and both would store a row.
    QCoro::Task<BudgetData> second = service.createBudget(inputFor(ws, u"70/20/10"_s));
    int refused = 0;
    // The loop goes over pointers because the tasks cannot be copied into a list. Which of the two
    // loses is left open; only the number of refusals, exactly one, is checked.
    for (QCoro::Task<BudgetData>* task : {&first, &second}) {
        try {
            await(std::move(*task));
        } catch (const ActiveBudgetExistsException&) {
            ++refused;
        }
    }
    QCOMPARE(refused, 1);
    QCOMPARE(budgetCount(store), 1);
}

// The expected text is the SQLSTATE code of the backend's error, where 23505 stands for a unique
// violation; an empty text means that the write is accepted.
void TestBudgetService::aDirectWriteCannotMakeASecondActiveBudget_data() {
    QTest::addColumn<bool>("byUpdate");
    QTest::addColumn<bool>("otherWorkspace");
    QTest::addColumn<QString>("error");
    QTest::addRow("insert beside the active one") << false << false << u"23505"_s;
    QTest::addRow("a past one made active again") << true << false << u"23505"_s;
    QTest::addRow("insert in the other workspace") << false << true << QString();
}

// The one active budget is kept by the store, not only by the create call: a write that goes round
// it is refused.
void TestBudgetService::aDirectWriteCannotMakeASecondActiveBudget() {
    QFETCH(bool, byUpdate);
    QFETCH(bool, otherWorkspace);
    QFETCH(QString, error);
    TestBackend store;
    const BudgetService service(store.client());
    const QString uid = store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace();
    await(service.createBudget(inputFor(ws)));
    // The row is dated January while the active budget covers March, so it is the status that
    // causes the conflict and not overlapping dates. For the update case it starts as completed,
    // which may stand beside an active budget.
    const QJsonObject row{{u"user_id"_s, uid},
                          {u"workspace_id"_s, otherWorkspace ? workspace(u"business"_s) : ws},
                          {u"start_date"_s, u"2026-01-01"_s},
                          {u"end_date"_s, u"2026-01-31"_s},
                          {u"income"_s, 500},
                          {u"status"_s, byUpdate ? u"completed"_s : u"active"_s}};
    // Reduces the whole write to an error code, empty on success. The return type is spelled out
    // because the empty braces at the end give the compiler nothing to deduce from.
    const QString failure = [&]() -> QString {
        try {
            // The insert asks for the new id back, since the update that may follow has to address
            // exactly this row.
            const QJsonObject stored =
                await(store.client().from(u"budgets"_s).insert(row).select(u"id"_s).single().execute())
                    .toObject();
            if (byUpdate)
                await(store.client()
                          .from(u"budgets"_s)
                          .update(QJsonObject{{u"status"_s, u"active"_s}})
                          .eq(u"id"_s, stored[u"id"_s].toString())
                          .execute());
        } catch (const BackendError& e) {
            return e.code();
        }
        return {};
    }();
    QCOMPARE(failure, error);
    // The condition groups as (empty error or byUpdate) ? 2 : 1. A refused insert leaves 1 row. A
    // refused update leaves 2, because its completed row went in before the update failed, and the
    // other workspace also ends with 2.
    QCOMPARE(budgetCount(store), error.isEmpty() || byUpdate ? 2 : 1);
    // The create call still answers with its own refusal.
    bool refused = false;
    // The first budget in ws is still active in all three rows, so the service has to refuse here,
    // with its own exception type and not with the store's BackendError.
    try {
        await(service.createBudget(inputFor(ws, u"60/20/20"_s)));
    } catch (const ActiveBudgetExistsException&) {
        refused = true;
    }
    QVERIFY(refused);
}

void TestBudgetService::spendingIsSummedByBucket() {
    TestBackend store;
    const BudgetService service(store.client());
    const QString uid = store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace();
    const qint64 business = workspace(u"business"_s);
    const BudgetData budget = await(service.createBudget(inputFor(ws)));

    // Writes expenses straight into the table, because the service only reads them. Budget and
    // group are QJsonValue and not strings so that a row can carry a null in either.
    const auto record = [&](qint64 workspaceId, const QJsonValue& budgetId, const QJsonValue& group,
                            double amount) {
        await(store.client()
                  .from(u"records"_s)
                  .insert(QJsonObject{{u"user_id"_s, uid},
                                      {u"workspace_id"_s, workspaceId},
                                      {u"type"_s, u"expense"_s},
                                      {u"category"_s, u"Test"_s},
                                      {u"amount"_s, amount},
                                      {u"budget_id"_s, budgetId},
                                      {u"budget_group"_s, group}})
                  .execute());
    };
    // The group is matched without regard to case: Needs and needs go into one bucket, 100.1 + 0.2
    // = 100.3. The rows of 999 further down must be left out, and a single one of them would throw
    // the sums off by far too much to miss.
    record(ws, budget.id, u"Needs"_s, 100.1);
    record(ws, budget.id, u"needs"_s, 0.2);
    record(ws, budget.id, u"WANTS"_s, 40);
    record(ws, budget.id, u"savings"_s, 12.5);
    record(ws, budget.id, u"core"_s, 7);
    record(ws, budget.id, u"growth"_s, 3);
    record(ws, budget.id, u"rent"_s, 999);        // no bucket
    record(ws, budget.id, QJsonValue(), 999);     // no group
    record(ws, QJsonValue(), u"needs"_s, 999);    // no budget
    record(business, budget.id, u"needs"_s, 999); // another workspace

    const std::optional<BudgetData> active = await(service.fetchActiveBudget(ws));
    QVERIFY(active);
    // The order of the values is needs, wants, core, growth, savings. Together they make 162.8,
    // the total checked next.
    QCOMPARE(active->spent, (SpentAmounts{100.3, 40, 7, 3, 12.5}));
    QCOMPARE(active->spent.total(), 162.8);
    // The list read has to attach the same sums as the read of the active budget.
    QCOMPARE(await(service.fetchAllBudgets(ws)).first().spent, active->spent);
}

void TestBudgetService::customLeavesTheStoredAmountsAlone() {
    TestBackend store;
    const BudgetService service(store.client());
    store.signUp(u"ada@example.com"_s);
    CreateBudgetInput input = inputFor(workspace(), u"Custom"_s);
    // 45, 35 and 20 percent of 1000 are stored as 450, 350 and 200, and match none of the named
    // rules.
    input.customNeeds = 45;
    input.customWants = 35;
    input.customSavings = 20;
    const BudgetData budget = await(service.createBudget(input));
    QCOMPARE(budget.budgetRule(), u"Custom"_s);

    // Under Custom only the income changes. The amounts stay at 450, 350 and 200 although they are
    // now just 22.5, 17.5 and 10 percent of 2000: no percentages are passed here from which a new
    // split could be made.
    QVERIFY(await(service.saveBudgetPlan(budget.id, u"Custom"_s, 2000)));
    QCOMPARE(column(store, budget.id, u"income"_s), 2000.0);
    QCOMPARE(column(store, budget.id, u"needs_amount"_s), 450.0);
    QCOMPARE(column(store, budget.id, u"wants_amount"_s), 350.0);
    QCOMPARE(column(store, budget.id, u"savings_amount"_s), 200.0);

    // Changing the rule to Custom takes a different method but keeps to the same rule: the stored
    // amounts are not recalculated.
    await(service.updateBudgetRule(u"Custom"_s, budget.id, 2000));
    QCOMPARE(column(store, budget.id, u"needs_amount"_s), 450.0);
    QCOMPARE(column(store, budget.id, u"savings_amount"_s), 200.0);

    // A saved plan for a row that is not there is no success.
    QVERIFY(!await(service.saveBudgetPlan(u"00000000-0000-4000-8000-000000000000"_s, u"Custom"_s, 5)));
}

void TestBudgetService::namedRulesRewriteTheSplit() {
    TestBackend store;
    const BudgetService service(store.client());
    store.signUp(u"ada@example.com"_s);
    const BudgetData budget = await(service.createBudget(inputFor(workspace())));

    // After this the 500 for needs is a quarter of the income, so the budget no longer follows
    // 50/30/20 until a rule is applied again.
    await(service.updateIncome(budget.id, 2000));
    QCOMPARE(column(store, budget.id, u"income"_s), 2000.0);
    QCOMPARE(column(store, budget.id, u"needs_amount"_s), 500.0); // only the income changes

    // A named rule recalculates the split from the income passed in: 70 percent of 2000 is 1400
    // and 10 percent is 200.
    await(service.updateBudgetRule(u"70/20/10"_s, budget.id, 2000));
    QCOMPARE(column(store, budget.id, u"income"_s), 2000.0);
    QCOMPARE(column(store, budget.id, u"needs_amount"_s), 1400.0);
    QCOMPARE(column(store, budget.id, u"savings_amount"_s), 200.0);

    // Saving a plan sets income and split in one call: 60 percent of 3000 is 1800 and 20 percent
    // is 600.
    QVERIFY(await(service.saveBudgetPlan(budget.id, u"60/20/20"_s, 3000)));
    QCOMPARE(column(store, budget.id, u"income"_s), 3000.0);
    QCOMPARE(column(store, budget.id, u"needs_amount"_s), 1800.0);
    QCOMPARE(column(store, budget.id, u"wants_amount"_s), 600.0);
}

void TestBudgetService::businessBucketsWriteOneColumn() {
    TestBackend store;
    const BudgetService service(store.client());
    store.signUp(u"ada@example.com"_s);
    const BudgetData budget = await(service.createBudget(inputFor(workspace())));
    // Each call may touch its own column only. The savings bucket shares savings_amount with the
    // rule split, so its 200 is replaced by 250, while needs keeps the 500 from creation.
    await(service.updateBusinessBucket(u"core"_s, budget.id, 1500.75));
    await(service.updateBusinessBucket(u"growth"_s, budget.id, 300));
    await(service.updateBusinessBucket(u"savings"_s, budget.id, 250));
    QCOMPARE(column(store, budget.id, u"core_amount"_s), 1500.75);
    QCOMPARE(column(store, budget.id, u"growth_amount"_s), 300.0);
    QCOMPARE(column(store, budget.id, u"savings_amount"_s), 250.0);
    QCOMPARE(column(store, budget.id, u"needs_amount"_s), 500.0);

    // An unknown bucket fails before any request, signed out or not.
    store.signOut();
    // Signed out on purpose: if the session were checked first, the message would be the one about
    // authentication.
    QCOMPARE(failureOf([&] { await(service.updateBusinessBucket(u"wants"_s, budget.id, 1)); }),
             u"Unknown bucket: wants"_s);
}

void TestBudgetService::deleteReportsWhetherARowWent() {
    TestBackend store;
    const BudgetService service(store.client());
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace();
    const BudgetData budget = await(service.createBudget(inputFor(ws)));
    QVERIFY(await(service.deleteBudget(budget.id)));
    // The second delete finds no row and answers false; it does not throw.
    QVERIFY(!await(service.deleteBudget(budget.id)));
    QCOMPARE(await(service.fetchActiveBudget(ws)), std::nullopt);
    // Once it is gone, a new one may be made.
    await(service.createBudget(inputFor(ws)));
}

// The ids 1 and b belong to nothing. Reads, creation and the single updates throw the same
// message, whereas saving a plan and deleting answer false, so callers of those two have to look
// at the result.
void TestBudgetService::signedOutFailsOrAnswersFalse() {
    TestBackend store;
    const BudgetService service(store.client());
    const QString message = BudgetService::notAuthenticatedMessage;
    QCOMPARE(failureOf([&] { await(service.fetchActiveBudget(1)); }), message);
    QCOMPARE(failureOf([&] { await(service.fetchAllBudgets(1)); }), message);
    QCOMPARE(failureOf([&] { await(service.createBudget(inputFor(1))); }), message);
    QCOMPARE(failureOf([&] { await(service.updateIncome(u"b"_s, 1)); }), message);
    QCOMPARE(failureOf([&] { await(service.updateBudgetRule(u"50/30/20"_s, u"b"_s, 1)); }), message);
    QCOMPARE(failureOf([&] { await(service.updateBusinessBucket(u"core"_s, u"b"_s, 1)); }), message);
    QVERIFY(!await(service.saveBudgetPlan(u"b"_s, u"50/30/20"_s, 1)));
    QVERIFY(!await(service.deleteBudget(u"b"_s)));
    // The date check comes first.
    CreateBudgetInput sameDay = inputFor(1);
    // Signed out and with a bad date at once: the date message wins, so the input is checked
    // before the session.
    sameDay.endDate = sameDay.startDate;
    QCOMPARE(failureOf([&] { await(service.createBudget(sameDay)); }), BudgetService::endDateMessage);
}

void TestBudgetService::otherUsersBudgetsAreOutOfReach() {
    TestBackend store;
    const BudgetService service(store.client());
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace();
    const BudgetData budget = await(service.createBudget(inputFor(ws)));
    // Signing up also switches the session, so from here on the calls run as the second user, with
    // the first user's workspace and budget ids.
    store.signUp(u"bob@example.com"_s);
    QCOMPARE(await(service.fetchAllBudgets(ws)).size(), 0);
    QVERIFY(!await(service.deleteBudget(budget.id)));
    QVERIFY(!await(service.saveBudgetPlan(budget.id, u"60/20/20"_s, 1)));
    // Updating the income reports a row out of reach by throwing, where the two calls above answer
    // false.
    QVERIFY(!failureOf([&] { await(service.updateIncome(budget.id, 5)); }).isEmpty());
    // Read by SQL and not through the second user's session, which would not find the row. The
    // income is still the 1000 from creation.
    QCOMPARE(column(store, budget.id, u"income"_s), 1000.0);
}

QTEST_GUILESS_MAIN(TestBudgetService)
#include "tst_budget_service.moc"
