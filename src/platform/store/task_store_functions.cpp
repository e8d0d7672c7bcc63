#include "platform/store/task_store_functions.h"

#include "client/backend_error.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QJsonValue goalsSummary(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    // The rows rule of `goals`: a user counts only their own rows.
    if (caller.role != Caller::Role::User || caller.userId.isEmpty())
        throw BackendError(u"42501"_s, u"permission denied for function planning_goals_summary"_s);
    const QJsonValue workspace = params.value(u"workspace_id"_s);
    if (!workspace.isDouble())
        throw BackendError(u"22023"_s, u"planning_goals_summary: \"workspace_id\" is not a number"_s);
    const QList<QVariantList> rows = connection.query(
        u"SELECT count(*), coalesce(sum(status = 'completed'), 0),"
        " coalesce(avg(CASE WHEN target_amount > 0"
        " THEN min(max(coalesce(current_amount, 0) / target_amount, 0.0), 1.0) ELSE 0.0 END), 0.0),"
        " total(tr_cents(target_amount)) FROM goals WHERE user_id = ? AND workspace_id = ?"_s,
        {caller.userId, workspace.toInteger()});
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

} // namespace

void registerTaskFunctions(StoreFunctions& functions) {
    functions.define(u"planning_goals_summary"_s, goalsSummary);
}
