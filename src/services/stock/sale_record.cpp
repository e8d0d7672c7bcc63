#include "services/stock/sale_record.h"

#include "services/lang_service.h"
#include "services/stock/sale_profit.h"
#include "services/stock/stock_time.h"

#include <cmath>
#include <stdexcept>

#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace {

// Past 2^53 a JSON number is no longer a whole number.
constexpr double kLargestWhole = 9007199254740992.0;

[[noreturn]] void rowError(const QString& column, const QString& kind) {
    throw std::invalid_argument(
        QString(u"Invalid sales row: \""_s + column + u"\" is not "_s + kind).toStdString());
}

double numberOr0(const QJsonObject& row, const QString& column) {
    const QJsonValue value = row.value(column);
    if (value.isNull() || value.isUndefined())
        return 0;
    if (!value.isDouble())
        rowError(column, u"a number"_s);
    return value.toDouble();
}

qint64 cut(double number, const QString& column) {
    const double whole = std::trunc(number);
    if (!std::isfinite(whole) || std::fabs(whole) > kLargestWhole)
        rowError(column, u"a whole number in range"_s);
    return qint64(whole);
}

qint64 requiredWhole(const QJsonObject& row, const QString& column) {
    const QJsonValue value = row.value(column);
    if (!value.isDouble())
        rowError(column, u"a number"_s);
    return cut(value.toDouble(), column);
}

} // namespace

QString SaleRecord::unknownProduct() {
    return LangService::t(u"sales_history_unknown_product"_s);
}

SaleRecord SaleRecord::fromMap(const QJsonObject& row, const QTimeZone& zone) {
    SaleRecord record;
    record.id = requiredWhole(row, u"id"_s);
    record.productId = requiredWhole(row, u"product_id"_s);

    const QJsonValue embedded = row.value(u"products"_s);
    if (!embedded.isNull() && !embedded.isUndefined() && !embedded.isObject())
        rowError(u"products"_s, u"a row"_s);
    const QJsonObject product = embedded.toObject();
    const QJsonValue name = product.value(u"name"_s);
    record.name = name.isString()   ? name.toString()
                  : name.isDouble() ? QString::number(name.toDouble())
                                    : unknownProduct();
    const QJsonValue barcode = product.value(u"barcode"_s);
    if (barcode.isString())
        record.barcode = barcode.toString();
    else if (barcode.isDouble())
        record.barcode = QString::number(barcode.toDouble(), 'g', 17);

    record.quantity = cut(numberOr0(row, u"quantity"_s), u"quantity"_s);
    record.unitPrice = numberOr0(row, u"unit_price"_s);
    record.discountPercent = numberOr0(row, u"discount_percent"_s);
    record.totalAmount = numberOr0(row, u"total_amount"_s);
    record.buyingPrice = numberOr0(product, u"buying_price"_s);
    record.stockQuantity = cut(numberOr0(product, u"stock_quantity"_s), u"stock_quantity"_s);
    record.reorderLevel = cut(numberOr0(product, u"reorder_level"_s), u"reorder_level"_s);

    const QJsonValue createdAt = row.value(u"created_at"_s);
    if (createdAt.isString())
        record.createdAt = StockTime::parse(createdAt.toString(), zone);
    if (!record.createdAt.isValid())
        rowError(u"created_at"_s, u"an ISO-8601 time"_s);
    return record;
}

double SaleRecord::profit() const {
    try {
        return saleProfit(totalAmount, buyingPrice, double(quantity));
    } catch (const std::out_of_range&) {
        // Past ±10^15 no cents are exact; the figure still orders and shows as a double.
        return totalAmount - buyingPrice * double(quantity);
    }
}
