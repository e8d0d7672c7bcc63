/*
 * Turns one client query into SQLite statements and runs them for one caller. A read builds a
 * single FROM and WHERE text that serves both the exact count and the page of rows. The writes
 * open a transaction, gather the rowids and change records of the rows they touch, and end in a
 * shared last step that checks the count, reads rows back, records the events and commits. When
 * the connection enforces policies and the caller is not the service, policy conditions and row
 * checks join these statements. Values travel as binds, so each list of binds must follow the
 * order of the placeholders in its text.
 */
#include "platform/store/query_executor.h"

#include "client/backend_error.h"
#include "platform/store/policy_engine.h"
#include "platform/store/sql_builder.h"
#include "platform/store/value_codec.h"

#include <algorithm>
#include <limits>

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

using SqlBuilder::columnRef;
using SqlBuilder::quoted;

// Hands back a reference into the schema, which Run keeps for its lifetime. An unknown name throws
// here, before any SQL is built.
const TableDef& tableNamed(const Schema& schema, const QString& name) {
    if (const TableDef* table = schema.table(name))
        return *table;
    throw BackendError(u"42P01"_s, u"relation \"public."_s + name + u"\" does not exist"_s);
}

[[noreturn]] void notSingle(qsizetype rows) {
    throw BackendError(u"PGRST116"_s, u"Cannot coerce the result to a single JSON object"_s,
                       u"The result contains "_s + QString::number(rows) + u" rows"_s);
}

// An empty text is what marks the first condition, so `where` must hold nothing but conditions: a,
// then b, gives " WHERE a AND b". A condition with an OR at its top level has to arrive in
// parentheses, or the AND would bind tighter than it.
void addCondition(SqlWriter& where, const SqlFragment& condition) {
    where << (where.sql.isEmpty() ? u" WHERE "_s : u" AND "_s) << condition;
}

// A row as it stood before a write. The rowid addresses it in the UPDATE or DELETE that follows,
// and the contents become the old row of its change event.
struct TargetRow {
    qint64 rowid = 0;
    QJsonObject row;
};

// The state of one query while it runs. It keeps references to the connection, the query and the
// caller and copies none of them, so it must not outlive the call that made it.
class Run {
public:
    // Enforcement is settled once, here, and both the policy conditions and the reading of columns
    // go by the same m_access. It stores the address of the caller, which must therefore stay
    // alive as long as this object.
    Run(StoreConnection& connection, const Query& query, const Caller& caller)
        : m_connection(connection)
        , m_query(query)
        , m_table(tableNamed(connection.schema(), query.table))
        , m_caller(caller)
        , m_access{&connection.policies(), &caller, connection.enforcesPolicies() && !caller.isService()} {}

    QueryResult execute() {
        switch (m_query.method) {
        case QueryMethod::Select:
            return select();
        case QueryMethod::Insert:
            return insert();
        case QueryMethod::Update:
            return update();
        case QueryMethod::Upsert:
            return upsert();
        case QueryMethod::Delete:
            return remove();
        }
        // Reached only when the method holds a value outside the cases above, since each of them
        // returns.
        throw BackendError(u"PGRST100"_s, u"Unknown request method"_s);
    }

private:
    // ---- building blocks ------------------------------------------------------------------------

    template <class F>
    void each(const QString& sql, const QVariantList& binds, F&& onRow) {
        // Steps until no row is left, so a write with RETURNING runs to its end too. The callback
        // sees the statement on its current row and must copy out what it needs, because the next
        // step moves on.
        StoreConnection::Statement statement(m_connection, sql);
        statement.bindAll(binds);
        while (statement.step())
            onRow(statement.raw());
    }

    // Every column of the table, in schema order, for full rows of change events.
    QString allColumns(const QString& alias) const {
        QString out;
        for (const ColumnDef& column : m_table.columns) {
            if (!out.isEmpty())
                out += u", "_s;
            // An empty alias gives bare column names for RETURNING and for selects without an
            // alias; "t0" is used where the statement names the table so.
            out += alias.isEmpty() ? quoted(column.name) : columnRef(alias, column.name);
        }
        return out;
    }

