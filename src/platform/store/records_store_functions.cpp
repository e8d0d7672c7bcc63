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
    QList<qint64> at;
    for (const QJsonValue& bound : bounds) {
        const std::optional<qint64> micros =
            bound.isString() ? ValueCodec::parseTimestamp(bound.toString()) : std::nullopt;
        if (!micros)
            badParameter(u"a bound is not an ISO 8601 time"_s);
        at.append(*micros);
    }
    // The month of a row is found by the bounds the caller gives, so no zone is needed here.
    QString bucket = u"CASE"_s;
    QVariantList bucketBinds;
    for (qsizetype i = 1; i + 1 < at.size(); ++i) {
        bucket += u" WHEN created_at < ? THEN "_s + QString::number(i - 1);
        bucketBinds.append(at.at(i));
    }
    bucket += u" ELSE "_s + QString::number(at.size() - 2) + u" END"_s;
    QString sql = u"SELECT type, "_s + bucket + u", sum(tr_cents(amount))"_s + scope.sql +
                  u" AND type IN ('sale', 'expense') AND created_at >= ? AND created_at < ?"_s;
    QVariantList binds = bucketBinds + scope.binds;
    binds << at.first() << at.last();
    const QString type = params.value(u"type"_s).toString();
    if (!type.isEmpty()) {
        sql += u" AND type = ?"_s;
        binds.append(type);
    }
    sql += u" GROUP BY 1, 2"_s;
    QJsonArray months;
    for (const QVariantList& row : summed(connection, sql, binds))
        months.append(QJsonObject{{u"type"_s, row.at(0).toString()},
                                  {u"month"_s, row.at(1).toLongLong()},
                                  {u"cents"_s, row.at(2).toLongLong()}});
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

QJsonValue recordsSellers(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    Scope scope = scopeOf(u"records_sellers"_s, params, caller);
    const bool byCount = params.value(u"by"_s).toString() == u"count"_s;
    const qint64 limit = params.value(u"limit"_s).toInteger(5);
    // Names trimmed of spaces, tabs and line breaks; blank names are no seller.
    const QString name = u"trim(item_name, ' ' || char(9, 10, 11, 12, 13))"_s;
    const QString sql = u"SELECT "_s + name + u", count(*), sum(tr_cents(amount)), min(rowid)"_s + scope.sql +
                        u" AND type = 'sale' AND item_name IS NOT NULL AND "_s + name +
                        u" <> '' GROUP BY 1 ORDER BY "_s + (byCount ? u"2"_s : u"3"_s) +
                        u" DESC, 4 LIMIT ?"_s;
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
    const QString name = u"trim(item_name, ' ' || char(9, 10, 11, 12, 13))"_s;
    const QString sql =
        u"WITH sellers AS MATERIALIZED (SELECT "_s + name +
        u" AS name, count(*) AS units, sum(tr_cents(amount)) AS cents, min(rowid) AS first"_s + scope.sql +
        u" AND type = 'sale' AND item_name IS NOT NULL AND "_s + name +
        u" <> '' GROUP BY 1) "
        "SELECT * FROM (SELECT 0, name, units, cents FROM sellers ORDER BY cents DESC, first LIMIT ?) "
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
