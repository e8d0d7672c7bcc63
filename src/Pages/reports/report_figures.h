#pragma once

#include "services/reports/income_vs_expense.h"

#include <optional>

#include <QList>
#include <QRgb>
#include <QString>

// The reports page's small figures apart from any widget: the totals row, the best-seller ranks
// and their proportion bars, the ring's colours.
namespace ReportFigures {

// A figure that does not fit in whole cents is none, never a wrapped or rounded double sum.
struct Totals {
    std::optional<double> income = 0.0;
    std::optional<double> expense = 0.0;
    std::optional<double> net = 0.0;

    friend bool operator==(const Totals&, const Totals&) = default;
};
// Sums over every month, in whole cents, and net = income − expense.
Totals totals(const QList<IncomeVsExpense>& months);
// The net tile's colour: teal at 0 or more, red below.
QRgb netColour(double net);

// "🥇", "🥈", "🥉" for the first three ranks, the number for any other.
QString rankText(int rank);
// The colour of a rank (1 is the first), by (rank − 1) mod 5.
QRgb rankColour(int rank);
// The ring's colour of slice `index`, by index mod 8.
QRgb sliceColour(int index);
// How far a proportion bar fills: value ÷ leader, within 0 and 1; 0 when the leader is not above 0.
double proportion(double value, double leader);

} // namespace ReportFigures
