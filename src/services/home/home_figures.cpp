/*
 * Works out the card of one day from the records' sums and the shop's. Sums and differences go
 * through Money's whole cents, and the rounded net decides the profit flag. The coach key is
 * chosen before the shop's profit joins, so a positive net can stand beside a loss message.
 */
#include "services/home/home_figures.h"

#include "platform/money/money.h"

using namespace Qt::StringLiterals;

namespace {

// Sums in whole cents, so 0.1 + 0.2 - 0.3 is a break-even day and not a loss of a rounding error.
double plus(double a, double b) {
    return (Money::fromAmount(a) + Money::fromAmount(b)).amount();
}

double minus(double a, double b) {
    return (Money::fromAmount(a) - Money::fromAmount(b)).amount();
}

} // namespace

HomeFigures HomeFigures::of(const RecordSummary& today, double posRevenue, double posProfit,
                            bool isBusiness) {
    HomeFigures f;
    const double difference = minus(today.totalSales(), today.totalExpenses());
    f.revenue = isBusiness ? plus(today.totalSales(), posRevenue) : today.totalSales();
    f.expenses = today.totalExpenses();
    f.net = isBusiness ? plus(difference, posProfit) : difference;
    f.profitable = f.net >= 0;
    f.coachKey = coachKeyFor(difference);
    return f;
}

QString HomeFigures::coachKeyFor(double difference) {
    // The bounds are strict: exactly 1000 is still a small profit, while exactly -1000 passes
    // every test and ends as a heavy loss.
    if (difference > 1000)
        return u"home_ai_strong_profit"_s;
    if (difference > 0)
        return u"home_ai_small_profit"_s;
    if (difference == 0)
        return u"home_ai_break_even"_s;
    if (difference > -1000)
        return u"home_ai_small_loss"_s;
    return u"home_ai_heavy_loss"_s;
}
