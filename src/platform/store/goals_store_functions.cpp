/*
 * Implements two store functions on the goals table, one that reads a page of goals and one that
 * adds money to a goal. Both refuse a caller without the user role or an id, then check their
 * parameters, and only then touch the store. goalsPage runs its own SQL, while addMoney reads the
 * goal through the query executor, updates it in one statement, reads it again and records the
 * change with both rows.
 */
#include "platform/store/goals_store_functions.h"

#include "client/backend_error.h"
#include "client/client.h"
#include "platform/money/money.h"
#include "platform/store/policy_engine.h"
#include "platform/store/query_executor.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"
#include "platform/store/value_codec.h"

#include <optional>

#include <QJsonArray>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// The default names goal_add_money, so checks made for goals_page must pass their own name, or the
// error would point to the wrong function.
[[noreturn]] void badParameter(const QString& what, const QString& function = u"goal_add_money"_s) {
    throw BackendError(u"22023"_s, function + u": "_s + what);
}

qint64 wholeOf(const QJsonObject& params, const QString& key, qint64 low, qint64 high) {
    const QJsonValue value = params.value(key);
    // JSON numbers arrive as doubles, so the round trip through qint64 refuses 2.5 and lets 3.0
    // pass as 3. A missing key is not a number and fails too; there is no default offset or limit.
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number != double(qint64(number)) || number < double(low) ||
        number > double(high))
        badParameter(u"\""_s + key + u"\" is not a whole number from %1 to %2"_s.arg(low).arg(high),
                     u"goals_page"_s);
    return qint64(number);
}

QJsonValue goalsPage(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    // The rows rule of `goals`: a user reads only their own.
    if (caller.role != Caller::Role::User || caller.userId.isEmpty())
        throw BackendError(u"42501"_s, u"permission denied for function goals_page"_s);
    const QJsonValue workspace = params.value(u"workspace_id"_s);
    if (!workspace.isDouble())
        badParameter(u"\"workspace_id\" is not a number"_s, u"goals_page"_s);
    // The shift is made on a qint64 because 40 places do not fit a 32-bit int.
    const qint64 offset = wholeOf(params, u"offset"_s, 0, qint64(1) << 40);
    const qint64 limit = wholeOf(params, u"limit"_s, 1, maxGoalsPage);

    // Open goals first, then the completed ones, each newest first; the key breaks ties, so pages
    // of goals written in the same instant join without a gap or a repeat.
    StoreConnection::Statement statement(
        connection,
        u"SELECT id, user_id, workspace_id, title, target_amount, current_amount, deadline, status,"
        " created_at FROM goals WHERE user_id = ? AND workspace_id = ?"
        " ORDER BY coalesce(status = 'completed', 0), created_at DESC, id DESC LIMIT ? OFFSET ?"_s);
    // Bound in the order of the question marks, where LIMIT comes before OFFSET. In that statement
    // a null status makes the comparison null, which SQLite would sort ahead of 0; coalesce puts
    // such a goal among the open ones.
    statement.bindAll({caller.userId, workspace.toInteger(), limit, offset});
    sqlite3_stmt* const row = statement.raw();
    // The index is the column's place in the SELECT list above, so a change to that list must be
    // matched in the reads below.
    const auto read = [row](ColumnType type, int index) {
        return ValueCodec::fromStatement(type, row, index);
    };
    // An offset past the last goal gives an empty array, not an error.
    QJsonArray page;
    while (statement.step()) {
        page.append(QJsonObject{{u"id"_s, read(ColumnType::Uuid, 0)},
                                {u"user_id"_s, read(ColumnType::Uuid, 1)},
                                {u"workspace_id"_s, read(ColumnType::BigInt, 2)},
                                {u"title"_s, read(ColumnType::Text, 3)},
                                {u"target_amount"_s, read(ColumnType::Numeric, 4)},
                                {u"current_amount"_s, read(ColumnType::Numeric, 5)},
                                {u"deadline"_s, read(ColumnType::Date, 6)},
                                {u"status"_s, read(ColumnType::Text, 7)},
                                {u"created_at"_s, read(ColumnType::Timestamptz, 8)}});
    }
    return page;
}

QJsonObject goalRow(StoreConnection& connection, const Caller& caller, const QString& id) {
    // The builder gets no client because only its Query is wanted; the executor runs that on the
    // given connection. Filtering by user_id as well as id keeps another user's goal from being
    // found.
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
    // A number sent as text, such as "5", leaves this empty and fails like a number that Money
    // cannot take.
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
    // The sum and the status are worked out inside the statement, so they must be read back. With
    // 10.10 saved and 5.25 added, 1010 + 525 = 1535 cents is stored as 15.35, and a target of
    // 15.35 makes the goal completed.
    const QJsonObject after = goalRow(connection, caller, id.toString());
    const TableDef& goals = *connection.schema().table(u"goals"_s);
    // The new row goes before the old one. The audience is taken from the new row; the update
    // leaves user_id alone, so the owner is the same in both.
    connection.recordChange(ChangeRecord{u"goals"_s, ChangeEvent::Update, after, before,
                                         connection.policies().audience(goals, after)});
    return after;
}

} // namespace

void registerGoalsFunctions(StoreFunctions& functions) {
    functions.define(u"goal_add_money"_s, &addMoney);
    functions.define(u"goals_page"_s, &goalsPage);
}