    // Reads by position, so the statement must list the columns as allColumns() does. `offset` is
    // the index of the first of them: with the rowid at 0 it is 1, and the third column is read at
    // 1 + 2 = 3.
    QJsonObject fullRow(sqlite3_stmt* stmt, int offset) const {
        QJsonObject row;
        for (qsizetype i = 0; i < m_table.columns.size(); ++i) {
            const ColumnDef& column = m_table.columns.at(i);
            row.insert(column.name, ValueCodec::fromStatement(column.type, stmt, offset + int(i)));
        }
        return row;
    }

    // The query's filters: main-table ones into `where`, embedded ones into their joins. Each column
    // is read as the select list reads it, so a masked column cannot be probed through a filter.
    void addFilters(SqlWriter& where, SelectPlan* plan) const {
        for (const Filter& filter : m_query.filters) {
            if (filter.op == FilterOp::Or) {
                // An OR group carries its alternatives as text in the value and is resolved
                // against the main table alone, so the column name of the filter is not looked at.
                SqlFragment group =
                    SqlBuilder::alternatives(m_access, u"t0"_s, m_table, filter.value.toString());
                if (filter.negated)
                    group.sql = u"NOT "_s + group.sql;
                addCondition(where, group);
                continue;
            }
            // The last dot parts the column from the path of embeds: "categories.name" is the
            // column "name" under the path "categories", and "a.b.c" is the column "c" under "a",
            // then "b".
            const qsizetype dot = filter.column.lastIndexOf(u'.');
            if (dot < 0) {
                const ColumnDef& column = SqlBuilder::column(m_table, filter.column);
                addCondition(where,
                             SqlBuilder::comparison(SqlBuilder::operand(m_access, m_table, column, u"t0"_s),
                                                    column, filter.op, filter.value, filter.negated));
                continue;
            }
            const QStringList path = filter.column.left(dot).split(u'.');
            // Writes pass no plan, since their target rows are found without joins, so a filter on
            // an embed is refused there.
            if (!plan)
                throw BackendError(u"PGRST108"_s, u"'"_s + path.first() +
                                                      u"' is not an embedded resource in this request"_s);
            // The condition is stored on the node of the embed and not in `where`. That is why the
            // filters must be added before the plan is finished and its joins are read.
            SelectPlan::Node& node = plan->embed(path);
            const ColumnDef& column = SqlBuilder::column(*node.table, filter.column.mid(dot + 1));
            node.conditions << SqlBuilder::comparison(
                SqlBuilder::operand(m_access, *node.table, column, node.alias), column, filter.op,
                filter.value, filter.negated);
        }
    }

    void addReadPolicy(SqlWriter& where) const {
        if (!m_access.enforce)
            return;
        const SqlFragment policy = m_connection.policies().readCondition(m_table, u"t0"_s, m_caller);
        // The parentheses keep an OR inside the policy from escaping the AND chain: without them
        // "filter AND a OR b" would let in rows that match b but not the filter.
        if (!policy.isEmpty())
            addCondition(where, SqlFragment{u'(' + policy.sql + u')', policy.binds});
    }

    // Sorted by what the caller may read: another user's masked column sorts as NULL.
    SqlFragment orderBy() const {
        SqlWriter out;
        for (const OrderTerm& term : m_query.order) {
            out << (out.sql.isEmpty() ? u" ORDER BY "_s : u", "_s);
            out << SqlBuilder::operand(m_access, m_table, SqlBuilder::column(m_table, term.column), u"t0"_s);
            out << (term.ascending ? u" ASC"_s : u" DESC"_s);
            // The place of nulls is spelled out for each term, because SQLite by default puts them
            // first when ascending and last when descending.
            out << (term.nullsFirst ? u" NULLS FIRST"_s : u" NULLS LAST"_s);
        }
        return SqlFragment{out.sql, out.binds};
    }

    // Gives the rows the shape the caller asked for. Single needs exactly one row, so none is an
    // error as well; MaybeSingle turns none into null and refuses only two or more.
    QJsonValue shaped(const QJsonArray& rows) const {
        switch (m_query.cardinality) {
        case Cardinality::Many:
            return rows;
        case Cardinality::Single:
            if (rows.size() != 1)
                notSingle(rows.size());
            return rows.first();
        case Cardinality::MaybeSingle:
            if (rows.size() > 1)
                notSingle(rows.size());
            return rows.isEmpty() ? QJsonValue(QJsonValue::Null) : rows.first();
        }
        return rows;
    }

