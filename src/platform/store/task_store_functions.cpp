#include "platform/store/task_store_functions.h"

#include "client/backend_error.h"
#include "client/client.h"
#include "platform/store/query_executor.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"

#include <cmath>
#include <limits>

#include <QHash>
#include <QJsonArray>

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

QJsonValue tasksPage(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    const QString function = u"tasks_page"_s;
    requireUser(caller, function);
    const qint64 workspace = workspaceOf(params, function);
    const qint64 from = wholeParameter(params, u"from"_s, 0, 0, std::numeric_limits<int>::max());
    const qint64 count = wholeParameter(params, u"count"_s, 50, 1, 1000);

    // Open first (a missing completion reads open, as the row reader has it), then the earliest
    // due time with undated last, then the newest; the key decides between equals, so pages
    // taken one after another join without a gap or a repeat. One row past the page tells
    // whether another follows.
    const QList<QVariantList> ids =
        connection.query(u"SELECT id FROM tasks WHERE user_id = ? AND workspace_id = ?"
                         " ORDER BY coalesce(is_completed, 0) ASC, due_date ASC NULLS LAST,"
                         " created_at DESC NULLS LAST, id ASC LIMIT ? OFFSET ?"_s,
                         {caller.userId, workspace, count + 1, from});
    const bool hasMore = ids.size() > count;
    QJsonArray wanted;
    for (qsizetype i = 0; i < ids.size() && i < count; ++i)
        wanted.append(ids.at(i).at(0).toString());

    // The page's rows as a select of the client gives them, in the order found.
    QJsonArray page;
    if (!wanted.isEmpty()) {
        const Query rows = QueryBuilder(nullptr, u"tasks"_s)
                               .select(u"*"_s)
                               .eq(u"user_id"_s, caller.userId)
                               .in(u"id"_s, wanted)
                               .query();
        QHash<QString, QJsonObject> byId;
        for (const QJsonValue& row : QueryExecutor::execute(connection, rows, caller).data.toArray())
            byId.insert(row.toObject().value(u"id"_s).toString(), row.toObject());
        for (const QJsonValue& id : std::as_const(wanted)) {
            const auto it = byId.constFind(id.toString());
            if (it != byId.constEnd())
                page.append(*it);
        }
    }

    // The sections' counts from the same snapshot, whatever part of the list is loaded.
    const QVariantList counts = connection
                                    .query(u"SELECT coalesce(sum(coalesce(is_completed, 0) = 0), 0),"
                                           " coalesce(sum(coalesce(is_completed, 0) <> 0), 0)"
                                           " FROM tasks WHERE user_id = ? AND workspace_id = ?"_s,
                                           {caller.userId, workspace})
                                    .value(0);
    return QJsonObject{{u"tasks"_s, page},
                       {u"has_more"_s, hasMore},
                       {u"open"_s, counts.value(0).toLongLong()},
                       {u"completed"_s, counts.value(1).toLongLong()}};
}

} // namespace

void registerTaskFunctions(StoreFunctions& functions) {
    functions.define(u"planning_goals_summary"_s, goalsSummary);
    functions.define(u"tasks_page"_s, tasksPage);
}
