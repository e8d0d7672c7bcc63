/*
 * Checks unique keys that count just some of a table's rows, from the generated index statement to
 * the error code a caller sees. Some tests insert through the client as the signed-in user of a
 * TestBackend, others open a SqliteStore directly to use their own schema or to prepare an older
 * file. An empty string stands for success and 23505 for a unique violation. The older-file tests
 * write a current store, drop the index, lower user_version and close it, so that opening it again
 * has to bring the key back.
 */
#include "client/client.h"
#include "platform/store/app_schema.h"
#include "platform/store/sqlite_ddl.h"
#include "platform/store/sqlite_store.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Partial unique keys: a key that counts only the rows meeting its conditions, enforced by the
// store itself (one barcode per user, rows without a barcode not counted).
class TestUniqueKeys : public QObject {
    Q_OBJECT

private slots:
    void barcodeIndexIsPartial();
    void barcodesPerUser_data();
    void barcodesPerUser();
    void updateToATakenCodeIsRefused();
    void equalsConditionCountsOnlyMatchingRows();
    void anOlderFileGainsTheKey();
    void anOlderFileWithTwoActiveBudgetsKeepsTheNewest();
};

namespace {

// Runs the task to its end and turns a BackendError into its code, so that a refusal can be
// compared like any value. Other exceptions pass through and fail the test.
QString errorCodeOf(QCoro::Task<QJsonValue> task) {
    try {
        await(std::move(task));
    } catch (const BackendError& error) {
        return error.code();
    }
    return {};
}

// Parameters are taken by value because a coroutine may suspend: its frame then owns copies, where
// references could outlive the caller's temporaries.
QCoro::Task<QJsonValue> insertProduct(QString name, QJsonValue barcode) {
    // The owner is whoever signed in last, so a user must be signed in before this is called.
    const QString uid = supabase().auth().currentSession()->user.id;
    const QJsonObject row{{u"user_id"_s, uid}, {u"name"_s, name}, {u"barcode"_s, barcode}};
    co_return co_await supabase().from(u"products"_s).insert(row).select(u"id"_s).single();
}

} // namespace

void TestUniqueKeys::barcodeIndexIsPartial() {
    // The whole statement is compared, so a change of name, column order or quoting shows here.
    // The index name also matters to the older-file test below, which drops it by that name.
    const QStringList indexes = sqliteCreateIndexes(*appSchema().table(u"products"_s));
    QVERIFY2(
        indexes.contains(u"CREATE UNIQUE INDEX IF NOT EXISTS \"uq_products_user_id_barcode\" ON \"products\" "
                         "(\"user_id\", \"barcode\") WHERE \"barcode\" IS NOT NULL AND \"barcode\" <> ''"_s),
        qPrintable(indexes.join(u'\n')));
}

void TestUniqueKeys::barcodesPerUser_data() {
    QTest::addColumn<QJsonValue>("first");
    QTest::addColumn<QJsonValue>("second");
    QTest::addColumn<bool>("sameUser");
    // The error code of the second insert; empty when it is stored.
    QTest::addColumn<QString>("error");
    const QJsonValue none(QJsonValue::Null);
    QTest::newRow("same code twice") << QJsonValue(u"QVR-000001"_s) << QJsonValue(u"QVR-000001"_s) << true
                                     << u"23505"_s;
    // SQL treats nulls as distinct, so even an ordinary unique index would accept this pair.
    QTest::newRow("two without a code") << none << none << true << QString();
    // An ordinary unique index would refuse this pair, since two empty strings are equal. The
    // condition that leaves out empty barcodes is what lets both in.
    QTest::newRow("two empty codes") << QJsonValue(u""_s) << QJsonValue(u""_s) << true << QString();
    QTest::newRow("empty and none") << QJsonValue(u""_s) << none << true << QString();
    // SQLite compares text byte by byte unless told otherwise, so the two spellings are different
    // codes.
    QTest::newRow("case differs") << QJsonValue(u"qvr-000001"_s) << QJsonValue(u"QVR-000001"_s) << true
                                  << QString();
    // The key begins with user_id, so the same code under two users makes two different pairs.
    QTest::newRow("another user's code")
        << QJsonValue(u"QVR-000001"_s) << QJsonValue(u"QVR-000001"_s) << false << QString();
}

