/*
 * Creates a user's budget and adds up what was spent against budgets, as two functions that are
 * registered with the store by name. Both refuse a caller who is not a signed-in user before they
 * look at a parameter, then require a numeric workspace. Creation goes through QueryExecutor with
 * the caller, while the sums run as SQL directly on the connection and so carry the owner and
 * workspace conditions themselves. Bad input is answered with BackendError, a sum past 64 bits
 * with std::overflow_error.
 */
#include "platform/store/budget_store_functions.h"

#include "client/backend_error.h"
#include "client/client.h"
#include "platform/store/query_executor.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"

#include <stdexcept>

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// Enough for every budget a workspace may list; the list is bound one id per parameter.
constexpr qsizetype kMaxBudgetIds = 500;

// The service role is refused too: both functions work on the rows of one user, and
// Caller::service() has no user id.
void requireUser(const Caller& caller, const QString& name) {
    if (caller.role != Caller::Role::User || caller.userId.isEmpty())
        throw BackendError(u"42501"_s, u"permission denied for function "_s + name);
}

QJsonValue budgetCreate(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    requireUser(caller, u"budget_create"_s);
    const QJsonValue workspace = params.value(u"workspace_id"_s);
    if (!workspace.isDouble())
        throw BackendError(u"22023"_s, u"budget_create: \"workspace_id\" is not a number"_s);

    const Query active = QueryBuilder(nullptr, u"budgets"_s)
                             .select(u"id"_s)
                             .eq(u"user_id"_s, caller.userId)
                             .eq(u"workspace_id"_s, workspace)
                             .eq(u"status"_s, u"active"_s)
                             .limit(1)
                             .query();
    if (!QueryExecutor::execute(connection, active, caller).data.toArray().isEmpty())
        throw BackendError(u"P0001"_s, u"active budget exists"_s);

    QJsonObject row{{u"user_id"_s, caller.userId},
                    {u"workspace_id"_s, workspace},
                    {u"status"_s, u"active"_s},
                    {u"needs_spent"_s, 0},
                    {u"growth_spent"_s, 0}};
    // A parameter that was not sent reads as undefined, and inserting undefined into a QJsonObject
    // leaves the key out, so the column is missing from the insert rather than null. Owner, status
    // and the spent counters are not in this list, so parameters cannot set them.
    for (const QString& column :
         {u"name"_s, u"start_date"_s, u"end_date"_s, u"income"_s, u"needs_amount"_s, u"wants_amount"_s,
          u"savings_amount"_s, u"core_amount"_s, u"growth_amount"_s})
        row.insert(column, params.value(column));
    const Query insert = QueryBuilder(nullptr, u"budgets"_s).insert(row).select().single().query();
    try {
        return QueryExecutor::execute(connection, insert, caller).data;
    } catch (const BackendError& error) {
        // The store's key of one active budget: the same answer as the check above.
        if (error.code() == u"23505"_s)
            throw BackendError(u"P0001"_s, u"active budget exists"_s);
        throw;
    }
}

QJsonValue budgetSpent(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    requireUser(caller, u"budget_spent"_s);
    const QJsonValue workspace = params.value(u"workspace_id"_s);
    if (!workspace.isDouble())
        throw BackendError(u"22023"_s, u"budget_spent: \"workspace_id\" is not a number"_s);
    // A missing or non-array value becomes an empty list and ends in an empty result below. A
    // repeated id counts towards the limit each time, but its records are summed once.
    const QJsonArray ids = params.value(u"budget_ids"_s).toArray();
    if (ids.size() > kMaxBudgetIds)
        throw BackendError(u"22023"_s, u"budget_spent: more than 500 budgets"_s);
    if (ids.isEmpty())
        return QJsonArray();

    // The rows rule of `records`: a user sums only their own rows.
    QVariantList binds{caller.userId, workspace.toInteger()};
    QStringList marks;
    for (const QJsonValue& id : ids) {
        if (!id.isString())
            throw BackendError(u"22023"_s, u"budget_spent: a budget id is not text"_s);
        binds.append(id.toString());
        marks.append(u"?"_s);
    }
    // Only question marks are joined into the text, one per id; the values travel in `binds` in
    // the order user, workspace, ids. For two ids the list reads IN (?, ?). Grouping by the
    // lowered name puts 'Needs' and 'needs' in one row.
    const QString sql = u"SELECT budget_id, lower(budget_group), sum(tr_cents(amount)) FROM records"
                        " WHERE user_id = ? AND workspace_id = ? AND budget_id IN ("_s +
                        marks.join(u", "_s) +
                        u") AND lower(budget_group) IN ('needs', 'wants', 'core', 'growth', 'savings')"
                        " GROUP BY 1, 2"_s;
    QList<QVariantList> rows;
    try {
        rows = connection.query(sql, binds);
    } catch (const std::exception& error) {
        // Overflow is recognised by the message text alone; other failures pass on unchanged.
        if (QString::fromUtf8(error.what()).contains(u"integer overflow"_s))
            throw std::overflow_error("A sum of money is out of range");
        throw;
    }
    QJsonArray sums;
    for (const QVariantList& row : rows)
        sums.append(QJsonObject{{u"budget_id"_s, row.at(0).toString()},
                                {u"group"_s, row.at(1).toString()},
                                {u"cents"_s, row.at(2).isNull() ? 0 : row.at(2).toLongLong()}});
    return sums;
}

} // namespace

void registerBudgetFunctions(StoreFunctions& functions) {
    functions.define(u"budget_create"_s, &budgetCreate);
    functions.define(u"budget_spent"_s, &budgetSpent);
}
