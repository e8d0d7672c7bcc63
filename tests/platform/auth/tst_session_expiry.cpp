/*
 * Checks how the client treats an access token that has run out or is about to. A helper signs a
 * user up against a test backend, stores one sale and keeps the first token and its expiry. A test
 * then attaches a signal spy, moves the manual clock relative to that expiry and sends requests
 * through the records service or the client itself. The spy shows whether the session was renewed
 * or ended, and direct SQL shows what reached the store. The spy has to come after sign-up and
 * before the requests, or its counts would be wrong.
 */
#include "client/client.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "services/auth_services.h"
#include "services/records/records_service.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/manual_clock.h"
#include "support/test_backend.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A signed-in user with one sale, on a store whose token expiry runs on a clock the test moves.
// Moving only the wall clock is what a machine that slept sees: no timer has fired meanwhile.
class SignedInStore {
public:
    SignedInStore()
        : clock(QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC))
        , store(&clock) {
        // The order of these steps matters: the workspace lookup needs the workspaces that
        // ensureWorkspaces sets up for the new user, and the sale needs the workspace id.
        userId = store.signUp(u"ana@example.com"_s);
        await(Auth_Services().ensureWorkspaces());
        workspace =
            WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces())).value(u"personal"_s);
        sale = await(RecordsService(store.client()).createSale(u"Tea"_s, std::nullopt, workspace, 12.5));
        // Copies of the first session's values, kept because a refresh replaces the session. Tests
        // place the clock relative to expiresAt and compare the renewed token with this one.
        token = store.client().auth().currentSession()->accessToken;
        expiresAt = store.client().auth().currentSession()->expiresAt;
    }

    // Read past the access policies, as the store holds it.
    QList<QVariantList> rows(const QString& sql) {
        // Takes statements that write as well: failedRefreshFailsTheRequest deletes from
        // auth_sessions through it. The lambda holds sql by reference, which works because the
        // call has finished by the time rows returns.
        return store.backend().store().runBlocking([&](StoreConnection& c) { return c.query(sql); });
    }

    // Reads the first argument of each recorded authStateChanged signal and counts the
    // TokenRefreshed ones, so other events, such as a sign-out, do not add to the result.
    int refreshes(const QSignalSpy& events) const {
        int count = 0;
        for (const QList<QVariant>& event : events)
            count += event.at(0).value<AuthChangeEvent>() == AuthChangeEvent::TokenRefreshed ? 1 : 0;
        return count;
    }

    // Must stay declared before store: members are built in declaration order and destroyed in
    // reverse, so the clock whose address store receives exists for the whole life of store.
    ManualClock clock;
    TestBackend store;
    QString userId;
    qint64 workspace = 0;
    // Optional because the sale can be created only in the constructor's body, once the workspace
    // is known. Tests dereference it without a check.
    std::optional<Record> sale;
    QString token;
    QDateTime expiresAt;
};

} // namespace

class TestSessionExpiry : public QObject {
    Q_OBJECT

private slots:
    // Every kind of request the client sends with the session's token renews a token that has run
    // out (or soon will) first, and runs as the user.
    void requestAfterExpiryRefreshesFirst_data() {
        QTest::addColumn<QString>("operation");
        // Seconds since sign-in, with a token that lasts 3600: 3601 is one second past expiry,
        // 3570 is 30 seconds before it, and 10 * 3600 is nine hours past it.
        QTest::addColumn<qint64>("later");
        QTest::addRow("read, token ran out") << u"read"_s << qint64(3601);
        QTest::addRow("read, machine slept all night") << u"read"_s << qint64(10 * 3600);
        QTest::addRow("read, token runs out within the margin") << u"read"_s << qint64(3570);
        QTest::addRow("insert") << u"insert"_s << qint64(3601);
        QTest::addRow("update") << u"update"_s << qint64(3601);
        QTest::addRow("delete") << u"delete"_s << qint64(3601);
        QTest::addRow("store function") << u"rpc"_s << qint64(3601);
        QTest::addRow("upload") << u"upload"_s << qint64(3601);
        QTest::addRow("stream") << u"stream"_s << qint64(3601);
    }

