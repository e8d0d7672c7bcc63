/*
 * Tests how a store connection handles nested transactions, recorded changes, constraint errors,
 * schema versions and reused statements. Each test starts with a new file holding the notes table
 * and a sink that collects the bodies of delivered changes. Work goes through runBlocking, and a
 * Transaction object that is destroyed without commit() rolls back what was done under it. Two
 * tests replace the store with one of their own; the sink is not set on it, so they do not look at
 * delivered changes.
 */
#include "client/backend_error.h"
#include "platform/store/query_executor.h"
#include "platform/store/sqlite_store.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {
// Each rule here is broken by one row of the constraint test: body is required and unique, kind
// may be NULL but otherwise has to be a or b, and id takes integers.
Schema notesSchema() {
    TableDef notes;
    notes.name = u"notes"_s;
    notes.columns = {ColumnDef{u"id"_s, ColumnType::BigInt, false, DefaultKind::Identity, {}, {}},
                     ColumnDef{u"body"_s, ColumnType::Text, false, DefaultKind::None, {}, {}},
                     ColumnDef{u"kind"_s, ColumnType::Text, true, DefaultKind::None, {}, {u"a"_s, u"b"_s}}};
    notes.primaryKey = {u"id"_s};
    notes.unique = {{u"body"_s}};
    Schema schema;
    schema.tables = {notes};
    return schema;
}

// Notes, and notes each user owns alone.
Schema ownedNotesSchema() {
    Schema schema = notesSchema();
    TableDef owned;
    owned.name = u"owned_notes"_s;
    owned.columns = {ColumnDef{u"id"_s, ColumnType::BigInt, false, DefaultKind::Identity, {}, {}},
                     ColumnDef{u"user_id"_s, ColumnType::Text, false, DefaultKind::None, {}, {}},
                     ColumnDef{u"body"_s, ColumnType::Text, false, DefaultKind::None, {}, {}}};
    owned.primaryKey = {u"id"_s};
    // Owned rows are visible only to the caller whose id is in user_id, which the test with ann
    // and bob depends on.
    owned.policy.kind = PolicyKind::Owned;
    schema.tables.append(owned);
    return schema;
}

Caller user(const QString& id) {
    return Caller{Caller::Role::User, id, {}, true, false, false};
}

QStringList bodiesOf(const QJsonValue& rows) {
    QStringList bodies;
    for (const QJsonValue& row : rows.toArray())
        bodies << row[u"body"_s].toString();
    return bodies;
}

// Carries only the body, the one field the sink reads. Recording a change is separate from writing
// the row, so the tests do both.
ChangeRecord change(const QString& body) {
    ChangeRecord record;
    record.table = u"notes"_s;
    record.newRow = QJsonObject{{u"body"_s, body}};
    return record;
}
} // namespace

