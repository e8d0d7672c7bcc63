#include "platform/store/task_store_functions.h"

#include "client/backend_error.h"
#include "platform/store/json_row_shape.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"
#include "platform/store/value_codec.h"

#include <cmath>
#include <limits>

#include <QJsonArray>
#include <QStringList>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

void requireUser(const Caller& caller, const QString& function) {
    // The rows rules of `goals` and `tasks`: a user reads and counts only their own rows.
    if (caller.role != Caller::Role::User || caller.userId.isEmpty())
        throw BackendError(u"42501"_s, u"permission denied for function "_s + function);
}

qint64 workspaceOf(const QJsonObject& params, const QString& function) {
    const QJsonValue workspace = params.value(u"workspace_id"_s);
    if (!workspace.isDouble())
        throw BackendError(u"22023"_s, function + u": \"workspace_id\" is not a number"_s);
    return workspace.toInteger();
}

qint64 wholeParameter(const QJsonObject& params, const QString& name, qint64 fallback, qint64 low,
                      qint64 high) {
    const QJsonValue value = params.value(name);
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isDouble() || value.toDouble() != double(value.toInteger()) || value.toInteger() < low ||
        value.toInteger() > high)
        throw BackendError(u"22023"_s, u"tasks_page: \""_s + name + u"\" is out of range"_s);
    return value.toInteger();
}

QJsonValue goalsSummary(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    requireUser(caller, u"planning_goals_summary"_s);
    const qint64 workspace = workspaceOf(params, u"planning_goals_summary"_s);
    const QList<QVariantList> rows = connection.query(
        u"SELECT count(*), coalesce(sum(status = 'completed'), 0),"
        " coalesce(avg(CASE WHEN target_amount > 0"
        " THEN min(max(coalesce(current_amount, 0) / target_amount, 0.0), 1.0) ELSE 0.0 END), 0.0),"
        " total(tr_cents(target_amount)) FROM goals WHERE user_id = ? AND workspace_id = ?"_s,
        {caller.userId, workspace});
    const QVariantList row = rows.value(0);
    // The targets' sum is exact up to 2^53 cents; past that it is no figure (null), not a rounded one.
    const double targets = row.value(3).toDouble();
    constexpr double exactLimit = 9007199254740992.0;
    return QJsonObject{{u"total"_s, row.value(0).toLongLong()},
                       {u"completed"_s, row.value(1).toLongLong()},
                       {u"average_progress"_s, row.value(2).toDouble()},
                       {u"target_cents"_s, std::abs(targets) <= exactLimit ? QJsonValue(qint64(targets))
                                                                           : QJsonValue(QJsonValue::Null)}};
}

// The page's statement for the store's columns of `tasks`: the sections' counts, then the rows of
// the page. Open first (a missing completion reads open, as the row reader has it), then the
// earliest due time with undated last, then the newest (a descending order puts a missing time
// last); the key decides between equals, so pages taken one after another join without a gap or a
// repeat. The order is written as the terms of the list's order index, so the page is read from it
// without a sort, and only the page's rows are read whole; the counts row stands on its own, so a page
// past the end still says how many there are.
QString tasksPageSql(const TableDef& tasks) {
    QStringList columns;
    for (const ColumnDef& column : tasks.columns)
        columns << u"t.\""_s + column.name + u'"';
    return u"SELECT c.open, c.done, "_s + columns.join(u", "_s) +
           u" FROM (SELECT coalesce(sum(coalesce(is_completed, 0) = 0), 0) AS open,"
           " coalesce(sum(coalesce(is_completed, 0) <> 0), 0) AS done"
           " FROM tasks WHERE user_id = ?1 AND workspace_id = ?2) c"
           " LEFT JOIN (SELECT rowid AS r FROM tasks WHERE user_id = ?1 AND workspace_id = ?2"
           " ORDER BY coalesce(is_completed, 0), due_date IS NULL, due_date, created_at DESC, id"
           " LIMIT ?3 OFFSET ?4) p"
           " LEFT JOIN tasks t ON t.rowid = p.r"
           " ORDER BY coalesce(t.is_completed, 0), t.due_date IS NULL, t.due_date, t.created_at DESC, t.id"_s;
}

QJsonValue tasksPage(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    const QString function = u"tasks_page"_s;
    requireUser(caller, function);
    const qint64 workspace = workspaceOf(params, function);
    const qint64 from = wholeParameter(params, u"from"_s, 0, 0, std::numeric_limits<int>::max());
    const qint64 count = wholeParameter(params, u"count"_s, 50, 1, 1000);

    const TableDef* const declared = connection.schema().table(u"tasks"_s);
    if (!declared)
        throw BackendError(u"42P01"_s, u"relation \"tasks\" does not exist"_s);
    const TableDef& tasks = *declared;
    StoreConnection::Statement statement(connection, tasksPageSql(tasks));
    // One row past the page tells whether another follows.
    statement.bindAll({caller.userId, workspace, count + 1, from});
    sqlite3_stmt* const row = statement.raw();
    QStringList names;
    for (const ColumnDef& column : tasks.columns)
        names << column.name;
    const JsonRowShape shape(names);
    QJsonArray page;
    qint64 open = 0;
    qint64 completed = 0;
    bool hasMore = false;
    while (statement.step()) {
        open = sqlite3_column_int64(row, 0);
        completed = sqlite3_column_int64(row, 1);
        // The counts' row alone when the page is empty.
        if (sqlite3_column_type(row, 2) == SQLITE_NULL)
            continue;
        if (page.size() == count) {
            hasMore = true;
            continue;
        }
        // The page's rows as a select of the client gives them.
        page.append(shape.make(
            [&](int i) { return ValueCodec::fromStatement(tasks.columns.at(i).type, row, i + 2); }));
    }
    return QJsonObject{
        {u"tasks"_s, page}, {u"has_more"_s, hasMore}, {u"open"_s, open}, {u"completed"_s, completed}};
}

} // namespace

void registerTaskFunctions(StoreFunctions& functions) {
    functions.define(u"planning_goals_summary"_s, goalsSummary);
    functions.define(u"tasks_page"_s, tasksPage);
}
