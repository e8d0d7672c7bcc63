/*
 * Exercises Bill and BillsService: reading rows, deciding overdue by calendar day, filtering,
 * paging, sums held by the store, and following changes made elsewhere. The tests of the live list
 * bind a service to a workspace, wait until the load or the channel is ready, change rows through
 * the service, a second client or a second store, and wait for the list or the sums to catch up.
 * The store, the user id and the workspace ids are made anew in init, so no test depends on
 * another. Several tests end with dispose and then settle, while the service is still alive.
 */
#include "services/auth_services.h"
#include "services/planning/bills_service.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/forwarding_backend.h"
#include "support/manual_clock.h"
#include "support/test_backend.h"

#include <ctime>
#include <memory>

#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds a bill row in the shape Bill::fromMap reads. Keys in extra replace the defaults; status
// and due_date are absent by default, so a test that leaves them out also covers reading a row
// without them.
QJsonObject row(const QJsonObject& extra = {}) {
    QJsonObject r{{u"id"_s, 7},           {u"user_id"_s, u"u-1"_s},
                  {u"workspace_id"_s, 1}, {u"name"_s, u"Rent"_s},
                  {u"amount"_s, 12.5},    {u"created_at"_s, u"2024-03-01T10:00:00.000Z"_s}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        r.insert(it.key(), it.value());
    return r;
}

} // namespace

