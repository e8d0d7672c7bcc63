/*
 * Tests the task model and TaskService from timestamp parsing up to paged lists. The model tests
 * build Task values by hand and compare dates in one fixed time zone. The service tests make a
 * TestBackend, put a TaskService on its client, sign a user up and only then ask for workspace
 * ids, because the rows belong to a user and a workspace. Where an order or a missing value can't
 * be set through the service, they write to the tasks table directly and then read back through
 * the service or the client. Asynchronous calls go through await, so a failed call surfaces as an
 * exception in the test.
 */
#include "client/client.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "services/auth_services.h"
#include "services/planning/task_service.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <algorithm>
#include <ctime>
#include <functional>

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// No zone is given, so QDateTime takes the process's local time and the instant depends on the TZ
// set in initTestCase. Qt Test runs the _data functions after initTestCase, so their rows are
// built in that zone too.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

// Only the due date and the completion vary; the other fields are fixed because the label and
// overdue tests don't look at them.
Task dueAt(const std::optional<QDateTime>& due, bool completed = false) {
    return Task(u"t-1"_s, u"u-1"_s, u"Pay rent"_s, std::nullopt, due, completed, local(2026, 1, 1));
}

// Turns a thrown std::exception into its message, so a test can compare failures as strings. An
// empty result stands for a call that ended normally; an exception of another type passes through
// and fails the test.
QString failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

// Makes sure the workspaces exist before reading the list, then picks the id by type. It works for
// whoever is signed in at that moment, so the tests call it after signUp, and again after
// switching users.
qint64 workspace(const QString& type) {
    await(Auth_Services().ensureWorkspaces());
    return WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces())).value(type);
}

} // namespace

// Qt Test runs the private slots in the order of declaration and finds the rows for a test by its
// name plus _data. Renaming one of such a pair without the other leaves QFETCH without its data. A
// new test must be declared here as a slot to run at all.
class TestTaskService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void parseTs_data();
    void parseTs();
    void fromMapReadsNullsAndRefusesWrongTypes();
    void dueLabelCountsCalendarDays_data();
    void dueLabelCountsCalendarDays();
    void overdueIsADayBeforeToday_data();
    void overdueIsADayBeforeToday();
    void copyWithKeepsIdentityAndClearsTheDueDate();

    void signedOutFailsBeforeAnyRequest();
    void tasksComeOpenFirstThenByDueDateWithUndatedLast();
    void createsUpdatesTogglesAndDeletes();
    void tasksStayInTheirWorkspaceAndUser();
    void goalsSummaryCountsAndAveragesInTheStore();
    void pagesJoinWithoutGapsOrRepeats_data();
    void pagesJoinWithoutGapsOrRepeats();
    void pageFailsOnBadParameters_data();
    void pageFailsOnBadParameters();
    void pageRowsReadAsASelectOfTheirTable();
    void countsComeWithoutRows_data();
    void countsComeWithoutRows();
};

void TestTaskService::initTestCase() {
    // A zone with a clock change: a day there is not always 24 hours.
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library read the changed TZ; the local times built later rely on it.
    tzset();
}

// The expected values are Berlin wall times: one hour ahead of UTC in March, two in July. So 10:15
// without a zone becomes 11:15 on 3 March but 12:15 on 3 July.
void TestTaskService::parseTs_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("zoneless with a blank is UTC")
        << QJsonValue(u"2026-03-03 10:15:00"_s) << local(2026, 3, 3, 11, 15);
    QTest::newRow("zoneless with T is UTC")
        << QJsonValue(u"2026-07-03T10:15:00.250"_s) << local(2026, 7, 3, 12, 15).addMSecs(250);
    // The blanks around the text are part of the case: the parser has to accept them.
    QTest::newRow("Z") << QJsonValue(u" 2026-03-03T10:15:00.000Z "_s) << local(2026, 3, 3, 11, 15);
    // 10:15 at +03:00 is 07:15 UTC, which is 08:15 in Berlin. Dropping the offset would give 11:15
    // instead.
    QTest::newRow("plus offset kept")
        << QJsonValue(u"2026-03-03T10:15:00+03:00"_s) << local(2026, 3, 3, 8, 15);
    // 10:15 at -05:00 is 15:15 UTC, so 16:15 in Berlin. The minus sign needs its own row because
    // the date part also holds dashes.
    QTest::newRow("minus offset kept")
        << QJsonValue(u"2026-03-03T10:15:00-05:00"_s) << local(2026, 3, 3, 16, 15);
}

