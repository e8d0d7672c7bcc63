/*
 * Checks the savings goals in two layers: the Goal value itself, built from JSON rows without a
 * store, and the service that creates, edits, tops up, pages and sums goals in a test backend. A
 * goal's status is followed through both, since it is decided when money is added and not when the
 * goal is edited. Tests that store goals sign a user up first and then take that user's workspace
 * id. Stored values are read back through the signed-in client, so the session has to belong to
 * the goal's owner at that moment.
 */
#include "client/client.h"
#include "services/auth_services.h"
#include "services/lang_service.h"
#include "services/planning/goals_service.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <ctime>
#include <functional>
#include <memory>
#include <tuple>

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A complete, valid goal row; a test names only the fields it wants different. A null in the
// changes replaces the value but keeps the key, so these tests cover null fields and not absent
// ones.
QJsonObject row(const QJsonObject& changes = {}) {
    QJsonObject base{{u"id"_s, u"g-1"_s},
                     {u"user_id"_s, u"u-1"_s},
                     {u"workspace_id"_s, 4},
                     {u"title"_s, u"Bike"_s},
                     {u"target_amount"_s, 200},
                     {u"current_amount"_s, 50},
                     {u"deadline"_s, u"2026-06-30"_s},
                     {u"status"_s, u"active"_s},
                     {u"created_at"_s, u"2026-03-03T10:15:00+00:00"_s}};
    // insert() overwrites a key that already exists, which is what lets the changes win over the
    // defaults.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

// Gives the text of a thrown std::exception, or an empty string if the call went through.
QString failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

// Reads one column of a stored goal without going through GoalsService or Goal, so a wrong
// conversion there cannot hide a wrong stored value. It asks for a single row as the current user
// and therefore works only while the goal's owner is signed in.
QJsonValue storedColumn(const QString& id, const QString& column) {
    return await(supabase().from(u"goals"_s).select(u"*"_s).eq(u"id"_s, id).single().execute())
        .toObject()
        .value(column);
}

} // namespace

