#include "client/backend_error.h"
#include "platform/store/sqlite_store.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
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
        m_store->setChangeSink([this](StoreConnection&, QList<ChangeRecord> changes) {
            for (const ChangeRecord& c : changes)
                m_delivered << c.newRow[u"body"_s].toString();
        });
    }

    void rolledBackSavepointDropsOnlyItsEvents() {
        m_store->runBlocking([](StoreConnection& c) {
            StoreConnection::Transaction outer(c);
            c.exec(u"INSERT INTO notes (body) VALUES ('kept')"_s);
            c.recordChange(change(u"kept"_s));
            {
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
            StoreConnection::Transaction tx(c);
            c.exec(u"INSERT INTO notes (body) VALUES ('x')"_s);
            c.recordChange(change(u"x"_s));
        });
        QVERIFY(m_delivered.isEmpty());
    }

    void constraintFailuresCarryTheirCodes_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("code");
        QTest::addRow("unique") << u"INSERT INTO notes (body) VALUES ('one')"_s << u"23505"_s;
        QTest::addRow("not null") << u"INSERT INTO notes (body) VALUES (NULL)"_s << u"23502"_s;
        QTest::addRow("check") << u"INSERT INTO notes (body, kind) VALUES ('two', 'z')"_s << u"23514"_s;
        QTest::addRow("strict type") << u"INSERT INTO notes (id, body) VALUES ('abc', 'three')"_s
                                     << u"22P02"_s;
    }
    void constraintFailuresCarryTheirCodes() {
        QFETCH(QString, sql);
        QFETCH(QString, code);
        m_store->runBlocking(
            [](StoreConnection& c) { c.exec(u"INSERT INTO notes (body) VALUES ('one')"_s); });
        try {
            m_store->runBlocking([&](StoreConnection& c) { c.exec(sql); });
            QFAIL("the statement should have failed");
        } catch (const BackendError& error) {
            QCOMPARE(error.code(), code);
        }
    }

    void reopeningKeepsTheSchemaVersion() {
        m_store.reset();
        m_store = std::make_unique<SqliteStore>(
            SqliteStore::Options{m_dir->filePath(u"s.sqlite3"_s), notesSchema(), true});
        Schema older = notesSchema();
        older.version = 0;
        m_store.reset();
        // A file written by a newer version is refused rather than misread.
        QVERIFY_THROWS_EXCEPTION(
            BackendError, SqliteStore(SqliteStore::Options{m_dir->filePath(u"s.sqlite3"_s), older, true}));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SqliteStore> m_store;
    QStringList m_delivered;
};

QTEST_GUILESS_MAIN(TestStoreConnection)
#include "tst_store_connection.moc"
