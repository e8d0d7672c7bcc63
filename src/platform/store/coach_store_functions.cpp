/*
 * Summarises a user's money records, bills, goals and tasks of one workspace, in four functions
 * registered with the store by name. Each begins with scopeOf(), which checks the caller and the
 * workspace and returns the FROM and WHERE text with its two bound values; further conditions and
 * binds are appended in matching order. Queries that add up money go through summed(), which turns
 * an overflow into std::overflow_error. Counts are taken before the lists are cut to their limits,
 * and list rows come in rowid order.
 */
#include "platform/store/coach_store_functions.h"

#include "client/backend_error.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"
#include "platform/store/value_codec.h"

#include <stdexcept>

#include <QDate>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// Caps each bill list and the completed goals; open goals and task titles have smaller limits of
// their own.
constexpr int kListLimit = 50;

// The caller's rows of one workspace of `table`.
struct Scope {
    // Starts at FROM and ends inside the WHERE clause, so callers put a SELECT before it and " AND
    // ..." after it. Its placeholders come first, so later values must follow those in `binds`.
    QString where;
    QVariantList binds;
};

// The table name is joined into the SQL as it stands, not bound, so it has to be a fixed name from
// the code and not a parameter.
Scope scopeOf(const QString& name, const QString& table, const QJsonObject& params, const Caller& caller) {
    if (caller.role != Caller::Role::User || caller.userId.isEmpty())
        throw BackendError(u"42501"_s, u"permission denied for function "_s + name);
    const QJsonValue workspace = params.value(u"workspace_id"_s);
    if (!workspace.isDouble())
        throw BackendError(u"22023"_s, name + u": \"workspace_id\" is not a number"_s);
    return {u" FROM "_s + table + u" WHERE user_id = ? AND workspace_id = ?"_s,
            {caller.userId, workspace.toInteger()}};
}

QList<QVariantList> summed(StoreConnection& connection, const QString& sql, const QVariantList& binds) {
    try {
        return connection.query(sql, binds);
    } catch (const std::exception& error) {
        // SQLite's integer sums stop at 64 bits, as the money unit's checked sums do.
        if (QString::fromUtf8(error.what()).contains(u"integer overflow"_s))
            throw std::overflow_error("A sum of money is out of range");
        throw;
    }
}

// A text that holds more than blanks.
QString filled(const QString& column) {
    // Builds an SQL condition, not a value. Null counts as empty, and tabs and line breaks are
    // trimmed along with spaces, so a column holding one tab and one space is not filled.
    return u"trim(coalesce("_s + column + u", ''), ' ' || char(9, 10, 11, 12, 13)) <> ''"_s;
}

QJsonValue coachMoney(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    Scope scope = scopeOf(u"coach_money"_s, u"records"_s, params, caller);
    const QJsonValue from = params.value(u"from"_s);
    const std::optional<qint64> micros =
        from.isString() ? ValueCodec::parseTimestamp(from.toString()) : std::nullopt;
    if (!micros)
        throw BackendError(u"22023"_s, u"coach_money: \"from\" is not an ISO 8601 time"_s);
    // A sale with a blank item name and the category 'Food' is labelled 'Food', and 'Sales' when
    // both are blank. The other types never use the item name.
    const QString label = u"CASE WHEN type = 'sale' THEN CASE WHEN "_s + filled(u"item_name"_s) +
                          u" THEN item_name WHEN "_s + filled(u"category"_s) +
                          u" THEN category ELSE 'Sales' END ELSE CASE WHEN "_s + filled(u"category"_s) +
                          u" THEN category ELSE 'Uncategorized' END END"_s;
    // The lowest rowid of each group is selected only to sort by: ORDER BY 4 lists the groups in
    // the order of their first record, and the value is not returned.
    const QString sql = u"SELECT type, "_s + label + u" AS label, sum(tr_cents(amount)), min(rowid)"_s +
                        scope.where +
                        u" AND type IN ('sale', 'expense', 'investment') AND created_at >= ?"
                        " GROUP BY type, label ORDER BY 4"_s;
    scope.binds.append(*micros);
    QJsonArray rows;
    for (const QVariantList& row : summed(connection, sql, scope.binds))
        rows.append(QJsonObject{{u"type"_s, row.at(0).toString()},
                                {u"label"_s, row.at(1).toString()},
                                {u"cents"_s, row.at(2).toLongLong()}});
    return rows;
}

// The text is returned as it came, not reformatted, because the queries compare it with `due_date`
// directly. A missing parameter reads as empty text, which is no date, and is refused.
QString dateParam(const QJsonObject& params, const QString& name) {
    const QString text = params.value(name).toString();
    if (!QDate::fromString(text, Qt::ISODate).isValid())
        throw BackendError(u"22023"_s, u"coach_bills: \""_s + name + u"\" is not a date"_s);
    return text;
}

// The count ignores the limit: with 70 matching bills it is 70 while `rows` holds 50. A bill
// without a status counts as pending; one without a due date is in neither list.
QJsonObject billList(StoreConnection& connection, const Scope& scope, const QString& condition,
                     const QVariantList& binds) {
    const QString pending = u" AND coalesce(status, 'pending') = 'pending' AND due_date IS NOT NULL AND "_s;
    // The order follows the placeholders: scope, then condition, then the limit, which is added
    // only after the count query has run without it.
    QVariantList all = scope.binds + binds;
    const QList<QVariantList> count =
        connection.query(u"SELECT count(*)"_s + scope.where + pending + condition, all);
    all.append(kListLimit);
    QJsonArray rows;
    for (const QVariantList& row :
         connection.query(u"SELECT name, tr_cents(amount), due_date"_s + scope.where + pending + condition +
                              u" ORDER BY rowid LIMIT ?"_s,
                          all))
        rows.append(QJsonObject{{u"name"_s, row.at(0).toString()},
                                {u"cents"_s, row.at(1).toLongLong()},
                                {u"due_date"_s, row.at(2).toString()}});
    return {{u"count"_s, count.at(0).at(0).toLongLong()}, {u"rows"_s, rows}};
}