class TestBillsService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A zone with a clock change, so calendar days and 24-hour spans differ.
        qputenv("TZ", "Europe/Berlin");
        // tzset makes the C library read the new TZ. It has to run before the first local date is
        // worked out, so it sits in initTestCase, which Qt Test runs once ahead of all tests.
        tzset();
    }

    // Runs before each test and each data row. Signing up also leaves Ada signed in, which the
    // workspace calls need and which the tests rely on for their own writes.
    void init() {
        m_store = std::make_unique<TestBackend>();
        m_user = m_store->signUp(u"ada@example.com"_s);
        await(Auth_Services().ensureWorkspaces());
        const QMap<QString, qint64> ids =
            WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces()));
        m_personal = ids.value(u"personal"_s);
        m_business = ids.value(u"business"_s);
    }

    void cleanup() { m_store.reset(); }

    void rowsRead_data() {
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("recurring");
        QTest::addColumn<bool>("hasDue");
        QTest::newRow("nulls") << QJsonObject{{u"status"_s, QJsonValue::Null},
                                              {u"is_recurring"_s, QJsonValue::Null},
                                              {u"due_date"_s, QJsonValue::Null}}
                               << Bill::pending << false << false;
        QTest::newRow("full") << QJsonObject{{u"status"_s, u"lent"_s},
                                             {u"is_recurring"_s, true},
                                             {u"due_date"_s, u"2024-03-05"_s}}
                              << Bill::lent << true << true;
    }

    void rowsRead() {
        QFETCH(QJsonObject, extra);
        QFETCH(QString, status);
        QFETCH(bool, recurring);
        QFETCH(bool, hasDue);
        const Bill bill = Bill::fromMap(row(extra));
        QCOMPARE(bill.status(), status);
        QCOMPARE(bill.isRecurring(), recurring);
        QCOMPARE(bill.dueDate().has_value(), hasDue);
        QCOMPARE(bill.amount(), 12.5);
        // Reads as: overdue implies pending. The full row puts it to the test, since that bill is
        // lent and was due in 2024, yet must not be overdue in 2100.
        QVERIFY(!bill.isOverdue(QDate(2100, 1, 1)) || bill.isPending());
    }

    void aRowWithoutARequiredColumnFails_data() {
        QTest::addColumn<QString>("column");
        QTest::newRow("id") << u"id"_s;
        QTest::newRow("name") << u"name"_s;
        QTest::newRow("amount") << u"amount"_s;
        QTest::newRow("created_at") << u"created_at"_s;
    }

    void aRowWithoutARequiredColumnFails() {
        QFETCH(QString, column);
        QJsonObject broken = row();
        broken.remove(column);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Bill::fromMap(broken));
    }

    void overdueCountsLocalCalendarDays_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("due");
        QTest::addColumn<bool>("overdue");
        // The clocks go forward in the night to 31 March 2024.
        const QDateTime beforeChange(QDate(2024, 3, 31), QTime(0, 30));
        const QDateTime afterChange(QDate(2024, 4, 1), QTime(0, 30)); // 23 hours later
        QTest::newRow("due today") << beforeChange << Bill::pending << u"2024-03-31"_s << false;
        QTest::newRow("due yesterday") << beforeChange << Bill::pending << u"2024-03-30"_s << true;
        // Midnight on 31 March to 00:30 on 1 April is 23.5 hours because of the lost hour.
        // Dividing by 24 hours would give 0 days, while the calendar gives 1, so the bill is
        // overdue.
        QTest::newRow("next day after the change") << afterChange << Bill::pending << u"2024-03-31"_s << true;
        QTest::newRow("paid is never overdue") << afterChange << Bill::paid << u"2024-03-01"_s << false;
        QTest::newRow("no due date") << afterChange << Bill::pending << QString() << false;
    }

    void overdueCountsLocalCalendarDays() {
        QFETCH(QDateTime, now);
        QFETCH(QString, status);
        QFETCH(QString, due);
        QFETCH(bool, overdue);
        // The service takes today from this clock, so the result does not depend on the day the
        // test runs.
        ManualClock clock(now);
        BillsService service(supabase(), clock);
        const Bill bill = Bill::fromMap(
            row({{u"status"_s, status}, {u"due_date"_s, due.isEmpty() ? QJsonValue() : QJsonValue(due)}}));
        QCOMPARE(bill.isOverdue(service.today()), overdue);
    }

    void amountsStayExact() {
        ManualClock clock(QDateTime(QDate(2024, 5, 10), QTime(12, 0)));
        BillsService service(supabase(), clock);
        service.bind(m_personal);
        // The load is still running when bind returns. Bills are added only once it has finished,
        // so its answer cannot mix with them.
        QTRY_VERIFY(service.hasLoaded());
        for (int i = 0; i < 3; ++i)
            await(service.addBill({u"Tea"_s, 0.4, QDate(2024, 5, 20), false, {}}, Bill::pending));
        await(service.addBill({u"Rent"_s, 12.5, std::nullopt, false, {}}, Bill::paid));

        // Added without a date: today's, which is not overdue.
        const Bill rent = service.bills().first();
        // rent is the front entry because the list runs newest first and it was added last.
        QCOMPARE(rent.amount(), 12.5);
        QCOMPARE(rent.dueDate(), QDate(2024, 5, 10));
        // The store sums the exact amounts: three of 0.4 are 1.2, not 0.
        QTRY_COMPARE(service.summary().value_or(BillSums{}).thisMonth.cents(), 1370);
        // This month is 3 times 0.4 plus 12.5 = 13.70, as paid bills count too; pending leaves out
        // the paid rent, which gives 1.20. The summary can be read directly from here on, because
        // the wait above has seen its value.
        QCOMPARE(service.summary()->pending.cents(), 120);
        QCOMPARE(service.summary()->overdue.cents(), 0);

        // An edit that keeps the amount stores it unchanged, and the due date stays when none is sent.
        await(service.updateBill(rent.id(), {u"Rent"_s, 12.5, std::nullopt, true, u"monthly"_s}));
        const QJsonArray stored =
            await(supabase().from(u"bills"_s).select().eq(u"id"_s, rent.id()).execute()).toArray();
        QCOMPARE(stored.first()[u"amount"_s].toDouble(), 12.5);
        QCOMPARE(stored.first()[u"due_date"_s].toString(), u"2024-05-10"_s);
        QCOMPARE(service.bills().first().recurringInterval(), u"monthly"_s);
    }

    // The sums come from the store over every bill of the bound workspace, in the user's calendar
    // days, and follow the user's own changes.
    void theStoreSumsTheWorkspace() {
        // Half past midnight on 10 May in Berlin is still 9 May in UTC, so sums that used UTC days
        // would take the bill due on 9 May as due today instead of overdue.
        ManualClock clock(QDateTime(QDate(2024, 5, 10), QTime(0, 30)));
        auto insert = [&](qint64 workspace, double amount, const QJsonValue& status, const QJsonValue& due) {
            const QJsonObject stored = await(supabase()
                                                 .from(u"bills"_s)
                                                 .insert(QJsonObject{{u"user_id"_s, m_user},
                                                                     {u"workspace_id"_s, workspace},
                                                                     {u"name"_s, u"Bill"_s},
                                                                     {u"amount"_s, amount},
                                                                     {u"status"_s, status},
                                                                     {u"due_date"_s, due}})
                                                 .select()
                                                 .single()
                                                 .execute())
                                           .toObject();
            return qint64(stored[u"id"_s].toDouble());
        };
        insert(m_personal, 10.25, u"pending"_s, u"2024-05-10"_s); // due today: pending, this month
        insert(m_personal, 1, QJsonValue::Null, u"2024-06-01"_s); // null status reads pending
        insert(m_personal, 2, u"pending"_s, QJsonValue::Null);    // no due date: pending, never overdue
        const qint64 late = insert(m_personal, 4.5, u"pending"_s, u"2024-05-09"_s); // overdue
        insert(m_personal, 100, u"paid"_s, u"2024-04-30"_s);    // paid last month: nowhere
        insert(m_personal, 0.1, u"lent"_s, u"2024-05-31"_s);    // lent this month
        insert(m_personal, 0.2, u"paid"_s, u"2024-05-01"_s);    // paid this month
        insert(m_business, 999, u"pending"_s, u"2024-05-01"_s); // another workspace

        BillsService service(supabase(), clock);
        service.bind(m_personal);
        QTRY_VERIFY(service.summary().has_value());
        // Pending is 10.25 + 1 + 2 = 13.25 and leaves out the overdue 4.50. This month goes by due
        // date: 10.25 + 4.50 + 0.10 + 0.20 = 15.05, so the bill of 1 June is pending but not
        // counted there.
        QCOMPARE(service.summary()->pending.cents(), 1325);
        QCOMPARE(service.summary()->overdue.cents(), 450);
        QCOMPARE(service.summary()->thisMonth.cents(), 1505);

        // Paying the overdue bill moves it out of the overdue sum once the store holds it.
        await(service.updateBillStatus(late, Bill::paid));
        QTRY_COMPARE(service.summary()->overdue.cents(), 0);
        // The paid bill is still due in May, so the month keeps its 4.50; pending never held it,
        // so that sum stays as well.
        QCOMPARE(service.summary()->thisMonth.cents(), 1505);
        QCOMPARE(service.summary()->pending.cents(), 1325);
        service.dispose();
        QVERIFY(!service.summary().has_value());
        m_store->settle();
    }

    void filtersByStatusNameAndDay_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("status") << Bill::pending << QString() << QDate() << QList<qint64>{1, 3};
        QTest::newRow("name in any case") << Bill::pending << u"WATER"_s << QDate() << QList<qint64>{3};
        QTest::newRow("same day") << Bill::pending << QString() << QDate(2024, 5, 2) << QList<qint64>{1};
        // Bill 2 matches the status but has no due date, so choosing a day excludes it.
        QTest::newRow("no date never passes a day")
            << Bill::paid << QString() << QDate(2024, 5, 2) << QList<qint64>{};
    }

    void filtersByStatusNameAndDay() {
        QFETCH(QString, status);
        QFETCH(QString, query);
        QFETCH(QDate, day);
        QFETCH(QList<qint64>, ids);
        const QList<Bill> bills{
            Bill::fromMap(row({{u"id"_s, 1}, {u"name"_s, u"Power"_s}, {u"due_date"_s, u"2024-05-02"_s}})),
            Bill::fromMap(row({{u"id"_s, 2}, {u"status"_s, u"paid"_s}})),
            Bill::fromMap(
                row({{u"id"_s, 3}, {u"name"_s, u"City water"_s}, {u"due_date"_s, u"2024-05-03"_s}}))};
        QList<qint64> kept;
        // An invalid QDate in the table stands for no day filter and becomes nullopt here. Order
        // is compared too, so filter has to keep that of its input.
        for (const Bill& bill :
             BillsService::filter(bills, status, query, day.isValid() ? std::optional(day) : std::nullopt))
            kept.append(bill.id());
        QCOMPARE(kept, ids);
    }

    // Changes made through a second client on the same store reach the list; another workspace's
    // and another user's do not.
    void theChannelFollowsOtherClients() {
        BillsService service;
        service.bind(m_personal);
        // The name is empty until the channel is open. A change written earlier could arrive with
        // the first load and would not test the channel.
        QTRY_VERIFY(!service.channelName().isEmpty());
        QCOMPARE(service.channelName(), u"bills_realtime_"_s + m_user + u'_' + QString::number(m_personal));

        // A separate client over the same backend. Its writes bypass the service's own methods, so
        // the service has to learn of them through the channel.
        Client second(std::make_unique<ForwardingBackend>(m_store->backend()));
        auto insert = [&](qint64 workspace, const QString& name, const QString& user) {
            const QJsonObject stored = await(second.from(u"bills"_s)
                                                 .insert(QJsonObject{{u"user_id"_s, user},
                                                                     {u"workspace_id"_s, workspace},
                                                                     {u"name"_s, name},
                                                                     {u"amount"_s, 5},
                                                                     {u"status"_s, u"pending"_s},
                                                                     {u"due_date"_s, u"2024-05-01"_s}})
                                                 .select()
                                                 .single()
                                                 .execute())
                                           .toObject();
            return qint64(stored[u"id"_s].toDouble());
        };
        const qint64 gas = insert(m_personal, u"Gas"_s, m_user);
        QTRY_COMPARE(service.bills().size(), 1);
        QCOMPARE(service.bills().first().name(), u"Gas"_s);

        await(second.from(u"bills"_s).update(QJsonObject{{u"amount"_s, 7.25}}).eq(u"id"_s, gas).execute());
        QTRY_COMPARE(service.bills().first().amount(), 7.25);

        insert(m_business, u"Shop rent"_s, m_user);
        // Another user's bill, written in their own session.
        m_store->signUp(u"bob@example.com"_s);
        // Signing up Bob has switched the session, so these calls make and read his workspaces,
        // not Ada's.
        await(Auth_Services().ensureWorkspaces());
        const qint64 bobs =
            WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces())).value(u"personal"_s);
        insert(bobs, u"Bob's bill"_s, m_store->backend().auth().currentSession()->user.id);
        // Back to Ada for the last insert. Water is written after the two foreign bills; once it
        // shows, a size of 2 means that Gas and Water are there and neither foreign bill was taken
        // in.
        m_store->signIn(u"ada@example.com"_s);
        insert(m_personal, u"Water"_s, m_user);
        QTRY_COMPARE(service.bills().first().name(), u"Water"_s);
        QCOMPARE(service.bills().size(), 2);

        await(second.from(u"bills"_s).remove().eq(u"id"_s, gas).execute());
        QTRY_COMPARE(service.bills().size(), 1);
        QCOMPARE(service.bills().first().name(), u"Water"_s);
        service.dispose();
        m_store->settle();
    }

    // Pages of one view join without a gap or a repeat, also across rows made at the same moment,
    // in the store's order; the count and sums stay those of the whole workspace.
    void pagesJoinInTheStoresOrder() {
        const QString sameMoment = u"2024-05-01T09:00:00.000Z"_s;
        // Bills 0 to 4 share one moment; bill 5 is dated 2 May and bill 6 is dated 3 May. Newest
        // first with pages of 3, the first page ends inside the tied group, so the creation time
        // alone cannot say where the next page begins.
        for (int i = 0; i < 7; ++i)
            insertAt(m_personal, u"Bill %1"_s.arg(i),
                     i < 5 ? sameMoment : u"2024-05-0%1T09:00:00.000Z"_s.arg(i - 3));
        insertAt(m_personal, u"Paid"_s, sameMoment, u"paid"_s);
        insertAt(m_business, u"Elsewhere"_s, sameMoment);
        QList<qint64> expected;
        for (const QJsonValue& stored : await(supabase()
                                                  .from(u"bills"_s)
                                                  .select(u"id, created_at"_s)
                                                  .eq(u"workspace_id"_s, m_personal)
                                                  .eq(u"status"_s, u"pending"_s)
                                                  .execute())
                                            .toArray())
            expected.append(qint64(stored[u"id"_s].toDouble()));
        BillsService service;
        service.setPageSize(3);
        service.setView({Bill::pending, {}, std::nullopt});
        service.bind(m_personal);
        QTRY_VERIFY(service.hasLoaded() && service.summary().has_value());
        const BillSums first = *service.summary();
        QCOMPARE(first.count, 8);
        QCOMPARE(service.bills().size(), 3);
        // Waits for each page to arrive before asking for the next. The pages hold 3, 3 and 1
        // bills, and the loop ends when hasMore turns false.
        while (service.hasMore()) {
            const qsizetype before = service.bills().size();
            service.loadMore();
            QTRY_VERIFY(service.bills().size() > before);
        }
        QList<qint64> ids;
        for (const Bill& bill : service.bills())
            ids.append(bill.id());
        QCOMPARE(ids.size(), 7);
        // A set drops repeats, so 7 distinct ids rule out a row that came on two pages; the
        // comparison with the store's ids below then rules out a gap.
        QCOMPARE(QSet<qint64>(ids.cbegin(), ids.cend()).size(), 7);
        QVERIFY(std::is_sorted(service.bills().cbegin(), service.bills().cend(), &BillsService::sortsBefore));
        std::sort(expected.begin(), expected.end());
        QList<qint64> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, expected);
        m_store->settle();
        QCOMPARE(service.summary()->count, first.count);
        QCOMPARE(service.summary()->pending, first.pending);
        service.dispose();
    }

    // With pages loaded, a change from a second client to a row beyond them waits for its page; an
    // insert in front, and a delete of a loaded row, reach the list at once.
    void theChannelAcrossPages() {
        QList<qint64> made;
        for (int day = 1; day <= 4; ++day)
            made.append(insertAt(m_personal, u"Day %1"_s.arg(day), u"2024-05-0%1T09:00:00.000Z"_s.arg(day)));
        BillsService service;
        service.setPageSize(2);
        service.bind(m_personal);
        QTRY_VERIFY(!service.channelName().isEmpty());
        // Newest first, the first page is Day 4 and Day 3. Day 1, renamed below, is not loaded
        // yet, while Day 4, deleted below, is.
        QCOMPARE(service.bills().size(), 2);
        QVERIFY(service.hasMore());

        Client second(std::make_unique<ForwardingBackend>(m_store->backend()));
        await(second.from(u"bills"_s)
                  .update(QJsonObject{{u"name"_s, u"Day 1, renamed"_s}})
                  .eq(u"id"_s, made[0])
                  .execute());
        await(second.from(u"bills"_s).remove().eq(u"id"_s, made[3]).execute());
        const qint64 fresh =
            insertAt(m_personal, u"Fresh"_s, u"2024-06-01T09:00:00.000Z"_s, u"pending"_s, &second);
        // Fresh is the last of the three changes, so the test waits for it before it compares the
        // whole list.
        QTRY_COMPARE(service.bills().first().id(), fresh);
        QCOMPARE(namesOf(service.bills()), (QStringList{u"Fresh"_s, u"Day 3"_s}));

        while (service.hasMore()) {
            const qsizetype before = service.bills().size();
            service.loadMore();
            QTRY_VERIFY(service.bills().size() > before);
        }
        // Day 1 comes with its new name because its page is read from the store only after the
        // change.
        QCOMPARE(namesOf(service.bills()),
                 (QStringList{u"Fresh"_s, u"Day 3"_s, u"Day 2"_s, u"Day 1, renamed"_s}));
        service.dispose();
        m_store->settle();
    }

    // Another program on the same store file shares no change hub with this one; its new bill still
    // reaches the list, and the sums follow.
    void anotherProgramsBillReachesTheList() {
        BillsService service;
        service.bind(m_personal);
        QTRY_VERIFY(!service.channelName().isEmpty());
        QVERIFY(service.bills().isEmpty());

        // Opens the same data directory a second time, with a client that has its own session and
        // so needs its own sign-in.
        Client other(openTestStore(m_store->dataDir()));
        await(other.auth().signInWithPassword(u"ada@example.com"_s, u"secret-123"_s));
        insertAt(m_personal, u"From elsewhere"_s, u"2024-05-01T09:00:00.000Z"_s, u"pending"_s, &other);
        // The poll asks the same; asking here needs no wait on it.
        await(m_store->backend().checkOutsideChanges());
        QTRY_COMPARE(namesOf(service.bills()), QStringList{u"From elsewhere"_s});
        QTRY_COMPARE(service.summary().value_or(BillSums{}).count, 1);
        service.dispose();
        m_store->settle();
        // settle is called on m_store, so the other store's pending answers are delivered
        // separately. The cast is unchecked and relies on openTestStore giving an EmbeddedBackend.
        deliverPendingAnswers(static_cast<EmbeddedBackend&>(other.backend()));
    }

    // Binding again before the first load answered: only the later workspace's list arrives, and
    // exactly one channel is open, named for it.
    void anEarlierBindingNeverReplacesTheList() {
        // Gives the personal workspace a bill, so a list from the first binding would not be empty
        // and could be told from the empty business list.
        await(supabase()
                  .from(u"bills"_s)
                  .insert(QJsonObject{{u"user_id"_s, m_user},
                                      {u"workspace_id"_s, m_personal},
                                      {u"name"_s, u"Personal"_s},
                                      {u"amount"_s, 1},
                                      {u"status"_s, u"pending"_s}})
                  .execute());
        BillsService service;
        QList<QList<Bill>> lists;
        connect(&service, &BillsService::listChanged, this,
                [&](const QList<Bill>& bills) { lists.append(bills); });
        service.bind(m_personal);
        // No event loop runs between the two calls, so the first binding is replaced while its
        // load is still open.
        service.bind(m_business);
        QTRY_VERIFY(!service.channelName().isEmpty());
        m_store->settle();
        QCOMPARE(lists.size(), 1);
        QVERIFY(lists.first().isEmpty());
        QCOMPARE(service.channelName(), u"bills_realtime_"_s + m_user + u'_' + QString::number(m_business));
        // Channels are children of the service, so counting them would also find one left open by
        // the first binding.
        QCOMPARE(service.findChildren<RealtimeChannel*>().size(), 1);

        // After dispose nothing is delivered, and a load still running opens no channel.
        service.bind(m_personal);
        // dispose comes while this load is still running; the checks below expect no second list
        // and no channel name.
        service.dispose();
        m_store->settle();
        QCOMPARE(lists.size(), 1);
        QVERIFY(service.channelName().isEmpty());
    }

    void addingWithTheEventInFlightKeepsOneEntry() {
        BillsService service;
        service.bind(m_personal);
        QTRY_VERIFY(!service.channelName().isEmpty());
        // The new bill can reach the list twice, from addBill itself and as an event on the
        // channel. After settle and processEvents both have had their turn, and they must have
        // merged into one entry.
        await(service.addBill({u"Phone"_s, 30, std::nullopt, false, {}}, Bill::pending));
        m_store->settle();
        QCoreApplication::processEvents();
        QCOMPARE(service.bills().size(), 1);
        service.dispose();
    }

