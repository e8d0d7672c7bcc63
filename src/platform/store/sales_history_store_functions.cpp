/*
 * Serves the sales history screen: one sorted, optionally filtered page of sales with their
 * products, and the sums shown beside it. The page is a single statement whose text and bound
 * values are built up side by side, and its rows go straight from SQLite into JSON. The sums come
 * from SalesTotals instead, so they do not depend on the page's search or filter. Both functions
 * check the caller first and refuse malformed parameters with code 22023 before they use them.
 */
#include "platform/store/sales_history_store_functions.h"

#include "client/backend_error.h"
#include "platform/store/json_row_shape.h"
#include "platform/store/sales_totals.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"
#include "platform/store/value_codec.h"

#include <optional>

#include <QHash>
#include <QJsonArray>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void badParameter(const QString& function, const QString& what) {
    throw BackendError(u"22023"_s, function + u": "_s + what);
}

void requireUser(const Caller& caller, const QString& function) {
    // The rows rules of `sales` and `products`: a user reads only their own.
    if (caller.role != Caller::Role::User || caller.userId.isEmpty())
        throw BackendError(u"42501"_s, u"permission denied for function "_s + function);
}

// A missing key is refused like a malformed one, so a caller of this method that treats a time as
// optional must test for the key first.
qint64 timeOf(const QJsonObject& params, const QString& key, const QString& function) {
    const QJsonValue value = params.value(key);
    const std::optional<qint64> micros =
        value.isString() ? ValueCodec::parseTimestamp(value.toString()) : std::nullopt;
    if (!micros)
        badParameter(function, u"\""_s + key + u"\" is not an ISO 8601 time"_s);
    return *micros;
}

qint64 wholeOf(const QJsonObject& params, const QString& key, qint64 low, qint64 high,
               const QString& function) {
    const QJsonValue value = params.value(key);
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number != qint64(number) || number < double(low) || number > double(high))
        badParameter(function,
                     u"\""_s + key + u"\" is not a whole number from %1 to %2"_s.arg(low).arg(high));
    return qint64(number);
}

// The pattern of a contained text, with the pattern's own characters matched as themselves.
QString containsPattern(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        // The backslash needs escaping as well, or one typed by the user would change the meaning
        // of the character after it. The text 50% becomes %50\%% once wrapped.
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped.append(u'\\');
        escaped.append(c);
    }
    return u'%' + escaped + u'%';
}

