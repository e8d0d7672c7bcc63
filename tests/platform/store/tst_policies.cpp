/*
 * Runs queries through QueryExecutor on a real SqliteStore and checks which rows and columns each
 * kind of caller may read or write. Qt Test calls init before each test and each data row, so a
 * case starts with a new database holding four users rows, and cleanup drops it. The table-driven
 * tests walk appSchema(), let makeRow and parentRow build a valid row with its parents, and then
 * try it as different callers. A forbidden action shows up in one of three ways: an error code,
 * zero affected rows, or null in a column. The service caller sets up rows and looks at the stored
 * state behind the policies.
 */
#include "client/backend_error.h"
#include "client/client.h"
#include "platform/store/app_schema.h"
#include "platform/store/query_executor.h"
#include "platform/store/sqlite_store.h"

#include <memory>

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

// The access rules as the embedded store applies them to real queries. The owned and community
// cases are driven from the schema: every such table, including one added later, is covered by a
// row made from its column declarations.
class TestPolicies : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Qt Test calls the function with the _data suffix first and then runs the test of the same
    // name once for each row it added. The two must agree on column names and types, because
    // QFETCH looks a column up by its name.
    void ownedRowsStayPrivate_data();
    void ownedRowsStayPrivate();
    void referencesMustBeOwned_data();
    void referencesMustBeOwned();
    void communityRowsBelongToTheirAuthor_data();
    void communityRowsBelongToTheirAuthor();
    void likedPostCanBeDeleted();
    void administratorTables_data();
    void administratorTables();
    void curatedContentVisibility();
    void usersProtectedColumns_data();
    void usersProtectedColumns();
    void usersOwnRow();
    void usersColumnMasking();
    void maskedColumnsCannotBeProbed_data();
    void maskedColumnsCannotBeProbed();
    void maskedColumnsDoNotOrder_data();
    void maskedColumnsDoNotOrder();
    void challengeCreation_data();
    void challengeCreation();
    void challengeContributions_data();
    void challengeContributions();
    void pollVotesStayInTheirPoll();
    void noSelfFollow();
    void anonymousCallers();

private:
    // Lets a BackendError pass through to the test. A step that is meant to succeed can therefore
    // call this directly, while one that is meant to be refused goes through codeOf.
    QueryResult run(const Query& query, const Caller& caller);
    // The code of the BackendError the query throws, or empty when it succeeds.
    QString codeOf(const Query& query, const Caller& caller);
    QJsonObject insert(const QString& table, const QJsonObject& row, const Caller& caller);
    QJsonArray select(const QString& table, const Caller& caller, const QList<Filter>& filters = {},
                      const QString& columns = u"*"_s);
    // A valid row of `table` owned by `owner`, whose references name rows `owner` owns (made here).
    QJsonObject makeRow(const TableDef& table, const Caller& owner, int depth = 0);
    // Calls makeRow, which calls this again for the parents of the parent. The depth handed along
    // is what ends that recursion when tables refer to each other in a circle.
    QJsonObject parentRow(const QString& table, const Caller& owner, int depth = 0);
    // Distinct private values in every users row, sorting in an order unlike the ids'.
    void givePrivateValues();

    // A primary key of several columns gives one filter per column, and a row has to match them
    // together.
    static QList<Filter> keyOf(const TableDef& table, const QJsonObject& row);
    static Filter eq(const QString& column, const QJsonValue& value) {
        return Filter{column, FilterOp::Eq, value, false};
    }
    static Query update(const QString& table, const QJsonObject& values, const QList<Filter>& filters);
    static Query remove(const QString& table, const QList<Filter>& filters);

    // Lives as long as the test object and holds the database files of the cases, one file each.
    // QTemporaryDir deletes the directory when it is destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<SqliteStore> m_store;
    // One parent row per table and owner, so unique pairs (a user's personal workspace) hold.
    QHash<QString, QJsonObject> m_parents;
};

