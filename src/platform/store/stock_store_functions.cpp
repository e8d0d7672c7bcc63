#include "platform/store/stock_store_functions.h"

#include "client/backend_error.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"
#include "platform/store/value_codec.h"

#include <optional>

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void badParameter(const QString& what) {
    throw BackendError(u"22023"_s, u"stock_alerts: "_s + what);
}

qint64 sinceOf(const QJsonObject& params) {
    const QJsonValue value = params.value(u"since"_s);
    const std::optional<qint64> micros =
        value.isString() ? ValueCodec::parseTimestamp(value.toString()) : std::nullopt;
    if (!micros)
        badParameter(u"\"since\" is not an ISO 8601 time"_s);
    return *micros;
}

QJsonValue jsonOf(const QVariant& value) {
    return value.isNull() ? QJsonValue() : QJsonValue::fromVariant(value);
}

// The columns every product list returns, in this order.
const QString kProductColumns = u"p.id, p.name, p.stock_quantity, p.reorder_level"_s;

QJsonArray productRows(const QList<QVariantList>& rows) {
    QJsonArray list;
    for (const QVariantList& row : rows)
        list.append(QJsonObject{{u"id"_s, jsonOf(row.at(0))},
                                {u"name"_s, jsonOf(row.at(1))},
                                {u"stock_quantity"_s, jsonOf(row.at(2))},
                                {u"reorder_level"_s, jsonOf(row.at(3))},
                                {u"units"_s, row.size() > 4 ? jsonOf(row.at(4)) : QJsonValue(0)}});
    return list;
}

QJsonValue stockAlerts(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    // The rows rules of `products` and `sales`: a user lists only their own.
    if (caller.role != Caller::Role::User || caller.userId.isEmpty())
        throw BackendError(u"42501"_s, u"permission denied for function stock_alerts"_s);
    const QString list = params.value(u"list"_s).toString();
    const QString& uid = caller.userId;
    const QString stock = u"tr_whole(p.stock_quantity)"_s;
    const QString reorder = u"tr_whole(p.reorder_level)"_s;

    if (list == u"low"_s || list == u"out"_s) {
        const QString status = list == u"low"_s
                                   ? QString(stock + u" > 0 AND "_s + stock + u" <= "_s + reorder)
                                   : QString(stock + u" <= 0"_s);
        return productRows(connection.query(u"SELECT "_s + kProductColumns +
                                                u" FROM products p"
                                                " WHERE p.user_id = ? AND "_s +
                                                status + u" ORDER BY p.id"_s,
                                            {uid}));
    }
    if (list == u"dead"_s) {
        // One probe of sales(product_id, created_at, user_id) per product in stock, answered by the
        // index alone. The unary plus keeps the planner off sales(user_id, created_at, …), which
        // would read the whole period once per product.
        return productRows(connection.query(
            u"SELECT "_s + kProductColumns + u" FROM products p WHERE p.user_id = ? AND "_s + stock +
                u" > 0 AND NOT EXISTS (SELECT 1 FROM sales s WHERE s.product_id = p.id"
                " AND +s.user_id = ? AND s.created_at >= ?) ORDER BY p.id"_s,
            {uid, uid, sinceOf(params)}));
    }
    if (list == u"fast"_s || list == u"reorder"_s) {
        // The period's sales summed per product from sales(user_id, created_at, product_id, quantity)
        // alone, then only those sums joined to the caller's products (in that order: CROSS JOIN).
        const QString units = u"t.units"_s;
        // Compared as reals, as the suggestion is computed, so no stored extreme can overflow.
        const QString having =
            list == u"fast"_s ? QString(units + u" >= 20 ORDER BY 5 DESC, p.id"_s)
                              : QString(units + u" > 0 AND ("_s + stock + u" <= "_s + reorder +
                                        u" OR CAST("_s + stock + u" AS REAL) - CAST("_s + units +
                                        u" AS REAL) < CAST("_s + reorder + u" AS REAL)) ORDER BY p.id"_s);
        return productRows(connection.query(
            u"SELECT "_s + kProductColumns + u", "_s + units +
                u" FROM (SELECT s.product_id AS product_id, tr_units(s.quantity) AS units FROM sales s"
                " WHERE s.user_id = ? AND s.created_at >= ? GROUP BY s.product_id) t"
                " CROSS JOIN products p ON p.id = t.product_id WHERE p.user_id = ? AND "_s +
                having,
            {uid, sinceOf(params), uid}));
    }
    if (list == u"activity"_s) {
        // The id breaks ties between movements of the same instant (one sale writes several).
        QJsonArray activity;
        const QList<QVariantList> rows = connection.query(
            u"SELECT m.product_id, p.name, m.movement_type, m.quantity, m.created_at FROM stock_movements m"
            " JOIN products p ON p.id = m.product_id WHERE p.user_id = ?"
            " ORDER BY m.created_at DESC, m.id DESC LIMIT 10"_s,
            {uid});
        for (const QVariantList& row : rows)
            activity.append(QJsonObject{
                {u"product_id"_s, jsonOf(row.at(0))},
                {u"name"_s, jsonOf(row.at(1))},
                {u"movement_type"_s, jsonOf(row.at(2))},
                {u"quantity"_s, jsonOf(row.at(3))},
                {u"created_at"_s,
                 row.at(4).isNull() ? QJsonValue() : ValueCodec::formatTimestamp(row.at(4).toLongLong())}});
        return activity;
    }
    badParameter(u"\"list\" is none of low, out, fast, dead, reorder, activity"_s);
}

