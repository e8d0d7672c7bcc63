/*
 * Checks the application's schema in two ways: as declarations read from appSchema(), and as a
 * SQLite file that SqliteStore creates or upgrades from them. The file tests work in their own
 * temporary folder and query sqlite_master or the rows through runBlocking. The upgrade tests
 * build a current file, undo one schema change by hand, set user_version back and open the file
 * again, so the first store must be closed before the second one starts. The declaration tests
 * never open a store; some walk the whole schema, others compare chosen tables with rows written
 * out here. A new table therefore needs an entry in kTables as well as in the schema.
 */
#include "platform/store/app_schema.h"
#include "platform/store/sql_literals.h"
#include "platform/store/sqlite_store.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The application's tables as the embedded store creates them, and the declarations every later
// feature leans on: keys, policies and the relation names embeds use.
class TestAppSchema : public QObject {
    Q_OBJECT

private slots:
    void freshStoreHasEveryTable();
    void reopeningKeepsTheFile();
    void anOlderFileGainsTheIssuerColumn();
    void anOlderFileGainsTheDeletionRequests();
    void anOlderFileGainsTheTasksListIndex();
    // Qt Test runs the slot ending in _data first to fill a table of rows, then calls the slot of
    // the same name once per row.
    void tableDeclarationsAreComplete_data();
    void tableDeclarationsAreComplete();
    void embedRelationsResolve_data();
    void embedRelationsResolve();
    void idKinds_data();
    void idKinds();
    void timestampsAreInstants();
    void enforcedKeysNameUniqueColumns();
    void textsAreLimited_data();
    void textsAreLimited();

private:
    // Kept out of the private slots, as Qt Test would otherwise run it as a test of its own.
    static void addTableRows();
};

namespace {
// Written out by hand rather than taken from appSchema(), so that a table lost from the schema or
// added to it by accident fails freshStoreHasEveryTable. The names must stay distinct, because
// that test also compares the two sizes.
const QStringList kTables = {u"users"_s,
                             u"workspaces"_s,
                             u"records"_s,
                             u"receipts"_s,
                             u"receipt_items"_s,
                             u"products"_s,
                             u"categories"_s,
                             u"suppliers"_s,
                             u"sales"_s,
                             u"product_sales_totals"_s,
                             u"stock_movements"_s,
                             u"budgets"_s,
                             u"bills"_s,
                             u"goals"_s,
                             u"tasks"_s,
                             u"feed"_s,
                             u"feed_likes"_s,
                             u"feed_comments"_s,
                             u"followers"_s,
                             u"polls"_s,
                             u"poll_options"_s,
                             u"poll_votes"_s,
                             u"challenges"_s,
                             u"challenge_participants"_s,
                             u"challenge_updates"_s,
                             u"market_suppliers"_s,
                             u"supplier_analytics"_s,
                             u"finance_news"_s,
                             u"finance_loans"_s,
                             u"finance_insurance"_s,
                             u"finance_learn_tiles"_s,
                             u"finance_courses"_s,
                             u"business_news"_s,
                             u"rules"_s,
                             u"account_deletion_requests"_s,
                             u"sales_bucket_totals"_s,
                             u"sales_seller_totals"_s,
                             u"product_list_keys"_s};

// Reads the table names from SQLite's own catalogue, so the answer shows what is in the file and
// not what the schema declares. SQLite's internal tables, such as sqlite_sequence, are left out by
// their prefix.
QSet<QString> storedTables(SqliteStore& store) {
    const auto rows = store.runBlocking([](StoreConnection& c) {
        return c.query(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"_s);
    });
    QSet<QString> names;
    for (const QVariantList& row : rows)
        names.insert(row.value(0).toString());
    return names;
}

// Tells whether the columns are exactly the primary key or exactly one of the full unique keys.
// Partial unique keys are not consulted: they hold for some rows only, and SQLite does not accept
// them as the target of a foreign key.
bool isUnique(const TableDef& table, const QStringList& columns) {
    const auto same = [&](const QStringList& key) {
        // Compared as sets, so the order of the columns does not matter: (a, b) matches a key
        // declared as (b, a), while (a) alone does not match it.
        return QSet(key.begin(), key.end()) == QSet(columns.begin(), columns.end());
    };
    if (same(table.primaryKey))
        return true;
    for (const QStringList& unique : table.unique)
        if (same(unique))
            return true;
    return false;
}
} // namespace

void TestAppSchema::freshStoreHasEveryTable() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SqliteStore store({dir.filePath(u"store.sqlite"_s), appSchema(), true});
    // With equal sizes, and each name of kTables found in the schema below, the two lists hold the
    // same tables. Without this line an extra table in the schema would go unnoticed.
    QCOMPARE(appSchema().tables.size(), kTables.size());
    const QSet<QString> stored = storedTables(store);
    for (const QString& name : kTables) {
        // Each name is looked up twice: here in the file, and on the next line in the
        // declarations. A table that is declared but was not created fails only this check.
        QVERIFY2(stored.contains(name), qPrintable(name));
        QVERIFY2(appSchema().table(name), qPrintable(name));
    }
    // The declared indexes exist too.
    const auto indexes = store.runBlocking([](StoreConnection& c) {
        // One index stands for the others here. Its name spells out the table and the columns it
        // covers.
        return c.query(u"SELECT name FROM sqlite_master WHERE type = 'index' AND name = ?"_s,
                       {u"idx_records_user_id_created_at"_s});
    });
    QCOMPARE(indexes.size(), 1);
}