namespace {
// The e-mail comes from the first eight characters of the id. The ids below share those
// characters, so these callers all start with the same address; tests that need to tell the values
// apart call givePrivateValues first.
Caller user(const QString& id, bool admin = false, bool communityAdmin = false) {
    return Caller{Caller::Role::User, id, id.left(8) + u"@example.com"_s, true, admin, communityAdmin};
}

// The service caller is used for setup and for looking at the true state: it can write protected
// users columns and sees rows and values that are hidden from the other callers.
const Caller kService = Caller::service();
const Caller kA = user(u"a6e1c5d2-0000-4000-8000-00000000000a"_s);
const Caller kB = user(u"a6e1c5d2-0000-4000-8000-00000000000b"_s);
// The two administrator flags are separate rights. kAdmin has the first and not the second,
// kCommunityAdmin the reverse, and the tests check that neither right implies the other.
const Caller kAdmin = user(u"a6e1c5d2-0000-4000-8000-0000000000ad"_s, true);
const Caller kCommunityAdmin = user(u"a6e1c5d2-0000-4000-8000-0000000000ca"_s, false, true);
const Caller kAnonymous;

// The SQLSTATE for insufficient privilege. Comparing with this exact code keeps a policy refusal
// apart from a broken key (23503, 23505) or a badly typed value (22P02), which would also stop a
// write.
const QString kRefused = u"42501"_s;

// Maps the reader names used in data rows to callers. "self" is kA because the probing tests look
// for A's row. A name other than "self" or "other" gives kAdmin. The result refers to a constant
// of this namespace, so it may be kept.
const Caller& readerNamed(const QString& name) {
    return name == u"self"_s ? kA : name == u"other"_s ? kB : kAdmin;
}

bool isAdminKind(PolicyKind kind) {
    return kind == PolicyKind::AdminOnly || kind == PolicyKind::CuratedContent ||
           kind == PolicyKind::SharedAdminWrite;
}

// Returns an empty string when the policy kind has no owner, and also when the table lacks the
// column its policy names. makeRow then sets no owner, and the row belongs to someone only through
// its references.
QString ownerColumnOf(const TableDef& t) {
    const PolicyKind kind = t.policy.kind;
    const bool hasOwner = kind == PolicyKind::Owned || kind == PolicyKind::Community ||
                          kind == PolicyKind::CommunityAdminInsert;
    return hasOwner && t.column(t.policy.ownerColumn) ? t.policy.ownerColumn : QString();
}

// Columns a row takes from elsewhere: keys, owners and references.
QStringList boundColumns(const TableDef& t) {
    // The list may hold repeats, and an empty string for a table without an owner column. Neither
    // matters, since it is only searched with contains and no column has an empty name.
    QStringList out = t.primaryKey;
    out << ownerColumnOf(t);
    for (const ForeignKey& fk : t.foreignKeys)
        out << fk.columns;
    for (const OwnedReference& reference : t.policy.ownedReferences)
        out << reference.column;
    for (const RequiredRow& required : t.policy.requiredRows)
        for (const auto& [targetColumn, rowColumn] : required.matches)
            out << rowColumn;
    return out;
}

// Gives a value that fits the column's type, taking the first allowed value where the column has a
// fixed list. Apart from new uuids the result is the same on each call, so two rows made for the
// same table and owner differ only where a uuid is generated.
QJsonValue sampleValue(const ColumnDef& c) {
    if (!c.allowedValues.isEmpty())
        return c.allowedValues.first();
    switch (c.type) {
    case ColumnType::Text:
        return QString(u"sample "_s + c.name);
    case ColumnType::Integer:
    case ColumnType::BigInt:
        return 3;
    case ColumnType::Numeric:
        return 12.5;
    case ColumnType::Boolean:
        return true;
    case ColumnType::Date:
        return u"2026-03-05"_s;
    case ColumnType::Timestamptz:
        return u"2026-03-05T10:00:00+00:00"_s;
    case ColumnType::Uuid:
        return QUuid::createUuid().toString(QUuid::WithoutBraces);
    case ColumnType::Json:
        return QJsonObject{{u"k"_s, 1}};
    }
    return {};
}

// Gives a value that differs from the current one, so that a change which slipped through would be
// visible. An integer 3 becomes 4 and a numeric 12.5 becomes 13.5; a null number counts as 0 and
// becomes 1. The fixed dates and the JSON object differ from those sampleValue returns.
QJsonValue otherValue(const ColumnDef& c, const QJsonValue& current) {
    for (const QString& v : c.allowedValues)
        if (v != current.toString())
            return v;
    switch (c.type) {
    case ColumnType::Text:
        return QString(current.toString() + u" changed"_s);
    case ColumnType::Integer:
    case ColumnType::BigInt:
    case ColumnType::Numeric:
        return current.toDouble() + 1;
    case ColumnType::Boolean:
        return !current.toBool();
    case ColumnType::Date:
        return u"2026-04-01"_s;
    case ColumnType::Timestamptz:
        return u"2026-04-01T08:00:00+00:00"_s;
    case ColumnType::Uuid:
        return QUuid::createUuid().toString(QUuid::WithoutBraces);
    case ColumnType::Json:
        return QJsonObject{{u"k"_s, 2}};
    }
    return {};
}

// A column an update may change without touching keys, owners or references.
const ColumnDef* changeableColumn(const TableDef& t) {
    // Changing a key, owner or reference could be refused for reasons other than who is asking,
    // and a protected column is refused even to the row's owner. Leaving them out means the caller
    // alone decides the result of the update.
    const QStringList bound = boundColumns(t);
    for (const ColumnDef& c : t.columns) {
        if (bound.contains(c.name) || t.policy.protectedColumns.contains(c.name))
            continue;
        // Values of these columns come from the database, so a test does not write them itself.
        if (c.defaultKind == DefaultKind::Identity || c.defaultKind == DefaultKind::Now)
            continue;
        // With a single allowed value there is no second one to change to, so the update would
        // either change nothing or break the list.
        if (!c.allowedValues.isEmpty() && c.allowedValues.size() < 2)
            continue;
        // Points into the table definition, so it stays valid as long as the schema does. The
        // result is null when no column qualifies, as can happen for a table made of keys alone;
        // callers have to check.
        return &c;
    }
    return nullptr;
}
} // namespace

void TestPolicies::init() {
    QVERIFY(m_dir.isValid());
    // A new file name for each case keeps rows from one case out of the next, although the
    // directory is shared.
    const QString path = m_dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + u".sqlite"_s);
    // The store has to exist before the inserts below, which go through m_store.
    m_store = std::make_unique<SqliteStore>(SqliteStore::Options{path, appSchema(), true});
    // The users rows that sign-up creates.
    for (const Caller& c : {kA, kB, kAdmin, kCommunityAdmin})
        insert(u"users"_s,
               QJsonObject{{u"id"_s, c.userId},
                           {u"name"_s, c.email.left(8)},
                           {u"email"_s, c.email},
                           {u"bio"_s, u"bio"_s},
                           {u"country"_s, u"Kenya"_s},
                           {u"currency_code"_s, u"KES"_s},
                           {u"is_admin"_s, c.isAdmin}},
               kService);
}

void TestPolicies::cleanup() {
    // Closes this case's store before init opens the next one.
    m_store.reset();
    // The cached rows exist only in the database just dropped. Kept any longer, their ids would be
    // handed out as references to rows the next database does not have.
    m_parents.clear();
}

QueryResult TestPolicies::run(const Query& query, const Caller& caller) {
    return m_store->runBlocking([&](StoreConnection& c) { return QueryExecutor::execute(c, query, caller); });
}

// Only BackendError is caught. An update or delete that finds no row the caller may touch is not
// an error and gives an empty code here, so tests of that case compare the affected count from run
// instead.
QString TestPolicies::codeOf(const Query& query, const Caller& caller) {
    try {
        run(query, caller);
    } catch (const BackendError& e) {
        return e.code();
    }
    return {};
}

QJsonObject TestPolicies::insert(const QString& table, const QJsonObject& row, const Caller& caller) {
    // The select() makes the insert return the stored row, including generated ids and defaults.
    // Tests need those to build keys and references, since makeRow leaves columns with a default
    // out.
    const QueryResult result = run(QueryBuilder(nullptr, table).insert(row).select().query(), caller);
    return result.data.toArray().first().toObject();
}

QJsonArray TestPolicies::select(const QString& table, const Caller& caller, const QList<Filter>& filters,
                                const QString& columns) {
    Query query = QueryBuilder(nullptr, table).select(columns).query();
    query.filters = filters;
    return run(query, caller).data.toArray();
}

Query TestPolicies::update(const QString& table, const QJsonObject& values, const QList<Filter>& filters) {
    Query query = QueryBuilder(nullptr, table).update(values).query();
    // An empty filter list stays empty, so the update is aimed at the whole table and the policy
    // alone limits which rows it reaches. Several tests use this on purpose.
    query.filters = filters;
    return query;
}

Query TestPolicies::remove(const QString& table, const QList<Filter>& filters) {
    Query query = QueryBuilder(nullptr, table).remove().query();
    query.filters = filters;
    return query;
}

QList<Filter> TestPolicies::keyOf(const TableDef& table, const QJsonObject& row) {
    QList<Filter> filters;
    for (const QString& key : table.primaryKey)
        filters << eq(key, row.value(key));
    return filters;
}