    // ---- reads ----------------------------------------------------------------------------------

    QueryResult select() {
        // The order of these steps matters: the filters add conditions to embeds of the plan, so
        // finish() comes after them, and the joins and the select list are read only after
        // finish().
        SelectPlan plan(m_connection.schema(), m_table, m_query.select);
        SqlWriter where;
        addFilters(where, &plan);
        addReadPolicy(where);
        plan.finish(m_access);

        const QString from = u" FROM "_s + quoted(m_table.name) + u" AS t0"_s + plan.joins().sql + where.sql;
        // The joins stand before WHERE in the text, so their binds come first here as well.
        const QVariantList fromBinds = plan.joins().binds + where.binds;

        const qint64 offset = m_query.rangeFrom.value_or(0);
        std::optional<qint64> limit = m_query.limit;
        if (m_query.rangeTo) {
            // A range to the end of qint64 means no end; the span must not wrap around.
            qint64 span = 0;
            // Both ends of the range count: 10 to 19 gives 9 + 1 = 10 rows. From 0 to the largest
            // qint64, the added 1 overflows and the span is capped at that largest value.
            if (__builtin_sub_overflow(*m_query.rangeTo, offset, &span) ||
                __builtin_add_overflow(span, 1, &span))
                span = std::numeric_limits<qint64>::max();
            // A range that ends before it starts, such as 10 to 5, gives -4 and becomes 0, so it
            // answers no rows instead of failing. An explicit limit still applies when it is the
            // smaller one.
            span = std::max<qint64>(0, span);
            limit = limit ? std::min(*limit, span) : span;
        }
        if (offset < 0 || (limit && *limit < 0))
            throw BackendError(u"PGRST103"_s, u"Requested range not satisfiable"_s);

        QueryResult result;
        if (m_query.countExact) {
            qint64 total = 0;
            each(u"SELECT count(*)"_s + from, fromBinds,
                 [&](sqlite3_stmt* stmt) { total = sqlite3_column_int64(stmt, 0); });
            // An offset equal to the total passes and gives an empty page; only one beyond it is
            // an error. Without an exact count the total is unknown, and such an offset simply
            // finds no rows.
            if (offset > total)
                throw BackendError(u"PGRST103"_s, u"Requested range not satisfiable"_s,
                                   u"An offset of "_s + QString::number(offset) +
                                       u" was requested, but there are only "_s + QString::number(total) +
                                       u" rows."_s);
            result.count = total;
        }

        const SqlFragment order = orderBy();
        QString sql = u"SELECT "_s + plan.selectList().sql + from + order.sql;
        // Follows the text: the select list, then the joins and conditions, then the order terms.
        // The limit and offset are appended last.
        QVariantList binds = plan.selectList().binds + fromBinds + order.binds;
        if (limit || offset > 0) {
            sql += u" LIMIT ? OFFSET ?"_s;
            // SQLite takes OFFSET only together with LIMIT, and a negative limit means no limit,
            // so -1 stands in when only an offset was given.
            binds << QVariant(limit.value_or(-1)) << QVariant(offset);
        }
        QJsonArray rows;
        each(sql, binds, [&](sqlite3_stmt* stmt) { rows.append(plan.row(stmt)); });
        result.data = shaped(rows);
        return result;
    }

    // ---- writes ---------------------------------------------------------------------------------

    QList<QJsonObject> bodyRows() const {
        QList<QJsonObject> rows;
        rows.reserve(m_query.body.size());
        for (const QJsonValue& value : m_query.body) {
            if (!value.isObject())
                throw BackendError(u"PGRST102"_s, u"Every row of the body must be a JSON object"_s);
            rows.append(value.toObject());
        }
        return rows;
    }