    void requestAfterExpiryRefreshesFirst() {
        QFETCH(QString, operation);
        QFETCH(qint64, later);
        SignedInStore s;
        s.store.makeAdmin(s.userId); // the logo bucket takes administrators' uploads only
        // Returns the id of the caller as the backend sees it, so the rpc case can tell that the
        // call ran as the signed-in user.
        s.store.backend().functions().define(u"whoami"_s,
                                             [](StoreConnection&, const QJsonObject&, const Caller& caller) {
                                                 return QJsonValue(caller.userId);
                                             });
        QSignalSpy events(&s.store.client().auth(), &Auth::authStateChanged);
        // Turns seconds since sign-in into a time relative to expiry: 3601 gives expiresAt + 1 s,
        // 3570 gives expiresAt - 30 s.
        s.clock.setNow(s.expiresAt.addSecs(later - 3600));
        const RecordsService records(s.store.client());

        if (operation == u"read"_s) {
            const QList<Record> list = await(records.getRecords(s.workspace));
            QCOMPARE(list.size(), 1);
            QCOMPARE(list.first().id(), s.sale->id());
        } else if (operation == u"insert"_s) {
            await(records.createSale(u"Cake"_s, std::nullopt, s.workspace, 4));
            // The sale from the helper plus the new one. Counting in the store itself shows that
            // the insert arrived, whatever the client returned.
            QCOMPARE(s.rows(u"SELECT count(*) FROM records"_s).first().first().toInt(), 2);
        } else if (operation == u"update"_s) {
            await(records.updateRecord(s.sale->copyWith(99, std::nullopt, false)));
            // Needs no WHERE clause, since the helper's sale is the one record in the store; its
            // amount was 12.5 before the update.
            QCOMPARE(s.rows(u"SELECT amount FROM records"_s).first().first().toDouble(), 99.0);
        } else if (operation == u"delete"_s) {
            await(records.deleteRecord(s.sale->id()));
            QCOMPARE(s.rows(u"SELECT count(*) FROM records"_s).first().first().toInt(), 0);
        } else if (operation == u"rpc"_s) {
            QCOMPARE(await(s.store.client().rpc(u"whoami"_s)).toString(), s.userId);
        } else if (operation == u"upload"_s) {
            const QString name = u"supplier_1.png"_s;
            // The escape \x89 ends at P, which is not a hex digit, so the content is four bytes
            // long. The upload answers with the object's name.
            QCOMPARE(
                await(s.store.client().storage().from(u"supplier-logos"_s).uploadBinary(name, "\x89PNG")),
                name);
        } else if (operation == u"stream"_s) {
            QObject owner;
            TableStream* stream = s.store.client()
                                      .stream(u"records"_s, {u"id"_s})
                                      .eq(u"workspace_id"_s, s.workspace)
                                      .listen(&owner);
            // The spies are attached once listen has returned, so the first list has to arrive
            // through the event loop, which wait() runs. It gives false if no list comes before
            // its timeout.
            QSignalSpy lists(stream, &TableStream::rows);
            QSignalSpy failures(stream, &TableStream::failed);
            QVERIFY(lists.wait());
            QCOMPARE(lists.first().first().toJsonArray().size(), 1);
            QCOMPARE(failures.size(), 0);
        }

        // Exactly one: zero would mean the old token was used, and two that the operation renewed
        // it twice. The stream case is held to the same count.
        QCOMPARE(s.refreshes(events), 1);
        const std::optional<AuthSession> session = s.store.client().auth().currentSession();
        QVERIFY(session);
        QVERIFY(session->accessToken != s.token);
        // The new hour is counted from the moved clock, not from the old expiry. The comparison
        // can be exact because the clock stands still between the test's own moves.
        QCOMPARE(session->expiresAt, s.clock.nowUtc().addSecs(3600));
    }