QJsonObject TestPolicies::parentRow(const QString& table, const Caller& owner, int depth) {
    // init has already stored the users rows, and references to users need nothing but the id.
    // Inserting here would collide with the existing row.
    if (table == u"users"_s)
        return QJsonObject{{u"id"_s, owner.userId}};
    // Keyed by table and owner, for example "polls/" followed by the user id. A second request for
    // the same pair returns the same row, so repeated makeRow calls for one owner refer to the
    // same parents.
    const QString cacheKey = table + u'/' + owner.userId;
    if (m_parents.contains(cacheKey))
        return m_parents.value(cacheKey);
    const TableDef* t = appSchema().table(table);
    // An unknown table or a chain of parents that is too deep gives an empty object instead of a
    // row. Each level adds one to the depth, so tables that refer to themselves or to each other
    // cannot recurse without end.
    if (!t || depth > 5)
        return {};
    // Written as the service caller because a parent may sit in a table that its owner may not
    // insert into. The row still carries the owner's id where the table has an owner column.
    const QJsonObject row = insert(table, makeRow(*t, owner, depth + 1), kService);
    m_parents.insert(cacheKey, row);
    return row;
}

// Builds the row in order of priority: owner, foreign keys, owned references, then samples for
// what is still required. A column set by an earlier step is left alone by later ones. The result
// is not stored, but the call does write to the database, because missing parents and required
// rows are inserted on the way.
QJsonObject TestPolicies::makeRow(const TableDef& t, const Caller& owner, int depth) {
    QJsonObject row;
    const QString ownerColumn = ownerColumnOf(t);
    if (!ownerColumn.isEmpty())
        row[ownerColumn] = owner.userId;
    // Several-column keys first: their columns must come from one parent row.
    QList<ForeignKey> keys = t.foreignKeys;
    // Example: with keys (a) and (a, b), taking (a) first would set a, and the check below would
    // then skip (a, b) and leave b without a matching value. Taking the longer key first fills
    // both from one parent, and (a) is skipped instead. The stable sort keeps keys of equal length
    // in declared order.
    std::stable_sort(keys.begin(), keys.end(), [](const ForeignKey& l, const ForeignKey& r) {
        return l.columns.size() > r.columns.size();
    });
    for (const ForeignKey& fk : keys) {
        // This also skips the owner column's own key to users, as that column was filled with the
        // owner's id above. Nullable references are filled like the others.
        if (row.contains(fk.columns.first()))
            continue;
        const QJsonObject parent = parentRow(fk.refTable, owner, depth);
        for (int i = 0; i < fk.columns.size(); ++i)
            row[fk.columns.at(i)] = parent.value(fk.refColumns.at(i));
    }
    // Covers references that the policy checks but that no foreign key has filled. They are taken
    // to name the parent's id column.
    for (const OwnedReference& reference : t.policy.ownedReferences)
        if (!row.contains(reference.column))
            row[reference.column] = parentRow(reference.table, owner, depth).value(u"id"_s);
    for (const ColumnDef& c : t.columns) {
        // Nullable columns and those with a default are left out, so the row is the smallest one
        // the table accepts and the database fills in the rest.
        if (row.contains(c.name) || c.defaultKind != DefaultKind::None || c.nullable)
            continue;
        row[c.name] = sampleValue(c);
    }
    // Rows the written row needs beside it (a contributor's membership).
    for (const RequiredRow& required : t.policy.requiredRows) {
        // Collects what the required row must look like. Each pair ties a column of the required
        // table to a value of the new row, and callerColumn, if set, must hold the owner's id.
        QList<Filter> filters;
        for (const auto& [targetColumn, rowColumn] : required.matches)
            filters << eq(targetColumn, row.value(rowColumn));
        if (!required.callerColumn.isEmpty())
            filters << eq(required.callerColumn, owner.userId);
        // Looked up as the service caller so that an existing row is found whoever may read it.
        // Without this check a second makeRow for the same owner could insert the same membership
        // again and break its key.
        if (!select(required.table, kService, filters).isEmpty())
            continue;
        const TableDef* target = appSchema().table(required.table);
        QJsonObject needed = makeRow(*target, owner, depth + 1);
        // makeRow may have picked other parents for the required row. Overwriting the matched
        // columns makes it the very row the policy will look for.
        for (const Filter& f : filters)
            needed[f.column] = f.value;
        insert(required.table, needed, kService);
    }
    return row;
}

void TestPolicies::ownedRowsStayPrivate_data() {
    QTest::addColumn<QString>("table");
    for (const TableDef& t : appSchema().tables)
        if (t.policy.kind == PolicyKind::Owned || t.policy.kind == PolicyKind::OwnedViaParent)
            QTest::addRow("%s", qPrintable(t.name)) << t.name;
}

void TestPolicies::ownedRowsStayPrivate() {
    QFETCH(QString, table);
    const TableDef& t = *appSchema().table(table);
    const PolicyDef& p = t.policy;

    // The owner writes the row through the policy where clients may; lookup lists come from outside.
    const QJsonObject row = makeRow(t, kA);
    // Inserting as A where that is allowed also proves that the policy accepts a proper row, so
    // the refusal of B further down cannot come from a row that is simply malformed.
    const QJsonObject stored = insert(table, row, p.allowInsert ? kA : kService);
    const QList<Filter> key = keyOf(t, stored);
    QCOMPARE(select(table, kA, key).size(), 1);

    QCOMPARE(select(table, kB, key).size(), 0);
    QCOMPARE(select(table, kB).size(), 0);

    const ColumnDef* column = changeableColumn(t);
    QVERIFY2(column, "every owned table has a column to change");
    const QJsonObject change{{column->name, otherValue(*column, stored.value(column->name))}};
    // Each write is tried on A's row by key and then with no filter at all. The second form shows
    // that a write to the whole table leaves out rows the caller does not own.
    for (const QList<Filter>& filters : {key, QList<Filter>{}}) {
        if (p.allowUpdate) {
            // Where the table allows updates, B gets no error: A's row is just not among the rows
            // B can reach, so the count is 0. Where the table allows none, the statement itself is
            // refused.
            QCOMPARE(run(update(table, change, filters), kB).affected, 0);
        } else {
            QCOMPARE(codeOf(update(table, change, filters), kB), kRefused);
        }
        if (p.allowDelete)
            QCOMPARE(run(remove(table, filters), kB).affected, 0);
        else
            QCOMPARE(codeOf(remove(table, filters), kB), kRefused);
    }
    // Read as the service caller, since B's view would be empty whether or not the row survived.
    const QJsonArray after = select(table, kService, key);
    QCOMPARE(after.size(), 1);
    QCOMPARE(after.first().toObject().value(column->name), stored.value(column->name));

    // Nor can B write a row in A's name, or under A's parent row.
    QCOMPARE(codeOf(QueryBuilder(nullptr, table).insert(makeRow(t, kA)).query(), kB), kRefused);

    // The owner can do what the table allows.
    if (p.allowUpdate)
        QCOMPARE(run(update(table, change, key), kA).affected, 1);
    if (p.allowDelete)
        QCOMPARE(run(remove(table, key), kA).affected, 1);
}

