#pragma once

#include "platform/money/money.h"

#include <optional>

#include <QList>

class ReceiptItem;

// The money the receipt screens show, summed in whole cents as the store sums it when it issues a
// receipt, so a half unit rounds the same way on the form, on the receipt and in the store.
namespace ReceiptAmounts {

// unit price (rounded to cents) × quantity.
double line(double unitPrice, qint64 quantity);
// The sum of the lines' amounts.
double total(const QList<ReceiptItem>& items);
// The same in whole cents; none when it does not fit.
std::optional<Money> totalCents(const QList<ReceiptItem>& items);

} // namespace ReceiptAmounts
