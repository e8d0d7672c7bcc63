/*
 * Runs an EmbeddedBackend on a fresh temporary folder for each test row, partly through the Client
 * as an application would and partly straight on its SQLite store. init() builds the backend from
 * a small schema, registers three functions and signs up one account, and the tests then write
 * rows and check what comes back as results, change events, stream lists and stored files. The SQL
 * runs on the store's worker thread while events are posted to the test thread, so the tests wait
 * for them with the QTRY macros, which run the event loop. To show that something does not arrive,
 * several tests write a later row and wait for that one first. await() and errorOf() turn the
 * coroutines into plain calls, the first failing the test on a backend error and the second
 * returning its code.
 */
#include "client/backend_error.h"
#include "client/client.h"
#include "platform/embedded/embedded_backend.h"
#include "platform/store/query_executor.h"
#include "platform/store/sqlite_store.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace {

// Columns are nullable and have no default unless the call says otherwise, so the schema below
// spells out only the exceptions.
ColumnDef column(const QString& name, ColumnType type, bool nullable = true,
                 DefaultKind kind = DefaultKind::None) {
    ColumnDef def;
    def.name = name;
    def.type = type;
    def.nullable = nullable;
    def.defaultKind = kind;
    return def;
}

// A small schema of our own: the accounts' profile rows, an owned table and a shared one.
Schema testSchema() {
    TableDef users;
    users.name = u"users"_s;
    users.columns = {column(u"id"_s, ColumnType::Uuid, false), column(u"email"_s, ColumnType::Text),
                     column(u"name"_s, ColumnType::Text),
                     column(u"created_at"_s, ColumnType::Timestamptz, true, DefaultKind::Now),
                     column(u"is_admin"_s, ColumnType::Boolean, false, DefaultKind::Literal)};
    // Reaches is_admin as the last column, so it has to stay last in the list above; a column
    // added after it would take this default instead.
    users.columns.last().defaultValue = false;
    users.primaryKey = {u"id"_s};
    users.policy.kind = PolicyKind::Users;
    users.policy.ownerColumn = u"id"_s;
    // The five columns fall into two groups: id and name are public, while email, created_at and
    // is_admin are for administrators. Those same three are also protected, so a column added to
    // one of the two lower lists probably belongs in both.
    users.policy.publicColumns = {u"id"_s, u"name"_s};
    users.policy.adminColumns = {u"email"_s, u"created_at"_s, u"is_admin"_s};
    users.policy.protectedColumns = {u"is_admin"_s, u"email"_s, u"created_at"_s};
    users.policy.allowDelete = false;

    TableDef bills;
    bills.name = u"bills"_s;
    // A row needs only user_id, name and amount from the writer: id and created_at have defaults
    // and workspace_id may be null. writeOnTheWorker() and the functions rely on this and leave
    // workspace_id out.
    bills.columns = {column(u"id"_s, ColumnType::BigInt, false, DefaultKind::Identity),
                     column(u"user_id"_s, ColumnType::Uuid, false),
                     column(u"workspace_id"_s, ColumnType::BigInt),
                     column(u"name"_s, ColumnType::Text, false),
                     column(u"amount"_s, ColumnType::Numeric, false),
                     column(u"created_at"_s, ColumnType::Timestamptz, false, DefaultKind::Now)};
    bills.primaryKey = {u"id"_s};
    // The tests expect rows of an owned table to reach only the account in user_id, and rows of
    // the community table below to reach everyone.
    bills.policy.kind = PolicyKind::Owned;

    TableDef notes;
    notes.name = u"notes"_s;
    notes.columns = {column(u"id"_s, ColumnType::BigInt, false, DefaultKind::Identity),
                     column(u"user_id"_s, ColumnType::Uuid, false),
                     column(u"body"_s, ColumnType::Text, false)};
    notes.primaryKey = {u"id"_s};
    notes.policy.kind = PolicyKind::Community;

    Schema schema;
    schema.tables = {users, bills, notes};
    return schema;
}

// QCoro::waitFor() never returns when the awaited task throws: catch inside the awaited coroutine.
template <class T>
QCoro::Task<std::optional<BackendError>> capture(QCoro::Task<T> task, T* value) {
    // Only a BackendError is turned into a result. An exception of another type still leaves this
    // coroutine, and the waitFor() around it would then not return. On an error *value keeps
    // whatever the caller put there.
    try {
        // A void task has nothing to store, so value is not touched in that case and await() may
        // pass a null pointer.
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            *value = co_await std::move(task);
    } catch (const BackendError& error) {
        co_return error;
    }
    co_return std::nullopt;
}

// Throws instead of using QFAIL because await() returns a value, and the Qt Test macros leave a
// function with a plain return. The text reads like "42501: message", which puts the code first in
// the test log.
[[noreturn]] void failWith(const BackendError& error) {
    throw std::runtime_error(QString(error.code() + u": "_s + error.message()).toStdString());
}

