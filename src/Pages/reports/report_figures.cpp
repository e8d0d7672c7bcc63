#include "Pages/reports/report_figures.h"

#include "Pages/reports/reports_theme.h"
#include "platform/money/money.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace ReportFigures {

namespace {

// Euclidean remainder, so a rank or index below its start still picks a colour.
int wrap(int value, int size) {
    const int r = value % size;
    return r < 0 ? r + size : r;
}

} // namespace

Totals totals(const QList<IncomeVsExpense>& months) {
    // In whole cents; a month that is no finite amount counts as nothing. A sum past what cents
    // hold is no figure at all.
    const auto cents = [](double amount) {
        return std::isfinite(amount) ? Money::tryFromAmount(amount) : Money();
    };
    std::optional<Money> income = Money();
    std::optional<Money> expense = Money();
    for (const IncomeVsExpense& month : months) {
        const std::optional<Money> in = cents(month.income);
        const std::optional<Money> out = cents(month.expense);
        income = income && in ? income->checkedAdd(*in) : std::nullopt;
        expense = expense && out ? expense->checkedAdd(*out) : std::nullopt;
    }
    const std::optional<Money> net = income && expense ? income->checkedSubtract(*expense) : std::nullopt;
    const auto amount = [](const std::optional<Money>& m) {
        return m ? std::optional<double>(m->amount()) : std::nullopt;
    };
    return Totals{amount(income), amount(expense), amount(net)};
}

QRgb netColour(double net) {
    return net >= 0 ? ReportsTheme::Kpi::profit : ReportsTheme::Kpi::loss;
}

QString rankText(int rank) {
    switch (rank) {
    case 1:
        return u"🥇"_s;
    case 2:
        return u"🥈"_s;
    case 3:
        return u"🥉"_s;
    default:
        return QString::number(rank);
    }
}

QRgb rankColour(int rank) {
    const auto& colours = ReportsTheme::Sellers::rankColours;
    return colours.at(size_t(wrap(rank - 1, int(colours.size()))));
}

QRgb sliceColour(int index) {
    const auto& colours = ReportsTheme::Ring::palette;
    return colours.at(size_t(wrap(index, int(colours.size()))));
}

double proportion(double value, double leader) {
    if (!(leader > 0) || !std::isfinite(value))
        return 0;
    return std::clamp(value / leader, 0.0, 1.0);
}

} // namespace ReportFigures
