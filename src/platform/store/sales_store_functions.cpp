#include "platform/store/sales_store_functions.h"

#include "client/backend_error.h"
#include "platform/store/policy_engine.h"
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

// The table's columns in their declared order, as rowOf() reads them back.
QString columnList(const TableDef& table) {
    QString out;
    for (const ColumnDef& column : table.columns) {
        if (!out.isEmpty())
            out += u", "_s;
        out += u'"' + column.name + u'"';
    }
    return out;
}

QJsonObject rowOf(const TableDef& table, const StoreConnection::Statement& statement) {
    QJsonObject row;
    for (qsizetype i = 0; i < table.columns.size(); ++i) {
        const ColumnDef& column = table.columns.at(i);
        row.insert(column.name, ValueCodec::fromStatement(column.type, statement.raw(), int(i)));
    }
    return row;
}

// Inserts `values` (JSON, by column) and answers the new row as a read would give it. Every column
// but the key is written, so the row is known without reading it back.
QJsonObject insertRow(StoreConnection& connection, const TableDef& table, const QString& insert,
                      const QVariantList& binds, QJsonObject values) {
    connection.exec(insert, binds);
    values.insert(u"id"_s, connection.lastInsertRowId());
    for (const ColumnDef& column : table.columns)
        if (!values.contains(column.name))
            values.insert(column.name, QJsonValue::Null);
    return values;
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
    const Schema& schema = connection.schema();
    const TableDef& products = *schema.table(u"products"_s);
    const TableDef& sales = *schema.table(u"sales"_s);
    const TableDef& movements = *schema.table(u"stock_movements"_s);
    const QString note = u"Sold %1 x %2"_s;
    // Held to the column's range as any write is; as a read gives it back.
    const qint64 soldMicros = ValueCodec::toSql(*sales.column(u"created_at"_s), at).toLongLong();
    const QString soldAt = ValueCodec::formatTimestamp(soldMicros);

    // The call already runs in one transaction; a savepoint of its own here would make SQLite keep
    // a statement journal file for every write. Each write hands back its whole row, so its change
    // event needs no second read.
    QJsonArray saleIds;
    for (const Line& line : lines) {
        // One guarded decrement: it holds on a hosted store too, where no write lock is taken first.
        std::optional<QJsonObject> product;
        {
            StoreConnection::Statement update(
                connection,
                u"UPDATE products SET stock_quantity = max(0, coalesce(stock_quantity, 0) - ?), updated_at = "
                u"?"
                " WHERE id = ? AND user_id = ? AND coalesce(stock_quantity, 0) >= ? RETURNING "_s +
                    columnList(products));
            update.bindAll({line.quantity, soldMicros, line.productId, uid, line.quantity});
            if (update.step())
                product = rowOf(products, update);
        }
        if (!product) {
            // Missing, another user's, or short of stock: a read tells which.
            const QList<QVariantList> stock = connection.query(
                u"SELECT coalesce(stock_quantity, 0) FROM products WHERE id = ? AND user_id = ?"_s,
                {line.productId, uid});
            if (stock.isEmpty())
                throw BackendError(u"PGRST116"_s, u"Cannot coerce the result to a single JSON object"_s,
                                   u"The result contains 0 rows"_s);
            insufficient(line, stock.first().value(0).toLongLong());
        }
        // The lowered stock is a change the stock screens follow.
        const Audience productAudience = connection.policies().audience(products, *product);
        connection.recordChange(
            ChangeRecord{u"products"_s, ChangeEvent::Update, *product, {}, productAudience});

        // A total too large for a number is refused as a write of it would be.
        const double total = ValueCodec::toSql(*sales.column(u"total_amount"_s),
                                               double(line.quantity) * line.unitPrice * factor)
                                 .toDouble();
        const QJsonObject sale = insertRow(
            connection, sales,
            u"INSERT INTO sales (product_id, user_id, quantity, unit_price, discount_percent, total_amount,"
            " created_at) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
            {line.productId, uid, line.quantity, line.unitPrice, discount, total, soldMicros},
            {{u"product_id"_s, line.productId},
             {u"user_id"_s, uid},
             {u"quantity"_s, line.quantity},
             {u"unit_price"_s, line.unitPrice},
             {u"discount_percent"_s, discount},
             {u"total_amount"_s, total},
             {u"created_at"_s, soldAt}});
        saleIds.append(sale.value(u"id"_s));
        connection.recordChange(ChangeRecord{
            u"sales"_s, ChangeEvent::Insert, sale, {}, connection.policies().audience(sales, sale)});

        const QString notes = ValueCodec::toStored(*movements.column(u"notes"_s),
                                                   note.arg(QString::number(line.quantity), line.name))
                                  .toString();
        const QJsonObject movement =
            insertRow(connection, movements,
                      u"INSERT INTO stock_movements (product_id, movement_type, quantity, notes, created_at)"
                      " VALUES (?, 'sale', ?, ?, ?)"_s,
                      {line.productId, -line.quantity, notes, soldMicros},
                      {{u"product_id"_s, line.productId},
                       {u"movement_type"_s, u"sale"_s},
                       {u"quantity"_s, -line.quantity},
                       {u"notes"_s, notes},
                       {u"created_at"_s, soldAt}});
        // A movement belongs to whoever owns its product.
        connection.recordChange(ChangeRecord{u"stock_movements"_s,
                                             ChangeEvent::Insert,
                                             movement,
                                             {},
                                             connection.policies().audience(movements, movement, uid)});
    }
    return saleIds;
}

} // namespace

void registerSalesFunctions(StoreFunctions& functions) {
    functions.define(u"complete_sale"_s, &completeSale);
}