void TestAppSchema::reopeningKeepsTheFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"store.sqlite"_s);
    {
        // The inner block ends the first store before the second one opens the same path, so the
        // count below comes from the file and not from anything the first store still held.
        SqliteStore store({path, appSchema(), true});
        store.runBlocking([](StoreConnection& c) {
            c.exec(u"INSERT INTO workspaces (user_id, name, type) VALUES (?, ?, ?)"_s,
                   {u"a6e1c5d2-0000-4000-8000-000000000001"_s, u"Personal"_s, u"personal"_s});
        });
    }
    SqliteStore again({path, appSchema(), true});
    const auto rows =
        again.runBlocking([](StoreConnection& c) { return c.query(u"SELECT count(*) FROM workspaces"_s); });
    // Exactly 1: a reopening that recreated the tables would give 0.
    QCOMPARE(rows.value(0).value(0).toLongLong(), 1);
}

void TestAppSchema::anOlderFileGainsTheIssuerColumn() {
    // A file written before receipts kept their issuer: no column, the older version, one receipt.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"store.sqlite"_s);
    {
        SqliteStore store({path, appSchema(), true});
        store.runBlocking([](StoreConnection& c) {
            // Turns the current file into an older one. user_version is the number SQLite keeps in
            // the file for the application's use; left at the current version, the file would not
            // look old to the store when it is opened again.
            c.execScript(u"ALTER TABLE receipts DROP COLUMN company_name; PRAGMA user_version = 2;"_s);
            // Written after the column is gone, so this row has never had an issuer. It shows that
            // the upgrade keeps existing data as well as adding the column.
            c.exec(u"INSERT INTO receipts (user_id, customer_name, total, date) VALUES (?, ?, ?, ?)"_s,
                   {u"a6e1c5d2-0000-4000-8000-000000000001"_s, u"Asha"_s, 12.5, qint64(0)});
        });
    }
    SqliteStore reopened({path, appSchema(), true});
    const auto rows = reopened.runBlocking([](StoreConnection& c) {
        // This query proves two things: it fails outright if company_name was not added back, and
        // its second value is true only if the old receipt has no issuer, rather than an empty
        // text.
        return c.query(u"SELECT customer_name, company_name IS NULL FROM receipts"_s);
    });
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.value(0).value(0).toString(), u"Asha"_s);
    QVERIFY(rows.value(0).value(1).toBool());
    const auto version = reopened.runBlocking(
        [](StoreConnection& c) { return c.query(u"PRAGMA user_version"_s).value(0).value(0).toLongLong(); });
    // The upgrade must also record that it has run: the file was set to 2 and has to carry the
    // schema's current version now.
    QCOMPARE(version, qint64(appSchema().version));
}

void TestAppSchema::anOlderFileGainsTheDeletionRequests() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"store.sqlite"_s);
    {
        SqliteStore store({path, appSchema(), true});
        store.runBlocking([](StoreConnection& c) {
            // Dropping the table and setting the version back go together: the first removes what
            // the upgrade has to add, the second makes the file count as one from before the
            // table.
            c.execScript(u"DROP TABLE account_deletion_requests; PRAGMA user_version = 4;"_s);
        });
    }
    SqliteStore reopened({path, appSchema(), true});
    QVERIFY(storedTables(reopened).contains(u"account_deletion_requests"_s));
}

