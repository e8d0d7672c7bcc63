#pragma once

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One declarative description of the tables. The embedded store creates its tables from it and a
// hosted project gets a Postgres migration from the same text, so nothing here is SQLite-only.

enum class ColumnType {
    Text,
    Integer, // 32-bit integer
    BigInt,  // 64-bit integer
    Numeric, // exact decimal on the server; amounts as entered
    Boolean,
    Date,        // "yyyy-MM-dd"
    Timestamptz, // an instant; always returned with an offset
    Uuid,        // text id
    Json,
};

enum class DefaultKind {
    None,
    Literal,    // `defaultValue`
    Now,        // the current instant
    RandomUuid, // a fresh v4 uuid
    Identity,   // a generated integer id that grows on insert
};

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Text;
    bool nullable = true;
    DefaultKind defaultKind = DefaultKind::None;
    QJsonValue defaultValue;
    // When not empty, the only values the column takes (a check constraint).
    QStringList allowedValues;
    // Text: the most characters a written value may hold (varchar(n) on a hosted project); 0 for
    // no limit.
    int maxLength = 0;
    // The schema version that added the column; a store or hosted project made before it gains
    // the column (nullable) when it is migrated.
    int addedIn = 1;
};

enum class OnDelete { NoAction, SetNull, Cascade };

struct ForeignKey {
    QStringList columns;
    QString refTable;
    QStringList refColumns;
    OnDelete onDelete = OnDelete::NoAction;
    // The name embeds use ("categories(name)"); the referenced table's name when empty.
    QString relationName;
    // A relation that embeds follow without the store enforcing the reference (history rows that
    // outlive their product keep their dangling id).
    bool enforced = true;

    QString embedName() const { return relationName.isEmpty() ? refTable : relationName; }
};

// Who may read and write a table's rows. The store applies it to every read, write, change event
// and stream; the same words become row-level security policies on a hosted project.
enum class PolicyKind {
    Open,                 // no rules (test fixtures; the service role)
    Owned,                // rows whose owner column is the caller's
    OwnedViaParent,       // rows whose parent (first entry of `ownedReferences`) the caller owns
    Users,                // the users table: own row whole, others' public columns, admins' extra columns
    Community,            // every signed-in user reads; the author (owner column) writes
    AdminOnly,            // administrators read and write
    CuratedContent,       // signed-in users read active rows; administrators read all and write
    SharedAdminWrite,     // every signed-in user reads; administrators write
    CommunityAdminInsert, // every signed-in user reads; the community administrator creates
};

// A column whose value must name a row the caller may use ("workspace_id" → workspaces).
struct OwnedReference {
    QString column;
    QString table;
};

// A row of another table that a written row needs (a contribution needs its author's membership, a
// vote's option must belong to the voted poll): `table` must hold a row whose `matches` columns
// (column of `table`, column of the written row) carry the written values and, when `callerColumn`
// is set, whose `callerColumn` is the caller.
struct RequiredRow {
    QString table;
    QList<QPair<QString, QString>> matches;
    QString callerColumn;
};

struct PolicyDef {
    PolicyKind kind = PolicyKind::Open;
    // Owned, Users, Community, CommunityAdminInsert: the column naming the row's owner or author.
    // Empty for a community table whose author is its parent's (first entry of `ownedReferences`).
    QString ownerColumn = QStringLiteral("user_id");
    // Columns that must name a row the caller owns; the first is the parent of OwnedViaParent.
    QList<OwnedReference> ownedReferences;
    QList<RequiredRow> requiredRows;
    // Written values that must be above zero, and column pairs that must differ (no self-follow).
    QStringList positiveColumns;
    QList<QPair<QString, QString>> differentColumns;
    // Which writes clients make at all; the kind says who among them (owner, author, administrator).
    bool allowInsert = true;
    bool allowUpdate = true;
    bool allowDelete = true;
    // Users: what others see, and what administrators see beyond that.
    QStringList publicColumns;
    QStringList adminColumns;
    // Columns no client writes (the store sets them, or only an operator does).
    QStringList protectedColumns;
    // CuratedContent: the flag that makes a row visible to everyone.
    QString activeColumn = QStringLiteral("is_active");
};

// Which rows a partial unique key covers: every condition must hold.
struct RowCondition {
    enum class Kind {
        Present, // set: not null and, for a text column, not empty
        Equals,  // equal to `value`
    };
    QString column;
    Kind kind = Kind::Present;
    QJsonValue value;
};

// A unique key over the rows that meet its conditions only (one barcode per user, counting only
// rows that carry a barcode). Both targets write it as a partial unique index.
struct PartialUniqueKey {
    QStringList columns;
    QList<RowCondition> where;
    // An update both targets run just before the key is made, so that rows an older store holds
    // which the key would refuse give way instead of the store failing to open; empty for none.
    QString settle = {};
};

// Statements the store runs for each row a write of the table touches, inside that write's
// transaction, so a table derived from it stays in step. They are SQL both targets run: NEW and OLD
// name the row after and before the write, and they read and write only the derived tables.
struct TriggerDef {
    enum class Event { Insert, Update, Delete };
    QString name;
    Event event = Event::Insert;
    QStringList statements;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    QStringList primaryKey;
    QList<QStringList> unique;
    QList<PartialUniqueKey> partialUnique;
    QList<ForeignKey> foreignKeys;
    // Plain (non-unique) indexes for the common filters and orders.
    QList<QStringList> indexes;
    PolicyDef policy;
    // Kept in step with writes of this table.
    QList<TriggerDef> triggers;
    // A derived table's rows computed afresh from what the store already holds: run once where the
    // table is new (an older store gains it with its rows filled in). An insert that skips keys
    // already present, so running it again changes nothing.
    QString fill;
    // The embedded store only (a hosted project declares its own): triggers that keep a table of
    // stored totals in step with the tables it sums, inside the transaction of each write, and the
    // statements that fill it from those tables when a store file first gains it.
    QStringList sqliteTriggers;
    QStringList sqliteFill;
    // The embedded store only: indexes over expressions, so its planner reads a list's order from
    // the index instead of sorting every row of the list (a hosted project keeps its own indexes).
    QStringList sqliteIndexes;
    // Kept by the embedded store for its own reads; the hosted project has no such table.
    bool embeddedOnly = false;

    const ColumnDef* column(const QString& name) const;
    const ForeignKey* relation(const QString& embedName) const;
};

struct Schema {
    int version = 1;
    QList<TableDef> tables;

    const TableDef* table(const QString& name) const;
};
