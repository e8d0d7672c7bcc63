/*
 * Builds the SQLite statements for one table from its schema definition; it only returns text and
 * runs nothing. sqliteColumnDefinition() is shared by table creation and column addition, so both
 * give a column the same type, default and checks. The table has to exist before its indexes and
 * triggers are created, and the returned lists must be run in order, because some entries prepare
 * for the one after them.
 */
#include "platform/store/sqlite_ddl.h"

#include "platform/store/sql_literals.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {
using SqlLiterals::quoted;
using SqlLiterals::quotedList;

QString literal(const ColumnDef& column) {
    return SqlLiterals::literal(column.defaultValue, SqlDialect::Sqlite);
}

QString defaultClause(const ColumnDef& column) {
    switch (column.defaultKind) {
    case DefaultKind::Literal:
        return u" DEFAULT "_s + literal(column);
    case DefaultKind::Now:
        // Julian day 2440587.5 is the Unix epoch, so the difference is in days and the factor
        // turns it into microseconds: one day gives 86400000000. The cast drops the fraction,
        // which an INTEGER column of a STRICT table would refuse, and SQLite requires the outer
        // parentheses around an expression default.
        return u" DEFAULT (CAST((julianday('now') - 2440587.5) * 86400000000.0 AS INTEGER))"_s;
    // Each random byte gives two hex digits. The third and fourth groups drop one of their four
    // digits to make room for the fixed 4 and for a digit picked from 89ab; the remainder 0 to 3
    // is raised by one because substr counts from 1.
    case DefaultKind::RandomUuid:
        // A version-4 uuid in its usual text form.
        return u" DEFAULT (lower(hex(randomblob(4))) || '-' || lower(hex(randomblob(2))) || '-4' || "
               "substr(lower(hex(randomblob(2))), 2) || '-' || substr('89ab', 1 + (abs(random()) % 4), 1) || "
               "substr(lower(hex(randomblob(2))), 2) || '-' || lower(hex(randomblob(6))))"_s;
    case DefaultKind::None:
    // An identity column has no DEFAULT clause; as the rowid key it gets its number from SQLite
    // when an insert leaves it out.
    case DefaultKind::Identity:
        return {};
    }
    return {};
}

QString onDelete(OnDelete action) {
    switch (action) {
    case OnDelete::SetNull:
        return u" ON DELETE SET NULL"_s;
    case OnDelete::Cascade:
        return u" ON DELETE CASCADE"_s;
    // With no clause SQLite applies NO ACTION by itself.
    case OnDelete::NoAction:
        return {};
    }
    return {};
}
} // namespace

// A STRICT table accepts only a few type names, so every result must stay one of them.
QString sqliteStorageType(ColumnType type) {
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::BigInt:
    case ColumnType::Boolean:
    case ColumnType::Timestamptz:
        return u"INTEGER"_s;
    case ColumnType::Numeric:
        return u"REAL"_s;
    case ColumnType::Text:
    case ColumnType::Date:
    case ColumnType::Uuid:
    case ColumnType::Json:
        return u"TEXT"_s;
    }
    return u"TEXT"_s;
}

QString sqliteColumnDefinition(const ColumnDef& column, bool rowidKey) {
    QString def = quoted(column.name) + u' ' + sqliteStorageType(column.type);
    // SQLite makes a column the rowid only when its type is exactly INTEGER, which Integer and
    // BigInt columns get here.
    if (rowidKey)
        def += u" PRIMARY KEY"_s;
    if (!column.nullable)
        def += u" NOT NULL"_s;
    def += defaultClause(column);
    if (column.type == ColumnType::Boolean)
        def += u" CHECK ("_s + quoted(column.name) + u" IN (0, 1))"_s;
    // A null still passes this check in a nullable column, since a CHECK fails only on a false
    // result and null IN (...) is null.
    if (!column.allowedValues.isEmpty()) {
        QStringList values;
        for (const QString& v : column.allowedValues)
            values << SqlLiterals::text(v);
        def += u" CHECK ("_s + quoted(column.name) + u" IN ("_s + values.join(u", "_s) + u"))"_s;
    }
    if (column.type == ColumnType::Date)
        def += u" CHECK ("_s + quoted(column.name) + u" IS NULL OR date("_s + quoted(column.name) +
               u") = "_s + quoted(column.name) + u')';
    return def;
}