void TestAppSchema::anOlderFileGainsTheTasksListIndex() {
    // A file written before the tasks list had its index, with a task in it.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"store.sqlite"_s);
    // Both names have to match the ones the store gives its indexes, since they are dropped by
    // name below and looked up again after the upgrade.
    const QStringList indexes{u"idx_tasks_user_id_workspace_id_is_completed_due_date_created_at_id"_s,
                              u"idx_tasks_list_order"_s};
    {
        SqliteStore store({path, appSchema(), true});
        store.runBlocking([&](StoreConnection& c) {
            for (const QString& index : indexes)
                c.execScript(u"DROP INDEX \""_s + index + u"\";"_s);
            // Set only once both indexes are gone; from here on the file stands for one at version
            // 11.
            c.execScript(u"PRAGMA user_version = 11;"_s);
            // The task below refers to a workspace, so one has to be there first.
            c.exec(u"INSERT INTO workspaces (user_id, name, type) VALUES (?, 'Home', 'personal')"_s,
                   {u"a6e1c5d2-0000-4000-8000-000000000001"_s});
            // The workspace's integer id is chosen by SQLite, so it is taken from
            // lastInsertRowId(). No other insert may come between the two statements, or the task
            // would point to the wrong row.
            c.exec(u"INSERT INTO tasks (id, user_id, workspace_id, title) VALUES (?, ?, ?, 'Call')"_s,
                   {u"b6e1c5d2-0000-4000-8000-000000000001"_s, u"a6e1c5d2-0000-4000-8000-000000000001"_s,
                    c.lastInsertRowId()});
        });
    }
    SqliteStore reopened({path, appSchema(), true});
    for (const QString& index : indexes) {
        const auto found = reopened.runBlocking([&](StoreConnection& c) {
            return c.query(u"SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"_s,
                           {index});
        });
        // The count comes from sqlite_master, so 1 means the index is really in the file; 0 means
        // the upgrade passed it over.
        QVERIFY2(found.value(0).value(0).toLongLong() == 1, qPrintable(index));
    }
    const auto kept =
        reopened.runBlocking([](StoreConnection& c) { return c.query(u"SELECT title FROM tasks"_s); });
    QCOMPARE(kept.size(), 1);
    // The task written before the upgrade must still be there, with its title unchanged.
    QCOMPARE(kept.value(0).value(0).toString(), u"Call"_s);
}

// Adds one row per declared table, named after it, so a failure names the table and a new table is
// covered without a change here.
void TestAppSchema::addTableRows() {
    QTest::addColumn<QString>("table");
    for (const TableDef& t : appSchema().tables)
        QTest::addRow("%s", qPrintable(t.name)) << t.name;
}

void TestAppSchema::tableDeclarationsAreComplete_data() {
    addTableRows();
}

