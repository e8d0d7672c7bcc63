#include "platform/store/sales_store_functions.h"

#include "client/backend_error.h"
#include "client/client.h"
#include "platform/store/policy_engine.h"
#include "platform/store/query_executor.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"
#include "platform/store/value_codec.h"

#include <cmath>
#include <optional>

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// A whole number a double holds exactly.
constexpr double kLargestWhole = 9007199254740991.0;

[[noreturn]] void badParameter(const QString& what) {
    throw BackendError(u"22023"_s, u"complete_sale: "_s + what);
}

std::optional<qint64> wholeOf(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > kLargestWhole)
        return std::nullopt;
    return qint64(number);
}

struct Line {
    qint64 productId = 0;
    qint64 quantity = 0;
    double unitPrice = 0;
    QString name;
};

QList<Line> linesOf(const QJsonObject& params) {
    const QJsonValue items = params.value(u"items"_s);
    if (!items.isArray())
        badParameter(u"\"items\" is not a list"_s);
    QList<Line> lines;
    for (const QJsonValue& value : items.toArray()) {
        const QJsonObject item = value.toObject();
        const std::optional<qint64> id = wholeOf(item.value(u"product_id"_s));
        const std::optional<qint64> quantity = wholeOf(item.value(u"quantity"_s));
        const QJsonValue price = item.value(u"unit_price"_s);
        if (!id)
            badParameter(u"a line needs a product id"_s);
        if (!quantity || *quantity < 1)
            badParameter(u"a line needs a whole quantity of at least 1"_s);
        if (!price.isDouble() || !std::isfinite(price.toDouble()))
            badParameter(u"a line needs a numeric unit price"_s);
        lines.append(Line{*id, *quantity, price.toDouble(), item.value(u"name"_s).toString()});
    }
    return lines;
}

[[noreturn]] void insufficient(const Line& line, qint64 available) {
    const QString text = u"Insufficient stock for \""_s + line.name + u"\": requested "_s +
                         QString::number(line.quantity) + u", only "_s + QString::number(available) +
                         u" available."_s;
    const QJsonObject details{
        {u"product_name"_s, line.name}, {u"available"_s, available}, {u"requested"_s, line.quantity}};
    throw BackendError(u"P0001"_s, text,
                       QString::fromUtf8(QJsonDocument(details).toJson(QJsonDocument::Compact)));
}

QJsonValue completeSale(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    // The rows rules of `products` and `sales`: a user sells only their own products.
    if (caller.role != Caller::Role::User || caller.userId.isEmpty())
        throw BackendError(u"42501"_s, u"permission denied for function complete_sale"_s);
    const QString& uid = caller.userId;
    const QJsonValue discountValue = params.value(u"discount_percent"_s);
    const double discount =
        discountValue.isUndefined() || discountValue.isNull() ? 0.0 : discountValue.toDouble(-1);
    if (!discountValue.isUndefined() && !discountValue.isNull() && !discountValue.isDouble())
        badParameter(u"\"discount_percent\" is not a number"_s);
    if (!std::isfinite(discount) || discount < 0 || discount > 100)
        badParameter(u"\"discount_percent\" is not within 0 and 100"_s);
    const QString at = params.value(u"at"_s).toString();
    const std::optional<qint64> atMicros = ValueCodec::parseTimestamp(at);
    if (!atMicros)
        badParameter(u"\"at\" is not an ISO 8601 time"_s);
    const QList<Line> lines = linesOf(params);
    const double factor = 1.0 - discount / 100.0;
    const TableDef& products = *connection.schema().table(u"products"_s);

    QJsonArray saleIds;
    for (const Line& line : lines) {
        const QList<QVariantList> stock = connection.query(
            u"SELECT coalesce(stock_quantity, 0) FROM products WHERE id = ? AND user_id = ?"_s,
            {line.productId, uid});
        if (stock.isEmpty())
            throw BackendError(u"PGRST116"_s, u"Cannot coerce the result to a single JSON object"_s,
                               u"The result contains 0 rows"_s);
        const qint64 available = stock.first().value(0).toLongLong();
        if (available < line.quantity)
            insufficient(line, available);
        // One guarded decrement: it holds on a hosted store too, where no write lock is taken first.
        const qint64 changed = connection.exec(
            u"UPDATE products SET stock_quantity = max(0, coalesce(stock_quantity, 0) - ?), updated_at = ?"
            " WHERE id = ? AND user_id = ? AND coalesce(stock_quantity, 0) >= ?"_s,
            {line.quantity, *atMicros, line.productId, uid, line.quantity});
        if (changed != 1)
            insufficient(line, available);
        // The lowered stock is a change the stock screens follow.
        const Query reread = QueryBuilder(nullptr, u"products"_s)
                                 .select(u"*"_s)
                                 .eq(u"id"_s, line.productId)
                                 .eq(u"user_id"_s, uid)
                                 .single()
                                 .query();
        const QJsonObject product = QueryExecutor::execute(connection, reread, caller).data.toObject();
        connection.recordChange(ChangeRecord{u"products"_s,
                                             ChangeEvent::Update,
                                             product,
                                             {},
                                             connection.policies().audience(products, product)});

        const QJsonObject sale{{u"product_id"_s, line.productId},
                               {u"user_id"_s, uid},
                               {u"quantity"_s, line.quantity},
                               {u"unit_price"_s, line.unitPrice},
                               {u"discount_percent"_s, discount},
                               {u"total_amount"_s, double(line.quantity) * line.unitPrice * factor},
                               {u"created_at"_s, at}};
        const Query insertSale =
            QueryBuilder(nullptr, u"sales"_s).insert(sale).select(u"id"_s).single().query();
        saleIds.append(QueryExecutor::execute(connection, insertSale, caller).data.toObject().value(u"id"_s));

        const QJsonObject movement{
            {u"product_id"_s, line.productId},
            {u"movement_type"_s, u"sale"_s},
            {u"quantity"_s, -line.quantity},
            {u"notes"_s, QString(u"Sold "_s + QString::number(line.quantity) + u" x "_s + line.name)},
            {u"created_at"_s, at}};
        QueryExecutor::execute(connection,
                               QueryBuilder(nullptr, u"stock_movements"_s).insert(movement).query(), caller);
    }
    return saleIds;
}

} // namespace

void registerSalesFunctions(StoreFunctions& functions) {
    functions.define(u"complete_sale"_s, &completeSale);
}