void TestTaskService::parseTs() {
    QFETCH(QJsonValue, value);
    QFETCH(QDateTime, expected);
    const QDateTime parsed = Task::_parseTs(value);
    QCOMPARE(parsed, expected);
    // QDateTime's equality compares instants, so a result still in UTC would pass the line above.
    // Labels count calendar days, which makes the local form matter.
    QCOMPARE(parsed.timeSpec(), Qt::LocalTime);
}

// Nulls in optional columns read as no value, a null completion reads as open, and an unreadable
// creation time falls back to the current time. A wrong type in the id, user, title or description
// is refused with an exception instead.
void TestTaskService::fromMapReadsNullsAndRefusesWrongTypes() {
    QJsonObject row{{u"id"_s, u"t-9"_s},
                    {u"user_id"_s, u"u-1"_s},
                    {u"title"_s, u"Call"_s},
                    {u"description"_s, QJsonValue()},
                    {u"due_date"_s, QJsonValue()},
                    {u"is_completed"_s, QJsonValue()},
                    {u"created_at"_s, u"garbage"_s}};
    const QDateTime before = QDateTime::currentDateTime();
    const Task task = Task::fromMap(row);
    QCOMPARE(task.description(), std::nullopt);
    QCOMPARE(task.dueDate(), std::nullopt);
    QVERIFY(!task.isCompleted());
    // The lower bound is taken before the call, with a second of slack, since the fallback time
    // can't be known exactly.
    QVERIFY(task.createdAt() >= before.addSecs(-1));
    QCOMPARE(task.dueLabel(), QString());

    for (const QString& column : {u"id"_s, u"user_id"_s, u"title"_s, u"description"_s}) {
        // Starts from a fresh copy in each pass, so exactly one column is wrong and the failure
        // can be put down to it.
        QJsonObject bad = row;
        bad.insert(column, QJsonValue(true));
        QVERIFY2(!failureOf([&] { Task::fromMap(bad); }).isEmpty(), qPrintable(column));
    }
}

// Each row gives the day taken as today, a due time and the label wanted. The rows sit at the
// edges where counting elapsed hours and counting dates give different answers.
void TestTaskService::dueLabelCountsCalendarDays_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDateTime>("due");
    QTest::addColumn<QString>("label");
    const QDate today(2026, 3, 10);
    QTest::newRow("today's midnight") << today << local(2026, 3, 10) << u"Due today"_s;
    QTest::newRow("late today") << today << local(2026, 3, 10, 23, 59) << u"Due today"_s;
    QTest::newRow("tomorrow's midnight") << today << local(2026, 3, 11) << u"Due tomorrow"_s;
    // 23:00 on 11 March is 47 hours after the midnight that starts the 10th, yet it is the next
    // date, so the label says tomorrow.
    QTest::newRow("47 hours ahead is two days") << today << local(2026, 3, 11, 23) << u"Due tomorrow"_s;
    QTest::newRow("three days") << today << local(2026, 3, 13) << u"Due in 3d"_s;
    QTest::newRow("yesterday's midnight") << today << local(2026, 3, 9) << u"Overdue 1d"_s;
    // 15:00 on the 9th is only nine hours before today's midnight. Whole elapsed days would come
    // to 0, the dates differ by 1.
    QTest::newRow("yesterday afternoon") << today << local(2026, 3, 9, 15) << u"Overdue 1d"_s;
    // From 08:00 on the 7th to midnight of the 10th is 2 days and 16 hours; the difference of
    // dates is 3.
    QTest::newRow("three days ago") << today << local(2026, 3, 7, 8) << u"Overdue 3d"_s;
    // The clock moves forward in the night to 29 March: 30 March is 47 hours away, still two days.
    QTest::newRow("across spring forward") << QDate(2026, 3, 28) << local(2026, 3, 30) << u"Due in 2d"_s;
    // The same 47 hours backwards: cutting them to whole days of 24 hours would give 1 instead of
    // 2.
    QTest::newRow("back across spring forward")
        << QDate(2026, 3, 30) << local(2026, 3, 28) << u"Overdue 2d"_s;
    // And back in the night to 25 October: 26 October is 49 hours away, still two days.
    QTest::newRow("across fall back") << QDate(2026, 10, 24) << local(2026, 10, 26) << u"Due in 2d"_s;
    // Midnight UTC on 11 March is 01:00 in Berlin on the same date. The due time is converted to
    // local time before its date is taken.
    QTest::newRow("a UTC midnight") << today << QDateTime(QDate(2026, 3, 11), QTime(0, 0), Qt::UTC)
                                    << u"Due tomorrow"_s;
}