// Checks one table's declaration for names that lead nowhere. Such a slip in a key, an index or a
// policy would otherwise show up only when some statement uses it. The first failed check ends the
// test for this table, while the other tables still get their own run.
void TestAppSchema::tableDeclarationsAreComplete() {
    QFETCH(QString, table);
    const Schema& schema = appSchema();
    // The name comes from the schema itself through addTableRows, so the lookup finds the table.
    const TableDef& t = *schema.table(table);
    QVERIFY(!t.primaryKey.isEmpty());
    for (const QString& key : t.primaryKey) {
        QVERIFY2(t.column(key), qPrintable(key));
        // SQLite accepts NULL in a primary key column that is not an integer key unless the column
        // is declared NOT NULL, so the declaration has to rule it out.
        QVERIFY2(!t.column(key)->nullable, qPrintable(key));
    }
    // Every table says who reads and writes it; none is left open.
    QVERIFY(t.policy.kind != PolicyKind::Open);
    // Takes the table as a parameter because a foreign key has to be checked on both of its ends.
    // An empty list passes, which suits policy lists that a table leaves unset.
    const auto columnsExist = [&](const TableDef& in, const QStringList& names) {
        for (const QString& name : names)
            if (!in.column(name))
                return false;
        return true;
    };
    for (const QStringList& unique : t.unique)
        QVERIFY(columnsExist(t, unique));
    for (const PartialUniqueKey& key : t.partialUnique) {
        QVERIFY(columnsExist(t, key.columns));
        // A partial key with no condition would cover the whole table and belong among the full
        // unique keys.
        QVERIFY(!key.where.isEmpty());
        for (const RowCondition& condition : key.where)
            QVERIFY2(t.column(condition.column), qPrintable(condition.column));
    }
    // An entry is reduced to its column by indexedColumn before the lookup, while the message
    // shows the entry as declared.
    for (const QStringList& index : t.indexes)
        for (const QString& entry : index)
            QVERIFY2(t.column(SqlLiterals::indexedColumn(entry)), qPrintable(entry));
    for (const ForeignKey& fk : t.foreignKeys) {
        const TableDef* target = schema.table(fk.refTable);
        QVERIFY2(target, qPrintable(fk.refTable));
        QVERIFY(columnsExist(t, fk.columns));
        QVERIFY(columnsExist(*target, fk.refColumns));
        // The columns pair up by position, so both lists need the same length: two columns here
        // cannot refer to a single one there.
        QCOMPARE(fk.columns.size(), fk.refColumns.size());
    }
    const PolicyDef& p = t.policy;
    QVERIFY(columnsExist(t, p.publicColumns));
    QVERIFY(columnsExist(t, p.adminColumns));
    QVERIFY(columnsExist(t, p.protectedColumns));
    QVERIFY(columnsExist(t, p.positiveColumns));
    for (const OwnedReference& reference : p.ownedReferences) {
        QVERIFY(t.column(reference.column));
        QVERIFY2(schema.table(reference.table), qPrintable(reference.table));
    }
    for (const RequiredRow& required : p.requiredRows) {
        const TableDef* target = schema.table(required.table);
        QVERIFY(target);
        // Each pair names a column of the required table first and a column of this table second;
        // swapping them would check the wrong tables.
        for (const auto& [targetColumn, rowColumn] : required.matches) {
            QVERIFY(target->column(targetColumn));
            QVERIFY(t.column(rowColumn));
        }
    }
    // From here on the checks depend on the policy's kind: ownerColumn, ownedReferences and
    // activeColumn are demanded only of the kinds that rely on them, so other tables may leave
    // them empty.
    if (p.kind == PolicyKind::Owned || p.kind == PolicyKind::Users)
        QVERIFY(t.column(p.ownerColumn));
    if (p.kind == PolicyKind::OwnedViaParent)
        QVERIFY(!p.ownedReferences.isEmpty());
    if (p.kind == PolicyKind::CuratedContent)
        QVERIFY(t.column(p.activeColumn));
}

void TestAppSchema::embedRelationsResolve_data() {
    // The last column tells whether the foreign key is enforced. A relation can be declared for
    // embeds without being enforced, as with sales and products, so both facts are pinned for each
    // pair.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("relation");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("enforced");
    QTest::newRow("products categories") << u"products"_s << u"categories"_s << u"categories"_s << true;
    QTest::newRow("products suppliers") << u"products"_s << u"suppliers"_s << u"suppliers"_s << true;
    // Sales outlive their products.
    QTest::newRow("sales products") << u"sales"_s << u"products"_s << u"products"_s << false;
    QTest::newRow("stock movements products")
        << u"stock_movements"_s << u"products"_s << u"products"_s << false;
    QTest::newRow("feed users") << u"feed"_s << u"users"_s << u"users"_s << true;
    QTest::newRow("participants users") << u"challenge_participants"_s << u"users"_s << u"users"_s << true;
    QTest::newRow("updates users") << u"challenge_updates"_s << u"users"_s << u"users"_s << true;
    QTest::newRow("receipt items receipts") << u"receipt_items"_s << u"receipts"_s << u"receipts"_s << true;
}

void TestAppSchema::embedRelationsResolve() {
    QFETCH(QString, table);
    QFETCH(QString, relation);
    QFETCH(QString, target);
    QFETCH(bool, enforced);
    const TableDef* t = appSchema().table(table);
    QVERIFY(t);
    // Embeds find their target by relation name, so the name has to lead to a declared foreign
    // key. The table it refers to is compared separately below.
    const ForeignKey* fk = t->relation(relation);
    QVERIFY(fk);
    QCOMPARE(fk->refTable, target);
    QCOMPARE(fk->enforced, enforced);
}

