#include "platform/store/records_store_functions.h"

#include "client/backend_error.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"
#include "platform/store/value_codec.h"

#include <optional>
#include <stdexcept>

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kMaxBounds = 241;

[[noreturn]] void badParameter(const QString& what) {
    throw BackendError(u"22023"_s, u"records_totals: "_s + what);
}

std::optional<qint64> bound(const QJsonObject& params, const QString& name) {
    const QJsonValue value = params.value(name);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const std::optional<qint64> micros =
        value.isString() ? ValueCodec::parseTimestamp(value.toString()) : std::nullopt;
    if (!micros)
        badParameter(u"\""_s + name + u"\" is not an ISO 8601 time"_s);
    return micros;
}

QJsonValue recordsTotals(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    // The rows rule of `records`: a user sums only their own rows.
    if (caller.role != Caller::Role::User || caller.userId.isEmpty())
        throw BackendError(u"42501"_s, u"permission denied for function records_totals"_s);
    const QJsonValue workspace = params.value(u"workspace_id"_s);
    if (!workspace.isDouble())
        badParameter(u"\"workspace_id\" is not a number"_s);
    const std::optional<qint64> from = bound(params, u"from"_s);
    const std::optional<qint64> to = bound(params, u"to"_s);

    QString sql = u"SELECT type, count(*), sum(tr_cents(amount)) FROM records"
                  " WHERE user_id = ? AND workspace_id = ? AND type IN ('sale', 'expense')"_s;
    QVariantList binds{caller.userId, workspace.toInteger()};
    if (from) {
        sql += u" AND created_at >= ?"_s;
        binds.append(*from);
    }
    if (to) {
        sql += u" AND created_at < ?"_s;
        binds.append(*to);
    }
    sql += u" GROUP BY type"_s;

    QJsonObject totals{{u"sale"_s, QJsonObject{{u"count"_s, 0}, {u"cents"_s, 0}}},
                       {u"expense"_s, QJsonObject{{u"count"_s, 0}, {u"cents"_s, 0}}}};
    QList<QVariantList> rows;
    try {
        rows = connection.query(sql, binds);
    } catch (const std::exception& error) {
        // SQLite's sum of integers stops at 64 bits, as the money unit's checked sums do.
        if (QString::fromUtf8(error.what()).contains(u"integer overflow"_s))
            throw std::overflow_error("A sum of money is out of range");
        throw;
    }
    for (const QVariantList& row : rows)
        totals.insert(row.at(0).toString(), QJsonObject{{u"count"_s, row.at(1).toLongLong()},
                                                        {u"cents"_s, row.at(2).toLongLong()}});
    return totals;
}

// The caller's rows of one workspace, as every function here reads them.
struct Scope {
    QString sql;
    QVariantList binds;
};

Scope scopeOf(const QString& name, const QJsonObject& params, const Caller& caller) {
    // The rows rule of `records`: a user reads only their own rows.
    if (caller.role != Caller::Role::User || caller.userId.isEmpty())
        throw BackendError(u"42501"_s, u"permission denied for function "_s + name);
    const QJsonValue workspace = params.value(u"workspace_id"_s);
    if (!workspace.isDouble())
        throw BackendError(u"22023"_s, name + u": \"workspace_id\" is not a number"_s);
    return {u" FROM records WHERE user_id = ? AND workspace_id = ?"_s,
            {caller.userId, workspace.toInteger()}};
}

QList<QVariantList> summed(StoreConnection& connection, const QString& sql, const QVariantList& binds) {
    try {
        return connection.query(sql, binds);
    } catch (const std::exception& error) {
        if (QString::fromUtf8(error.what()).contains(u"integer overflow"_s))
            throw std::overflow_error("A sum of money is out of range");
        throw;
    }
}

QJsonValue recordsMonths(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    Scope scope = scopeOf(u"records_months"_s, params, caller);
    const QJsonArray bounds = params.value(u"bounds"_s).toArray();
    if (bounds.size() < 2)
        badParameter(u"\"bounds\" needs at least two times"_s);
    // Twenty years of months at most: each month of each type is one part of the statement.
    if (bounds.size() > kMaxBounds)
        badParameter(u"\"bounds\" holds more than 241 times"_s);
    QList<qint64> at;
    for (const QJsonValue& bound : bounds) {
        const std::optional<qint64> micros =
            bound.isString() ? ValueCodec::parseTimestamp(bound.toString()) : std::nullopt;
        if (!micros)
            badParameter(u"a bound is not an ISO 8601 time"_s);
        at.append(*micros);
    }
    QStringList types{u"sale"_s, u"expense"_s};
    const QString type = params.value(u"type"_s).toString();
    if (!type.isEmpty())
        types = QStringList{type};
    // One range of the records index per type and month, summed from the index alone: no grouping
    // to sort, and the month of a row is found by the caller's bounds, so no zone is needed here.
    // Bounds out of order give a month no row falls in, as the ranges they describe hold none.
    QStringList parts;
    QVariantList binds;
    for (qsizetype t = 0; t < types.size(); ++t) {
        for (qsizetype i = 0; i + 1 < at.size(); ++i) {
            parts << u"SELECT ?, "_s + QString::number(i) + u", sum(tr_cents(amount))"_s + scope.sql +
                         u" AND type = ? AND created_at >= ? AND created_at < ?"_s;
            binds << types.at(t);
            binds += scope.binds;
            binds << types.at(t) << at.at(i) << at.at(i + 1);
        }
    }
    const QString sql = parts.join(u" UNION ALL "_s);
    QJsonArray months;
    for (const QVariantList& row : summed(connection, sql, binds)) {
        if (row.at(2).isNull())
            continue; // a month without rows of the type, as a grouping leaves it out
        months.append(QJsonObject{{u"type"_s, row.at(0).toString()},
                                  {u"month"_s, row.at(1).toLongLong()},
                                  {u"cents"_s, row.at(2).toLongLong()}});
    }
    return months;
}

