#include "platform/store/stock_store_functions.h"

#include "client/backend_error.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"
#include "platform/store/value_codec.h"

#include <cmath>
#include <limits>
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

// A page of a product list: `limit` rows (1 to kMaxPage) after `offset`; none asked: the whole list.
struct Paging {
    qint64 limit = 0;
    qint64 offset = 0;
    bool paged() const { return limit > 0; }
};

constexpr qint64 kMaxPage = 1000;

Paging pagingOf(const QJsonObject& params) {
    Paging paging;
    const QJsonValue limit = params.value(u"limit"_s);
    const QJsonValue offset = params.value(u"offset"_s);
    if (limit.isUndefined()) {
        if (!offset.isUndefined())
            badParameter(u"\"offset\" needs a \"limit\""_s);
        return paging;
    }
    const auto whole = [](const QJsonValue& value, qint64 from, qint64 to) -> std::optional<qint64> {
        if (!value.isDouble())
            return std::nullopt;
        const double number = value.toDouble();
        if (number != std::trunc(number) || number < double(from) || number > double(to))
            return std::nullopt;
        return qint64(number);
    };
    const std::optional<qint64> rows = whole(limit, 1, kMaxPage);
    if (!rows)
        badParameter(u"\"limit\" is not a whole number from 1 to 1000"_s);
    paging.limit = *rows;
    if (!offset.isUndefined()) {
        const std::optional<qint64> skip = whole(offset, 0, std::numeric_limits<qint32>::max());
        if (!skip)
            badParameter(u"\"offset\" is not a whole number of 0 or more"_s);
        paging.offset = *skip;
    }
    return paging;
}

// How a paged list is counted: by a second statement, or on the page's own rows in the same pass.
// A list read in its order from an index stops after its page, so a plain count of it is cheaper
// than sorting all its rows; a list whose first row needs work over all of it (the period's sales
// grouped, the set of recent sellers built) is counted in that pass rather than doing it twice.
enum class Count { Apart, InPass };