void TestAppSchema::idKinds_data() {
    // The two enums travel as int and are cast the same way in idKinds, so a mismatch prints as
    // plain numbers.
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("defaultKind");
    // Readers need integer ids here ...
    for (const QString& name : {u"workspaces"_s, u"receipts"_s, u"receipt_items"_s, u"products"_s, u"sales"_s,
                                u"bills"_s, u"market_suppliers"_s, u"poll_options"_s})
        QTest::addRow("%s", qPrintable(name))
            << name << int(ColumnType::BigInt) << int(DefaultKind::Identity);
    // ... and text ids here.
    for (const QString& name : {u"records"_s, u"budgets"_s, u"goals"_s, u"tasks"_s, u"business_news"_s,
                                u"rules"_s, u"finance_news"_s})
        QTest::addRow("%s", qPrintable(name))
            << name << int(ColumnType::Uuid) << int(DefaultKind::RandomUuid);
}

void TestAppSchema::idKinds() {
    QFETCH(QString, table);
    QFETCH(int, type);
    QFETCH(int, defaultKind);
    // Both halves matter: the type fixes what readers get, and the default kind fixes how an id
    // arises when an insert leaves it out.
    const ColumnDef* id = appSchema().table(table)->column(u"id"_s);
    QVERIFY(id);
    QCOMPARE(int(id->type), type);
    QCOMPARE(int(id->defaultKind), defaultKind);
}

void TestAppSchema::timestampsAreInstants() {
    for (const TableDef& t : appSchema().tables)
        for (const ColumnDef& c : t.columns)
            if (c.name.endsWith(u"_at"_s))
                QVERIFY2(c.type == ColumnType::Timestamptz, qPrintable(t.name + u'.' + c.name));
    // Client-written local times are instants too.
    QCOMPARE(appSchema().table(u"sales"_s)->column(u"created_at"_s)->type, ColumnType::Timestamptz);
    // The loop above goes by the ending _at, so it does not reach date or start_date; they have to
    // be named one by one.
    QCOMPARE(appSchema().table(u"receipts"_s)->column(u"date"_s)->type, ColumnType::Timestamptz);
    QCOMPARE(appSchema().table(u"challenges"_s)->column(u"start_date"_s)->type, ColumnType::Timestamptz);
}

// Goes over all foreign keys, including those with enforced set to false, so switching enforcement
// on later does not bring up a bad target.
void TestAppSchema::enforcedKeysNameUniqueColumns() {
    // SQLite only reports a key whose target is not unique when a row is written; check it here.
    for (const TableDef& t : appSchema().tables)
        for (const ForeignKey& fk : t.foreignKeys)
            QVERIFY2(isUnique(*appSchema().table(fk.refTable), fk.refColumns),
                     qPrintable(t.name + u'.' + fk.columns.join(u',')));
}

void TestAppSchema::textsAreLimited_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("limit");
    // The limits are repeated here as plain numbers, so changing one in the schema has to be a
    // deliberate change in both places.
    QTest::newRow("record note") << u"records"_s << u"note"_s << 20'000;
    QTest::newRow("product name") << u"products"_s << u"name"_s << 500;
    QTest::newRow("product description") << u"products"_s << u"description"_s << 20'000;
    QTest::newRow("product barcode") << u"products"_s << u"barcode"_s << 500;
    QTest::newRow("product image") << u"products"_s << u"image_url"_s << 4096;
    QTest::newRow("currency code") << u"users"_s << u"currency_code"_s << 100;
    QTest::newRow("news article") << u"business_news"_s << u"body"_s << 100'000;
}

// No text column takes a value of any size: each has a limit that leaves room for what it holds.
void TestAppSchema::textsAreLimited() {
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, limit);
    QCOMPARE(appSchema().table(table)->column(column)->maxLength, limit);
    // The rows above pin a few columns; this loop holds all text columns to a range. Both ends are
    // in use: currency_code sits at 100 and the news body at 100'000. A text column whose limit
    // was forgotten and left at 0 fails here.
    for (const TableDef& t : appSchema().tables)
        for (const ColumnDef& c : t.columns)
            if (c.type == ColumnType::Text)
                QVERIFY2(c.maxLength >= 100 && c.maxLength <= 100'000, qPrintable(t.name + u'.' + c.name));
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestAppSchema)
#include "tst_app_schema.moc"