private:
    // Inserts a bill with a chosen creation time, which decides its place in the list, and returns
    // its id. Without a client it writes through supabase(). The owner is always Ada, and no due
    // date is sent. As it stands under private and not under private slots, Qt Test does not run
    // it as a test.
    qint64 insertAt(qint64 workspace, const QString& name, const QString& createdAt,
                    const QString& status = u"pending"_s, Client* client = nullptr) {
        Client& writer = client ? *client : supabase();
        const QJsonObject stored = await(writer.from(u"bills"_s)
                                             .insert(QJsonObject{{u"user_id"_s, m_user},
                                                                 {u"workspace_id"_s, workspace},
                                                                 {u"name"_s, name},
                                                                 {u"amount"_s, 5},
                                                                 {u"status"_s, status},
                                                                 {u"created_at"_s, createdAt}})
                                             .select()
                                             .single()
                                             .execute())
                                       .toObject();
        return qint64(stored[u"id"_s].toDouble());
    }

    static QStringList namesOf(const QList<Bill>& bills) {
        QStringList names;
        for (const Bill& bill : bills)
            names.append(bill.name());
        return names;
    }

    std::unique_ptr<TestBackend> m_store;
    QString m_user;
    qint64 m_personal = 0;
    qint64 m_business = 0;
};

// The waits need an event loop but no GUI, so a QCoreApplication is enough. The .moc include
// follows because the Q_OBJECT class is defined in this source file, and its meta-object code has
// to be compiled after the class is known.
QTEST_GUILESS_MAIN(TestBillsService)
#include "tst_bills_service.moc"