void TestTaskService::dueLabelCountsCalendarDays() {
    QFETCH(QDate, today);
    QFETCH(QDateTime, due);
    QFETCH(QString, label);
    QCOMPARE(dueAt(due).dueLabelOn(today), label);
    // A task without a due date has an empty label, whichever day is passed as today.
    QCOMPARE(dueAt(std::nullopt).dueLabelOn(today), QString());
}

// Overdue means that the due date lies before 10 March and the task is open. A time already past
// on the day itself, such as 01:00, doesn't count.
void TestTaskService::overdueIsADayBeforeToday_data() {
    QTest::addColumn<QDateTime>("due");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<bool>("overdue");
    QTest::newRow("today, hours past") << local(2026, 3, 10, 1) << false << false;
    QTest::newRow("yesterday, late") << local(2026, 3, 9, 23, 59) << false << true;
    QTest::newRow("completed yesterday") << local(2026, 3, 9) << true << false;
    QTest::newRow("tomorrow") << local(2026, 3, 11) << false << false;
}

void TestTaskService::overdueIsADayBeforeToday() {
    QFETCH(QDateTime, due);
    QFETCH(bool, completed);
    QFETCH(bool, overdue);
    QCOMPARE(dueAt(due, completed).isOverdueOn(QDate(2026, 3, 10)), overdue);
}

// The arguments are title, description, due date, completion and a flag that clears the due date.
// A plain std::nullopt keeps the old value.
void TestTaskService::copyWithKeepsIdentityAndClearsTheDueDate() {
    const Task task(u"t-1"_s, u"u-1"_s, u"Call"_s, u"Bank"_s, local(2026, 3, 1), false, local(2026, 1, 1));
    const Task done = task.copyWith(std::nullopt, std::nullopt, std::nullopt, true);
    QVERIFY(done.isCompleted());
    QCOMPARE(done.description(), std::optional<QString>(u"Bank"_s));
    QCOMPARE(done.dueDate(), task.dueDate());
    // An empty std::optional<QString> is a given value of none, so it clears the description where
    // std::nullopt would keep it. The final flag wins over the new date of 1 April passed beside
    // it. Id, user and creation time have no argument and carry over.
    const Task cleared =
        task.copyWith(u"Visit"_s, std::optional<QString>(), local(2026, 4, 1), std::nullopt, true);
    QCOMPARE(cleared.id(), task.id());
    QCOMPARE(cleared.userId(), task.userId());
    QCOMPARE(cleared.createdAt(), task.createdAt());
    QCOMPARE(cleared.title(), u"Visit"_s);
    QCOMPARE(cleared.description(), std::nullopt);
    QCOMPARE(cleared.dueDate(), std::nullopt);
}

// No signUp comes before these calls, so there is no session. Each of the six must fail with the
// same message, whatever id or workspace it was given.
void TestTaskService::signedOutFailsBeforeAnyRequest() {
    TestBackend store;
    const TaskService service(store.client());
    const QString expected = TaskService::notAuthenticatedMessage;
    QCOMPARE(failureOf([&] { await(service.getTasks(1)); }), expected);
    QCOMPARE(failureOf([&] { await(service.createTask(u"A"_s, std::nullopt, std::nullopt, 1)); }), expected);
    QCOMPARE(failureOf([&] { await(service.updateTask(dueAt(std::nullopt))); }), expected);
    QCOMPARE(failureOf([&] { await(service.toggleTask(u"t"_s, true)); }), expected);
    QCOMPARE(failureOf([&] { await(service.deleteTask(u"t"_s)); }), expected);
    QCOMPARE(failureOf([&] { await(service.getGoalsSummary(1)); }), expected);
}