void TestUniqueKeys::barcodesPerUser() {
    QFETCH(QJsonValue, first);
    QFETCH(QJsonValue, second);
    QFETCH(bool, sameUser);
    QFETCH(QString, error);
    TestBackend store;
    store.signUp(u"amina@example.com"_s);
    QCOMPARE(errorCodeOf(insertProduct(u"Soap"_s, first)), QString());
    // Signing up switches the current session, so the second product belongs to the new user.
    if (!sameUser)
        store.signUp(u"baraka@example.com"_s);
    QCOMPARE(errorCodeOf(insertProduct(u"Tea"_s, second)), error);
    const QJsonValue rows = await(supabase().from(u"products"_s).select(u"id"_s).execute());
    // The query returns the current user's rows. Two stored by one user give 2, a refused second
    // leaves 1, and after a change of user just the second user's own row is seen, again 1.
    QCOMPARE(rows.toArray().size(), sameUser && error.isEmpty() ? 2 : 1);
}

void TestUniqueKeys::updateToATakenCodeIsRefused() {
    TestBackend store;
    store.signUp(u"amina@example.com"_s);
    QVERIFY(errorCodeOf(insertProduct(u"Soap"_s, u"4006381333931"_s)).isEmpty());
    // Without a barcode this row is outside the key. The update below moves it in, where Soap
    // already holds the code, so updates have to be checked as well as inserts.
    const QJsonValue tea = await(insertProduct(u"Tea"_s, QJsonValue::Null));
    const QString code = errorCodeOf(supabase()
                                         .from(u"products"_s)
                                         .update(QJsonObject{{u"barcode"_s, u"4006381333931"_s}})
                                         .eq(u"id"_s, tea.toObject().value(u"id"_s))
                                         .execute());
    QCOMPARE(code, u"23505"_s);
}

void TestUniqueKeys::equalsConditionCountsOnlyMatchingRows() {
    // One active plan per workspace; archived ones are not counted.
    TableDef plans;
    plans.name = u"plans"_s;
    ColumnDef id;
    id.name = u"id"_s;
    id.type = ColumnType::BigInt;
    id.nullable = false;
    id.defaultKind = DefaultKind::Identity;
    ColumnDef workspace;
    workspace.name = u"workspace_id"_s;
    workspace.type = ColumnType::BigInt;
    ColumnDef status;
    status.name = u"status"_s;
    plans.columns = {id, workspace, status};
    plans.primaryKey = {u"id"_s};
    // The key's columns come first, then the conditions a row must meet to be counted:
    // workspace_id is unique among the rows whose status equals active.
    plans.partialUnique = {{{u"workspace_id"_s}, {{u"status"_s, RowCondition::Kind::Equals, u"active"_s}}}};
    Schema schema;
    schema.tables = {plans};

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SqliteStore sqlite({dir.filePath(u"plans.sqlite"_s), schema, false});
    // The error is caught inside the callback and handed back as a value. The explicit return type
    // is needed because an empty pair of braces gives the lambda nothing to deduce from.
    const auto insert = [&](qint64 workspaceId, const QString& state) {
        return sqlite.runBlocking([&](StoreConnection& c) -> QString {
            try {
                c.exec(u"INSERT INTO plans (workspace_id, status) VALUES (?, ?)"_s, {workspaceId, state});
            } catch (const BackendError& error) {
                return error.code();
            }
            return {};
        });
    };
    // The key ends up counting workspace 1 once and workspace 2 once. The two archived rows repeat
    // workspace 1 without being counted, so the last insert is the first to clash.
    QCOMPARE(insert(1, u"active"_s), QString());
    QCOMPARE(insert(1, u"archived"_s), QString());
    QCOMPARE(insert(1, u"archived"_s), QString());
    QCOMPARE(insert(2, u"active"_s), QString());
    QCOMPARE(insert(1, u"active"_s), u"23505"_s);
}