// Waits for the task; a backend error fails the test with its message.
template <class T>
T await(QCoro::Task<T> task) {
    // Void needs a branch of its own because no variable of that type can hold the result.
    if constexpr (std::is_void_v<T>) {
        if (const std::optional<BackendError> error = QCoro::waitFor(capture<void>(std::move(task), nullptr)))
            failWith(*error);
    } else {
        // T has to be default constructible. The coroutine writes through a pointer to this local,
        // which works because waitFor() returns only after the coroutine has finished.
        T value{};
        if (const std::optional<BackendError> error = QCoro::waitFor(capture(std::move(task), &value)))
            failWith(*error);
        return value;
    }
}

// The code of the error the task ends with, or empty.
template <class T>
QString errorOf(QCoro::Task<T> task, QString* message = nullptr) {
    // The result is thrown away, but it needs a variable, so this helper does not take void tasks.
    // On success *message is left as it was.
    T value{};
    const std::optional<BackendError> error = QCoro::waitFor(capture(std::move(task), &value));
    if (error && message)
        *message = error->message();
    return error ? error->code() : QString();
}

// Collects the events of one subscription. The callback holds the address of this object, so a
// Received must not move, nor go away while events can still be delivered to it.
struct Received {
    QList<ChangePayload> payloads;
    bool allOnTheTestThread = true;

    ChangeCallback callback() {
        return [this](const ChangePayload& payload) {
            // Once an event has come in on another thread this stays false, so one check at the
            // end of a test covers all events received until then.
            allOnTheTestThread =
                allOnTheTestThread && QThread::currentThread() == QCoreApplication::instance()->thread();
            payloads.append(payload);
        };
    }
    QStringList names() const {
        QStringList result;
        // A delete carries its row in oldRecord, the other row events in newRecord. A notice
        // without rows adds an empty string, so the list is always as long as payloads.
        for (const ChangePayload& payload : payloads)
            result << (payload.event == ChangeEvent::Delete ? payload.oldRecord : payload.newRecord)
                          .value(u"name"_s)
                          .toString();
        return result;
    }
};