// The tasks are created in a mixed order, so the order of insertion can't produce the expected
// list by chance.
void TestTaskService::tasksComeOpenFirstThenByDueDateWithUndatedLast() {
    TestBackend store;
    const TaskService service(store.client());
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace(u"personal"_s);
    const auto create = [&](const QString& title, const std::optional<QDateTime>& due) {
        return await(service.createTask(title, std::nullopt, due, ws));
    };
    const Task undatedOld = create(u"undated old"_s, std::nullopt);
    const Task late = create(u"late"_s, local(2026, 5, 2));
    // Has the earliest due date of all, yet must come after the open tasks: completion is compared
    // before the date.
    const Task doneEarly = create(u"done early"_s, local(2026, 1, 1));
    const Task undatedNew = create(u"undated new"_s, std::nullopt);
    const Task early = create(u"early"_s, local(2026, 5, 1));
    const Task doneUndated = create(u"done undated"_s, std::nullopt);
    await(service.toggleTask(doneEarly.id(), true));
    await(service.toggleTask(doneUndated.id(), true));
    // Newest first among equals: set the creation times apart.
    store.backend().store().runBlocking([&](StoreConnection& c) {
        // Milliseconds times 1000 gives microseconds since the epoch, the unit written to
        // created_at. The two undated open tasks then lie a month apart, and the newer one comes
        // first.
        c.exec(u"UPDATE tasks SET created_at = ? WHERE id = ?"_s,
               {local(2026, 1, 1).toMSecsSinceEpoch() * 1000, undatedOld.id()});
        c.exec(u"UPDATE tasks SET created_at = ? WHERE id = ?"_s,
               {local(2026, 2, 1).toMSecsSinceEpoch() * 1000, undatedNew.id()});
    });

    QStringList titles;
    for (const Task& task : await(service.getTasks(ws)))
        titles << task.title();
    QCOMPARE(titles, (QStringList{u"early"_s, u"late"_s, u"undated new"_s, u"undated old"_s, u"done early"_s,
                                  u"done undated"_s}));
}

// Follows one task through its life. Title and description are trimmed both on creation and on
// update.
void TestTaskService::createsUpdatesTogglesAndDeletes() {
    TestBackend store;
    const TaskService service(store.client());
    const QString uid = store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace(u"business"_s);

    const QDateTime due = local(2026, 6, 30);
    const Task created = await(service.createTask(u"  Stock count "_s, u"   "_s, due, ws));
    QCOMPARE(created.userId(), uid);
    QCOMPARE(created.title(), u"Stock count"_s);
    // The service trims; turning an empty description into none is the page's part.
    QCOMPARE(created.description(), std::optional<QString>(QString()));
    // The due date has to survive the way through the store as the same instant.
    QCOMPARE(created.dueDate(), std::optional<QDateTime>(due));
    QVERIFY(!created.isCompleted());

    await(service.toggleTask(created.id(), true));
    // This copy comes from the task as first created, so it still says open while the stored row
    // is already completed. The update must leave that stored state alone. The last argument
    // clears the due date.
    const Task edited = created.copyWith(u" Stock take "_s, std::optional<QString>(u" shelves "_s),
                                         std::nullopt, false, true);
    const Task updated = await(service.updateTask(edited));
    QCOMPARE(updated.title(), u"Stock take"_s);
    QCOMPARE(updated.description(), std::optional<QString>(u"shelves"_s));
    QCOMPARE(updated.dueDate(), std::nullopt);
    // An edit never writes the completion.
    QVERIFY(updated.isCompleted());

    await(service.deleteTask(created.id()));
    QVERIFY(await(service.getTasks(ws)).isEmpty());
}

