#pragma once

#include <QString>

// One month of sales against expenses.
struct IncomeVsExpense {
    QString month;
    double income = 0;
    double expense = 0;

    friend bool operator==(const IncomeVsExpense&, const IncomeVsExpense&) = default;
};