void TestPolicies::referencesMustBeOwned_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("target");
    for (const TableDef& t : appSchema().tables) {
        // The test inserts a row as the ordinary user B, so tables closed to such inserts would be
        // refused whatever the reference says.
        if (!t.policy.allowInsert || isAdminKind(t.policy.kind))
            continue;
        for (const OwnedReference& reference : t.policy.ownedReferences)
            QTest::addRow("%s.%s", qPrintable(t.name), qPrintable(reference.column))
                << t.name << reference.column << reference.table;
    }
}

void TestPolicies::referencesMustBeOwned() {
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, target);
    const TableDef& t = *appSchema().table(table);
    // A's parent row really exists, so a refusal below is about who owns it and not about a
    // reference that leads nowhere.
    const QJsonValue othersParent = parentRow(target, kA).value(u"id"_s);

    // B's own row passes ...
    const QJsonObject own = makeRow(t, kB);
    const QJsonObject stored = insert(table, own, kB);
    // ... and the same row naming A's parent row does not.
    QJsonObject crossing = makeRow(t, kB);
    // Only this one column differs from a row that B may write, which ties the refusal to the
    // reference under test.
    crossing[column] = othersParent;
    QCOMPARE(codeOf(QueryBuilder(nullptr, table).insert(crossing).query(), kB), kRefused);
    // A reference of the wrong type is a type error, told before any policy is asked.
    const ColumnDef* def = t.column(column);
    const bool whole = def && (def->type == ColumnType::Integer || def->type == ColumnType::BigInt);
    // 1.5 has no whole-number form, so it cannot be a value of an integer column. Columns of other
    // types skip this part.
    if (whole) {
        QJsonObject fractional = makeRow(t, kB);
        fractional[column] = 1.5;
        QCOMPARE(codeOf(QueryBuilder(nullptr, table).insert(fractional).query(), kB), u"22P02"_s);
        if (t.policy.allowUpdate)
            QCOMPARE(codeOf(update(table, {{column, 1.5}}, keyOf(t, stored)), kB), u"22P02"_s);
    }
    if (t.policy.allowUpdate) {
        QCOMPARE(codeOf(update(table, {{column, othersParent}}, keyOf(t, stored)), kB), kRefused);
        // Read as the service caller to confirm that the refused update left the old reference in
        // place.
        QCOMPARE(select(table, kService, keyOf(t, stored)).first().toObject().value(column),
                 stored.value(column));
    }
}

void TestPolicies::communityRowsBelongToTheirAuthor_data() {
    QTest::addColumn<QString>("table");
    for (const TableDef& t : appSchema().tables)
        if (t.policy.kind == PolicyKind::Community)
            QTest::addRow("%s", qPrintable(t.name)) << t.name;
}

void TestPolicies::communityRowsBelongToTheirAuthor() {
    QFETCH(QString, table);
    const TableDef& t = *appSchema().table(table);
    const PolicyDef& p = t.policy;
    const QJsonObject stored = insert(table, makeRow(t, kA), kA);
    const QList<Filter> key = keyOf(t, stored);

    // Everyone signed in reads it; nobody else changes it.
    QCOMPARE(select(table, kB, key).size(), 1);
    QCOMPARE(select(table, kAnonymous, key).size(), 0);
    const ColumnDef* column = changeableColumn(t);
    // A table made only of keys and references has no column to change. The update checks are then
    // skipped, while the read, delete and insert checks still run.
    if (column) {
        const QJsonObject change{{column->name, otherValue(*column, stored.value(column->name))}};
        if (p.allowUpdate)
            QCOMPARE(run(update(table, change, key), kB).affected, 0);
        else
            QCOMPARE(codeOf(update(table, change, key), kB), kRefused);
    }
    if (p.allowDelete)
        QCOMPARE(run(remove(table, key), kB).affected, 0);
    else
        QCOMPARE(codeOf(remove(table, key), kB), kRefused);
    // Comparing the whole row shows both that it still exists and that B's attempts changed none
    // of its columns.
    QCOMPARE(select(table, kService, key).first().toObject(), stored);

    // Nor writes B in A's name (or, for a poll's options, into A's poll).
    QCOMPARE(codeOf(QueryBuilder(nullptr, table).insert(makeRow(t, kA)).query(), kB), kRefused);

    if (p.allowDelete)
        QCOMPARE(run(remove(table, key), kA).affected, 1);
}

void TestPolicies::likedPostCanBeDeleted() {
    const QJsonObject post = insert(u"feed"_s, {{u"user_id"_s, kA.userId}, {u"content"_s, u"Hello"_s}}, kA);
    const QJsonValue id = post.value(u"id"_s);
    insert(u"feed_likes"_s, {{u"feed_id"_s, id}, {u"user_id"_s, kB.userId}}, kB);
    insert(u"feed_comments"_s, {{u"feed_id"_s, id}, {u"user_id"_s, kB.userId}, {u"comment"_s, u"Hi"_s}}, kB);
    // The post's author cannot remove the comment of another user ...
    QCOMPARE(run(remove(u"feed_comments"_s, {eq(u"feed_id"_s, id)}), kA).affected, 0);
    // ... but deleting the post takes its likes and comments along.
    QCOMPARE(run(remove(u"feed"_s, {eq(u"id"_s, id)}), kA).affected, 1);
    // Read as the service caller, so an empty result means the rows are gone and not merely
    // hidden. B's like and comment disappear although A could not delete the comment directly a
    // moment ago.
    QCOMPARE(select(u"feed_likes"_s, kService).size(), 0);
    QCOMPARE(select(u"feed_comments"_s, kService).size(), 0);
}

void TestPolicies::administratorTables_data() {
    QTest::addColumn<QString>("table");
    for (const TableDef& t : appSchema().tables)
        if (isAdminKind(t.policy.kind))
            QTest::addRow("%s", qPrintable(t.name)) << t.name;
}