// Checks both borders: a task shows only in its own workspace, and another signed-in user can
// neither see nor change it.
void TestTaskService::tasksStayInTheirWorkspaceAndUser() {
    TestBackend store;
    const TaskService service(store.client());
    store.signUp(u"ada@example.com"_s);
    const qint64 personal = workspace(u"personal"_s);
    const qint64 business = workspace(u"business"_s);
    const Task mine = await(service.createTask(u"Mine"_s, std::nullopt, std::nullopt, personal));
    QCOMPARE(await(service.getTasks(personal)).size(), 1);
    QVERIFY(await(service.getTasks(business)).isEmpty());

    store.signUp(u"bob@example.com"_s);
    const qint64 bobs = workspace(u"personal"_s);
    // Asking for another user's workspace gives an empty list, not a failure.
    QVERIFY(await(service.getTasks(personal)).isEmpty());
    // Another user's id changes nothing of Ada's row.
    await(service.deleteTask(mine.id()));
    // Updating a row the user doesn't own fails, while the delete above ends quietly: an exception
    // there would have failed the test.
    QVERIFY(!failureOf([&] { await(service.updateTask(mine.copyWith(u"Taken"_s))); }).isEmpty());
    QVERIFY(await(service.getTasks(bobs)).isEmpty());
    // Bob can't see the row, so only Ada's own list can show that it was neither deleted nor
    // renamed.
    store.signIn(u"ada@example.com"_s);
    const QList<Task> kept = await(service.getTasks(personal));
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().title(), u"Mine"_s);
}

void TestTaskService::goalsSummaryCountsAndAveragesInTheStore() {
    TestBackend store;
    const TaskService service(store.client());
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace(u"personal"_s);
    // With no goals the summary equals a default-constructed one, so the average must not be a
    // division by zero.
    QCOMPARE(await(service.getGoalsSummary(ws)), TaskGoalsSummary{});

    // Inserts through the client as the signed-in user. It dereferences the current session, so it
    // may run only after signUp.
    const auto goal = [&](double target, double current, const QString& status) {
        await(store.client()
                  .from(u"goals"_s)
                  .insert(QJsonObject{{u"user_id"_s, store.client().auth().currentSession()->user.id},
                                      {u"workspace_id"_s, ws},
                                      {u"title"_s, u"G"_s},
                                      {u"target_amount"_s, target},
                                      {u"current_amount"_s, current},
                                      {u"status"_s, status}})
                  .execute());
    };
    goal(1000, 250, u"active"_s);   // 0.25
    goal(100, 150, u"completed"_s); // above the target counts 1
    goal(0, 50, u"active"_s);       // no target counts 0
    goal(200, 100, u"active"_s);    // 0.5
    const TaskGoalsSummary summary = await(service.getGoalsSummary(ws));
    QCOMPARE(summary.total, 4);
    QCOMPARE(summary.completed, 1);
    // Each goal's share is held between 0 and 1 before averaging: 1.75 / 4 = 0.4375. Without the
    // upper limit the second goal would count 1.5 and lift the result.
    QCOMPARE(summary.averageProgress, (0.25 + 1 + 0 + 0.5) / 4);
    QVERIFY(!summary.allDone());
    QCOMPARE(await(service.getGoalsSummary(workspace(u"business"_s))).total, 0);
}

void TestTaskService::pagesJoinWithoutGapsOrRepeats_data() {
    QTest::addColumn<int>("pageSize");
    QTest::newRow("one a page") << 1;
    QTest::newRow("two a page") << 2;
    // With nine tasks the first page holds early and two of the four ties, the second starts with
    // the other two. An unstable order among equals would repeat or lose one here.
    QTest::newRow("three a page, splitting the equal keys") << 3;
    QTest::newRow("all in one page") << 50;
    // Taken from the constant, so the row stays one above the limit when that changes. The cast
    // matches the int column that QFETCH reads.
    QTest::newRow("a page converted off the thread") << int(TaskService::rowsConvertedInPlace + 1);
}

