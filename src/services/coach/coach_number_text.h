#pragma once

#include <QString>

// How the coach writes numbers in its replies and its prompt. Rounding works on the exact binary
// value of a double with halves away from zero (0.25 is "0.3", while 0.15, stored just below,
// is "0.1"); printf would round exact halves to even.
namespace CoachNumberText {

// The symbol, then the amount with two decimals and no grouping; a minus comes after the symbol.
QString money(const QString& symbol, double amount);
// Nearest tenth, always one decimal.
QString oneDecimal(double value);
// Nearest whole, no decimals.
QString wholePercent(double value);
// The shortest text that reads back as the same double, with ".0" when it has no fraction part.
QString plainAmount(double value);
// oneDecimal(part / total × 100), or "0" when the total is not above 0.
QString percentOf(double part, double total);
// `value` rounded to `decimals` places, halves away from zero on the exact binary value.
QString rounded(double value, int decimals);

} // namespace CoachNumberText