void TestPolicies::administratorTables() {
    QFETCH(QString, table);
    const TableDef& t = *appSchema().table(table);
    const QJsonObject row = makeRow(t, kAdmin);
    // The same query is run by three callers in turn. The two refused attempts must leave nothing
    // behind, or the administrator's insert of the same row could meet a duplicate.
    const Query insertion = QueryBuilder(nullptr, table).insert(row).query();
    QCOMPARE(codeOf(insertion, kA), kRefused);
    QCOMPARE(codeOf(insertion, kCommunityAdmin), kRefused);
    const QJsonObject stored = insert(table, row, kAdmin);
    const QList<Filter> key = keyOf(t, stored);

    const ColumnDef* column = changeableColumn(t);
    QVERIFY(column);
    const QJsonObject change{{column->name, otherValue(*column, stored.value(column->name))}};
    // Unlike in owned tables that allow updates, a user gets an error here and not a count of
    // zero, because the right to write is missing altogether.
    QCOMPARE(codeOf(update(table, change, key), kA), kRefused);
    QCOMPARE(codeOf(remove(table, key), kA), kRefused);
    QCOMPARE(codeOf(QueryBuilder(nullptr, table).upsert(row).query(), kA), kRefused);
    QCOMPARE(run(update(table, change, key), kAdmin).affected, 1);
    // The administrator is bound by the table's rules too: where deleting is not allowed, the
    // administrator is refused like a user.
    if (t.policy.allowDelete)
        QCOMPARE(run(remove(table, key), kAdmin).affected, 1);
    else
        QCOMPARE(codeOf(remove(table, key), kAdmin), kRefused);
}

void TestPolicies::curatedContentVisibility() {
    insert(u"finance_news"_s, {{u"label"_s, u"Shown"_s}, {u"is_active"_s, true}}, kAdmin);
    insert(u"finance_news"_s, {{u"label"_s, u"Hidden"_s}, {u"is_active"_s, false}}, kAdmin);
    // A null flag counts as not active. Of the three rows the user sees one, the administrator
    // three and an anonymous caller none.
    insert(u"finance_news"_s, {{u"label"_s, u"Unset"_s}, {u"is_active"_s, QJsonValue::Null}}, kAdmin);
    const QJsonArray forUser = select(u"finance_news"_s, kA);
    QCOMPARE(forUser.size(), 1);
    QCOMPARE(forUser.first().toObject().value(u"label"_s), u"Shown"_s);
    QCOMPARE(select(u"finance_news"_s, kAdmin).size(), 3);
    QCOMPARE(select(u"finance_news"_s, kAnonymous).size(), 0);

    insert(u"business_news"_s, {{u"title"_s, u"Draft"_s}, {u"body"_s, u"Text"_s}}, kAdmin);
    insert(u"rules"_s, {{u"title"_s, u"Be kind"_s}, {u"description"_s, u"Text"_s}}, kAdmin);
    // Rows written with their text alone do not show up for a user, while the administrator can
    // still read them.
    QCOMPARE(select(u"business_news"_s, kA).size(), 0);
    QCOMPARE(select(u"rules"_s, kA).size(), 0);
    QCOMPARE(select(u"business_news"_s, kAdmin).size(), 1);
    // The shared directory is read by everyone signed in.
    insert(u"market_suppliers"_s, {{u"company_name"_s, u"Acme"_s}}, kAdmin);
    QCOMPARE(select(u"market_suppliers"_s, kA).size(), 1);
}

void TestPolicies::usersProtectedColumns_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QJsonValue>("value");
    const QList<std::pair<QString, QJsonValue>> columns = {{u"is_admin"_s, true},
                                                           {u"email"_s, u"boss@example.com"_s},
                                                           {u"created_at"_s, u"2020-01-01T00:00:00+00:00"_s}};
    // Three ways to write times three columns gives nine cases, named for example "upsert email".
    for (const QString& method : {u"insert"_s, u"upsert"_s, u"update"_s})
        for (const auto& [column, value] : columns)
            QTest::addRow("%s %s", qPrintable(method), qPrintable(column)) << method << column << value;
}

void TestPolicies::usersProtectedColumns() {
    QFETCH(QString, method);
    QFETCH(QString, column);
    QFETCH(QJsonValue, value);
    // This caller has no users row, as init does not create one, so the insert case cannot fail on
    // a duplicate id.
    const Caller newcomer = user(u"a6e1c5d2-0000-4000-8000-0000000000cc"_s);
    Query query;
    if (method == u"insert"_s)
        query = QueryBuilder(nullptr, u"users"_s)
                    .insert(QJsonObject{{u"id"_s, newcomer.userId}, {u"name"_s, u"New"_s}, {column, value}})
                    .query();
    else if (method == u"upsert"_s)
        query =
            QueryBuilder(nullptr, u"users"_s)
                .upsert(QJsonObject{{u"id"_s, kA.userId}, {u"language"_s, u"sw"_s}, {column, value}}, u"id"_s)
                .query();
    else
        query = update(u"users"_s, {{column, value}}, {eq(u"id"_s, kA.userId)});
    // In each case the caller writes their own row, so the row rule is met and the protected
    // column is the only ground for refusal.
    const Caller& caller = method == u"insert"_s ? newcomer : kA;
    QCOMPARE(codeOf(query, caller), kRefused);

    // The upsert also names language, which the user may set. It must still be unset, because a
    // refused statement is dropped whole and not just without its protected column. The comparison
    // is with null, so the column has to be present in the result.
    const QJsonObject a = select(u"users"_s, kService, {eq(u"id"_s, kA.userId)}).first().toObject();
    QCOMPARE(a.value(u"is_admin"_s), QJsonValue(false));
    QCOMPARE(a.value(u"email"_s), QJsonValue(kA.email));
    QCOMPARE(a.value(u"language"_s), QJsonValue());
    QCOMPARE(select(u"users"_s, kService, {eq(u"id"_s, newcomer.userId)}).size(), 0);
}

void TestPolicies::usersOwnRow() {
    const Caller newcomer = user(u"a6e1c5d2-0000-4000-8000-0000000000cc"_s);
    // The setup's upsert creates the own row and later merges into it.
    const Query setup =
        QueryBuilder(nullptr, u"users"_s)
            .upsert(QJsonObject{{u"id"_s, newcomer.userId}, {u"language"_s, u"en"_s}}, u"id"_s)
            .query();
    // The first upsert finds no row and inserts; the next finds the row by its id and updates it.
    // Both use the same form, so a client need not know whether the row exists yet.
    QCOMPARE(codeOf(setup, newcomer), QString());
    QCOMPARE(codeOf(QueryBuilder(nullptr, u"users"_s)
                        .upsert(QJsonObject{{u"id"_s, newcomer.userId}, {u"language"_s, u"sw"_s}}, u"id"_s)
                        .query(),
                    newcomer),
             QString());
    QCOMPARE(
        select(u"users"_s, newcomer, {eq(u"id"_s, newcomer.userId)}).first().toObject().value(u"language"_s),
        u"sw"_s);
    // Nobody creates or merges into another user's row.
    QCOMPARE(codeOf(QueryBuilder(nullptr, u"users"_s)
                        .upsert(QJsonObject{{u"id"_s, kA.userId}, {u"language"_s, u"sw"_s}}, u"id"_s)
                        .query(),
                    newcomer),
             kRefused);
    QCOMPARE(run(update(u"users"_s, {{u"name"_s, u"Mallory"_s}}, {eq(u"id"_s, kA.userId)}), kB).affected, 0);
    // Even the owner may not delete a users row, although the next check shows that the owner may
    // change its name.
    QCOMPARE(codeOf(remove(u"users"_s, {eq(u"id"_s, kA.userId)}), kA), kRefused);
    QCOMPARE(run(update(u"users"_s, {{u"name"_s, u"Alice"_s}}, {eq(u"id"_s, kA.userId)}), kA).affected, 1);
    QCOMPARE(select(u"users"_s, kService, {eq(u"id"_s, kA.userId)}).first().toObject().value(u"name"_s),
             u"Alice"_s);
}

