#pragma once

#include <QString>

// One month of expense amounts; month is a key like "Mar 26".
struct MonthlyExpense {
    QString month;
    double amount = 0;

    friend bool operator==(const MonthlyExpense&, const MonthlyExpense&) = default;
};
