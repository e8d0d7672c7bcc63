#pragma once

#include <QtGlobal>

// Amounts in whole cents. Stored amounts are doubles as entered; sums, totals and thresholds are
// made here so that no cent is lost to binary fractions.
namespace Money {

// The cents of a stored amount: the shortest decimal text of the double is the amount as it was
// typed, rounded half up at the third decimal. Throws std::invalid_argument for NaN, infinity or
// an amount beyond what qint64 cents hold.
qint64 centsOf(double amount);

// The stored amount of `cents`.
double amountOf(qint64 cents);

} // namespace Money
