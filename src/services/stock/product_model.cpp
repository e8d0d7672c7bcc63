/*
 * Turns one JSON row into a ProductModel and is strict about kinds: a missing or null column takes
 * its empty value, but a value of the wrong kind throws with the column's name. Prices pass
 * through numberOr0, and counts through countOr0, which builds on it; the id alone must be
 * present.
 */
#include "services/stock/product_model.h"

#include <cmath>
#include <stdexcept>

#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace {

// Counts beyond this are not whole numbers a double holds exactly.
constexpr double kLargestWhole = 9007199254740991.0;

[[noreturn]] void badColumn(const QString& column, const QString& kind) {
    throw std::invalid_argument(
        QString(u"Invalid products row: \""_s + column + u"\" is not "_s + kind).toStdString());
}

double numberOr0(const QJsonObject& row, const QString& column) {
    const QJsonValue value = row.value(column);
    if (value.isNull() || value.isUndefined())
        return 0;
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        badColumn(column, u"a number"_s);
    return value.toDouble();
}

qint64 countOr0(const QJsonObject& row, const QString& column) {
    // Cut before the range test: 7.9 becomes 7 and -0.5 becomes 0. The test must precede the cast,
    // which is undefined for a double out of range.
    const double number = std::trunc(numberOr0(row, column));
    if (std::fabs(number) > kLargestWhole)
        badColumn(column, u"a whole number"_s);
    return qint64(number);
}

} // namespace

ProductModel ProductModel::fromMap(const QJsonObject& row) {
    // Not read through numberOr0, which would turn a missing id into 0.
    const QJsonValue id = row.value(u"id"_s);
    if (!id.isDouble() || !std::isfinite(id.toDouble()) || std::fabs(id.toDouble()) > kLargestWhole)
        badColumn(u"id"_s, u"a number"_s);
    ProductModel product;
    product.id = qint64(std::trunc(id.toDouble()));
    const QJsonValue barcode = row.value(u"barcode"_s);
    // A numeric barcode is written with 17 significant digits; the default six would turn a
    // 13-digit code into exponent form.
    if (barcode.isString())
        product.barcode = barcode.toString();
    else if (barcode.isDouble())
        product.barcode = QString::number(barcode.toDouble(), 'g', 17);
    else if (!barcode.isNull() && !barcode.isUndefined())
        badColumn(u"barcode"_s, u"a text"_s);
    const QJsonValue name = row.value(u"name"_s);
    if (name.isString())
        product.name = name.toString();
    else if (!name.isNull() && !name.isUndefined())
        badColumn(u"name"_s, u"a text"_s);
    product.buyingPrice = numberOr0(row, u"buying_price"_s);
    product.sellingPrice = numberOr0(row, u"selling_price"_s);
    product.stockQuantity = countOr0(row, u"stock_quantity"_s);
    product.reorderLevel = countOr0(row, u"reorder_level"_s);
    return product;
}
