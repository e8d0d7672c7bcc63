#include "Pages/reports/report_figures.h"

#include "Pages/reports/reports_theme.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ReportFigures {

namespace {

qint64 cents(double amount) {
    return std::isfinite(amount) ? std::llround(amount * 100) : 0;
}

// Euclidean remainder, so a rank or index below its start still picks a colour.
int wrap(int value, int size) {
    const int r = value % size;
    return r < 0 ? r + size : r;
}

} // namespace

Totals totals(const QList<IncomeVsExpense>& months) {
    qint64 income = 0;
    qint64 expense = 0;
    for (const IncomeVsExpense& month : months) {
        income += cents(month.income);
        expense += cents(month.expense);
    }
    return Totals{income / 100.0, expense / 100.0, (income - expense) / 100.0};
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