// Equal sort keys are decided by the id, undated tasks come after dated ones in each section, and a
// missing completion reads open; pages walked one after another give exactly that list, with the
// counts of the whole list on every page.
void TestTaskService::pagesJoinWithoutGapsOrRepeats() {
    QFETCH(int, pageSize);
    TestBackend store;
    const TaskService service(store.client());
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace(u"personal"_s);
    const qint64 other = workspace(u"business"_s);
    const auto create = [&](const QString& title, const std::optional<QDateTime>& due) {
        return await(service.createTask(title, std::nullopt, due, ws));
    };
    QList<Task> tied;
    for (const QString& title : {u"tie 1"_s, u"tie 2"_s, u"tie 3"_s, u"tie 4"_s})
        tied << create(title, local(2026, 5, 1));
    const Task early = create(u"early"_s, local(2026, 4, 1));
    const Task undated = create(u"undated"_s, std::nullopt);
    const Task unknown = create(u"unknown completion"_s, std::nullopt);
    const Task done = create(u"done"_s, local(2026, 1, 1));
    const Task doneUndated = create(u"done undated"_s, std::nullopt);
    // Lies in the other workspace, so it must appear neither in the pages nor in the counts.
    await(service.createTask(u"elsewhere"_s, std::nullopt, std::nullopt, other));
    await(service.toggleTask(done.id(), true));
    await(service.toggleTask(doneUndated.id(), true));
    const qint64 sameMoment = local(2026, 1, 1).toMSecsSinceEpoch() * 1000;
    store.backend().store().runBlocking([&](StoreConnection& c) {
        for (const Task& task : std::as_const(tied))
            c.exec(u"UPDATE tasks SET created_at = ? WHERE id = ?"_s, {sameMoment, task.id()});
        // One microsecond older than the task with the unknown completion. Both are open and
        // undated, so this alone puts undated second.
        c.exec(u"UPDATE tasks SET created_at = ? WHERE id = ?"_s, {sameMoment - 1, undated.id()});
        c.exec(u"UPDATE tasks SET created_at = ?, is_completed = NULL WHERE id = ?"_s,
               {sameMoment, unknown.id()});
    });
    // The ties share due date and creation time, which leaves the id to decide. The expected
    // titles therefore follow the ids the store gave out, not the numbers in the titles.
    std::sort(tied.begin(), tied.end(), [](const Task& a, const Task& b) { return a.id() < b.id(); });
    QStringList expected{u"early"_s};
    for (const Task& task : std::as_const(tied))
        expected << task.title();
    expected << u"unknown completion"_s << u"undated"_s << u"done"_s << u"done undated"_s;

    QStringList walked;
    bool more = true;
    int pages = 0;
    while (more) {
        // The number of rows received so far is the start of the next page, so a short or
        // overlapping page shows up as a wrong list.
        const TaskPage page = await(service.getTaskPage(ws, walked.size(), pageSize));
        QVERIFY(page.tasks.size() <= pageSize);
        // Open are early, the four ties, undated and the unknown one, which makes 7; the two
        // toggled tasks are completed. The figures stay the same on each page.
        QCOMPARE(page.open, 7);
        QCOMPARE(page.completed, 2);
        for (const Task& task : page.tasks)
            walked << task.title();
        more = page.hasMore;
        // A page that promises more must be full; only the last may be short.
        QVERIFY(!more || page.tasks.size() == pageSize);
        // Stops a walk whose hasMore never turns false. At one task a page the nine tasks take
        // exactly nine pages, so even one needless page fails.
        QVERIFY(++pages <= expected.size());
    }
    QCOMPARE(walked, expected);
    // The row reader keeps a missing completion open.
    QVERIFY(!await(service.getTaskPage(ws, 5, 1)).tasks.constFirst().isCompleted());
}

// One case for each bound: a start below zero, a count of zero, and a count of 1001.
void TestTaskService::pageFailsOnBadParameters_data() {
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("count");
    QTest::newRow("negative start") << qint64(-1) << qint64(10);
    QTest::newRow("empty page") << qint64(0) << qint64(0);
    QTest::newRow("page too long") << qint64(0) << qint64(1001);
}

void TestTaskService::pageFailsOnBadParameters() {
    QFETCH(qint64, from);
    QFETCH(qint64, count);
    TestBackend store;
    const TaskService service(store.client());
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace(u"personal"_s);
    QVERIFY(failureOf([&] { await(service.getTaskPage(ws, from, count)); }).contains(u"out of range"_s));
    // A valid call on the same service and workspace succeeds, so the failure above comes from the
    // parameters. An empty workspace is no error.
    QCOMPARE(failureOf([&] { await(service.getTaskPage(ws, 0, 1)); }), QString());
}