    // Requests that find the token run out at the same time wait for one refresh together: a
    // refresh each would present a refresh token the first has already replaced.
    void concurrentRequestsShareOneRefresh() {
        SignedInStore s;
        QSignalSpy events(&s.store.client().auth(), &Auth::authStateChanged);
        s.clock.setNow(s.expiresAt.addSecs(1));
        const RecordsService records(s.store.client());

        // All three are started before the first is awaited. A QCoro::Task starts running when
        // called, so each request is under way before a refresh can complete; awaiting them one by
        // one would test nothing shared.
        QCoro::Task<QList<Record>> first = records.getRecords(s.workspace);
        QCoro::Task<Record> written = records.createSale(u"Cake"_s, std::nullopt, s.workspace, 4);
        QCoro::Task<QList<Record>> second = records.getRecords(s.workspace);
        QCOMPARE(await(std::move(first)).size(), 1);
        QCOMPARE(await(std::move(written)).userId(), s.userId);
        // The first read sees one sale and the second sees two, so requests that waited for the
        // refresh still take effect in the order they were made.
        QCOMPARE(await(std::move(second)).size(), 2);

        QCOMPARE(s.refreshes(events), 1);
        QCOMPARE(events.size(), 1); // and no sign-out
        QVERIFY(s.store.client().auth().currentSession());
    }

    // A session that cannot be renewed ends (SignedOut, as the gates handle it) and the request
    // fails with the auth error; it is never sent as an anonymous one.
    void failedRefreshFailsTheRequest_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("endedElsewhere");
        QTest::addColumn<qint64>("later");
        // 31 days after sign-in, which is 30 days and 23 hours after the access token's expiry.
        // The other pair of rows passes that expiry by one second and relies on the deleted
        // session to make the refresh fail.
        QTest::addRow("read, refresh token ran out") << u"read"_s << false << qint64(31 * 24 * 3600);
        QTest::addRow("insert, refresh token ran out") << u"insert"_s << false << qint64(31 * 24 * 3600);
        QTest::addRow("read, session ended elsewhere") << u"read"_s << true << qint64(3601);
        QTest::addRow("insert, session ended elsewhere") << u"insert"_s << true << qint64(3601);
    }

    void failedRefreshFailsTheRequest() {
        QFETCH(QString, operation);
        QFETCH(bool, endedElsewhere);
        QFETCH(qint64, later);
        SignedInStore s;
        // Removes the session on the backend while the client still holds its tokens, so the
        // client learns of it when it tries to refresh.
        if (endedElsewhere)
            s.rows(u"DELETE FROM auth_sessions"_s);
        QSignalSpy events(&s.store.client().auth(), &Auth::authStateChanged);
        s.clock.setNow(s.expiresAt.addSecs(later - 3600));
        const RecordsService records(s.store.client());

        // Stays empty if the request succeeds, so the check after the try block also catches a
        // request that went through when it should have failed.
        std::optional<BackendError> error;
        try {
            if (operation == u"read"_s)
                await(records.getRecords(s.workspace));
            else
                await(records.createSale(u"Cake"_s, std::nullopt, s.workspace, 4));
        } catch (const BackendError& caught) {
            error = caught;
        }
        QVERIFY(error);
        QCOMPARE(error->code(), u"auth"_s);
        // One event in total, so the sign-out is announced once and no TokenRefreshed comes before
        // it.
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().first().value<AuthChangeEvent>(), AuthChangeEvent::SignedOut);
        QVERIFY(!s.store.client().auth().currentSession());
        // The helper's sale is still the one record, which shows that the failed insert wrote
        // nothing.
        QCOMPARE(s.rows(u"SELECT count(*) FROM records"_s).first().first().toInt(), 1);
    }
};

// Supplies a main() with a QCoreApplication, whose event loop the waits need, and no GUI. The moc
// include below is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSessionExpiry)
#include "tst_session_expiry.moc"