QJsonValue recordsCategories(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    Scope scope = scopeOf(u"records_categories"_s, params, caller);
    const std::optional<qint64> from = bound(params, u"from"_s);
    const std::optional<qint64> to = bound(params, u"to"_s);
    QString sql =
        u"SELECT category, sum(tr_cents(amount)), min(rowid)"_s + scope.sql + u" AND type = 'expense'"_s;
    if (from) {
        sql += u" AND created_at >= ?"_s;
        scope.binds.append(*from);
    }
    if (to) {
        sql += u" AND created_at < ?"_s;
        scope.binds.append(*to);
    }
    // In the order each category was first written, as the rows would come.
    sql += u" GROUP BY category ORDER BY 3"_s;
    QJsonArray categories;
    for (const QVariantList& row : summed(connection, sql, scope.binds))
        categories.append(
            QJsonObject{{u"category"_s, row.at(0).isNull() ? QJsonValue() : row.at(0).toString()},
                        {u"cents"_s, row.at(1).toLongLong()}});
    return categories;
}

// The sales grouped per stored name through the index on (user, workspace, type, item_name,
// amount), read in its order with no grouping to sort, then regrouped per trimmed name: a few
// hundred groups instead of every sale. `first` is the first written row of a name, for ties.
QString sellersBy(const QString& scopeSql) {
    const QString name = u"trim(raw, ' ' || char(9, 10, 11, 12, 13))"_s;
    return u"WITH raw AS (SELECT item_name AS raw, count(*) AS units, sum(tr_cents(amount)) AS cents,"
           " min(rowid) AS first"_s +
           scopeSql +
           u" AND type = 'sale' AND item_name IS NOT NULL GROUP BY item_name),"
           " sellers AS MATERIALIZED (SELECT "_s +
           name +
           u" AS name, sum(units) AS units, sum(cents) AS cents, min(first) AS first FROM raw WHERE "_s +
           name + u" <> '' GROUP BY 1) "_s;
}

QJsonValue recordsSellers(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    Scope scope = scopeOf(u"records_sellers"_s, params, caller);
    const bool byCount = params.value(u"by"_s).toString() == u"count"_s;
    const qint64 limit = params.value(u"limit"_s).toInteger(5);
    // Names trimmed of spaces, tabs and line breaks; blank names are no seller.
    const QString sql = sellersBy(scope.sql) + u"SELECT name, units, cents FROM sellers ORDER BY "_s +
                        (byCount ? u"units"_s : u"cents"_s) + u" DESC, first LIMIT ?"_s;
    scope.binds.append(limit);
    QJsonArray sellers;
    for (const QVariantList& row : summed(connection, sql, scope.binds))
        sellers.append(QJsonObject{{u"item_name"_s, row.at(0).toString()},
                                   {u"count"_s, row.at(1).toLongLong()},
                                   {u"cents"_s, row.at(2).toLongLong()}});
    return sellers;
}

QJsonArray sellersOf(const QList<QVariantList>& rows) {
    QJsonArray sellers;
    for (const QVariantList& row : rows)
        sellers.append(QJsonObject{{u"item_name"_s, row.at(0).toString()},
                                   {u"count"_s, row.at(1).toLongLong()},
                                   {u"cents"_s, row.at(2).toLongLong()}});
    return sellers;
}

// What the reports page shows, in one request: the months of both types, the categories of the
// last month of the bounds, and the top sellers by revenue and by units from one grouping of the
// sales (materialised, so the sales are read once for both rankings).
QJsonValue recordsReport(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    Scope scope = scopeOf(u"records_report"_s, params, caller);
    const QJsonArray bounds = params.value(u"bounds"_s).toArray();
    if (bounds.size() < 2)
        badParameter(u"\"bounds\" needs at least two times"_s);
    QJsonObject monthParams = params;
    monthParams.remove(u"type"_s);
    const QJsonValue months = recordsMonths(connection, monthParams, caller);
    QJsonObject categoryParams{{u"workspace_id"_s, params.value(u"workspace_id"_s)},
                               {u"from"_s, bounds.at(bounds.size() - 2)},
                               {u"to"_s, bounds.last()}};
    const QJsonValue categories = recordsCategories(connection, categoryParams, caller);

    const qint64 limit = params.value(u"limit"_s).toInteger(5);
    const QString sql =
        sellersBy(scope.sql) +
        u"SELECT * FROM (SELECT 0, name, units, cents FROM sellers ORDER BY cents DESC, first LIMIT ?) "
        "UNION ALL "
        "SELECT * FROM (SELECT 1, name, units, cents FROM sellers ORDER BY units DESC, first LIMIT ?)"_s;
    QVariantList binds = scope.binds;
    binds << limit << limit;
    QList<QVariantList> revenue;
    QList<QVariantList> volume;
    for (const QVariantList& row : summed(connection, sql, binds))
        (row.at(0).toInt() == 0 ? revenue : volume).append(row.mid(1));
    return QJsonObject{{u"months"_s, months},
                       {u"categories"_s, categories},
                       {u"revenue"_s, sellersOf(revenue)},
                       {u"volume"_s, sellersOf(volume)}};
}

} // namespace

void registerRecordsFunctions(StoreFunctions& functions) {
    functions.define(u"records_totals"_s, &recordsTotals);
    functions.define(u"records_months"_s, &recordsMonths);
    functions.define(u"records_categories"_s, &recordsCategories);
    functions.define(u"records_sellers"_s, &recordsSellers);
    functions.define(u"records_report"_s, &recordsReport);
}