// The page reads its rows on its own; each comes out as the client's select of the table gives it,
// every column with its type: texts and missing ones, instants, a completion set, unset or missing.
void TestTaskService::pageRowsReadAsASelectOfTheirTable() {
    TestBackend store;
    const TaskService service(store.client());
    const QString uid = store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace(u"personal"_s);
    const Task noted = await(service.createTask(u"noted"_s, u"with notes"_s, local(2026, 5, 1, 9, 30), ws));
    await(service.createTask(u"bare"_s, std::nullopt, std::nullopt, ws));
    // Due a month before the noted task, so its last place in the answer comes from being
    // completed.
    const Task done = await(service.createTask(u"done"_s, std::nullopt, local(2026, 4, 1), ws));
    const Task unknown = await(service.createTask(u"unknown"_s, std::nullopt, std::nullopt, ws));
    await(service.toggleTask(done.id(), true));
    store.backend().store().runBlocking([&](StoreConnection& c) {
        c.exec(u"UPDATE tasks SET is_completed = NULL WHERE id = ?"_s, {unknown.id()});
    });

    // Calls the store function directly and names only the workspace, leaving start and count to
    // their defaults. This gives the raw rows before they become Task values.
    const QJsonObject answer =
        await(store.client().rpc(u"tasks_page"_s, QJsonObject{{u"workspace_id"_s, ws}})).toObject();
    const QJsonArray selected =
        await(store.client().from(u"tasks"_s).select(u"*"_s).eq(u"workspace_id"_s, ws).execute()).toArray();
    // The select asks for no order, so its rows are matched by id and not by position.
    QHash<QString, QJsonObject> byId;
    for (const QJsonValue& row : selected)
        byId.insert(row.toObject().value(u"id"_s).toString(), row.toObject());
    const QJsonArray rows = answer.value(u"tasks"_s).toArray();
    // QCOMPARE leaves the test when it fails, so first() and last() below don't meet an empty
    // array. It also keeps the loop from passing with no rows.
    QCOMPARE(rows.size(), 4);
    for (const QJsonValue& row : rows)
        QCOMPARE(row.toObject(), byId.value(row.toObject().value(u"id"_s).toString()));
    QCOMPARE(rows.first().toObject().value(u"id"_s).toString(), noted.id());
    QCOMPARE(rows.first().toObject().value(u"user_id"_s).toString(), uid);
    QCOMPARE(rows.last().toObject().value(u"id"_s).toString(), done.id());
}

// The first row starts at 10 in a workspace of two tasks; the second asks the other workspace,
// which has none.
void TestTaskService::countsComeWithoutRows_data() {
    QTest::addColumn<bool>("emptyWorkspace");
    QTest::addColumn<qint64>("from");
    QTest::newRow("a page past the end") << false << qint64(10);
    QTest::newRow("a workspace without tasks") << true << qint64(0);
}

// No row on the page still gives the sections' counts, so the headers never read a missing figure.
void TestTaskService::countsComeWithoutRows() {
    QFETCH(bool, emptyWorkspace);
    QFETCH(qint64, from);
    TestBackend store;
    const TaskService service(store.client());
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace(u"personal"_s);
    const qint64 other = workspace(u"business"_s);
    await(service.createTask(u"open"_s, std::nullopt, std::nullopt, ws));
    const Task done = await(service.createTask(u"done"_s, std::nullopt, std::nullopt, ws));
    await(service.toggleTask(done.id(), true));

    const TaskPage page = await(service.getTaskPage(emptyWorkspace ? other : ws, from, 5));
    QVERIFY(page.tasks.isEmpty());
    QVERIFY(!page.hasMore);
    // One open and one completed task are counted even though the page starts behind them; the
    // empty workspace gives real zeros.
    QCOMPARE(page.open, emptyWorkspace ? 0 : 1);
    QCOMPARE(page.completed, emptyWorkspace ? 0 : 1);
}

// Provides a main with a QCoreApplication and no GUI. The moc include after it is needed because
// the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestTaskService)
#include "tst_task_service.moc"