QJsonValue coachBills(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    const Scope scope = scopeOf(u"coach_bills"_s, u"bills"_s, params, caller);
    const QString today = dateParam(params, u"today"_s);
    const QString horizon = dateParam(params, u"horizon"_s);
    // These totals take in bills of every status, paid or not, unlike the two lists. Summing no
    // rows gives null in SQL, hence the coalesce to 0.
    const QList<QVariantList> totals = summed(
        connection, u"SELECT count(*), coalesce(sum(tr_cents(amount)), 0)"_s + scope.where, scope.binds);
    // A bill due today is due soon, not overdue, and one due on the horizon itself is still
    // included. The two conditions cannot both hold, so no bill is listed twice.
    return QJsonObject{
        {u"count"_s, totals.at(0).at(0).toLongLong()},
        {u"cents"_s, totals.at(0).at(1).toLongLong()},
        {u"overdue"_s, billList(connection, scope, u"due_date < ?"_s, {today})},
        {u"due_soon"_s, billList(connection, scope, u"due_date >= ? AND due_date <= ?"_s, {today, horizon})}};
}

QJsonValue coachGoals(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    // The rounding adds half the divisor before the integer division: 2 of 3 cents gives (4000 +
    // 3) / 6 = 667 tenths, that is 66.7%. It can also fill the bar early: 1999 of 2000 gives
    // 4000000 / 4000 = 1000, so that goal counts as done.
    const Scope scope = scopeOf(u"coach_goals"_s, u"goals"_s, params, caller);
    // Progress in tenths of a percent from whole cents, halves up, limited to 0..1000; none
    // without a target above 0. Completed by status, or by a full bar.
    const QString goals =
        u"WITH g AS (SELECT rowid AS r, title, deadline, status, tr_cents(coalesce(current_amount, 0)) AS "
        u"cur,"
        " tr_cents(coalesce(target_amount, 0)) AS tgt"_s +
        scope.where +
        u"), p AS (SELECT *, CASE WHEN tgt <= 0 THEN 0 WHEN cur <= 0 THEN 0 WHEN cur >= tgt THEN 1000"
        " ELSE (cur * 2000 + tgt) / (tgt * 2) END AS tenths FROM g),"
        " c AS (SELECT *, (coalesce(status, '') = 'completed' OR tenths >= 1000) AS done FROM p) "_s;
    // `done` is 0 or 1, so its sum is the number of completed goals. The sum of `tenths` is not an
    // average: a goal completed by status at 250 tenths adds 250, and a mean needs a division by
    // the count.
    const QList<QVariantList> totals = summed(
        connection, goals + u"SELECT count(*), coalesce(sum(done), 0), coalesce(sum(tenths), 0) FROM c"_s,
        scope.binds);
    // Works on its own copy of the scope's binds, so the two calls below do not add to each
    // other's values.
    const auto list = [&](bool done, int limit) {
        QVariantList binds = scope.binds;
        binds << (done ? 1 : 0) << limit;
        QJsonArray rows;
        for (const QVariantList& row : summed(
                 connection,
                 goals +
                     u"SELECT title, tenths, cur, tgt, deadline FROM c WHERE done = ? ORDER BY r LIMIT ?"_s,
                 binds))
            rows.append(
                QJsonObject{{u"title"_s, row.at(0).isNull() ? QJsonValue() : row.at(0).toString()},
                            {u"tenths"_s, row.at(1).toLongLong()},
                            {u"current_cents"_s, row.at(2).toLongLong()},
                            {u"target_cents"_s, row.at(3).toLongLong()},
                            {u"deadline"_s, row.at(4).isNull() ? QJsonValue() : row.at(4).toString()}});
        return rows;
    };
    return QJsonObject{{u"count"_s, totals.at(0).at(0).toLongLong()},
                       {u"completed"_s, totals.at(0).at(1).toLongLong()},
                       {u"progress_tenths"_s, totals.at(0).at(2).toLongLong()},
                       {u"open"_s, list(false, 4)},
                       {u"done"_s, list(true, kListLimit)}};
}

QJsonValue coachTasks(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    Scope scope = scopeOf(u"coach_tasks"_s, u"tasks"_s, params, caller);
    // A task whose `is_completed` is null adds nothing to the sum and passes the `<> 1` test below
    // through its coalesce, so it is pending. At most five pending titles are returned; the number
    // of pending tasks is count minus completed.
    const QList<QVariantList> totals =
        connection.query(u"SELECT count(*), coalesce(sum(is_completed = 1), 0)"_s + scope.where, scope.binds);
    QJsonArray titles;
    for (const QVariantList& row :
         connection.query(u"SELECT title"_s + scope.where +
                              u" AND coalesce(is_completed, 0) <> 1 ORDER BY rowid LIMIT 5"_s,
                          scope.binds))
        titles.append(row.at(0).isNull() ? QJsonValue() : row.at(0).toString());
    return QJsonObject{{u"count"_s, totals.at(0).at(0).toLongLong()},
                       {u"completed"_s, totals.at(0).at(1).toLongLong()},
                       {u"pending_titles"_s, titles}};
}

} // namespace

void registerCoachFunctions(StoreFunctions& functions) {
    functions.define(u"coach_money"_s, &coachMoney);
    functions.define(u"coach_bills"_s, &coachBills);
    functions.define(u"coach_goals"_s, &coachGoals);
    functions.define(u"coach_tasks"_s, &coachTasks);
}
