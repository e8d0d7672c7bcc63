#pragma once

#include <QtGlobal>

// The sums over a set of sales: what was paid, the profit (sale_profit.h) and the units sold. All
// zero stands for no sales.
struct SalesStats {
    double revenue = 0;
    double profit = 0;
    qint64 itemsSold = 0;

    friend bool operator==(const SalesStats&, const SalesStats&) = default;
};