QJsonValue salesHistoryPage(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    const QString function = u"sales_history_page"_s;
    requireUser(caller, function);
    // Each order is a fixed expression; the parameter only chooses one of them.
    static const QHash<QString, QString> orders = {
        {u"created_at"_s, u"s.created_at"_s},
        {u"total_amount"_s, u"s.total_amount"_s},
        {u"name"_s, u"coalesce(p.name, '')"_s},
        {u"quantity"_s, u"s.quantity"_s},
        {u"unit_price"_s, u"s.unit_price"_s},
        {u"discount_percent"_s, u"s.discount_percent"_s},
        {u"profit"_s, u"(coalesce(CAST(s.total_amount AS REAL), 0.0) - coalesce(CAST(p.buying_price AS REAL),"
                      u" 0.0) * coalesce(s.quantity, 0))"_s},
        {u"stock_quantity"_s, u"tr_whole(p.stock_quantity)"_s},
    };
    // The chosen expression is spliced into the SQL text, so only values of this table may get
    // there. A missing "order" reads as an empty text, which is no key, and is refused.
    const auto order = orders.constFind(params.value(u"order"_s).toString());
    if (order == orders.constEnd())
        badParameter(function, u"\"order\" is not a column of the history"_s);
    // Without "ascending" the order is descending.
    const QString direction = params.value(u"ascending"_s).toBool() ? u"ASC"_s : u"DESC"_s;
    const qint64 offset = wholeOf(params, u"offset"_s, 0, qint64(1) << 40, function);
    const qint64 limit = wholeOf(params, u"limit"_s, 1, 500, function);

    QString where = u"s.user_id = ?"_s;
    // The placeholders are positional, so values must be added in the order their marks stand in
    // the finished text. The first id is for the join's p.user_id, which comes before WHERE, and
    // the second for s.user_id.
    QVariantList binds{caller.userId, caller.userId};
    if (params.contains(u"after"_s)) {
        where += u" AND s.created_at > ?"_s;
        // An "after" that is present but null is refused here, not taken as no filter.
        binds.append(timeOf(params, u"after"_s, function));
    }
    const QString search = params.value(u"search"_s).toString();
    if (!search.isEmpty()) {
        const QString pattern = containsPattern(search);
        where += u" AND (tr_ilike(p.name, ?) OR tr_ilike(p.barcode, ?))"_s;
        // The same pattern is bound twice, once for the name and once for the barcode.
        binds << pattern << pattern;
    }
    // These come last, as LIMIT and OFFSET end the statement: limit 50 with offset 100 gives rows
    // 101 to 150. The sale's id breaks ties in the ordering, so rows with equal values keep a
    // fixed order and do not move between pages.
    binds << limit << offset;

    // Nulls last whatever the direction: SQLite puts them last when descending, so the newest-first
    // page walks sales(user_id, created_at) backwards and stops after one page.
    const QString nulls = direction == u"ASC"_s ? u" NULLS LAST"_s : QString();
    // Read straight from the statement into the answer: the page is what the screen waits for.
    StoreConnection::Statement statement(
        connection,
        u"SELECT s.id, s.product_id, s.quantity, s.unit_price, s.discount_percent, s.total_amount,"
        " s.created_at, p.id, p.name, p.barcode, p.buying_price, p.stock_quantity, p.reorder_level"
        " FROM sales s LEFT JOIN products p ON p.id = s.product_id AND p.user_id = ? WHERE "_s +
            where + u" ORDER BY "_s + *order + u' ' + direction + nulls + u", s.id "_s + direction +
            u" LIMIT ? OFFSET ?"_s);
    statement.bindAll(binds);
    sqlite3_stmt* const row = statement.raw();
    // Reads from the row the statement currently stands on, so it may only be called after a
    // step() that returned a row.
    const auto read = [row](ColumnType type, int index) {
        return ValueCodec::fromStatement(type, row, index);
    };
    // Positions matter: names 0 to 6 match the first seven selected columns and saleTypes, and
    // name 7 is the nested product. A new column has to be added at the same place in the SELECT,
    // the names and the types, and the fixed indexes 7 and 8 below moved along.
    static const JsonRowShape saleShape{u"id"_s,         u"product_id"_s,       u"quantity"_s,
                                        u"unit_price"_s, u"discount_percent"_s, u"total_amount"_s,
                                        u"created_at"_s, u"products"_s};
    static const JsonRowShape productShape{u"name"_s, u"barcode"_s, u"buying_price"_s, u"stock_quantity"_s,
                                           u"reorder_level"_s};
    // Column types in the statement's order, the product's from index 8.
    static constexpr ColumnType saleTypes[] = {
        ColumnType::BigInt,  ColumnType::BigInt,  ColumnType::Integer,    ColumnType::Numeric,
        ColumnType::Numeric, ColumnType::Numeric, ColumnType::Timestamptz};
    static constexpr ColumnType productTypes[] = {ColumnType::Text, ColumnType::Text, ColumnType::Numeric,
                                                  ColumnType::Integer, ColumnType::Integer};
    QJsonArray page;
    while (statement.step()) {
        page.append(saleShape.make([&](int i) -> QJsonValue {
            if (i < 7)
                return read(saleTypes[i], i);
            // Column 7 is p.id, selected only for this test. It is null when the join found no
            // product of the caller; the sale then stays on the page with "products" null. A
            // product that merely has no name still gets its object.
            if (sqlite3_column_type(row, 7) == SQLITE_NULL)
                return QJsonValue();
            // Product field k sits in column 8 + k, from the name in 8 to the reorder level in 12.
            return productShape.make([&](int k) { return read(productTypes[k], 8 + k); });
        }));
    }
    return page;
}

QJsonObject sumsOf(const SalesTotals::Sums& sums) {
    return {{u"revenue"_s, sums.revenue}, {u"profit"_s, sums.profit}, {u"items"_s, sums.units}};
}

// "Strictly after" a time, as the first time it takes.
qint64 justAfter(qint64 time) {
    // Times are whole microseconds, so adding one turns "after" into an inclusive start: after
    // 1000 means from 1001, and a sale at exactly 1000 is left out. The unbounded marker passes
    // through unchanged, so it keeps its meaning.
    return time == SalesTotals::kUnbounded ? time : time + 1;
}

// Reads the "all" sums, where the sales series reads "kept", so the two can give different figures
// for the same span.
QJsonValue salesHistoryStats(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    const QString function = u"sales_history_stats"_s;
    requireUser(caller, function);
    const qint64 start = timeOf(params, u"today_start"_s, function);
    const qint64 end = timeOf(params, u"today_end"_s, function);
    const QString& uid = caller.userId;
    QJsonObject answer;
    answer.insert(u"today"_s, sumsOf(SalesTotals::sum(connection, uid, start, end).all));
    // With neither key the answer holds only today's sums, which spares the three longer ones.
    // Giving just one of them is an error, because both are read as required times below.
    if (!params.contains(u"week_after"_s) && !params.contains(u"month_after"_s))
        return answer;
    const qint64 week = timeOf(params, u"week_after"_s, function);
    const qint64 month = timeOf(params, u"month_after"_s, function);
    answer.insert(u"week"_s,
                  sumsOf(SalesTotals::sum(connection, uid, justAfter(week), SalesTotals::kUnbounded).all));
    answer.insert(u"month"_s,
                  sumsOf(SalesTotals::sum(connection, uid, justAfter(month), SalesTotals::kUnbounded).all));
    answer.insert(u"allTime"_s, sumsOf(SalesTotals::sumEverything(connection, uid).all));
    return answer;
}

} // namespace

void registerSalesHistoryFunctions(StoreFunctions& functions) {
    functions.define(u"sales_history_page"_s, &salesHistoryPage);
    functions.define(u"sales_history_stats"_s, &salesHistoryStats);
}
