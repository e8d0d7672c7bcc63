/*
 * Plain value that carries the figures of one report load from getReport to its caller.
 */
#pragma once

#include "services/reports/category_breakdown.h"
#include "services/reports/income_vs_expense.h"
#include "services/reports/monthly_expense.h"
#include "services/reports/monthly_income.h"
#include "services/reports/top_revenue_item.h"
#include "services/reports/top_volume_item.h"

#include <QList>

// The lists of the reports page, read together.
struct ReportsOverview {
    // getReport fills the three month lists in one loop, so an index means the same month in each.
    QList<MonthlyExpense> monthlyExpenses;
    QList<MonthlyIncome> monthlyIncome;
    QList<CategoryBreakdown> categories;
    QList<IncomeVsExpense> incomeVsExpense;
    QList<TopRevenueItem> topRevenue;
    QList<TopVolumeItem> topVolume;
};
