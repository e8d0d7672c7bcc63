/*
 * Builds a sale record from one JSON row and its embedded product, and derives the profit from the
 * stored fields. Identity and time are required, while other numbers fall back to 0 when absent; a
 * value of the wrong kind stops the read with an error naming its column. The profit is worked out
 * on request, so it follows later changes to the record's fields.
 */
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

[[noreturn]] void rowError(QLatin1StringView column, const QString& kind) {
    throw std::invalid_argument(
        QString(u"Invalid sales row: \""_s + QString(column) + u"\" is not "_s + kind).toStdString());
}

// Keys are looked up as Latin-1: the row's keys are stored that way, and a page reads a dozen a row.
double numberOr0(const QJsonObject& row, QLatin1StringView column) {
    const QJsonValue value = row.value(column);
    if (value.isNull() || value.isUndefined())
        return 0;
    if (!value.isDouble())
        rowError(column, u"a number"_s);
    return value.toDouble();
}

// Cuts 2.9 to 2 and -2.9 to -2. The range test must stay ahead of the cast, since converting a
// double that does not fit in qint64 is undefined.
qint64 cut(double number, QLatin1StringView column) {
    const double whole = std::trunc(number);
    if (!std::isfinite(whole) || std::fabs(whole) > kLargestWhole)
        rowError(column, u"a whole number in range"_s);
    return qint64(whole);
}

qint64 requiredWhole(const QJsonObject& row, QLatin1StringView column) {
    const QJsonValue value = row.value(column);
    // A missing column is undefined and so fails this test too; unlike numberOr0, there is no
    // fallback to 0.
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
    record.id = requiredWhole(row, "id"_L1);
    record.productId = requiredWhole(row, "product_id"_L1);

    const QJsonValue embedded = row.value("products"_L1);
    if (!embedded.isNull() && !embedded.isUndefined() && !embedded.isObject())
        rowError("products"_L1, u"a row"_s);
    // For a null or missing product this is an empty object, so the lookups below find nothing and
    // the defaults apply without a separate branch.
    const QJsonObject product = embedded.toObject();
    const QJsonValue name = product.value("name"_L1);
    // The fallback name is stored as text when the row is read, so an existing record keeps it if
    // the language changes later.
    record.name = name.isString()   ? name.toString()
                  : name.isDouble() ? QString::number(name.toDouble())
                                    : unknownProduct();
    // A numeric barcode needs 17 significant digits: the default of six would turn 4006381333931
    // into 4.00638e+12.
    const QJsonValue barcode = product.value("barcode"_L1);
    if (barcode.isString())
        record.barcode = barcode.toString();
    else if (barcode.isDouble())
        record.barcode = QString::number(barcode.toDouble(), 'g', 17);

    record.quantity = cut(numberOr0(row, "quantity"_L1), "quantity"_L1);
    record.unitPrice = numberOr0(row, "unit_price"_L1);
    record.discountPercent = numberOr0(row, "discount_percent"_L1);
    record.totalAmount = numberOr0(row, "total_amount"_L1);
    record.buyingPrice = numberOr0(product, "buying_price"_L1);
    record.stockQuantity = cut(numberOr0(product, "stock_quantity"_L1), "stock_quantity"_L1);
    record.reorderLevel = cut(numberOr0(product, "reorder_level"_L1), "reorder_level"_L1);

    const QJsonValue createdAt = row.value("created_at"_L1);
    if (createdAt.isString())
        record.createdAt = StockTime::parse(createdAt.toString(), zone);
    // A createdAt that is not text leaves the default, invalid time, so this one test covers both
    // a wrong kind and text that does not parse.
    if (!record.createdAt.isValid())
        rowError("created_at"_L1, u"an ISO-8601 time"_s);
    return record;
}

double SaleRecord::profit() const {
    // The exception is caught here so that one oversized sale cannot break a caller that goes
    // through many records.
    try {
        return saleProfit(totalAmount, buyingPrice, double(quantity));
    } catch (const std::out_of_range&) {
        // Past ±10^15 no cents are exact; the figure still orders and shows as a double.
        return totalAmount - buyingPrice * double(quantity);
    }
}
