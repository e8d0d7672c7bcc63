/*
 * Gathers the home tab's data into one JSON object by running several reads on the same
 * connection. homeDashboard checks the caller and the counts, asks two other registered functions
 * for the sums, and then queries the name and up to three previews through the executor. It looks
 * those functions up when it is called, so they may be registered after it.
 */
#include "platform/store/home_store_functions.h"

#include "client/backend_error.h"
#include "client/client.h"
#include "platform/store/query_executor.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kLargestPreview = 50;

const QString kName = u"home_dashboard"_s;

[[noreturn]] void badParameter(const QString& what) {
    throw BackendError(u"22023"_s, kName + u": "_s + what);
}

qint64 countOf(const QJsonObject& params, const QString& key) {
    const QJsonValue value = params.value(key);
    // A count of 0 is valid and means no preview, so a missing one must not turn into 0; it is
    // refused, as are 2.5 and 51.
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number != qint64(number) || number < 0 || number > kLargestPreview)
        badParameter(u"\""_s + key + u"\" is not a whole number from 0 to %1"_s.arg(kLargestPreview));
    return qint64(number);
}

QJsonValue textOf(const QJsonObject& params, const QString& key) {
    const QJsonValue value = params.value(key);
    // Checks only that the value is text; it is passed on as it came, without being parsed here.
    if (!value.isString())
        badParameter(u"\""_s + key + u"\" is not an ISO 8601 time"_s);
    return value;
}

// The first `count` rows of a preview; none asked, none read.
QJsonArray rowsOf(StoreConnection& connection, const QueryBuilder& builder, qint64 count,
                  const Caller& caller) {
    if (count == 0)
        return {};
    return QueryExecutor::execute(connection, builder.query(), caller).data.toArray();
}

QJsonValue homeDashboard(const StoreFunctions& functions, StoreConnection& connection,
                         const QJsonObject& params, const Caller& caller) {
    // The queries below filter on caller.userId, so a caller without one is turned away first.
    if (caller.role != Caller::Role::User || caller.userId.isEmpty())
        throw BackendError(u"42501"_s, u"permission denied for function "_s + kName);
    const QJsonValue workspace = params.value(u"workspace_id"_s);
    if (!workspace.isDouble())
        badParameter(u"\"workspace_id\" is not a number"_s);
    // All three counts are checked before the first read. The sales bounds are checked later, once
    // "records_totals" has run.
    const qint64 recent = countOf(params, u"recent"_s);
    const qint64 goals = countOf(params, u"goals"_s);
    const qint64 tasks = countOf(params, u"tasks"_s);

    const QJsonValue records =
        functions.find(u"records_totals"_s)(connection,
                                            QJsonObject{{u"workspace_id"_s, workspace},
                                                        {u"from"_s, textOf(params, u"records_from"_s)},
                                                        {u"to"_s, textOf(params, u"records_to"_s)}},
                                            caller);
    // Unlike the call above, this one passes no workspace_id. Only the "today" part of its answer
    // is used.
    const QJsonValue sales = functions.find(u"sales_history_stats"_s)(
        connection,
        QJsonObject{{u"today_start"_s, textOf(params, u"sales_from"_s)},
                    {u"today_end"_s, textOf(params, u"sales_to"_s)}},
        caller);

    QueryBuilder user(nullptr, u"users"_s);
    // A caller with no row in users is not an error here; the name then ends up as null.
    user.select(u"name"_s).eq(u"id"_s, caller.userId).maybeSingle();
    const QJsonValue name =
        QueryExecutor::execute(connection, user.query(), caller).data.toObject().value(u"name"_s);

    QueryBuilder newest(nullptr, u"records"_s);
    // Descending order makes the limit keep the newest records rather than the oldest.
    newest.select(u"*"_s)
        .eq(u"user_id"_s, caller.userId)
        .eq(u"workspace_id"_s, workspace)
        .order(u"created_at"_s, false)
        .limit(recent);
    // A goal without a status is still open.
    QueryBuilder open(nullptr, u"goals"_s);
    // In SQL a null status compared with 'completed' gives null, not true, so the second condition
    // alone would drop goals without a status.
    open.select(u"*"_s)
        .eq(u"user_id"_s, caller.userId)
        .eq(u"workspace_id"_s, workspace)
        .orFilter(u"status.is.null,status.neq.completed"_s)
        .order(u"created_at"_s, false)
        .limit(goals);
    // The task list's own order; a task without a flag is pending and sorts after the others.
    QueryBuilder pending(nullptr, u"tasks"_s);
    // "Not is true" keeps both false and null, where a test for false would lose the tasks without
    // a flag.
    pending.select(u"*"_s)
        .eq(u"user_id"_s, caller.userId)
        .eq(u"workspace_id"_s, workspace)
        .notFilter(u"is_completed"_s, u"is"_s, true)
        .order(u"is_completed"_s, true)
        .order(u"due_date"_s, true)
        .order(u"created_at"_s, false)
        .limit(tasks);

    // An undefined value would remove the key from a QJsonObject, so a missing name is turned into
    // an explicit null. The previews are read while this object is being built.
    return QJsonObject{{u"name"_s, name.isString() ? name : QJsonValue()},
                       {u"records"_s, records},
                       {u"sales"_s, sales.toObject().value(u"today"_s)},
                       {u"recent"_s, rowsOf(connection, newest, recent, caller)},
                       {u"goals"_s, rowsOf(connection, open, goals, caller)},
                       {u"tasks"_s, rowsOf(connection, pending, tasks, caller)}};
}

} // namespace

void registerHomeFunctions(StoreFunctions& functions) {
    // The stored function keeps this pointer, so the registry must stay at the same address for as
    // long as the function can be called.
    const StoreFunctions* const registry = &functions;
    functions.define(
        kName, [registry](StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
            return homeDashboard(*registry, connection, params, caller);
        });
}