void TestPolicies::usersColumnMasking() {
    const QList<Filter> a = {eq(u"id"_s, kA.userId)};
    const QJsonObject own = select(u"users"_s, kA, a).first().toObject();
    QCOMPARE(own.value(u"email"_s), QJsonValue(kA.email));
    QCOMPARE(own.value(u"currency_code"_s), u"KES"_s);
    QCOMPARE(own.value(u"is_admin"_s), QJsonValue(false));

    const QJsonObject forOther = select(u"users"_s, kB, a).first().toObject();
    for (const QString& column : {u"id"_s, u"name"_s, u"bio"_s, u"country"_s})
        QCOMPARE(forOther.value(column), own.value(column));
    // isNull is true for null but not for a key that is missing. A masked column therefore has to
    // stay in the result with the value null, so that the shape of a row does not depend on who
    // reads it.
    for (const QString& column : {u"email"_s, u"currency_code"_s, u"is_admin"_s, u"created_at"_s})
        QVERIFY2(forOther.value(column).isNull(), qPrintable(column));

    const QJsonObject forAdmin = select(u"users"_s, kAdmin, a).first().toObject();
    for (const QString& column : {u"id"_s, u"name"_s, u"email"_s, u"is_admin"_s, u"created_at"_s})
        QCOMPARE(forAdmin.value(column), own.value(column));
    // The administrator sees more than other users but not the whole row: the currency stays
    // private to its owner.
    QVERIFY(forAdmin.value(u"currency_code"_s).isNull());

    // Embedded authors are masked the same way.
    insert(u"feed"_s, {{u"user_id"_s, kA.userId}, {u"content"_s, u"Hello"_s}}, kA);
    const QJsonObject post = select(u"feed"_s, kB, {}, u"id, users(name, email)"_s).first().toObject();
    const QJsonObject author = post.value(u"users"_s).toObject();
    QCOMPARE(author.value(u"name"_s), own.value(u"name"_s));
    QVERIFY(author.value(u"email"_s).isNull());
}

// Needed because init gives the four users equal e-mails and currencies, which could not show
// whether a sort or filter used them. Written as the service caller, since e-mail is a protected
// column. Example: by id the order is kA, kB, kAdmin, kCommunityAdmin; by fcm_token it is kAdmin
// (tok-1), kA (tok-2), kCommunityAdmin (tok-3), kB (tok-4).
void TestPolicies::givePrivateValues() {
    const QList<std::pair<const Caller*, QStringList>> values = {
        {&kA, {u"kim@example.com"_s, u"tok-2"_s, u"INR"_s}},
        {&kB, {u"zed@example.com"_s, u"tok-4"_s, u"USD"_s}},
        {&kAdmin, {u"bob@example.com"_s, u"tok-1"_s, u"EUR"_s}},
        {&kCommunityAdmin, {u"mia@example.com"_s, u"tok-3"_s, u"KES"_s}}};
    for (const auto& [caller, row] : values)
        run(update(u"users"_s,
                   {{u"email"_s, row.at(0)}, {u"fcm_token"_s, row.at(1)}, {u"currency_code"_s, row.at(2)}},
                   {eq(u"id"_s, caller->userId)}),
            kService);
}

void TestPolicies::maskedColumnsCannotBeProbed_data() {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("found");
    // Three columns, six kinds of filter and three readers give 54 cases. The found flag says
    // whether A's row may come back for that reader.
    for (const QString& column : {u"email"_s, u"fcm_token"_s, u"currency_code"_s})
        for (const QString& how : {u"eq"_s, u"ilike"_s, u"in"_s, u"or"_s, u"not.is.null"_s, u"embedded eq"_s})
            for (const QString& reader : {u"self"_s, u"other"_s, u"admin"_s}) {
                // A's row is read whole by A; an administrator reads the e-mail but not the rest.
                const bool found = reader == u"self"_s || (reader == u"admin"_s && column == u"email"_s);
                QTest::addRow("%s %s by %s", qPrintable(column), qPrintable(how), qPrintable(reader))
                    << reader << column << how << found;
            }
}

void TestPolicies::maskedColumnsCannotBeProbed() {
    QFETCH(QString, reader);
    QFETCH(QString, column);
    QFETCH(QString, how);
    QFETCH(bool, found);
    givePrivateValues();
    const Caller& caller = readerNamed(reader);
    // Takes the true value as the service caller, because the readers under test may only get
    // null. If it were empty, the filters below would match nothing useful, which the next check
    // rules out.
    const QString value =
        select(u"users"_s, kService, {eq(u"id"_s, kA.userId)}).first().toObject().value(column).toString();
    QVERIFY(!value.isEmpty());

    Filter filter = eq(column, value);
    // Uses the first three characters and a wildcard. For fcm_token that is "tok*", which fits the
    // value of each user, so this case also shows that a reader gets back only rows whose token
    // they may read.
    if (how == u"ilike"_s)
        filter = Filter{column, FilterOp::Ilike, QString(value.left(3) + u'*'), false};
    else if (how == u"in"_s)
        filter = Filter{column, FilterOp::In, QJsonArray{value, u"none"_s}, false};
    else if (how == u"or"_s)
        filter = Filter{{},
                        FilterOp::Or,
                        QString(u"name.eq.nobody,"_s + column + u".eq."_s + quoteFilterValue(value)),
                        false};
    else if (how == u"not.is.null"_s)
        filter = Filter{column, FilterOp::Is, QJsonValue(QJsonValue::Null), true};

    QList<QJsonObject> users;
    if (how == u"embedded eq"_s) {
        // A filter on an embed's column decides its join the same way.
        insert(u"feed"_s, {{u"user_id"_s, kA.userId}, {u"content"_s, u"Hello"_s}}, kA);
        filter.column = u"users."_s + column;
        for (const QJsonValue& post :
             select(u"feed"_s, caller, {filter}, u"id, users!inner(id, "_s + column + u')'))
            users << post[u"users"_s].toObject();
    } else {
        // The probed column is selected along with the id so that the loop below can check that
        // the reader really sees it.
        for (const QJsonValue& row : select(u"users"_s, caller, {filter}, u"id, "_s + column))
            users << row.toObject();
    }
    bool sawA = false;
    for (const QJsonObject& row : std::as_const(users)) {
        sawA = sawA || row.value(u"id"_s) == kA.userId;
        // Whatever a filter selects, the caller can read the value it matched.
        QVERIFY2(!row.value(column).isNull(), qPrintable(row.value(u"id"_s).toString()));
    }
    // Checked in both directions: A and, for e-mail, the administrator must still find the row, so
    // a filter that never matched anything would fail as well.
    QCOMPARE(sawA, found);
}