// Micros of the ISO 8601 time in `params[key]`.
qint64 timeOf(const QJsonObject& params, const QString& key, const QString& function) {
    const QJsonValue value = params.value(key);
    const std::optional<qint64> micros =
        value.isString() ? ValueCodec::parseTimestamp(value.toString()) : std::nullopt;
    if (!micros)
        throw BackendError(u"22023"_s, function + u": \""_s + key + u"\" is not an ISO 8601 time"_s);
    return *micros;
}

QJsonValue stockDashboard(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    if (caller.role != Caller::Role::User || caller.userId.isEmpty())
        throw BackendError(u"42501"_s, u"permission denied for function stock_dashboard"_s);
    const QString& uid = caller.userId;
    const QString function = u"stock_dashboard"_s;
    const qint64 start = timeOf(params, u"start"_s, function);
    const qint64 end = timeOf(params, u"end"_s, function);
    // Counts read as the stock screens read them: null is 0 (product::stockStatus).
    const QString products = u"SELECT p.id AS id, p.name AS name, tr_whole(p.stock_quantity) AS st,"
                             " tr_whole(p.reorder_level) AS lv, p.buying_price AS bp FROM products p"
                             " WHERE p.user_id = ?"_s;
    QJsonObject answer;

    // One pass over the products through products(user_id), in id order, so the money sum is one
    // figure; whether a product ever sold is one probe of sales(product_id, created_at, user_id).
    const QVariantList counts =
        connection
            .query(u"SELECT count(*), coalesce(sum(st > 0 AND st <= lv), 0), coalesce(sum(st <= 0), 0),"
                   " coalesce(sum(NOT EXISTS (SELECT 1 FROM sales s WHERE s.product_id = q.id"
                   " AND +s.user_id = ?)), 0),"
                   " tr_money(coalesce(CAST(bp AS REAL), 0.0) * CAST(st AS REAL)) FROM ("_s +
                       products + u" ORDER BY p.id) q"_s,
                   {uid, uid})
            .constFirst();
    answer.insert(u"products"_s, counts.at(0).toLongLong());
    answer.insert(u"low"_s, counts.at(1).toLongLong());
    answer.insert(u"out"_s, counts.at(2).toLongLong());
    answer.insert(u"unsold"_s, counts.at(3).toLongLong());
    answer.insert(u"stock_value"_s, counts.at(4).toDouble());

    // Low or out, lowest stock first, equal stocks by id.
    QJsonArray low;
    for (const QVariantList& row :
         connection.query(u"SELECT name, st, lv FROM ("_s + products +
                              u") WHERE st <= 0 OR st <= lv ORDER BY st, id LIMIT 10"_s,
                          {uid}))
        low.append(QJsonObject{{u"name"_s, jsonOf(row.at(0))},
                               {u"stock_quantity"_s, jsonOf(row.at(1))},
                               {u"reorder_level"_s, jsonOf(row.at(2))}});
    answer.insert(u"low_stock"_s, low);

    // Today's sales in id order; the buying price is the caller's own product's, 0 when it is gone.
    const QVariantList today =
        connection
            .query(u"SELECT tr_money(total), tr_profit(total, buying, quantity), tr_units(quantity) FROM ("
                   "SELECT s.total_amount AS total, p.buying_price AS buying, s.quantity AS quantity"
                   " FROM sales s LEFT JOIN products p ON p.id = s.product_id AND p.user_id = ?"
                   " WHERE s.user_id = ? AND s.created_at >= ? AND s.created_at < ? ORDER BY s.id)"_s,
                   {uid, uid, start, end})
            .constFirst();
    answer.insert(u"revenue_today"_s, today.at(0).toDouble());
    answer.insert(u"profit_today"_s, today.at(1).toDouble());
    answer.insert(u"units_today"_s, today.at(2).toLongLong());

    // The five best sellers of all time through sales(user_id, product_id, quantity, total_amount):
    // most units first, equal units in the order of their first sale. Only their revenue is summed
    // row by row, in id order.
    QJsonArray top;
    const QList<QVariantList> sellers = connection.query(
        u"SELECT t.product_id, t.units, p.name FROM (SELECT s.product_id AS product_id,"
        " tr_units(s.quantity) AS units, min(s.id) AS first FROM sales s WHERE s.user_id = ?"
        " GROUP BY s.product_id ORDER BY 2 DESC, 3 LIMIT 5) t"
        " LEFT JOIN products p ON p.id = t.product_id AND p.user_id = ? ORDER BY t.units DESC, t.first"_s,
        {uid, uid});
    for (const QVariantList& row : sellers) {
        const QVariantList revenue =
            connection
                .query(u"SELECT tr_money(total_amount) FROM (SELECT total_amount FROM sales"
                       " WHERE user_id = ? AND product_id = ? ORDER BY id)"_s,
                       {uid, row.at(0)})
                .constFirst();
        top.append(QJsonObject{{u"product_id"_s, jsonOf(row.at(0))},
                               {u"units"_s, jsonOf(row.at(1))},
                               {u"name"_s, jsonOf(row.at(2))},
                               {u"revenue"_s, revenue.at(0).toDouble()}});
    }
    answer.insert(u"top_products"_s, top);
    return answer;
}

} // namespace

void registerStockFunctions(StoreFunctions& functions) {
    functions.define(u"stock_alerts"_s, &stockAlerts);
    functions.define(u"stock_dashboard"_s, &stockDashboard);
}