void TestUniqueKeys::anOlderFileGainsTheKey() {
    // A file written before barcodes were unique: the tables, no key, the older version.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"old.sqlite3"_s);
    // Gives 1 when the index exists and 0 when it does not; used before and after the reopening.
    const auto indexCount = [](StoreConnection& c) {
        return c.query(u"SELECT count(*) FROM sqlite_master WHERE name = 'uq_products_user_id_barcode'"_s)
            .value(0)
            .value(0)
            .toLongLong();
    };
    {
        SqliteStore store(SqliteStore::Options{path, appSchema(), true});
        store.runBlocking([](StoreConnection& c) {
            c.execScript(u"DROP INDEX uq_products_user_id_barcode; PRAGMA user_version = 1;"_s);
        });
        // Confirms that the index is really gone. Without this, finding it after the reopening
        // would prove nothing.
        QCOMPARE(store.runBlocking(indexCount), 0);
    }
    // The first store was closed at the end of its block, so this constructor finds a file at
    // version 1 and has to upgrade it.
    SqliteStore reopened(SqliteStore::Options{path, appSchema(), true});
    QCOMPARE(reopened.runBlocking(indexCount), 1);
    // Read as a 64-bit number and compared with a qint64, because QCOMPARE wants the same type on
    // both sides.
    QCOMPARE(reopened.runBlocking([](StoreConnection& c) {
        return c.query(u"PRAGMA user_version"_s).value(0).value(0).toLongLong();
    }),
             qint64(appSchema().version));
}

void TestUniqueKeys::anOlderFileWithTwoActiveBudgetsKeepsTheNewest() {
    // A file from before the key of one active budget, holding two active budgets in one
    // workspace (the newer created later), one in another workspace and a past one.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"old.sqlite3"_s);
    {
        SqliteStore store(SqliteStore::Options{path, appSchema(), true});
        store.runBlocking([](StoreConnection& c) {
            // The index has to go before two active budgets can share a workspace. Foreign keys
            // are off because the rows name a user and workspaces that this test does not insert.
            c.execScript(u"DROP INDEX uq_budgets_user_id_workspace_id; PRAGMA user_version = 10;"
                         " PRAGMA foreign_keys = OFF;"_s);
            const QString insert = u"INSERT INTO budgets (id, user_id, workspace_id, start_date, end_date,"
                                   " income, status, created_at) VALUES (?, 'u1', ?, '2026-03-01',"
                                   " '2026-03-31', 100, ?, ?)"_s;
            // Both have the same dates and income, so created_at, 1000 against 2000, is what tells
            // older from newer.
            c.exec(insert, {u"older"_s, 1, u"active"_s, 1000});
            c.exec(insert, {u"newer"_s, 1, u"active"_s, 2000});
            c.exec(insert, {u"alone"_s, 2, u"active"_s, 500});
            c.exec(insert, {u"past"_s, 1, u"completed"_s, 100});
            c.execScript(u"PRAGMA foreign_keys = ON;"_s);
        });
    }
    SqliteStore reopened(SqliteStore::Options{path, appSchema(), true});
    // Keyed by id, so the comparison does not depend on the order in which the query returns rows.
    const auto statuses = reopened.runBlocking([](StoreConnection& c) {
        QMap<QString, QString> out;
        for (const QVariantList& row : c.query(u"SELECT id, status FROM budgets"_s))
            out.insert(row.value(0).toString(), row.value(1).toString());
        return out;
    });
    // In workspace 1 the budget created at 2000 stays active and the one at 1000 is completed. The
    // budget in workspace 2 has no rival and the past one was completed already, so neither
    // changes.
    const QMap<QString, QString> expected{{u"older"_s, u"completed"_s},
                                          {u"newer"_s, u"active"_s},
                                          {u"alone"_s, u"active"_s},
                                          {u"past"_s, u"completed"_s}};
    QCOMPARE(statuses, expected);
    // The key is in place now: a second active budget is refused by the store itself.
    const QString refused = reopened.runBlocking([](StoreConnection& c) -> QString {
        try {
            c.exec(u"UPDATE budgets SET status = 'active' WHERE id = 'older'"_s);
        } catch (const BackendError& error) {
            return error.code();
        }
        return {};
    });
    QCOMPARE(refused, u"23505"_s);
}

QTEST_GUILESS_MAIN(TestUniqueKeys)
#include "tst_unique_keys.moc"