// One product list: the rows of `from` in `order`; paged, the page and the list's whole count.
QJsonValue productList(StoreConnection& connection, const QString& columns, const QString& from,
                       const QString& order, const QVariantList& binds, const Paging& paging,
                       Count count = Count::Apart) {
    const QString rest = u" FROM "_s + from + u" ORDER BY "_s + order;
    if (!paging.paged())
        return productRows(connection.query(u"SELECT "_s + columns + rest, binds));
    QVariantList pageBinds = binds;
    pageBinds << paging.limit << paging.offset;
    const bool inPass = count == Count::InPass;
    QList<QVariantList> rows =
        connection.query(u"SELECT "_s + columns + (inPass ? u", count(*) OVER ()"_s : QString()) + rest +
                             u" LIMIT ? OFFSET ?"_s,
                         pageBinds);
    qint64 total = 0;
    if (inPass && !rows.isEmpty()) {
        total = rows.constFirst().constLast().toLongLong();
        for (QVariantList& row : rows)
            row.removeLast();
    } else if (paging.offset == 0 && rows.size() < paging.limit) {
        // A short first page is the whole list.
        total = rows.size();
    } else {
        // Past the end no row carries the count.
        total = connection.query(u"SELECT count(*) FROM "_s + from, binds).constFirst().at(0).toLongLong();
    }
    return QJsonObject{{u"rows"_s, productRows(rows)}, {u"total"_s, total}};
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
        return productList(connection, kProductColumns, u"products p WHERE p.user_id = ? AND "_s + status,
                           u"p.id"_s, {uid}, pagingOf(params));
    }
    if (list == u"dead"_s) {
        // In stock and no sale since then. The page walks the products in id order, each probed in
        // its list keys by id, so it stops after its rows; the count comes from the keys' index
        // (user_id, in_stock, last_sale_at) alone, as two ranges (never sold, sold before then).
        const qint64 since = sinceOf(params);
        const QString from = u"products p CROSS JOIN product_list_keys k ON k.product_id = p.id"
                             " WHERE p.user_id = ? AND "_s +
                             stock + u" > 0 AND (k.last_sale_at IS NULL OR k.last_sale_at < ?)"_s;
        const Paging paging = pagingOf(params);
        if (!paging.paged())
            return productList(connection, kProductColumns, from, u"p.id"_s, {uid, since}, paging);
        const QList<QVariantList> rows = connection.query(u"SELECT "_s + kProductColumns + u" FROM "_s +
                                                              from + u" ORDER BY p.id LIMIT ? OFFSET ?"_s,
                                                          {uid, since, paging.limit, paging.offset});
        const QString keys = u"SELECT count(*) FROM product_list_keys WHERE user_id = ? AND in_stock = 1"_s;
        const qint64 total = connection
                                 .query(u"SELECT ("_s + keys + u" AND last_sale_at IS NULL) + ("_s + keys +
                                            u" AND last_sale_at < ?)"_s,
                                        {uid, uid, since})
                                 .constFirst()
                                 .at(0)
                                 .toLongLong();
        return QJsonObject{{u"rows"_s, productRows(rows)}, {u"total"_s, total}};
    }
    if (list == u"fast"_s || list == u"reorder"_s) {
        // The period's sales summed per product from sales(user_id, created_at, product_id, quantity)
        // alone, then only those sums joined to the caller's products (in that order: CROSS JOIN).
        const QString units = u"t.units"_s;
        // Compared as reals, as the suggestion is computed, so no stored extreme can overflow.
        const QString where = list == u"fast"_s
                                  ? QString(units + u" >= 20"_s)
                                  : QString(units + u" > 0 AND ("_s + stock + u" <= "_s + reorder +
                                            u" OR CAST("_s + stock + u" AS REAL) - CAST("_s + units +
                                            u" AS REAL) < CAST("_s + reorder + u" AS REAL))"_s);
        // Reorder suggestions: the largest first (four weeks at the period's pace, as the service
        // computes it), equal ones in product order.
        const QString order =
            list == u"fast"_s ? u"5 DESC, p.id"_s : u"min(CAST(t.units AS REAL) * 4.0, 9.0e18) DESC, p.id"_s;
        return productList(connection, kProductColumns + u", "_s + units,
                           u"(SELECT s.product_id AS product_id, tr_units(s.quantity) AS units FROM sales s"
                           " WHERE s.user_id = ? AND s.created_at >= ? GROUP BY s.product_id) t"
                           " CROSS JOIN products p ON p.id = t.product_id WHERE p.user_id = ? AND "_s +
                               where,
                           order, {uid, sinceOf(params), uid}, pagingOf(params), Count::InPass);
    }
    if (list == u"sellers"_s) {
        // The fast-selling and reorder pages together: the page asks for both at once, and each
        // alone groups the whole period's sales again. The sums joined to the products are kept
        // once (MATERIALIZED) and both lists and their counts read from them.
        const Paging paging = pagingOf(params);
        if (!paging.paged())
            badParameter(u"\"sellers\" needs a \"limit\""_s);
        const QString real = u"CAST(%1 AS REAL)"_s;
        const QList<QVariantList> rows = connection.query(
            u"WITH t AS MATERIALIZED (SELECT p.id AS id, p.name AS name, p.stock_quantity AS sq,"
            " p.reorder_level AS rl, t.units AS units, "_s +
                stock + u" AS st, "_s + reorder +
                u" AS lv FROM (SELECT s.product_id AS product_id, tr_units(s.quantity) AS units FROM sales s"
                " WHERE s.user_id = ?1 AND s.created_at >= ?2 GROUP BY s.product_id) t"
                " CROSS JOIN products p ON p.id = t.product_id WHERE p.user_id = ?1),"
                " f AS (SELECT * FROM t WHERE units >= 20),"
                " r AS (SELECT * FROM t WHERE units > 0 AND (st <= lv OR "_s +
                real.arg(u"st"_s) + u" - "_s + real.arg(u"units"_s) + u" < "_s + real.arg(u"lv"_s) +
                u"))"
                " SELECT * FROM (SELECT 0, id, name, sq, rl, units FROM f ORDER BY units DESC, id"
                " LIMIT ?3 OFFSET ?4)"
                " UNION ALL SELECT * FROM (SELECT 1, id, name, sq, rl, units FROM r"
                " ORDER BY min(CAST(units AS REAL) * 4.0, 9.0e18) DESC, id LIMIT ?3 OFFSET ?4)"
                " UNION ALL SELECT 2, (SELECT count(*) FROM f), (SELECT count(*) FROM r), NULL, NULL, NULL"_s,
            {uid, sinceOf(params), paging.limit, paging.offset});
        QList<QVariantList> pages[2];
        qint64 totals[2] = {0, 0};
        for (const QVariantList& row : rows) {
            const qint64 which = row.at(0).toLongLong();
            if (which == 2) {
                totals[0] = row.at(1).toLongLong();
                totals[1] = row.at(2).toLongLong();
            } else {
                pages[which].append(row.mid(1));
            }
        }
        return QJsonObject{
            {u"fast"_s, QJsonObject{{u"rows"_s, productRows(pages[0])}, {u"total"_s, totals[0]}}},
            {u"reorder"_s, QJsonObject{{u"rows"_s, productRows(pages[1])}, {u"total"_s, totals[1]}}}};
    }
    if (list == u"activity"_s) {
        // The id breaks ties between movements of the same instant (one sale writes several). The
        // movements are walked newest first from (created_at, id), so the list stops after its ten
        // rather than gathering every product's movements (CROSS JOIN keeps that order).
        QJsonArray activity;
        const QList<QVariantList> rows = connection.query(
            u"SELECT m.product_id, p.name, m.movement_type, m.quantity, m.created_at FROM stock_movements m"
            " CROSS JOIN products p ON p.id = m.product_id WHERE p.user_id = ?"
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
    badParameter(u"\"list\" is none of low, out, fast, dead, reorder, sellers, activity"_s);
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
    // figure; whether a product ever sold is one probe of its running totals.
    const QVariantList counts =
        connection
            .query(u"SELECT count(*), coalesce(sum(st > 0 AND st <= lv), 0), coalesce(sum(st <= 0), 0),"
                   " coalesce(sum(NOT EXISTS (SELECT 1 FROM product_sales_totals t WHERE t.user_id = ?"
                   " AND t.product_id = q.id)), 0),"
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

    // The five best sellers of all time from the running totals through (user_id, units): most units
    // first, equal units in the order of their first sale. Only their revenue is summed row by row,
    // in id order.
    QJsonArray top;
    const QList<QVariantList> sellers = connection.query(
        u"SELECT t.product_id, t.units, p.name FROM (SELECT product_id, units, first_sale_id"
        " FROM product_sales_totals WHERE user_id = ? ORDER BY units DESC, first_sale_id LIMIT 5) t"
        " LEFT JOIN products p ON p.id = t.product_id AND p.user_id = ? ORDER BY t.units DESC, t.first_sale_id"_s,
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
