#include "Pages/receipts/receipt_amounts.h"

#include "platform/money/money.h"
#include "services/receipts/receipt_item.h"

#include <optional>

namespace {

// Whole cents of one line; none when the amount leaves the range cents can hold.
std::optional<Money> lineCents(double unitPrice, qint64 quantity) {
    const std::optional<Money> price = Money::tryFromAmount(unitPrice);
    return price ? price->checkedMultiply(quantity) : std::nullopt;
}

} // namespace

namespace ReceiptAmounts {

double line(double unitPrice, qint64 quantity) {
    if (const auto cents = lineCents(unitPrice, quantity))
        return cents->amount();
    // Far beyond any receipt: the double product is as close as a shown whole number gets.
    return unitPrice * double(quantity);
}

std::optional<Money> totalCents(const QList<ReceiptItem>& items) {
    std::optional<Money> sum = Money();
    for (const ReceiptItem& item : items) {
        const auto amount = lineCents(item.price(), item.quantity());
        sum = sum && amount ? sum->checkedAdd(*amount) : std::nullopt;
    }
    return sum;
}

double total(const QList<ReceiptItem>& items) {
    std::optional<Money> sum = Money();
    double fallback = 0;
    for (const ReceiptItem& item : items) {
        const auto amount = lineCents(item.price(), item.quantity());
        fallback += item.price() * item.quantity();
        sum = sum && amount ? sum->checkedAdd(*amount) : std::nullopt;
    }
    return sum ? sum->amount() : fallback;
}

} // namespace ReceiptAmounts
