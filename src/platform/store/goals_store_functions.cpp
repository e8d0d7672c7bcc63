#include "platform/store/goals_store_functions.h"

#include "client/backend_error.h"
#include "client/client.h"
#include "platform/money/money.h"
#include "platform/store/policy_engine.h"
#include "platform/store/query_executor.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void badParameter(const QString& what) {
    throw BackendError(u"22023"_s, u"goal_add_money: "_s + what);
}

QJsonObject goalRow(StoreConnection& connection, const Caller& caller, const QString& id) {
    const Query read = QueryBuilder(nullptr, u"goals"_s)
                           .select(u"*"_s)
                           .eq(u"id"_s, id)
                           .eq(u"user_id"_s, caller.userId)
                           .single()
                           .query();
    return QueryExecutor::execute(connection, read, caller).data.toObject();
}

QJsonValue addMoney(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    if (caller.role != Caller::Role::User || caller.userId.isEmpty())
        throw BackendError(u"42501"_s, u"permission denied for function goal_add_money"_s);
    const QJsonValue id = params.value(u"id"_s);
    if (!id.isString())
        badParameter(u"\"id\" is not a text"_s);
    const QJsonValue amount = params.value(u"amount"_s);
    const std::optional<Money> added =
        amount.isDouble() ? Money::tryFromAmount(amount.toDouble()) : std::optional<Money>();
    if (!added)
        badParameter(u"\"amount\" is not an amount"_s);

    // Fails with PGRST116 for a goal the caller does not have, before anything is written.
    const QJsonObject before = goalRow(connection, caller, id.toString());
    // One statement reads and writes the saved amount, so no addition made meanwhile is lost, on a
    // hosted store too. Cents keep 0.1 + 0.2 at 0.3 and compare the sum to the target exactly.
    connection.exec(u"UPDATE goals SET current_amount = (tr_cents(coalesce(current_amount, 0)) + ?) / 100.0,"
                    " status = CASE WHEN tr_cents(coalesce(current_amount, 0)) + ? >= tr_cents(target_amount)"
                    " THEN 'completed' ELSE 'active' END"
                    " WHERE id = ? AND user_id = ?"_s,
                    {added->cents(), added->cents(), id.toString(), caller.userId});
    const QJsonObject after = goalRow(connection, caller, id.toString());
    const TableDef& goals = *connection.schema().table(u"goals"_s);
    connection.recordChange(ChangeRecord{u"goals"_s, ChangeEvent::Update, after, before,
                                         connection.policies().audience(goals, after)});
    return after;
}

} // namespace

void registerGoalsFunctions(StoreFunctions& functions) {
    functions.define(u"goal_add_money"_s, &addMoney);
}