// SQLite cannot add a primary key column, hence the false. On a table that holds rows it also
// refuses a NOT NULL column without a non-null default, and a default that is a parenthesised
// expression, as Now and RandomUuid write.
QString sqliteAddColumn(const TableDef& table, const ColumnDef& column) {
    return u"ALTER TABLE "_s + quoted(table.name) + u" ADD COLUMN "_s + sqliteColumnDefinition(column, false);
}

QString sqliteCreateTable(const TableDef& table) {
    QStringList parts;
    // A single identity key becomes the rowid, so new ids grow from the largest one.
    const bool rowidKey = table.primaryKey.size() == 1 && table.column(table.primaryKey.first()) &&
                          table.column(table.primaryKey.first())->defaultKind == DefaultKind::Identity;
    // Columns come first because SQLite's grammar wants table constraints after the last column
    // definition.
    for (const ColumnDef& column : table.columns) {
        const bool key = rowidKey && column.name == table.primaryKey.first();
        parts << sqliteColumnDefinition(column, key);
    }
    // A rowid key is already declared on its column, and a second PRIMARY KEY would be an error;
    // composite and non-identity keys are declared here.
    if (!rowidKey && !table.primaryKey.isEmpty())
        parts << u"PRIMARY KEY ("_s + quotedList(table.primaryKey) + u')';
    for (const QStringList& unique : table.unique)
        parts << u"UNIQUE ("_s + quotedList(unique) + u')';
    for (const ForeignKey& fk : table.foreignKeys) {
        if (!fk.enforced)
            continue;
        parts << u"FOREIGN KEY ("_s + quotedList(fk.columns) + u") REFERENCES "_s + quoted(fk.refTable) +
                     u" ("_s + quotedList(fk.refColumns) + u')' + onDelete(fk.onDelete);
    }
    // An existing table is left as it is, so a column new to the schema reaches it only through
    // sqliteAddColumn().
    return u"CREATE TABLE IF NOT EXISTS "_s + quoted(table.name) + u" (\n  "_s + parts.join(u",\n  "_s) +
           u"\n) STRICT"_s;
}

QStringList sqliteCreateIndexes(const TableDef& table) {
    QStringList out;
    for (const QStringList& columns : table.indexes)
        out << u"CREATE INDEX IF NOT EXISTS "_s + SqlLiterals::indexName(table.name, columns) + u" ON "_s +
                   quoted(table.name) + u" ("_s + SqlLiterals::indexColumns(columns) + u')';
    for (const PartialUniqueKey& key : table.partialUnique) {
        // Must run before the index below: creating a unique index fails while the rows it covers
        // hold duplicates.
        if (!key.settle.isEmpty())
            out << key.settle;
        // The name is made from the table and columns, not the condition, so two partial keys on
        // the same columns would share it and IF NOT EXISTS would skip the second.
        QString index = u"CREATE UNIQUE INDEX IF NOT EXISTS "_s +
                        quoted(u"uq_"_s + table.name + u'_' + key.columns.join(u'_')) + u" ON "_s +
                        quoted(table.name) + u" ("_s + quotedList(key.columns) + u')';
        if (!key.where.isEmpty())
            index += u" WHERE "_s + SqlLiterals::rowCondition(table, key.where, SqlDialect::Sqlite);
        out << index;
    }
    return out;
}

QStringList sqliteCreateTriggers(const TableDef& table) {
    QStringList out;
    for (const TriggerDef& trigger : table.triggers) {
        const QString event = trigger.event == TriggerDef::Event::Insert   ? u"INSERT"_s
                              : trigger.event == TriggerDef::Event::Update ? u"UPDATE"_s
                                                                           : u"DELETE"_s;
        // Dropping first lets a changed trigger body replace the stored one, which CREATE TRIGGER
        // alone would refuse.
        out << u"DROP TRIGGER IF EXISTS "_s + quoted(trigger.name);
        // The body holds semicolons of its own, so this entry must be run whole and not split at
        // them. A trigger needs at least one statement, as SQLite accepts no empty body.
        out << u"CREATE TRIGGER "_s + quoted(trigger.name) + u" AFTER "_s + event + u" ON "_s +
                   quoted(table.name) + u" FOR EACH ROW BEGIN\n  "_s + trigger.statements.join(u";\n  "_s) +
                   u";\nEND"_s;
    }
    return out;
}