void TestPolicies::maskedColumnsDoNotOrder_data() {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("readable");
    // Gives six cases, and only the e-mail read by the administrator is expected to sort by its
    // value.
    for (const QString& column : {u"email"_s, u"fcm_token"_s, u"currency_code"_s})
        for (const QString& reader : {u"other"_s, u"admin"_s})
            QTest::addRow("%s by %s", qPrintable(column), qPrintable(reader))
                << reader << column << (reader == u"admin"_s && column == u"email"_s);
}

void TestPolicies::maskedColumnsDoNotOrder() {
    QFETCH(QString, reader);
    QFETCH(QString, column);
    QFETCH(bool, readable);
    givePrivateValues();
    const Caller& caller = readerNamed(reader);
    // The ids of the other users' rows, sorted by `column` and then by id.
    const auto othersBy = [&](const Caller& who, const QString& first, bool ascending) {
        const Query query = QueryBuilder(nullptr, u"users"_s)
                                .select(u"id"_s)
                                .order(first, ascending)
                                .order(u"id"_s, true)
                                .query();
        QStringList ids;
        for (const QJsonValue& row : run(query, who).data.toArray())
            if (row[u"id"_s].toString() != caller.userId)
                ids << row[u"id"_s].toString();
        return ids;
    };
    const QStringList byId = othersBy(kService, u"id"_s, true);
    const QStringList byValue = othersBy(kService, column, true);
    // Reversing gives the right descending order only because the values are distinct. With equal
    // values the second sort key, the id, would still run upwards.
    QStringList byValueDown = byValue;
    std::reverse(byValueDown.begin(), byValueDown.end());
    // Four users less the caller leaves three. The next check makes sure that sorting by value, up
    // or down, looks different from sorting by id; without that the final comparisons could not
    // tell the two apart.
    QCOMPARE(byId.size(), 3);
    QVERIFY(byValue != byId && byValueDown != byId);

    // A masked column sorts every other row alike, so only the id decides.
    QCOMPARE(othersBy(caller, column, true), readable ? byValue : byId);
    QCOMPARE(othersBy(caller, column, false), readable ? byValueDown : byId);
}

void TestPolicies::challengeCreation_data() {
    QTest::addColumn<QString>("who");
    QTest::addColumn<bool>("ownName");
    QTest::addColumn<QString>("code");
    QTest::newRow("a user") << u"user"_s << true << kRefused;
    // Being an administrator is not enough to create a challenge; that needs the community
    // administrator's flag.
    QTest::newRow("an administrator") << u"admin"_s << true << kRefused;
    QTest::newRow("the community administrator") << u"community"_s << true << QString();
    QTest::newRow("the community administrator in another's name") << u"community"_s << false << kRefused;
}

void TestPolicies::challengeCreation() {
    QFETCH(QString, who);
    QFETCH(bool, ownName);
    QFETCH(QString, code);
    const Caller& caller = who == u"user"_s ? kA : who == u"admin"_s ? kAdmin : kCommunityAdmin;
    // With ownName false the row carries A's id while the community administrator sends it, so the
    // right to create does not extend to creating for someone else.
    const QJsonObject challenge{{u"user_id"_s, ownName ? caller.userId : kA.userId},
                                {u"title"_s, u"Save 100"_s},
                                {u"target_amount"_s, 100},
                                {u"duration_days"_s, 30},
                                {u"start_date"_s, u"2026-03-05T10:00:00"_s}};
    QCOMPARE(codeOf(QueryBuilder(nullptr, u"challenges"_s).insert(challenge).query(), caller), code);
    if (code.isEmpty()) {
        // Everyone reads it; the counter is not a client's to raise.
        QCOMPARE(select(u"challenges"_s, kB).size(), 1);
        // No filter is given, and both callers are refused outright. The second one created the
        // challenge, so owning the row does not open the counter either.
        QCOMPARE(codeOf(update(u"challenges"_s, {{u"participants_count"_s, 5}}, {}), kB), kRefused);
        QCOMPARE(codeOf(update(u"challenges"_s, {{u"participants_count"_s, 5}}, {}), kCommunityAdmin),
                 kRefused);
    }
}

void TestPolicies::challengeContributions_data() {
    QTest::addColumn<bool>("joined");
    QTest::addColumn<bool>("ownName");
    QTest::addColumn<QJsonValue>("amount");
    QTest::addColumn<QString>("code");
    // The amount is wrapped in QJsonValue because Qt Test requires the streamed type to match the
    // declared column type; a bare number would not. The amount must be above zero: 25.5 passes,
    // while 0 and -5 are refused by the policy.
    QTest::newRow("member") << true << true << QJsonValue(25.5) << QString();
    QTest::newRow("not a member") << false << true << QJsonValue(25.5) << kRefused;
    QTest::newRow("zero") << true << true << QJsonValue(0) << kRefused;
    QTest::newRow("negative") << true << true << QJsonValue(-5) << kRefused;
    // Both A and B are members in this case, so the refusal can only come from B using A's id.
    QTest::newRow("in another member's name") << true << false << QJsonValue(5) << kRefused;
}

