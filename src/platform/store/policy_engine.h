#pragma once

#include "client/query.h"
#include "platform/store/caller.h"
#include "platform/store/change_record.h"
#include "platform/store/schema.h"
#include "platform/store/sql_fragment.h"

#include <QJsonObject>
#include <QList>

// Turns each table's PolicyDef into the SQL conditions and checks the executor applies. The
// executor never decides access itself: it asks here on every read, write, change event and stream.
// A Service caller gets no conditions at all.
//
// Conditions refer to the table's row through `alias` (the executor's table alias, e.g. "t0"); they
// use only bound values for caller data.
class PolicyEngine {
public:
    explicit PolicyEngine(const Schema& schema);

    // The condition a row must meet to be read (selects, embeds, returned rows). Empty: every row.
    // Throws BackendError "42501" when the caller may not read the table at all.
    SqlFragment readCondition(const TableDef& table, const QString& alias, const Caller& caller) const;

    // The condition a row must meet to be updated or deleted (`method` is Update or Delete).
    // Throws BackendError "42501" when the caller may not make that kind of write on the table.
    SqlFragment writeCondition(const TableDef& table, QueryMethod method, const QString& alias,
                               const Caller& caller) const;

    // Checks one written row before it is stored: an inserted/upserted row, or the new values of an
    // update. Throws BackendError "42501" for what can be decided from the values alone (another
    // user's id in the owner column, a protected column, an insert the caller may not make). Returns
    // probes that must each return at least one row when run inside the writing transaction (a
    // referenced workspace, product or receipt that the caller owns); a probe that returns nothing
    // means "42501".
    QList<SqlFragment> rowChecks(const TableDef& table, QueryMethod method, const QJsonObject& row,
                                 const Caller& caller) const;

    // The expression to select for `column` of the row aliased `alias`: the plain column, or a
    // masked form (NULL for the columns of another user's `users` row that the caller may not read).
    SqlFragment columnExpression(const TableDef& table, const ColumnDef& column, const QString& alias,
                                 const Caller& caller) const;

    // Who may see this row in change events and streams. `ownerOfParent` is the owner of the row's
    // parent for OwnedViaParent tables (the executor looks it up in the same transaction, using
    // parentOwnerQuery()).
    Audience audience(const TableDef& table, const QJsonObject& row, const QString& ownerOfParent = {}) const;

    // For OwnedViaParent tables: the query that gives the owner id of the parent whose key is bound
    // as the only `?` (e.g. "SELECT user_id FROM receipts WHERE id = ?"). Empty for other kinds.
    QString parentOwnerQuery(const TableDef& table) const;
    // The column of `table` that names the parent (e.g. "receipt_id"), or empty.
    QString parentColumn(const TableDef& table) const;

    // The column that names a row's owner or author, when the table's kind has one and carries it.
    // The Postgres migration words its rules after the same column.
    static QString ownerColumnOf(const TableDef& table);

    // Whether a subscriber may receive an event of that audience.
    static bool canReceive(const Audience& audience, const Caller& subscriber);

private:
    const Schema& m_schema;
};