    // The union of the rows' keys, in schema order; an unknown key is an error.
    QList<const ColumnDef*> bodyColumns(const QList<QJsonObject>& rows) const {
        QSet<QString> keys;
        for (const QJsonObject& row : rows)
            for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
                // Called for its error alone: an unknown key stops the write here, before a
                // statement is built from the names.
                SqlBuilder::column(m_table, it.key());
                keys.insert(it.key());
            }
        QList<const ColumnDef*> columns;
        // Walking the table and not the set gives a fixed order, which the column names, the
        // placeholders and the binds share. The pointers lead into m_table.
        for (const ColumnDef& column : m_table.columns)
            if (keys.contains(column.name))
                columns.append(&column);
        return columns;
    }

    QVariantList rowBinds(const QList<const ColumnDef*>& columns, const QJsonObject& row) const {
        // One bind for each entry of `columns`, at the same position. With columns a and b, the
        // row {"b": 2} gives null, 2.
        QVariantList binds;
        binds.reserve(columns.size());
        // A key missing from this row is NULL here, as the hosted client sends the union of keys.
        for (const ColumnDef* column : columns)
            binds.append(ValueCodec::toStored(*column, row.value(column->name)));
        return binds;
    }

    [[noreturn]] void refused() const {
        throw BackendError(u"42501"_s, u"new row violates row-level security policy for table \""_s +
                                           m_table.name + u'"');
    }

    void checkRow(QueryMethod method, const QJsonObject& row) {
        if (!m_access.enforce)
            return;
        // Each probe must find at least one row, and the first that finds none refuses the whole
        // write. The probes get the values of the body before they are written, so for an update
        // they see only the new values and not the rest of the stored row.
        for (const SqlFragment& probe : m_connection.policies().rowChecks(m_table, method, row, m_caller)) {
            bool found = false;
            each(probe.sql, probe.binds, [&](sqlite3_stmt*) { found = true; });
            if (!found)
                refused();
        }
    }

    // Rows the filters and the write policy select, with their full contents.
    QList<TargetRow> targets(QueryMethod method) {
        // No plan is passed, so filters on embeds throw. An empty policy adds no condition, and
        // the filters alone then choose the rows.
        SqlWriter where;
        addFilters(where, nullptr);
        if (m_access.enforce) {
            const SqlFragment policy =
                m_connection.policies().writeCondition(m_table, method, u"t0"_s, m_caller);
            if (!policy.isEmpty())
                addCondition(where, SqlFragment{u'(' + policy.sql + u')', policy.binds});
        }
        // The rows are collected in full before the caller writes, so no UPDATE or DELETE runs
        // while this select is still walking the same table.
        QList<TargetRow> rows;
        each(u"SELECT t0.rowid, "_s + allColumns(u"t0"_s) + u" FROM "_s + quoted(m_table.name) + u" AS t0"_s +
                 where.sql,
             where.binds, [&](sqlite3_stmt* stmt) {
                 rows.append(TargetRow{sqlite3_column_int64(stmt, 0), fullRow(stmt, 1)});
             });
        return rows;
    }

    // The select list of the written rows, read one row at a time by rowid.
    QJsonArray returnedRows(const QList<qint64>& rowids) {
        SelectPlan plan(m_connection.schema(), m_table, m_query.select);
        SqlWriter where;
        // The bind of this placeholder is left out because it differs for each row; the loop below
        // supplies it. The condition must stay the first in `where` for the order of the binds to
        // hold.
        addCondition(where, SqlFragment{u"t0.rowid = ?"_s, {}});
        addReadPolicy(where);
        plan.finish(m_access);
        const QString sql = u"SELECT "_s + plan.selectList().sql + u" FROM "_s + quoted(m_table.name) +
                            u" AS t0"_s + plan.joins().sql + where.sql;
        QJsonArray rows;
        // The answer follows the order of `rowids`. A written row the caller may not read is left
        // out, so a single() write that touched one row can still fail in shaped() with 0 rows,
        // and is then not committed.
        for (qint64 rowid : rowids) {
            QVariantList binds = plan.selectList().binds + plan.joins().binds;
            binds << QVariant(rowid);
            binds += where.binds;
            each(sql, binds, [&](sqlite3_stmt* stmt) { rows.append(plan.row(stmt)); });
        }
        return rows;
    }

    // Looks up the owner of the parent that the row points to, for the audience of its event. The
    // result is an empty string when the table has no parent query or the parent is not found.
    QString parentOwner(const QJsonObject& row) {
        const QString sql = m_connection.policies().parentOwnerQuery(m_table);
        if (sql.isEmpty())
            return {};
        const QString columnName = m_connection.policies().parentColumn(m_table);
        const ColumnDef& column = SqlBuilder::column(m_table, columnName);
        QString owner;
        each(sql, {ValueCodec::toSql(column, row.value(columnName))}, [&](sqlite3_stmt* stmt) {
            owner = ValueCodec::fromStatement(ColumnType::Text, stmt, 0).toString();
        });
        return owner;
    }

    // Checks the row count, reads what the caller asked back, records the change events and commits.
    QueryResult finish(StoreConnection::Transaction& transaction, const QList<qint64>& rowids,
                       QList<ChangeRecord>& changes, const std::optional<QJsonArray>& readBefore = {}) {
        // Counted from the change records and not from `rowids`: a delete lists its targets there,
        // and a cascade may have taken some of them before their own turn.
        const qsizetype affected = changes.size();
        // A write asked as single() that touched other than one row is rolled back.
        if (m_query.cardinality == Cardinality::Single && affected != 1)
            notSingle(affected);
        if (m_query.cardinality == Cardinality::MaybeSingle && affected > 1)
            notSingle(affected);

        QueryResult result;
        result.affected = affected;
        if (m_query.countExact)
            result.count = affected;
        // A delete passes the rows it read beforehand, as they can no longer be selected by now.
        // Shaping can throw, so it too comes before the commit.
        if (m_query.returning)
            result.data = shaped(readBefore ? *readBefore : returnedRows(rowids));

        for (ChangeRecord& change : changes) {
            // A delete has no new row, so its audience is worked out from the old one.
            const QJsonObject& row = change.event == ChangeEvent::Delete ? change.oldRow : change.newRow;
            change.audience = m_connection.policies().audience(m_table, row, parentOwner(row));
        }
        // Recorded only now, so a write that fails part-way leaves no events behind.
        for (ChangeRecord& change : changes)
            m_connection.recordChange(std::move(change));
        // The last step, so that an error in the count, the shaping or the audience leaves the
        // write uncommitted.
        transaction.commit();
        return result;
    }

    // The audience stays empty here; finish() fills it in for all the records together.
    ChangeRecord change(ChangeEvent event, QJsonObject newRow, QJsonObject oldRow = {}) const {
        return ChangeRecord{m_table.name, event, std::move(newRow), std::move(oldRow), {}};
    }

    QString insertSql(const QList<const ColumnDef*>& columns) const {
        QString sql = u"INSERT INTO "_s + quoted(m_table.name);
        // With no columns the general form would give "() VALUES ()", which SQLite does not
        // accept. This form has no placeholders, which fits the empty binds of such a row.
        if (columns.isEmpty())
            return sql + u" DEFAULT VALUES"_s;
        QString names, placeholders;
        for (const ColumnDef* column : columns) {
            if (!names.isEmpty()) {
                names += u", "_s;
                placeholders += u", "_s;
            }
            names += quoted(column->name);
            placeholders += u'?';
        }
        return sql + u" ("_s + names + u") VALUES ("_s + placeholders + u')';
    }

    QueryResult insert() {
        // The body and its keys are checked before the transaction opens. All rows share one
        // statement but run one by one, so the rowids and the change records keep the order of the
        // body.
        const QList<QJsonObject> rows = bodyRows();
        const QList<const ColumnDef*> columns = bodyColumns(rows);
        const QString sql = insertSql(columns) + u" RETURNING rowid, "_s + allColumns({});

        StoreConnection::Transaction transaction(m_connection);
        QList<qint64> rowids;
        QList<ChangeRecord> changes;
        for (const QJsonObject& row : rows) {
            // Types first: a value of the wrong type is a type error, not a policy refusal.
            const QVariantList binds = rowBinds(columns, row);
            checkRow(QueryMethod::Insert, row);
            each(sql, binds, [&](sqlite3_stmt* stmt) {
                rowids.append(sqlite3_column_int64(stmt, 0));
                changes.append(change(ChangeEvent::Insert, fullRow(stmt, 1)));
            });
        }
        return finish(transaction, rowids, changes);
    }

    QueryResult update() {
        if (m_query.body.isEmpty() || !m_query.body.first().isObject())
            throw BackendError(u"PGRST102"_s, u"An update takes one JSON object of new values"_s);
        // Only the first object of the body is used; the filters decide which rows receive its
        // values.
        const QJsonObject values = m_query.body.first().toObject();
        const QList<const ColumnDef*> columns = bodyColumns({values});

        StoreConnection::Transaction transaction(m_connection);
        QList<qint64> rowids;
        QList<ChangeRecord> changes;
        // An empty object changes nothing: no row is touched, no event is made, and the affected
        // count is 0, which single() refuses.
        if (!columns.isEmpty()) {
            // Types first: a value of the wrong type is a type error, not a policy refusal.
            rowBinds(columns, values);
            checkRow(QueryMethod::Update, values);
            QString assignments;
            for (const ColumnDef* column : columns) {
                if (!assignments.isEmpty())
                    assignments += u", "_s;
                assignments += quoted(column->name) + u" = ?"_s;
            }
            const QString sql = u"UPDATE "_s + quoted(m_table.name) + u" SET "_s + assignments +
                                u" WHERE rowid = ? RETURNING rowid, "_s + allColumns({});
            const QVariantList valueBinds = rowBinds(columns, values);
            // The targets are found once, before the first UPDATE, so a row changed here cannot
            // enter or leave the set because its new values match the filters differently.
            for (const TargetRow& target : targets(QueryMethod::Update)) {
                QVariantList binds = valueBinds;
                binds << QVariant(target.rowid);
                each(sql, binds, [&](sqlite3_stmt* stmt) {
                    // Taken from RETURNING and not from the target: an update of an integer
                    // primary key changes the rowid, and the rows are read back by the new one.
                    rowids.append(sqlite3_column_int64(stmt, 0));
                    changes.append(change(ChangeEvent::Update, fullRow(stmt, 1), target.row));
                });
            }
        }
        return finish(transaction, rowids, changes);
    }

    QueryResult remove() {
        StoreConnection::Transaction transaction(m_connection);
        // Holds the full contents, as the change events need them after the rows are gone.
        const QList<TargetRow> rows = targets(QueryMethod::Delete);
        QList<qint64> rowids;
        for (const TargetRow& target : rows)
            rowids.append(target.rowid);
        // Deleted rows are read while they still exist.
        std::optional<QJsonArray> returned;
        if (m_query.returning)
            returned = returnedRows(rowids);
        const QString sql = u"DELETE FROM "_s + quoted(m_table.name) + u" WHERE rowid = ?"_s;
        QList<ChangeRecord> changes;
        for (const TargetRow& target : rows) {
            // A cascade from an earlier row of this table may have taken this one already.
            if (m_connection.exec(sql, {QVariant(target.rowid)}) > 0)
                changes.append(change(ChangeEvent::Delete, {}, target.row));
        }
        return finish(transaction, rowids, changes, returned);
    }

    QList<const ColumnDef*> conflictColumns() const {
        // Without named columns the conflict target is the primary key.
        const QStringList names = m_query.onConflict.isEmpty() ? m_table.primaryKey : m_query.onConflict;
        QList<const ColumnDef*> columns;
        for (const QString& name : names)
            columns.append(&SqlBuilder::column(m_table, name));
        // The target must be a key, as in PostgreSQL; SQLite would refuse it less clearly.
        auto sameSet = [&](const QStringList& key) {
            // Compared as sets, so the order of the names does not matter, but a part of a key
            // does not count: for the key (a, b), "b, a" matches and "a" does not. An empty key
            // never matches, so the list returned below is not empty.
            return !key.isEmpty() &&
                   QSet<QString>(key.begin(), key.end()) == QSet<QString>(names.begin(), names.end());
        };
        bool isKey = sameSet(m_table.primaryKey);
        for (const QStringList& unique : m_table.unique)
            isKey = isKey || sameSet(unique);
        if (!isKey)
            throw BackendError(
                u"42P10"_s, u"there is no unique or exclusion constraint matching the ON CONFLICT columns"_s);
        return columns;
    }

    QueryResult upsert() {
        const QList<QJsonObject> rows = bodyRows();
        const QList<const ColumnDef*> columns = bodyColumns(rows);
        const QList<const ColumnDef*> keys = conflictColumns();

        QString sql = insertSql(columns);
        // With an empty column list each row is inserted with its defaults and there is nothing to
        // merge, so the conflict clause is left off.
        if (!columns.isEmpty()) {
            // Only the body's columns are merged: the id, created_at and the rest stay.
            QString keyNames, assignments;
            for (const ColumnDef* key : keys)
                keyNames += (keyNames.isEmpty() ? QString() : u", "_s) + quoted(key->name);
            for (const ColumnDef* column : columns)
                assignments += (assignments.isEmpty() ? QString() : u", "_s) + quoted(column->name) +
                               u" = excluded."_s + quoted(column->name);
            sql += u" ON CONFLICT ("_s + keyNames + u") DO UPDATE SET "_s + assignments;
        }
        sql += u" RETURNING rowid, "_s + allColumns({});

        QString findSql;
        for (const ColumnDef* key : keys)
            findSql += (findSql.isEmpty() ? u" WHERE "_s : u" AND "_s) + quoted(key->name) + u" = ?"_s;
        // Finds the row that holds the same key. Its placeholders follow the order of `keys`, as
        // the binds collected for each row do.
        findSql = u"SELECT rowid, "_s + allColumns({}) + u" FROM "_s + quoted(m_table.name) + findSql;

        QString mayUpdateSql;
        SqlFragment updatePolicy;
        if (m_access.enforce) {
            updatePolicy =
                m_connection.policies().writeCondition(m_table, QueryMethod::Update, u"t0"_s, m_caller);
            // Asks whether the caller may update one given row: the rowid is bound first, then the
            // binds of the policy.
            mayUpdateSql = u"SELECT 1 FROM "_s + quoted(m_table.name) + u" AS t0 WHERE t0.rowid = ? AND ("_s +
                           updatePolicy.sql + u')';
        }

        StoreConnection::Transaction transaction(m_connection);
        QList<qint64> rowids;
        QList<ChangeRecord> changes;
        QSet<qint64> written;
        for (const QJsonObject& row : rows) {
            const QVariantList binds = rowBinds(columns, row);
            // The whole row is checked as an insert would be; the merge needs the update right too.
            checkRow(QueryMethod::Upsert, row);

            // The row it would merge into, if any: needed for the policy and the change event.
            std::optional<TargetRow> existing;
            QVariantList keyBinds;
            for (const ColumnDef* key : keys) {
                const qsizetype at = columns.indexOf(key);
                // A key column that is missing or null cannot be looked up with "=", which matches
                // no null. The binds are dropped, the lookup is skipped, and the row is treated as
                // new.
                if (at < 0 || binds.at(at).isNull()) {
                    keyBinds.clear();
                    break;
                }
                keyBinds << binds.at(at);
            }
            if (!keyBinds.isEmpty())
                each(findSql, keyBinds, [&](sqlite3_stmt* stmt) {
                    existing = TargetRow{sqlite3_column_int64(stmt, 0), fullRow(stmt, 1)};
                });
            if (existing) {
                // The set also holds rows this call inserted. Two rows of the body with the same
                // key therefore fail on the second one, which finds the first already written.
                if (written.contains(existing->rowid))
                    throw BackendError(u"21000"_s,
                                       u"ON CONFLICT DO UPDATE command cannot affect row a second time"_s);
                // An empty policy sets no condition, and mayUpdateSql, which would then end in
                // empty parentheses, is not run.
                if (m_access.enforce && !updatePolicy.isEmpty()) {
                    bool mayUpdate = false;
                    each(mayUpdateSql, QVariantList{QVariant(existing->rowid)} + updatePolicy.binds,
                         [&](sqlite3_stmt*) { mayUpdate = true; });
                    if (!mayUpdate)
                        refused();
                }
            }
            each(sql, binds, [&](sqlite3_stmt* stmt) {
                const qint64 rowid = sqlite3_column_int64(stmt, 0);
                rowids.append(rowid);
                written.insert(rowid);
                // The lookup made before the statement decides the kind of event, because
                // RETURNING gives the same columns for an insert and a merge.
                changes.append(existing ? change(ChangeEvent::Update, fullRow(stmt, 1), existing->row)
                                        : change(ChangeEvent::Insert, fullRow(stmt, 1)));
            });
        }
        return finish(transaction, rowids, changes);
    }

    StoreConnection& m_connection;
    const Query& m_query;
    const TableDef& m_table;
    const Caller& m_caller;
    Access m_access;
};

} // namespace

namespace QueryExecutor {
QueryResult execute(StoreConnection& connection, const Query& query, const Caller& caller) {
    // The object lives until the end of this statement, which covers the whole run; the result is
    // returned by value and does not refer to it.
    return Run(connection, query, caller).execute();
}
} // namespace QueryExecutor