class TestStoreConnection : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<SqliteStore>(
            SqliteStore::Options{m_dir->filePath(u"s.sqlite3"_s), notesSchema(), true});
        m_delivered.clear();
        // The sink appends to m_delivered, which the tests read as soon as runBlocking returns, so
        // changes have to be delivered by then.
        m_store->setChangeSink([this](StoreConnection&, QList<ChangeRecord> changes) {
            for (const ChangeRecord& c : changes)
                m_delivered << c.newRow[u"body"_s].toString();
        });
    }

    void rolledBackSavepointDropsOnlyItsEvents() {
        m_store->runBlocking([](StoreConnection& c) {
            // The outermost Transaction is the real one, and one opened inside it is a savepoint.
            // Recorded changes wait for the outer commit.
            StoreConnection::Transaction outer(c);
            c.exec(u"INSERT INTO notes (body) VALUES ('kept')"_s);
            c.recordChange(change(u"kept"_s));
            {
                // Its block ends without commit(), which undoes the row and the change recorded
                // since the savepoint and leaves those from before it.
                StoreConnection::Transaction inner(c);
                c.exec(u"INSERT INTO notes (body) VALUES ('dropped')"_s);
                c.recordChange(change(u"dropped"_s));
            } // not committed: rolled back
            outer.commit();
        });
        QCOMPARE(m_delivered, QStringList{u"kept"_s});
        const auto rows =
            m_store->runBlocking([](StoreConnection& c) { return c.query(u"SELECT body FROM notes"_s); });
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().first().toString(), u"kept"_s);
    }

    void rolledBackTransactionDeliversNothing() {
        m_store->runBlocking([](StoreConnection& c) {
            // The lambda returns normally, so it is the missing commit() that rolls back here, not
            // an exception.
            StoreConnection::Transaction tx(c);
            c.exec(u"INSERT INTO notes (body) VALUES ('x')"_s);
            c.recordChange(change(u"x"_s));
        });
        QVERIFY(m_delivered.isEmpty());
    }

    void constraintFailuresCarryTheirCodes_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("code");
        // The expected codes are the SQLSTATE values PostgreSQL uses, so callers see those and not
        // SQLite's own result numbers.
        QTest::addRow("unique") << u"INSERT INTO notes (body) VALUES ('one')"_s << u"23505"_s;
        QTest::addRow("not null") << u"INSERT INTO notes (body) VALUES (NULL)"_s << u"23502"_s;
        QTest::addRow("check") << u"INSERT INTO notes (body, kind) VALUES ('two', 'z')"_s << u"23514"_s;
        QTest::addRow("strict type") << u"INSERT INTO notes (id, body) VALUES ('abc', 'three')"_s
                                     << u"22P02"_s;
    }
    void constraintFailuresCarryTheirCodes() {
        QFETCH(QString, sql);
        QFETCH(QString, code);
        // Inserted before every case, but only the unique case repeats its body. The others use a
        // new body or none, so each breaks a single rule.
        m_store->runBlocking(
            [](StoreConnection& c) { c.exec(u"INSERT INTO notes (body) VALUES ('one')"_s); });
        try {
            m_store->runBlocking([&](StoreConnection& c) { c.exec(sql); });
            // Reached only when the statement succeeds, which would otherwise let the test pass
            // without checking a code.
            QFAIL("the statement should have failed");
        } catch (const BackendError& error) {
            QCOMPARE(error.code(), code);
        }
    }

    void reopeningKeepsTheSchemaVersion() {
        m_store.reset();
        // Opening the file a second time with the same schema must succeed; an exception here
        // fails the test.
        m_store = std::make_unique<SqliteStore>(
            SqliteStore::Options{m_dir->filePath(u"s.sqlite3"_s), notesSchema(), true});
        Schema older = notesSchema();
        // Lower than the version already written to the file, which comes from the default that
        // notesSchema() leaves in place.
        older.version = 0;
        // Closes the file first, so the refusal below comes from the version and not from a second
        // store on the same file.
        m_store.reset();
        // A file written by a newer version is refused rather than misread.
        QVERIFY_THROWS_EXCEPTION(
            BackendError, SqliteStore(SqliteStore::Options{m_dir->filePath(u"s.sqlite3"_s), older, true}));
    }

    // The connection keeps statements by their text; SQLite prepares one again when the schema it
    // was made for has changed, so the same text never reads the old table.
    void cachedStatementFollowsTheSchema_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QVariantList>("row");
        QTest::addRow("column added") << u"ALTER TABLE notes ADD COLUMN extra TEXT;"
                                         " UPDATE notes SET extra = 'new'"_s
                                      << QVariantList{1, u"first"_s, QVariant(), u"new"_s};
        QTest::addRow("table made anew") << u"DROP TABLE notes; CREATE TABLE notes (body TEXT, id INTEGER);"
                                            " INSERT INTO notes VALUES ('second', 2)"_s
                                         << QVariantList{u"second"_s, 2};
        QTest::addRow("column dropped")
            << u"ALTER TABLE notes DROP COLUMN kind"_s << QVariantList{1, u"first"_s};
    }

    void cachedStatementFollowsTheSchema() {
        QFETCH(QString, change);
        QFETCH(QVariantList, row);
        // Both reads use exactly the same text on one connection, with the schema change between
        // them, so the second read finds the statement kept from the first.
        const auto [before, after] = m_store->runBlocking([&](StoreConnection& c) {
            c.exec(u"INSERT INTO notes (body) VALUES ('first')"_s);
            const QList<QVariantList> old = c.query(u"SELECT * FROM notes"_s);
            c.execScript(change);
            return std::pair{old, c.query(u"SELECT * FROM notes"_s)};
        });
        QCOMPARE(before, (QList<QVariantList>{{1, u"first"_s, QVariant()}}));
        QCOMPARE(after.size(), 1);
        // The number of columns shows which table was read: the old one has three, the changed
        // ones four, two and two.
        QCOMPARE(after.first().size(), row.size());
        // Compared as text because the integer types may differ. NULL and empty text look the same
        // this way.
        for (qsizetype i = 0; i < row.size(); ++i)
            QCOMPARE(after.first().at(i).toString(), row.at(i).toString());
    }

    // The executor's text is the same for every user (the owner is a bound value), so each call
    // reuses the statement another user's call left: it must read only its own caller's rows.
    void cachedStatementAnswersEachCaller() {
        m_store.reset();
        m_store = std::make_unique<SqliteStore>(
            SqliteStore::Options{m_dir->filePath(u"owned.sqlite3"_s), ownedNotesSchema(), true});
        m_store->runBlocking([](StoreConnection& c) {
            // Ids alternate between the owners, so an answer that ignored the owner would mix a
            // and b bodies.
            c.exec(u"INSERT INTO owned_notes (user_id, body) VALUES ('ann', 'a1'), ('bob', 'b1'),"
                   " ('ann', 'a2'), ('bob', 'b2')"_s);
        });
        Query all;
        all.table = u"owned_notes"_s;
        all.order = {OrderTerm{u"id"_s, true, false}};
        // Keeps the table and order of the first query and adds a filter, which gives a second
        // statement text to reuse between users.
        Query one = all;
        one.filters = {Filter{u"body"_s, FilterOp::Like, u"%2"_s, false}};
        const auto read = [this](const Query& query, const QString& who) {
            return bodiesOf(m_store->runBlocking(
                [&](StoreConnection& c) { return QueryExecutor::execute(c, query, user(who)).data; }));
        };
        QCOMPARE(read(all, u"ann"_s), (QStringList{u"a1"_s, u"a2"_s}));
        QCOMPARE(read(all, u"bob"_s), (QStringList{u"b1"_s, u"b2"_s}));
        QCOMPARE(read(one, u"ann"_s), QStringList{u"a2"_s});
        QCOMPARE(read(one, u"bob"_s), QStringList{u"b2"_s});
        QCOMPARE(read(all, u"nobody"_s), QStringList());
        // Asks again after a caller with no rows, so neither that empty answer nor the last bound
        // user may remain in the statement.
        QCOMPARE(read(all, u"ann"_s), (QStringList{u"a1"_s, u"a2"_s}));
    }

    // Begin, savepoints and end are kept prepared too: after a savepoint rolled back, and after a
    // whole transaction rolled back, the next ones still begin, nest and commit.
    void transactionsAfterRollbacksStillCommit() {
        for (int round = 0; round < 3; ++round) {
            m_store->runBlocking([round](StoreConnection& c) {
                {
                    // Ends before the outer one begins, so it is a whole transaction rolled back
                    // and not a savepoint.
                    StoreConnection::Transaction dropped(c);
                    c.exec(u"INSERT INTO notes (body) VALUES (?)"_s, {u"dropped %1"_s.arg(round)});
                }
                StoreConnection::Transaction outer(c);
                c.exec(u"INSERT INTO notes (body) VALUES (?)"_s, {u"kept %1"_s.arg(round)});
                {
                    StoreConnection::Transaction inner(c);
                    c.exec(u"INSERT INTO notes (body) VALUES (?)"_s, {u"inner %1"_s.arg(round)});
                }
                {
                    // Opened at the same depth as the savepoint just rolled back, so it must not
                    // be affected by that one. Its row stays only because both it and the outer
                    // transaction commit.
                    StoreConnection::Transaction inner(c);
                    c.exec(u"INSERT INTO notes (body) VALUES (?)"_s, {u"nested %1"_s.arg(round)});
                    inner.commit();
                }
                outer.commit();
            });
        }
        const auto rows = m_store->runBlocking(
            [](StoreConnection& c) { return c.query(u"SELECT body FROM notes ORDER BY id"_s); });
        QStringList bodies;
        for (const QVariantList& row : rows)
            bodies << row.first().toString();
        // Each round leaves two of its four rows: kept and nested. The dropped row goes with its
        // transaction and the inner row with its savepoint.
        QCOMPARE(bodies, (QStringList{u"kept 0"_s, u"nested 0"_s, u"kept 1"_s, u"nested 1"_s, u"kept 2"_s,
                                      u"nested 2"_s}));
        // Nothing is left open: a plain write outside any transaction is committed at once.
        QCOMPARE(m_store->runBlocking([](StoreConnection& c) { return sqlite3AutocommitOf(c); }), true);
    }

private:
    static bool sqlite3AutocommitOf(StoreConnection& c);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SqliteStore> m_store;
    QStringList m_delivered;
};

bool TestStoreConnection::sqlite3AutocommitOf(StoreConnection& c) {
    // SQLite returns nonzero here when no transaction is open on the connection, so a begin left
    // without its end would show as false.
    return sqlite3_get_autocommit(c.handle()) != 0;
}

QTEST_GUILESS_MAIN(TestStoreConnection)
#include "tst_store_connection.moc"