// Qt Test calls initTestCase once, before the other slots, then the slots in order, repeating
// those that have a matching _data slot for each of its rows. Storing tests make their own backend
// and share nothing but the time zone.
class TestGoalsService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A zone with a clock change, so calendar days and 24-hour spans differ.
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library read the changed variable; without the call it may go on using the
        // zone it had loaded before.
        tzset();
    }

    // The rows draw the line between what is repaired and what is refused. A missing amount,
    // status or deadline gets a fallback, while a wrong id, user, title, target or creation time
    // makes the whole row invalid. In the refused rows the last three columns are only fillers.
    void fromMapReadsARow_data() {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("saved");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDate>("deadline");
        QTest::addRow("full row") << QJsonObject{} << true << 50.0 << u"active"_s << QDate(2026, 6, 30);
        QTest::addRow("nulls read as active, nothing saved")
            << QJsonObject{{u"current_amount"_s, QJsonValue()}, {u"status"_s, QJsonValue()}} << true << 0.0
            << u"active"_s << QDate(2026, 6, 30);
        // A status that the code does not know is passed on as it is and not turned into active.
        QTest::addRow("unknown status kept")
            << QJsonObject{{u"status"_s, u"paused"_s}} << true << 50.0 << u"paused"_s << QDate(2026, 6, 30);
        // An unreadable deadline costs only the deadline; the goal itself still loads.
        QTest::addRow("deadline that does not read")
            << QJsonObject{{u"deadline"_s, u"soon"_s}} << true << 50.0 << u"active"_s << QDate();
        QTest::addRow("no deadline") << QJsonObject{{u"deadline"_s, QJsonValue()}} << true << 50.0
                                     << u"active"_s << QDate();
        // Types are not converted: a numeric id is refused just like the target given as text
        // further down.
        QTest::addRow("id a number") << QJsonObject{{u"id"_s, 7}} << false << 0.0 << QString() << QDate();
        QTest::addRow("user null") << QJsonObject{{u"user_id"_s, QJsonValue()}} << false << 0.0 << QString()
                                   << QDate();
        QTest::addRow("title null") << QJsonObject{{u"title"_s, QJsonValue()}} << false << 0.0 << QString()
                                    << QDate();
        QTest::addRow("target as text")
            << QJsonObject{{u"target_amount"_s, u"200"_s}} << false << 0.0 << QString() << QDate();
        QTest::addRow("created_at not a time")
            << QJsonObject{{u"created_at"_s, u"yesterday"_s}} << false << 0.0 << QString() << QDate();
    }
    void fromMapReadsARow() {
        QFETCH(QJsonObject, changes);
        QFETCH(bool, valid);
        if (!valid) {
            // Returns right after the check, since no goal exists whose fields could be compared
            // with the fillers.
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Goal::fromMap(row(changes)));
            return;
        }
        const Goal goal = Goal::fromMap(row(changes));
        QCOMPARE(goal.id(), u"g-1"_s);
        QCOMPARE(goal.title(), u"Bike"_s);
        QCOMPARE(goal.targetAmount(), 200.0);
        QFETCH(double, saved);
        QFETCH(QString, status);
        QFETCH(QDate, deadline);
        QCOMPARE(goal.currentAmount(), saved);
        QCOMPARE(goal.status(), status);
        // A goal without a deadline is compared as an invalid QDate, because the data table has no
        // optional column.
        QCOMPARE(goal.deadline().value_or(QDate()), deadline);
        // The time in the row carries the offset +00:00 and must be read as UTC; taken as Berlin
        // time it would be a different instant.
        QCOMPARE(goal.createdAt(), QDateTime(QDate(2026, 3, 3), QTime(10, 15), Qt::UTC));
    }

    // Progress is a fraction from 0 to 1, and the band is stored as int so that the table needs no
    // registered enum type. The rows at 0.3 and 0.7 show that a limit belongs to the band above
    // it: 0.3 is Middle and 0.7 is High.
    void progressAndRemaining_data() {
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("saved");
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("remaining");
        QTest::addColumn<int>("band");
        QTest::addRow("nothing saved") << 200.0 << 0.0 << 0.0 << 200.0 << int(Goal::Band::Low);
        QTest::addRow("exactly 0.3") << 100.0 << 30.0 << 0.3 << 70.0 << int(Goal::Band::Middle);
        QTest::addRow("exactly 0.7") << 100.0 << 70.0 << 0.7 << 30.0 << int(Goal::Band::High);
        QTest::addRow("cents left exactly") << 100.0 << 99.9 << 0.999 << 0.1 << int(Goal::Band::High);
        // 150 of 100 is capped: progress stops at 1 and the remaining amount at 0, so neither
        // passes its end.
        QTest::addRow("past the target") << 100.0 << 150.0 << 1.0 << 0.0 << int(Goal::Band::High);
        // A target of 0 cannot be divided by; progress is then 0 even though 50 is saved, and
        // nothing remains. A negative target is treated the same way.
        QTest::addRow("zero target") << 0.0 << 50.0 << 0.0 << 0.0 << int(Goal::Band::Low);
        QTest::addRow("negative target") << -10.0 << 5.0 << 0.0 << 0.0 << int(Goal::Band::Low);
    }
    void progressAndRemaining() {
        QFETCH(double, target);
        QFETCH(double, saved);
        const Goal goal =
            Goal::fromMap(row(QJsonObject{{u"target_amount"_s, target}, {u"current_amount"_s, saved}}));
        QFETCH(double, progress);
        QFETCH(double, remaining);
        QFETCH(int, band);
        QCOMPARE(goal.progress(), progress);
        // The percentage follows the capped progress, so 150 saved of 100 reads 100 and not 150.
        QCOMPARE(goal.percentage(), progress * 100);
        QCOMPARE(goal.remaining(), remaining);
        QCOMPARE(int(goal.band()), band);
    }

    // Labels and colours count the device's calendar days: across the spring clock change two days
    // ahead are 47 hours away and still "in 2 days", and a deadline of today is never overdue.
    void dueByCalendarDays_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("deadline");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("due");
        // The day before the clocks go forward in Berlin, so the rows for tomorrow and later reach
        // into or past the change.
        const QDate day(2026, 3, 28);
        QTest::addRow("today") << day << day << u"Due today"_s << int(Goal::Due::Soon);
        // Tomorrow still counts as Soon and two days ahead as Later, so the limit lies between
        // them.
        QTest::addRow("tomorrow") << day << day.addDays(1) << u"Due tomorrow"_s << int(Goal::Due::Soon);
        QTest::addRow("over the clock change")
            << day << day.addDays(2) << u"Due in 2 days"_s << int(Goal::Due::Later);
        QTest::addRow("ten days") << day << day.addDays(10) << u"Due in 10 days"_s << int(Goal::Due::Later);
        // One day late has a wording of its own in the singular; the row after it checks the
        // plural.
        QTest::addRow("yesterday") << day << day.addDays(-1) << u"Overdue by 1 day"_s
                                   << int(Goal::Due::Overdue);
        QTest::addRow("three days ago")
            << day << day.addDays(-3) << u"Overdue by 3 days"_s << int(Goal::Due::Overdue);
    }
    void dueByCalendarDays() {
        // The labels are looked up in the loaded language, so English has to be in place before
        // the first dueLabel() call.
        await(LangService::load(u"en"_s));
        QFETCH(QDate, today);
        QFETCH(QDate, deadline);
        QFETCH(QString, label);
        QFETCH(int, due);
        const Goal goal = Goal::fromMap(row(QJsonObject{{u"deadline"_s, deadline.toString(Qt::ISODate)}}));
        QCOMPARE(goal.dueLabel(today), label);
        QCOMPARE(int(goal.dueOn(today)), due);
        // Without a deadline the label is empty and the state is None, whatever the day is.
        const Goal none = Goal::fromMap(row(QJsonObject{{u"deadline"_s, QJsonValue()}}));
        QCOMPARE(none.dueLabel(today), QString());
        QCOMPARE(int(none.dueOn(today)), int(Goal::Due::None));
    }

    // Nobody signs up in this test. Each of the five methods has to throw the same text, which
    // includes the prefix "Exception: ", so the whole string is compared.
    void signedOutFailsBeforeAnyRequest() {
        TestBackend store;
        const GoalsService service(store.client());
        const QString expected = u"Exception: User not authenticated"_s;
        QCOMPARE(failureOf([&] { await(service.getGoals(1)); }), expected);
        QCOMPARE(failureOf([&] { await(service.createGoal(1, u"Bike"_s, 10, std::nullopt)); }), expected);
        QCOMPARE(failureOf([&] { await(service.updateGoal(Goal::fromMap(row()))); }), expected);
        QCOMPARE(failureOf([&] { await(service.addMoney(u"g-1"_s, 10)); }), expected);
        QCOMPARE(failureOf([&] { await(service.deleteGoal(u"g-1"_s)); }), expected);
    }

    // The status comes from the new sum against the target. 40 + 20 = 60 of 100 stays active, 40 +
    // 60 = 100 completes because reaching the target is enough, and 115.5 is stored in full and
    // not cut down to 100.
    void contributionSetsTheStatus_data() {
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<double>("saved");
        QTest::addColumn<QString>("status");
        QTest::addRow("short of the target") << 100.0 << 40.0 << 20.0 << 60.0 << u"active"_s;
        QTest::addRow("exactly the missing amount") << 100.0 << 40.0 << 60.0 << 100.0 << u"completed"_s;
        QTest::addRow("past the target") << 100.0 << 40.0 << 75.5 << 115.5 << u"completed"_s;
        // As doubles, 0.1 + 0.2 gives 0.30000000000000004; the row expects 0.3 saved and the goal
        // completed.
        QTest::addRow("cents that binary sums miss") << 0.3 << 0.1 << 0.2 << 0.3 << u"completed"_s;
    }
    void contributionSetsTheStatus() {
        TestBackend store;
        store.signUp(u"saver@example.com"_s);
        const qint64 ws = personalWorkspace();
        const GoalsService service;
        QFETCH(double, target);
        QFETCH(double, first);
        QFETCH(double, second);
        const Goal goal = await(service.createGoal(ws, u"Bike"_s, target, std::nullopt));
        QCOMPARE(goal.status(), u"active"_s);
        QCOMPARE(goal.currentAmount(), 0.0);
        // The first amount is below the target in every row, so the goal must still be active
        // here. A status set too early would otherwise go unnoticed in the rows that end as
        // completed.
        QCOMPARE(await(service.addMoney(goal.id(), first)).status(), u"active"_s);
        const Goal after = await(service.addMoney(goal.id(), second));
        QFETCH(double, saved);
        QFETCH(QString, status);
        QCOMPARE(after.currentAmount(), saved);
        QCOMPARE(after.status(), status);
        // The returned goal and the stored row are compared with the same values, so an answer
        // that was worked out but not written would fail.
        QCOMPARE(storedColumn(goal.id(), u"current_amount"_s).toDouble(), saved);
        QCOMPARE(storedColumn(goal.id(), u"status"_s).toString(), status);
    }

    // Editing keeps the status; the next addition decides it again from the new target, so a goal
    // whose target was raised opens again and one whose target was lowered completes.
    void nextAdditionFollowsAnEditedTarget() {
        TestBackend store;
        store.signUp(u"saver@example.com"_s);
        const qint64 ws = personalWorkspace();
        const GoalsService service;
        const Goal goal = await(service.createGoal(ws, u"Bike"_s, 100, std::nullopt));
        const Goal done = await(service.addMoney(goal.id(), 100));
        QVERIFY(done.isCompleted());

        // Raising the target to 500 with 100 saved leaves the goal completed, because an edit does
        // not decide the status.
        const Goal raised = await(service.updateGoal(done.copyWith(u"Bike"_s, 500, std::nullopt, true)));
        QVERIFY(raised.isCompleted());
        QCOMPARE(raised.currentAmount(), 100.0);
        // 100 + 1 = 101 is short of 500, so this addition opens the goal again.
        const Goal reopened = await(service.addMoney(goal.id(), 1));
        QCOMPARE(reopened.status(), u"active"_s);
        QCOMPARE(reopened.currentAmount(), 101.0);

        // The reverse case: 101 already exceeds the new target of 50, yet the goal stays active
        // until money is added.
        const Goal lowered = await(service.updateGoal(reopened.copyWith(u"Bike"_s, 50, std::nullopt, true)));
        QCOMPARE(lowered.status(), u"active"_s);
        // A single cent is enough to have the status decided again.
        QVERIFY(await(service.addMoney(goal.id(), 0.01)).isCompleted());
    }

    // Two windows on two connections add to one goal at the same moment: both additions count.
    void concurrentContributionsBothCount() {
        TestBackend store;
        store.signUp(u"saver@example.com"_s);
        const qint64 ws = personalWorkspace();
        const Goal goal = await(GoalsService().createGoal(ws, u"Bike"_s, 100, std::nullopt));

        // A second backend on the same data directory, which gives this client a connection of its
        // own to the same goals.
        std::unique_ptr<EmbeddedBackend> backend = openTestStore(store.dataDir());
        // Taken before the pointer is moved into the client below. The client owns the backend
        // from then on, so this reference is good only as long as the client lives.
        EmbeddedBackend& secondStore = *backend;
        auto second = std::make_unique<Client>(std::move(backend));
        await(second->auth().signInWithPassword(u"saver@example.com"_s, u"secret-123"_s));

        // Each task puts its goal or its exception into these locals, so they are declared before
        // the tasks and have to outlive them.
        std::optional<Goal> one;
        std::optional<Goal> two;
        std::exception_ptr firstError;
        std::exception_ptr secondError;
        // The service is a temporary and is gone at the end of this statement while its task may
        // still be running, so addMoney() must not depend on the service object staying alive.
        QCoro::Task<void> a =
            TestAwait::settle(GoalsService(supabase()).addMoney(goal.id(), 60), one, firstError);
        QCoro::Task<void> b =
            TestAwait::settle(GoalsService(*second).addMoney(goal.id(), 40), two, secondError);
        // Both additions were started before this first wait, and the event loop that runs here
        // can carry the other one forward too.
        QCoro::waitFor(std::move(a));
        QCoro::waitFor(std::move(b));
        // Checked before the results are used: a goal is dereferenced below, and it is present
        // only if its task did not fail.
        QVERIFY(!firstError);
        QVERIFY(!secondError);

        // 60 + 40 = 100. If both had read 0 and then written their own sum, the store would hold
        // 60 or 40 and the goal would still be active.
        QCOMPARE(storedColumn(goal.id(), u"current_amount"_s).toDouble(), 100.0);
        QCOMPARE(storedColumn(goal.id(), u"status"_s).toString(), u"completed"_s);
        // The one that came second saw the other's addition.
        QCOMPARE(std::max(one->currentAmount(), two->currentAmount()), 100.0);
        QVERIFY(one->isCompleted() || two->isCompleted());
        // Runs while the second client, and with it the backend behind this reference, still
        // exists; both are destroyed at the end of the test.
        deliverPendingAnswers(secondStore);
    }

    void createsListsEditsAndDeletes() {
        TestBackend store;
        store.signUp(u"saver@example.com"_s);
        await(Auth_Services().ensureWorkspaces());
        const auto ids = WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces()));
        const qint64 personal = ids.value(u"personal"_s);
        const qint64 business = ids.value(u"business"_s);
        const GoalsService service;
        QVERIFY(await(service.getGoals(personal)).isEmpty());

        const Goal bike = await(service.createGoal(personal, u"Bike"_s, 1234.56, QDate(2026, 6, 30)));
        QCOMPARE(bike.targetAmount(), 1234.56);
        QCOMPARE(storedColumn(bike.id(), u"deadline"_s).toString(), u"2026-06-30"_s);
        const Goal shop = await(service.createGoal(business, u"Shelves"_s, 900, std::nullopt));
        // No deadline is stored as a real null and not as an empty text.
        QVERIFY(storedColumn(shop.id(), u"deadline"_s).isNull());
        const Goal trip = await(service.createGoal(personal, u"Trip"_s, 300, std::nullopt));

        // Only the titles are compared, without their order, which the paging test below checks.
        // The business goal must not be among them.
        QStringList titles;
        for (const Goal& goal : await(service.getGoals(personal)))
            titles << goal.title();
        QCOMPARE(titles.size(), 2);
        QVERIFY(titles.contains(u"Bike"_s) && titles.contains(u"Trip"_s));
        QCOMPARE(await(service.getGoals(business)).size(), 1);

        // An edit without a deadline clears the stored one and leaves the saved amount alone.
        await(service.addMoney(bike.id(), 34.56));
        // The edit is made from the older copy of the goal, which still says that nothing is
        // saved. The 34.56 added since then must survive, so an update may not write the saved
        // amount back.
        const Goal edited = await(service.updateGoal(bike.copyWith(u"E-bike"_s, 1500, std::nullopt, true)));
        QCOMPARE(edited.title(), u"E-bike"_s);
        QCOMPARE(edited.deadline(), std::nullopt);
        QVERIFY(storedColumn(bike.id(), u"deadline"_s).isNull());
        QCOMPARE(edited.currentAmount(), 34.56);

        await(service.deleteGoal(trip.id()));
        // Deleting a goal that is already gone is no error, so the second call has to pass without
        // throwing.
        await(service.deleteGoal(trip.id()));
        QCOMPARE(await(service.getGoals(personal)).size(), 1);

        // Another user sees none of these goals and cannot add to them.
        store.signUp(u"other@example.com"_s);
        QVERIFY(await(service.getGoals(personal)).isEmpty());
        QVERIFY(!failureOf([&] { await(service.addMoney(bike.id(), 10)); }).isEmpty());
        // The owner has to be signed in again, because storedColumn() reads as the current user
        // and would not find the goal otherwise.
        store.signIn(u"saver@example.com"_s);
        QCOMPARE(storedColumn(bike.id(), u"current_amount"_s).toDouble(), 34.56);
    }

    // Pages of goals written at one instant join without a gap or a repeat, whatever the page size:
    // open goals (a null status among them) first, then completed ones, newest first, then by key.
    // Another user's or workspace's goals never appear; the summary counts and sums every goal.
    void pagesJoinInTheScreensOrder_data() {
        QTest::addColumn<int>("pageSize");
        QTest::addRow("one at a time") << 1;
        QTest::addRow("seven") << 7;
        QTest::addRow("a screen's page") << 50;
    }
    void pagesJoinInTheScreensOrder() {
        QFETCH(int, pageSize);
        TestBackend store;
        store.signUp(u"other@example.com"_s);
        const qint64 othersWorkspace = personalWorkspace();
        const GoalsService service;
        // A goal of another user, stored first. It would raise the count to 41 if the paging or
        // the summary let it in.
        await(service.createGoal(othersWorkspace, u"Not mine"_s, 10, std::nullopt));
        store.signUp(u"pager@example.com"_s);
        const qint64 personal = personalWorkspace();
        const QString uid = supabase().auth().currentSession()->user.id;
        QJsonArray rows;
        // Every third goal, from 0 to 39, is completed, which makes 14. The first 30 share one
        // creation time and the last 10 a later one, so time alone cannot order them and the key
        // has to break the ties.
        for (int i = 0; i < 40; ++i) {
            const QString status = i % 3 == 0 ? u"completed"_s : u"active"_s;
            QJsonObject row{
                {u"user_id"_s, uid},
                {u"workspace_id"_s, personal},
                {u"title"_s, u"G%1"_s.arg(i)},
                {u"target_amount"_s, 10.25},
                {u"created_at"_s, i < 30 ? u"2026-03-01T08:00:00+00:00"_s : u"2026-03-02T08:00:00+00:00"_s}};
            // An explicit null is stored for one goal, which has to be sorted and counted among
            // the open ones.
            if (i == 1)
                row.insert(u"status"_s, QJsonValue());
            else
                row.insert(u"status"_s, status);
            rows.append(row);
        }
        // Written directly and in one request, since createGoal() takes neither a status nor a
        // creation time.
        await(supabase().from(u"goals"_s).insert(rows).execute());

        QList<Goal> all;
        for (;;) {
            // The offset is the number of goals read so far, so the pages join only if the order
            // is the same in each request. A page shorter than asked for, or an empty one, ends
            // the loop.
            const QList<Goal> page = await(service.getGoalsPage(personal, all.size(), pageSize));
            all.append(page);
            if (page.size() < pageSize)
                break;
        }
        QCOMPARE(all.size(), 40);
        // Collects the ids to find repeats: 40 entries with 40 different ids mean that no goal
        // came twice and none was skipped.
        QSet<QString> ids;
        for (qsizetype i = 0; i < all.size(); ++i) {
            ids.insert(all.at(i).id());
            if (i == 0)
                continue;
            const Goal& before = all.at(i - 1);
            const Goal& goal = all.at(i);
            // Tuples compare from left to right. false sorts before true, which puts open goals
            // first, and the negated time puts the newest first within each group.
            const auto key = [](const Goal& g) {
                return std::make_tuple(g.isCompleted(), -g.createdAt().toMSecsSinceEpoch());
            };
            QVERIFY(key(before) <= key(goal));
            // With equal status and time, the larger id comes first. This last step makes the
            // order total, and without it goals could change places between two pages.
            if (key(before) == key(goal))
                QVERIFY2(before.id() > goal.id(), qPrintable(before.id() + u" / "_s + goal.id()));
        }
        QCOMPARE(ids.size(), 40);
        // Reading the first 23 in one go must give the same goals in the same order as the joined
        // pages.
        QCOMPARE(await(service.getFirstGoals(personal, 23)), all.mid(0, 23));

        const GoalsSummary summary = await(service.getSummary(personal));
        QCOMPARE(summary.total, 40);
        QCOMPARE(summary.completed, 14);
        // 40 goals of 10.25 make 410.00, that is 41000 cents. Completed goals are part of the sum.
        QCOMPARE(summary.target, Money::fromCents(41000));
    }

private:
    // Needs a signed-in user, whose workspaces are ensured before the list is read. Call it again
    // after signing up someone else, since the id belongs to the user of that moment.
    static qint64 personalWorkspace() {
        await(Auth_Services().ensureWorkspaces());
        return WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces()))
            .value(u"personal"_s);
    }
};

// Starts the tests with a QCoreApplication and without a display; the event loop it provides is
// what the awaited tasks run on.
QTEST_GUILESS_MAIN(TestGoalsService)
#include "tst_goals_service.moc"