// Keeps the order of the rows, which lets the stream tests check sorting by comparing names.
QStringList namesOf(const QJsonArray& rows) {
    QStringList result;
    for (const QJsonValue& row : rows)
        result << row.toObject().value(u"name"_s).toString();
    return result;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and again for each row of
// its _data function. Rows therefore share neither store nor session, and a test may delete
// sessions or grant rights without undoing it.
class TestEmbeddedBackend : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Assigning a new folder removes the one of the previous row; cleanup() has already closed
        // the client that used it.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        EmbeddedBackend::Options options;
        options.dataDir = m_dir->path();
        options.schema = testSchema();
        // The two buckets differ only in the last flag. The upload test expects an ordinary user
        // to be refused where it is true and accepted where it is false.
        options.buckets = {BucketDef{u"supplier-logos"_s, true, true}, BucketDef{u"avatars"_s, true, false}};
        options.auth.fastHashing = true;
        m_client = std::make_unique<Client>(std::make_unique<EmbeddedBackend>(std::move(options)));
        // Has to come after m_client is set, because backend() goes through it.
        defineFunctions();
        // Signing up also leaves the client signed in as this account. insertBill() and
        // writeOnTheWorker() depend on that, since they take the owner of the row from
        // currentUser().
        m_alice = signUp(u"alice@example.com"_s);
    }

    // Ends the client, and with it the backend, while the data folder still exists. The folder
    // goes later, when init() replaces it or the test object is destroyed.
    void cleanup() { m_client.reset(); }

    void storeFileInTheDataFolder() {
        QCOMPARE(backend().storePath(), m_dir->filePath(u"tallyrow.sqlite3"_s));
        QVERIFY(QFile::exists(backend().storePath()));
    }

    // Work runs on the store's own thread; the awaiting coroutine goes on on the thread that
    // awaited, be it the test thread or another thread with an event loop.
    void storeWorkResumesWhereItWasAwaited_data() {
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("the test thread") << false;
        QTest::newRow("a thread of its own") << true;
    }
    void storeWorkResumesWhereItWasAwaited() {
        QFETCH(bool, elsewhere);
        SqliteStore& store = backend().store();
        QThread* awaitedOn = nullptr;
        QThread* workedOn = nullptr;
        QThread* resumedOn = nullptr;
        int answer = 0;
        // The coroutine reaches its captures through the lambda object, not through its own frame,
        // so body and the variables above must exist until the task has finished. Both branches
        // below wait for that before the function goes on.
        auto body = [&]() -> QCoro::Task<> {
            awaitedOn = QThread::currentThread();
            auto work = [&workedOn](StoreConnection& connection) {
                workedOn = QThread::currentThread();
                return int(connection.query(u"SELECT 42"_s).value(0).value(0).toLongLong());
            };
            answer = co_await store.run(std::move(work));
            resumedOn = QThread::currentThread();
        };
        if (elsewhere) {
            // waitFor() runs an event loop on the new thread, which gives the store a place to
            // resume the coroutine.
            const std::unique_ptr<QThread> thread(QThread::create([&body] { QCoro::waitFor(body()); }));
            thread->start();
            // The test thread blocks here without an event loop, so the resumption cannot depend
            // on it. The limit of 60 seconds turns a coroutine that never resumes into a failed
            // check.
            QVERIFY(thread->wait(60'000));
            QCOMPARE(awaitedOn, thread.get());
        } else {
            QCoro::waitFor(body());
            QCOMPARE(awaitedOn, QThread::currentThread());
        }
        QCOMPARE(answer, 42);
        // The null check covers work that never ran, which would otherwise pass as a different
        // thread.
        QVERIFY(workedOn && workedOn != awaitedOn);
        QCOMPARE(resumedOn, awaitedOn);
    }

    // A failure of the work reaches the awaiting coroutine and the blocking caller unchanged; work
    // already on the worker may run more work blocking, in place.
    void storeWorkFailuresAndNesting() {
        SqliteStore& store = backend().store();
        // The return type is written out because the body only throws and would otherwise be
        // deduced as void, which errorOf() cannot take.
        auto failing = [](StoreConnection&) -> int {
            throw BackendError(u"P0001"_s, u"stopped on purpose"_s);
        };
        QString message;
        QCOMPARE(errorOf(store.run(failing), &message), u"P0001"_s);
        QCOMPARE(message, u"stopped on purpose"_s);
        QVERIFY_THROWS_EXCEPTION(BackendError, store.runBlocking(failing));

        // The outer work occupies the worker while it waits for the inner one. If the inner call
        // were queued instead of run in place, each would wait for the other and the test would
        // hang.
        auto nested = [&store](StoreConnection&) {
            return store.runBlocking([](StoreConnection& connection) {
                return int(connection.query(u"SELECT 7"_s).value(0).value(0).toLongLong());
            });
        };
        QCOMPARE(await(store.run(nested)), 7);
    }

    void rpcCommitsAsOneUnit_data() {
        QTest::addColumn<bool>("fail");
        QTest::addRow("succeeds") << false;
        QTest::addRow("throws after two inserts") << true;
    }

    void rpcCommitsAsOneUnit() {
        QFETCH(bool, fail);
        QObject context;
        Received received;
        backend().subscribeChanges(ChangeSubscriptionSpec{u"bills"_s, ChangeEvent::All, {}}, &context,
                                   received.callback());

        const QString code = errorOf(m_client->rpc(u"add_two_bills"_s, {{u"fail"_s, fail}}));
        QCOMPARE(code, fail ? u"P0001"_s : QString());
        // A later write's event arrives after any event of the call, so the list is complete then.
        insertBill(u"marker"_s, 1, 1);
        QTRY_VERIFY(received.names().contains(u"marker"_s));

        // When the function throws after its two inserts, both must be undone: no row is left in
        // the table and no event has gone out, so only the marker remains. On success the two rows
        // come first, in the order in which they were inserted.
        const QStringList expected =
            fail ? QStringList{u"marker"_s} : QStringList{u"first"_s, u"second"_s, u"marker"_s};
        QCOMPARE(received.names(), expected);
        // Sorting by id gives the order of insertion, so the table can be compared with the same
        // list as the events.
        QCOMPARE(namesOf(selectBills(u"id"_s, true)), expected);
        QVERIFY(received.allOnTheTestThread);
    }

    void rpcRunsWithTheCallersRights() {
        QCOMPARE(await(m_client->rpc(u"whoami"_s)).toString(), m_alice);
        // The client is now signed in as bob, so the next call of the same function has to see his
        // id.
        const QString bob = signUp(u"bob@example.com"_s);
        QCOMPARE(await(m_client->rpc(u"whoami"_s)).toString(), bob);
        // The function's queries meet the tables' policies: no bill for someone else.
        QCOMPARE(errorOf(m_client->rpc(u"add_bill_for"_s, {{u"user_id"_s, m_alice}})), u"42501"_s);
        // The same function succeeds for the caller's own id, which shows that the refusal above
        // came from the row's owner and not from the function itself.
        QCOMPARE(errorOf(m_client->rpc(u"add_bill_for"_s, {{u"user_id"_s, bob}})), QString());
    }

    void rpcUnknownFunction() {
        QString message;
        QCOMPARE(errorOf(m_client->rpc(u"no_such_function"_s), &message), u"PGRST202"_s);
        QCOMPARE(message, u"Could not find the function no_such_function"_s);
    }

    void changeEventsOnANamedChannel_data() {
        QTest::addColumn<ChangeEvent>("event");
        QTest::addRow("insert") << ChangeEvent::Insert;
        QTest::addRow("update") << ChangeEvent::Update;
        QTest::addRow("delete") << ChangeEvent::Delete;
    }

    // As the bills page listens: one listener per event, filtered on the user's id.
    void changeEventsOnANamedChannel() {
        QFETCH(ChangeEvent, event);
        Received received;
        QObject owner; // ends the channel before the client goes
        RealtimeChannel* channel = m_client->channel(u"bills_realtime_"_s + m_alice + u"_1"_s, &owner);
        channel->onPostgresChanges(event, u"public"_s, u"bills"_s, u"user_id=eq."_s + m_alice,
                                   received.callback());
        channel->subscribe();
        channel->subscribe(); // once is enough: no event twice

        // Each data row goes through insert, update and delete, while the channel listens for one
        // kind only. Exactly one payload therefore shows both that the wanted event came and that
        // the other kinds were held back.
        const qint64 id = insertBill(u"Rent"_s, 1, 1200.5);
        runQuery(
            QueryBuilder(&backend(), u"bills"_s).update({{u"name"_s, u"Rent (March)"_s}}).eq(u"id"_s, id));
        runQuery(QueryBuilder(&backend(), u"bills"_s).remove().eq(u"id"_s, id));
        QTRY_COMPARE(received.payloads.size(), 1);

        const ChangePayload& payload = received.payloads.first();
        QCOMPARE(payload.event, event);
        QCOMPARE(payload.table, u"bills"_s);
        QVERIFY(received.allOnTheTestThread);
        QVERIFY(payload.commitTimestamp.isValid());
        // An insert has no old row and a delete has no new one. For an update the new row carries
        // the changed name, and the old one is checked only for its id.
        switch (event) {
        case ChangeEvent::Insert:
            QCOMPARE(payload.newRecord.value(u"id"_s).toInteger(), id);
            QCOMPARE(payload.newRecord.value(u"name"_s).toString(), u"Rent"_s);
            QCOMPARE(payload.newRecord.value(u"amount"_s).toDouble(), 1200.5);
            QVERIFY(payload.oldRecord.isEmpty());
            break;
        case ChangeEvent::Update:
            QCOMPARE(payload.newRecord.value(u"name"_s).toString(), u"Rent (March)"_s);
            QCOMPARE(payload.oldRecord.value(u"id"_s).toInteger(), id);
            break;
        case ChangeEvent::Delete:
            QCOMPARE(payload.oldRecord.value(u"id"_s).toInteger(), id);
            QVERIFY(payload.newRecord.isEmpty());
            break;
        // The data rows name single kinds, so this case is reached only if a row for All is added.
        case ChangeEvent::All:
            QFAIL("not a row event");
        }
    }

    // Events are posted, never called inside the write, even when the writer waits on the worker.
    void eventsArriveQueued() {
        Received received;
        QObject context;
        backend().subscribeChanges(ChangeSubscriptionSpec{u"bills"_s, ChangeEvent::All, {}}, &context,
                                   received.callback());
        writeOnTheWorker(u"queued"_s);
        // The write has returned, but the test thread has not run its event loop since, so a
        // posted event is still in the queue. A callback called from inside the write would
        // already have counted as one.
        QCOMPARE(received.payloads.size(), 0);
        QTRY_COMPARE(received.names(), QStringList{u"queued"_s});
        QVERIFY(received.allOnTheTestThread);
    }

    // Another program on the same file shares no change hub with this one: its commit reaches the
    // channels of all events as a notice without rows, once, and never a channel of one kind.
    void aWriteOfAnotherConnectionIsNoticed() {
        Received all;
        Received filtered;
        Received insertsOnly;
        QObject context;
        backend().subscribeChanges(ChangeSubscriptionSpec{u"bills"_s, ChangeEvent::All, {}}, &context,
                                   all.callback());
        RealtimeChannel* channel = m_client->channel(u"bills_realtime_"_s + m_alice, &context);
        channel->onPostgresChanges(ChangeEvent::All, u"public"_s, u"bills"_s, u"user_id=eq."_s + m_alice,
                                   filtered.callback());
        // Three listeners see the same writes: one without a filter, one filtered on the user and
        // one for inserts only. The filtered one must get the notice too, although a notice has no
        // user_id to compare.
        channel->onPostgresChanges(ChangeEvent::Insert, u"public"_s, u"bills"_s, {}, insertsOnly.callback());
        channel->subscribe();

        // This connection's own writes come as row events, not as a notice.
        insertBill(u"own"_s, 1, 2);
        QTRY_COMPARE(all.names(), QStringList{u"own"_s});
        // False means that no outside change was found; the backend must not take its own insert
        // for one.
        QVERIFY(!await(backend().checkOutsideChanges()));

        // A second backend on the same folder opens the same database file, but has its own
        // connection and its own subscribers. It stands in for the other program.
        EmbeddedBackend::Options options;
        options.dataDir = m_dir->path();
        options.schema = testSchema();
        options.enforcePolicies = false;
        options.serviceRole = true;
        options.outsideChangePollMs = 0;
        options.auth.fastHashing = true;
        EmbeddedBackend other(std::move(options));
        Query write =
            QueryBuilder(&other, u"bills"_s)
                .insert(QJsonObject{{u"user_id"_s, m_alice}, {u"name"_s, u"elsewhere"_s}, {u"amount"_s, 4}})
                .query();
        // Nobody is signed in on the second backend, so the write goes straight to its store as
        // the service caller and names alice as the owner itself.
        other.store().runBlocking([&write](StoreConnection& connection) {
            QueryExecutor::execute(connection, write, Caller::service());
        });
        // The poll may have seen it first; either way one notice goes out.
        await(backend().checkOutsideChanges());
        // Two payloads are the row event for "own" and the notice. The insert of "elsewhere" does
        // not appear as a row.
        QTRY_COMPARE(all.payloads.size(), 2);
        QTRY_COMPARE(filtered.payloads.size(), 2);
        for (const Received* received : {&all, &filtered}) {
            const ChangePayload& notice = received->payloads.last();
            QCOMPARE(notice.event, ChangeEvent::All);
            QCOMPARE(notice.table, u"bills"_s);
            QVERIFY(notice.newRecord.isEmpty() && notice.oldRecord.isEmpty());
        }
        // A notice does not tell what kind of write happened, so a listener for inserts still has
        // only the row event.
        QCOMPARE(insertsOnly.names(), QStringList{u"own"_s});
        // A change already reported must not be found again. The short wait then runs the event
        // loop, so that a second notice, had one been posted, would show up in the last count.
        QVERIFY(!await(backend().checkOutsideChanges()));
        QTest::qWait(0);
        QCOMPARE(all.payloads.size(), 2);
    }

    void channelFilter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<qint64>("otherWorkspace");
        QTest::addColumn<double>("otherAmount");
        QTest::addColumn<qint64>("matchingWorkspace");
        QTest::addColumn<double>("matchingAmount");
        QTest::addRow("integer column") << u"workspace_id=eq.7"_s << qint64(8) << 10.0 << qint64(7) << 10.0;
        // Both rows use workspace 7, so only the amount decides. The filter says 2.50 and the row
        // holds 2.5, which match as numbers but not as text, while 2.05 has to be kept out.
        QTest::addRow("number column") << u"amount=eq.2.50"_s << qint64(7) << 2.05 << qint64(7) << 2.5;
    }

    void channelFilter() {
        QFETCH(QString, filter);
        QFETCH(qint64, otherWorkspace);
        QFETCH(double, otherAmount);
        QFETCH(qint64, matchingWorkspace);
        QFETCH(double, matchingAmount);
        Received received;
        QObject owner;
        RealtimeChannel* channel = m_client->channel(u"filtered"_s, &owner);
        channel->onPostgresChanges(ChangeEvent::Insert, u"public"_s, u"bills"_s, filter, received.callback());
        channel->subscribe();

        // The row that must not match is written first. Once the matching one has arrived, an
        // event for the other would have arrived as well.
        insertBill(u"other"_s, otherWorkspace, otherAmount);
        insertBill(u"matching"_s, matchingWorkspace, matchingAmount);
        QTRY_VERIFY(!received.payloads.isEmpty());
        QCOMPARE(received.names(), QStringList{u"matching"_s});
    }

    // The owned table's policy holds for events: without any filter, a subscriber sees only the
    // rows their account may read; shared rows reach both.
    void eventsFollowTheAccessPolicy() {
        Received aliceBills, aliceNotes;
        QObject aliceContext;
        backend().subscribeChanges(ChangeSubscriptionSpec{u"bills"_s, ChangeEvent::All, {}}, &aliceContext,
                                   aliceBills.callback());
        backend().subscribeChanges(ChangeSubscriptionSpec{u"notes"_s, ChangeEvent::All, {}}, &aliceContext,
                                   aliceNotes.callback());

        // From here the client is signed in as bob, while the two subscriptions above go on with
        // alice's rights. The checks at the end rest on this: each subscription follows the
        // account that made it, not the one signed in when the event comes.
        const QString bob = signUp(u"bob@example.com"_s);
        Received bobBills, bobNotes;
        QObject bobContext;
        backend().subscribeChanges(ChangeSubscriptionSpec{u"bills"_s, ChangeEvent::All, {}}, &bobContext,
                                   bobBills.callback());
        backend().subscribeChanges(ChangeSubscriptionSpec{u"notes"_s, ChangeEvent::All, {}}, &bobContext,
                                   bobNotes.callback());

        const qint64 bobsBill = insertBill(u"bob's bill"_s, 1, 5);
        runQuery(QueryBuilder(&backend(), u"bills"_s).update({{u"amount"_s, 6}}).eq(u"id"_s, bobsBill));
        runQuery(QueryBuilder(&backend(), u"notes"_s)
                     .insert(QJsonObject{{u"user_id"_s, bob}, {u"body"_s, u"hi"_s}}));
        // The note is bob's last write, so his part is complete before the account changes.
        QTRY_COMPARE(bobNotes.payloads.size(), 1);

        signIn(u"alice@example.com"_s);
        insertBill(u"alice's bill"_s, 1, 7);
        // The delete raises no error, since runQuery() would have failed the test on one; it
        // simply matches no row that alice may change.
        runQuery(
            QueryBuilder(&backend(), u"bills"_s).remove().eq(u"id"_s, bobsBill)); // refused by policy: no row
        QTRY_COMPARE(aliceBills.payloads.size(), 1);
        QTRY_COMPARE(aliceNotes.payloads.size(), 1);

        QCOMPARE(aliceBills.names(), QStringList{u"alice's bill"_s});
        // The two entries are the insert and the update from amount 5 to 6. A third one would mean
        // that alice's delete had gone through.
        QCOMPARE(bobBills.names(), (QStringList{u"bob's bill"_s, u"bob's bill"_s}));
        QCOMPARE(aliceNotes.payloads.first().newRecord.value(u"body"_s).toString(), u"hi"_s);
        QCOMPARE(bobNotes.payloads.size(), 1);
    }

    void unsubscribeStopsDelivery_data() {
        QTest::addColumn<bool>("destroyContext");
        QTest::addRow("unsubscribed") << false;
        QTest::addRow("context destroyed") << true;
    }

    // Also for events already on their way when the subscription ends.
    void unsubscribeStopsDelivery() {
        QFETCH(bool, destroyContext);
        Received stopped, marker;
        auto context = std::make_unique<QObject>();
        const quint64 id = backend().subscribeChanges(
            ChangeSubscriptionSpec{u"bills"_s, ChangeEvent::All, {}}, context.get(), stopped.callback());
        QObject markerContext;
        backend().subscribeChanges(ChangeSubscriptionSpec{u"bills"_s, ChangeEvent::All, {}}, &markerContext,
                                   marker.callback());

        insertBill(u"before"_s, 1, 1);
        QTRY_COMPARE(stopped.names(), QStringList{u"before"_s});

        // Leaves an event for both subscriptions in the queue of the test thread, because no event
        // loop runs during the write. The subscription is then ended before that event can be
        // delivered.
        writeOnTheWorker(u"on its way"_s);
        if (destroyContext)
            context.reset();
        else
            backend().unsubscribeChanges(id);
        insertBill(u"after"_s, 1, 1);
        // The marker subscription gets all three rows, which shows that the queued event was
        // delivered and not lost. The stopped one must still have only the first.
        QTRY_COMPARE(marker.names(), (QStringList{u"before"_s, u"on its way"_s, u"after"_s}));
        QCOMPARE(stopped.names(), QStringList{u"before"_s});
        backend().unsubscribeChanges(id); // after either, harmless
    }

    void streamSendsTheListAfterEveryChange() {
        // Amounts and names are chosen so that sorting shows: in workspace 1 "b" has 20 and "a"
        // has 10, so the first list is a, b although "b" was written first. The row in workspace 2
        // must not appear.
        insertBill(u"b"_s, 1, 20);
        insertBill(u"elsewhere"_s, 2, 5);
        insertBill(u"a"_s, 1, 10);

        QList<QStringList> lists;
        QObject owner; // ends the stream before the client goes
        TableStream* stream = m_client->stream(u"bills"_s, {u"id"_s})
                                  .eq(u"workspace_id"_s, 1)
                                  .order(u"amount"_s, true)
                                  .listen(&owner);
        // Connecting after listen() is early enough, because the first list is delivered later,
        // through the event loop.
        connect(stream, &TableStream::rows, this,
                [&lists](const QJsonArray& rows) { lists.append(namesOf(rows)); });
        QTRY_COMPARE(lists.size(), 1);
        QCOMPARE(lists.last(), (QStringList{u"a"_s, u"b"_s}));

        const qint64 c = insertBill(u"c"_s, 1, 15);
        // The checks compare the latest list and not the number of lists, so they do not depend on
        // how many reloads one change causes. With 15 the new row sits between 10 and 20, and the
        // update to 30 then moves it to the end.
        QTRY_COMPARE(lists.last(), (QStringList{u"a"_s, u"c"_s, u"b"_s}));
        runQuery(QueryBuilder(&backend(), u"bills"_s).update({{u"amount"_s, 30}}).eq(u"id"_s, c));
        QTRY_COMPARE(lists.last(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        runQuery(QueryBuilder(&backend(), u"bills"_s).remove().eq(u"name"_s, u"a"_s));
        QTRY_COMPARE(lists.last(), (QStringList{u"b"_s, u"c"_s}));

        stream->cancel();
        QVERIFY(!stream->isActive());
        const qsizetype sent = lists.size();
        Received marker;
        QObject markerContext;
        backend().subscribeChanges(ChangeSubscriptionSpec{u"bills"_s, ChangeEvent::All, {}}, &markerContext,
                                   marker.callback());
        // This row matches the stream's filter, so a stream that was still active would send one
        // more list for it.
        insertBill(u"d"_s, 1, 1);
        QTRY_COMPARE(marker.payloads.size(), 1);
        // A reload started before the cancel would have answered by now: the worker runs in order.
        selectBills(u"id"_s, true);
        QCoreApplication::processEvents();
        QCOMPARE(lists.size(), sent);
    }

    // Another account's rows never appear in a stream, whatever its filter.
    void streamAppliesTheAccessPolicy() {
        // Written while alice is signed in. The stream is opened after bob has signed up and has
        // no filter, so only the policy can keep this row out.
        insertBill(u"alice's"_s, 1, 1);
        signUp(u"bob@example.com"_s);
        insertBill(u"bob's"_s, 1, 2);

        QList<QStringList> lists;
        QObject owner;
        TableStream* stream = m_client->stream(u"bills"_s, {u"id"_s}).order(u"amount"_s, true).listen(&owner);
        connect(stream, &TableStream::rows, this,
                [&lists](const QJsonArray& rows) { lists.append(namesOf(rows)); });
        QTRY_COMPARE(lists.size(), 1);
        QCOMPARE(lists.last(), QStringList{u"bob's"_s});
    }

    void uploadThroughTheClient_data() {
        QTest::addColumn<QString>("bucket");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("code");
        QTest::addRow("admin-only bucket, user") << u"supplier-logos"_s << false << u"42501"_s;
        QTest::addRow("admin-only bucket, administrator") << u"supplier-logos"_s << true << QString();
        QTest::addRow("open bucket, user") << u"avatars"_s << false << QString();
    }

    void uploadThroughTheClient() {
        QFETCH(QString, bucket);
        QFETCH(bool, admin);
        QFETCH(QString, code);
        if (admin) {
            // is_admin is a protected column, so the right is granted by the service caller
            // directly in the store and not through alice's own client.
            backend().store().runBlocking([this](StoreConnection& connection) {
                Query query = QueryBuilder(&backend(), u"users"_s)
                                  .update({{u"is_admin"_s, true}})
                                  .eq(u"id"_s, m_alice)
                                  .query();
                QueryExecutor::execute(connection, query, Caller::service());
            });
            // A fresh session, so the new right is read at once.
            await(m_client->auth().signOut());
            signIn(u"alice@example.com"_s);
        }
        const QString name = u"supplier_1_1767225600000.png"_s;
        FileOptions options;
        options.cacheControl = u"3600"_s;
        options.upsert = true;
        options.contentType = u"image/png"_s;
        StorageBucket storage = m_client->storage().from(bucket);
        if (!code.isEmpty()) {
            QCOMPARE(errorOf(storage.uploadBinary(name, "\x89PNG", options)), code);
            // A refused upload must not leave a file behind either.
            QVERIFY(!QFile::exists(backend().buckets().objectPath(bucket, name)));
            return;
        }
        // The hex escape ends at the P, which is not a hex digit, so the content is four bytes
        // long. A text starting with a letter from A to F would need to be split there.
        QCOMPARE(await(storage.uploadBinary(name, "\x89PNG", options)), name);
        const QUrl url(storage.getPublicUrl(name));
        QCOMPARE(url.scheme(), u"file"_s);
        // For the open bucket this is storage/avatars/supplier_1_1767225600000.png below the data
        // folder, so the public address points at the stored file itself.
        QCOMPARE(url.toLocalFile(), m_dir->filePath(u"storage/"_s + bucket + u'/' + name));
        QFile file(url.toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("\x89PNG"));
        QCOMPARE(backend().buckets().info(bucket, name)->contentType, u"image/png"_s);
    }

    // A token the store does not know (its session ended elsewhere, or it was never issued) is
    // refused with the hosted service's auth error, never served as an anonymous caller.
    void unknownTokenIsRefused_data() {
        QTest::addColumn<QString>("operation");
        QTest::addRow("read") << u"read"_s;
        QTest::addRow("insert") << u"insert"_s;
        QTest::addRow("update") << u"update"_s;
        QTest::addRow("delete") << u"delete"_s;
        QTest::addRow("store function") << u"rpc"_s;
        QTest::addRow("upload") << u"upload"_s;
    }

    void unknownTokenIsRefused() {
        QFETCH(QString, operation);
        // This row is what every operation below has to leave alone. It has to be written before
        // the sessions are deleted.
        writeOnTheWorker(u"kept"_s);
        // Before any request, so no cached answer stands for the token.
        backend().store().runBlocking(
            [](StoreConnection& connection) { connection.exec(u"DELETE FROM auth_sessions"_s); });
        // Each operation starts from its own copy of this builder, so the table is named in one
        // place and no call changes the builder for another.
        const QueryBuilder bills(&backend(), u"bills"_s);
        QString message;
        QString code;
        if (operation == u"read"_s)
            code = errorOf(QueryBuilder(bills).select(u"*"_s).executeWithMeta(), &message);
        else if (operation == u"insert"_s)
            code = errorOf(
                QueryBuilder(bills)
                    .insert(QJsonObject{{u"user_id"_s, m_alice}, {u"name"_s, u"new"_s}, {u"amount"_s, 2}})
                    .executeWithMeta(),
                &message);
        else if (operation == u"update"_s)
            code = errorOf(QueryBuilder(bills)
                               .update({{u"name"_s, u"changed"_s}})
                               .eq(u"user_id"_s, m_alice)
                               .executeWithMeta(),
                           &message);
        else if (operation == u"delete"_s)
            code =
                errorOf(QueryBuilder(bills).remove().eq(u"user_id"_s, m_alice).executeWithMeta(), &message);
        else if (operation == u"rpc"_s)
            code = errorOf(m_client->rpc(u"whoami"_s), &message);
        else if (operation == u"upload"_s)
            code = errorOf(m_client->storage().from(u"avatars"_s).uploadBinary(u"a.png"_s, "x"), &message);
        // All operations must end with the same code and message. An operation name that has no
        // branch above leaves the code empty and fails here too.
        QCOMPARE(code, u"PGRST301"_s);
        QCOMPARE(message, u"Invalid JWT"_s);
        // A query with only a table name reads all rows. It runs as the service caller because the
        // client's own token is refused by now.
        Query everything;
        everything.table = u"bills"_s;
        const QJsonArray stored = backend().store().runBlocking([&everything](StoreConnection& connection) {
            return QueryExecutor::execute(connection, everything, Caller::service()).data.toArray();
        });
        // One comparison covers the three writes: an insert would add "new", an update would turn
        // the name into "changed", and a delete would empty the list.
        QCOMPARE(namesOf(stored), QStringList{u"kept"_s});
        QVERIFY(!QFile::exists(backend().buckets().objectPath(u"avatars"_s, u"a.png"_s)));
    }

    void uploadRefusesBadNames() {
        // Below storage/avatars this name would lead to storage/escape.png, which is the path
        // checked next.
        QCOMPARE(errorOf(m_client->storage().from(u"avatars"_s).uploadBinary(u"../escape.png"_s, "x")),
                 u"InvalidKey"_s);
        QVERIFY(!QFile::exists(m_dir->filePath(u"storage/escape.png"_s)));
    }

private:
    // The cast holds because init() always hands the client an EmbeddedBackend. It needs a live
    // client, so it cannot be used before init() or after cleanup().
    EmbeddedBackend& backend() const { return static_cast<EmbeddedBackend&>(m_client->backend()); }

    QString signUp(const QString& email) {
        const AuthResponse response = await(m_client->auth().signUp(
            email, u"correct horse battery"_s, {{u"name"_s, email.section(u'@', 0, 0)}}));
        return response.user ? response.user->id : QString();
    }

    void signIn(const QString& email) {
        await(m_client->auth().signInWithPassword(email, u"correct horse battery"_s));
    }

    // Runs the event loop until the answer is there, so events posted earlier may be delivered
    // during the call. A backend error ends the test through await().
    QueryResult runQuery(const QueryBuilder& builder) { return await(builder.executeWithMeta()); }

    // A bill of the signed-in user; returns its id.
    qint64 insertBill(const QString& name, qint64 workspace, double amount) {
        // Someone has to be signed in, because the user is dereferenced without a check.
        const QString user = m_client->auth().currentUser()->id;
        // Asking for the id and for a single row makes the result one object instead of an array,
        // which is what the last line reads the id from.
        const QueryResult result = runQuery(QueryBuilder(&backend(), u"bills"_s)
                                                .insert(QJsonObject{{u"user_id"_s, user},
                                                                    {u"workspace_id"_s, workspace},
                                                                    {u"name"_s, name},
                                                                    {u"amount"_s, amount}})
                                                .select(u"id"_s)
                                                .single());
        return result.data.toObject().value(u"id"_s).toInteger();
    }

    // Writes while the test thread waits without an event loop.
    void writeOnTheWorker(const QString& name) {
        const QString user = m_client->auth().currentUser()->id;
        Query query = QueryBuilder(&backend(), u"bills"_s)
                          .insert(QJsonObject{{u"user_id"_s, user}, {u"name"_s, name}, {u"amount"_s, 1}})
                          .query();
        // Skips the client, its token and the policies, since the caller is the service. The row
        // still belongs to the signed-in user, so that user's subscriptions get its event.
        backend().store().runBlocking([&query](StoreConnection& connection) {
            QueryExecutor::execute(connection, query, Caller::service());
        });
    }

    QJsonArray selectBills(const QString& orderBy, bool ascending) {
        return runQuery(QueryBuilder(&backend(), u"bills"_s).select(u"*"_s).order(orderBy, ascending))
            .data.toArray();
    }

    void defineFunctions() {
        // Passes on the caller it is given, so the policies are applied to whoever called the
        // function. The lambda is copied into the two functions below, because they run long after
        // defineFunctions() has returned.
        auto insert = [this](StoreConnection& connection, const Caller& caller, const QString& user,
                             const QString& name) {
            Query query = QueryBuilder(&backend(), u"bills"_s)
                              .insert(QJsonObject{{u"user_id"_s, user}, {u"name"_s, name}, {u"amount"_s, 3}})
                              .query();
            QueryExecutor::execute(connection, query, caller);
        };
        backend().functions().define(
            u"add_two_bills"_s,
            [insert](StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
                insert(connection, caller, caller.userId, u"first"_s);
                insert(connection, caller, caller.userId, u"second"_s);
                // Throws only after both inserts have run, so the test can tell a full rollback
                // from a function that stopped early.
                if (params.value(u"fail"_s).toBool())
                    throw BackendError(u"P0001"_s, u"stopped on purpose"_s);
                return QJsonValue(2);
            });
        backend().functions().define(
            u"add_bill_for"_s,
            [insert](StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
                insert(connection, caller, params.value(u"user_id"_s).toString(), u"for someone"_s);
                return QJsonValue();
            });
        backend().functions().define(u"whoami"_s,
                                     [](StoreConnection&, const QJsonObject&, const Caller& caller) {
                                         return QJsonValue(caller.userId);
                                     });
    }

    // Declared before m_client, so it is destroyed after it: members go in reverse order, and the
    // folder has to outlast the open database.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Client> m_client;
    // The id of the account that init() signs up. It stays the same when a test signs in as
    // someone else.
    QString m_alice;
};

// Creates a QCoreApplication without any GUI. The tests need it for the event loop, and Received
// compares its thread with the one each event comes in on.
QTEST_GUILESS_MAIN(TestEmbeddedBackend)
#include "tst_embedded_backend.moc"