void TestPolicies::challengeContributions() {
    QFETCH(bool, joined);
    QFETCH(bool, ownName);
    QFETCH(QJsonValue, amount);
    QFETCH(QString, code);
    const QJsonValue challenge = insert(u"challenges"_s,
                                        {{u"user_id"_s, kCommunityAdmin.userId},
                                         {u"title"_s, u"Save"_s},
                                         {u"target_amount"_s, 100},
                                         {u"duration_days"_s, 7}},
                                        kCommunityAdmin)
                                     .value(u"id"_s);
    // A is always a member; B joins when the case says so.
    insert(u"challenge_participants"_s, {{u"challenge_id"_s, challenge}, {u"user_id"_s, kA.userId}}, kA);
    if (joined) {
        insert(u"challenge_participants"_s, {{u"challenge_id"_s, challenge}, {u"user_id"_s, kB.userId}}, kB);
        // Joining twice is refused by the pair key.
        QCOMPARE(codeOf(QueryBuilder(nullptr, u"challenge_participants"_s)
                            .insert(QJsonObject{{u"challenge_id"_s, challenge}, {u"user_id"_s, kB.userId}})
                            .query(),
                        kB),
                 u"23505"_s);
    }
    const QJsonObject contribution{{u"challenge_id"_s, challenge},
                                   {u"user_id"_s, ownName ? kB.userId : kA.userId},
                                   {u"amount"_s, amount}};
    QCOMPARE(codeOf(QueryBuilder(nullptr, u"challenge_updates"_s).insert(contribution).query(), kB), code);
    // The table starts empty, so the count shows both that an accepted contribution was stored and
    // that a refused one left nothing behind.
    QCOMPARE(select(u"challenge_updates"_s, kService).size(), code.isEmpty() ? 1 : 0);
}

void TestPolicies::pollVotesStayInTheirPoll() {
    const QJsonValue poll =
        insert(u"polls"_s, {{u"user_id"_s, kA.userId}, {u"question"_s, u"Tea?"_s}}, kA).value(u"id"_s);
    const QJsonValue other =
        insert(u"polls"_s, {{u"user_id"_s, kA.userId}, {u"question"_s, u"Rain?"_s}}, kA).value(u"id"_s);
    // Both options go in with one insert. Which of them comes back first does not matter to the
    // checks; they need just two different options of the same poll.
    const QJsonArray options =
        run(QueryBuilder(nullptr, u"poll_options"_s)
                .insert(QJsonArray{QJsonObject{{u"poll_id"_s, poll}, {u"option_text"_s, u"Yes"_s}},
                                   QJsonObject{{u"poll_id"_s, poll}, {u"option_text"_s, u"No"_s}}})
                .select()
                .query(),
            kA)
            .data.toArray();
    QCOMPARE(options.size(), 2);
    const QJsonValue yes = options.at(0).toObject().value(u"id"_s);
    const QJsonValue no = options.at(1).toObject().value(u"id"_s);
    // Only the poll's author adds options.
    QCOMPARE(codeOf(QueryBuilder(nullptr, u"poll_options"_s)
                        .insert(QJsonObject{{u"poll_id"_s, poll}, {u"option_text"_s, u"Maybe"_s}})
                        .query(),
                    kB),
             kRefused);
    // This option is real and valid but belongs to the second poll, so pairing it with the first
    // poll is the only thing wrong with the vote.
    const QJsonValue foreign =
        insert(u"poll_options"_s, {{u"poll_id"_s, other}, {u"option_text"_s, u"Sun"_s}}, kA).value(u"id"_s);

    const auto vote = [&](const QJsonValue& option) {
        return QueryBuilder(nullptr, u"poll_votes"_s)
            .insert(QJsonObject{{u"poll_id"_s, poll}, {u"option_id"_s, option}, {u"user_id"_s, kB.userId}})
            .query();
    };
    // A new vote for a foreign option is stopped by the policy (42501). Moving an existing vote
    // there is stopped later by the key (23503), since B may change their own vote. The differing
    // codes show which rule caught it.
    QCOMPARE(codeOf(vote(foreign), kB), kRefused);
    QCOMPARE(codeOf(vote(yes), kB), QString());
    const QList<Filter> mine = {eq(u"poll_id"_s, poll), eq(u"user_id"_s, kB.userId)};
    // Moving the vote to another poll's option breaks the pair key; within the poll it is fine.
    QCOMPARE(codeOf(update(u"poll_votes"_s, {{u"option_id"_s, foreign}}, mine), kB), u"23503"_s);
    QCOMPARE(run(update(u"poll_votes"_s, {{u"option_id"_s, no}}, mine), kB).affected, 1);
    // A wrote the poll but may not change B's vote. A tries "yes" while "no" is stored, so the
    // read that follows would reveal a change.
    QCOMPARE(run(update(u"poll_votes"_s, {{u"option_id"_s, yes}}, mine), kA).affected, 0);
    QCOMPARE(select(u"poll_votes"_s, kA, mine).first().toObject().value(u"option_id"_s), no);
}

void TestPolicies::noSelfFollow() {
    const auto follow = [](const Caller& who, const Caller& whom) {
        return QueryBuilder(nullptr, u"followers"_s)
            .insert(QJsonObject{{u"follower_id"_s, who.userId}, {u"following_id"_s, whom.userId}})
            .query();
    };
    QCOMPARE(codeOf(follow(kB, kB), kB), kRefused);
    // B tries to make A follow B, which fails because the follower must be the caller. The first
    // check fails although the caller is the follower, so there the self-follow alone is the
    // reason.
    QCOMPARE(codeOf(follow(kA, kB), kB), kRefused);
    QCOMPARE(codeOf(follow(kB, kA), kB), QString());
    const QList<Filter> pair = {eq(u"follower_id"_s, kB.userId), eq(u"following_id"_s, kA.userId)};
    // The person being followed cannot remove the link. Only the delete by the follower finds the
    // row, and the count of 1 also proves that the attempt before it left the row in place.
    QCOMPARE(run(remove(u"followers"_s, pair), kA).affected, 0);
    QCOMPARE(run(remove(u"followers"_s, pair), kB).affected, 1);
}

void TestPolicies::anonymousCallers() {
    const QJsonObject record = makeRow(*appSchema().table(u"records"_s), kA);
    // Rows are stored first, so the empty results below come from who is asking and not from empty
    // tables.
    insert(u"records"_s, record, kA);
    insert(u"feed"_s, {{u"user_id"_s, kA.userId}, {u"content"_s, u"Hello"_s}}, kA);
    for (const QString& table : {u"records"_s, u"feed"_s, u"users"_s})
        QCOMPARE(select(table, kAnonymous).size(), 0);
    // Reading without signing in gives an empty list, but writing is an error. That holds for the
    // unfiltered update and delete too, which do not quietly affect zero rows.
    QCOMPARE(codeOf(QueryBuilder(nullptr, u"records"_s).insert(record).query(), kAnonymous), kRefused);
    QCOMPARE(codeOf(update(u"feed"_s, {{u"content"_s, u"x"_s}}, {}), kAnonymous), kRefused);
    QCOMPARE(codeOf(remove(u"feed"_s, {}), kAnonymous), kRefused);
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc file has to be
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPolicies)
#include "tst_policies.moc"
