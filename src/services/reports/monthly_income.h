#pragma once

#include <QString>

// One month of sale amounts; month is a key like "Mar 26".
struct MonthlyIncome {
    QString month;
    double amount = 0;

    friend bool operator==(const MonthlyIncome&, const MonthlyIncome&) = default;
};
