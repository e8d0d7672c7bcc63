/*
 * Computes the profit of a sale by rounding the total and the cost to whole cents before
 * subtracting. The row reader takes its numbers out of JSON and hands them to the same
 * calculation, so both ways in share one rounding and one range check.
 */
#include "services/stock/sale_profit.h"

#include "platform/money/money.h"

#include <cmath>
#include <stdexcept>

#include <QString>

using namespace Qt::StringLiterals;

namespace {

constexpr double kLargestAmount = 1e15;

Money amountCents(double amount) {
    // NaN compares false with the limit, so it needs the separate finite test.
    if (!std::isfinite(amount) || std::fabs(amount) > kLargestAmount)
        throw std::out_of_range("Amount out of range");
    return Money::fromAmount(amount);
}

double numberOr0(const QJsonObject& row, const QString& column) {
    const QJsonValue value = row.value(column);
    if (value.isNull() || value.isUndefined())
        return 0;
    if (!value.isDouble())
        throw std::invalid_argument(
            QString(u"Invalid sales row: \""_s + column + u"\" is not a number"_s).toStdString());
    return value.toDouble();
}

} // namespace

// The range check sees the product, not its factors: a price of 2e8 and a quantity of 1e7 throw
// although each is within the limit.
qint64 saleProfitCents(double totalAmount, double buyingPrice, double quantity) {
    // The cost is rounded once, as a whole: 3 × 0.333 costs 1.00, not 3 × 0.33.
    return (amountCents(totalAmount) - amountCents(buyingPrice * quantity)).cents();
}

double saleProfit(double totalAmount, double buyingPrice, double quantity) {
    return Money::fromCents(saleProfitCents(totalAmount, buyingPrice, quantity)).amount();
}

qint64 saleRowProfitCents(const QJsonObject& row) {
    const double total = numberOr0(row, u"total_amount"_s);
    const double quantity = numberOr0(row, u"quantity"_s);
    double buying = 0;
    const QJsonValue product = row.value(u"products"_s);
    // Without a product the cost is 0, so the whole total counts as profit.
    if (product.isObject())
        buying = numberOr0(product.toObject(), u"buying_price"_s);
    else if (!product.isNull() && !product.isUndefined())
        throw std::invalid_argument("Invalid sales row: \"products\" is not a row");
    return saleProfitCents(total, buying, quantity);
}
