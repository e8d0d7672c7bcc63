#include "Pages/receipts/receipt_amounts.h"

#include "services/receipts/receipt_item.h"
#include "services/receipts/receipt_texts.h"

#include <optional>
#include <stdexcept>

#include <QtNumeric>

namespace {

// Whole cents of one line; nullopt when the amount leaves the range cents can hold.
std::optional<qint64> lineCents(double unitPrice, qint64 quantity) {
    qint64 cents = 0;
    try {
        cents = ReceiptTexts::toCents(unitPrice);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
    qint64 amount = 0;
    if (qMulOverflow(cents, quantity, &amount))
        return std::nullopt;
    return amount;
}

} // namespace

namespace ReceiptAmounts {

double line(double unitPrice, qint64 quantity) {
    if (const auto cents = lineCents(unitPrice, quantity))
        return ReceiptTexts::fromCents(*cents);
    // Far beyond any receipt: the double product is as close as a shown whole number gets.
    return unitPrice * double(quantity);
}

double total(const QList<ReceiptItem>& items) {
    qint64 cents = 0;
    double fallback = 0;
    bool exact = true;
    for (const ReceiptItem& item : items) {
        const auto amount = lineCents(item.price(), item.quantity());
        fallback += item.price() * item.quantity();
        if (!amount || qAddOverflow(cents, *amount, &cents))
            exact = false;
    }
    return exact ? ReceiptTexts::fromCents(cents) : fallback;
}

} // namespace ReceiptAmounts
