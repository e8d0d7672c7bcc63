#pragma once

#include "services/reports/category_breakdown.h"
#include "services/reports/income_vs_expense.h"
#include "services/reports/monthly_expense.h"
#include "services/reports/monthly_income.h"
#include "services/reports/top_revenue_item.h"
#include "services/reports/top_volume_item.h"

#include <functional>

#include <QColor>
#include <QList>
#include <QString>

// The reports' advice sentences: fixed rules over the lists the page holds. Each rule reads only
// the entries a list has, so short or empty lists give sound advice too.
namespace ReportAdvice {

enum class Icon { RisingTrend, FallingTrend, Information, Warning, LightBulb, Tick, Trophy };

struct Advice {
    Icon icon = Icon::Information;
    QColor color;
    QString text;

    friend bool operator==(const Advice&, const Advice&) = default;
};

// The status colours of the rules.
namespace Colors {
inline const QColor teal{0x0E, 0x7C, 0x73};
inline const QColor green{0x1A, 0x7A, 0x4A};
inline const QColor orange{0xC0, 0x50, 0x00};
inline const QColor red{0xC0, 0x39, 0x2B};
inline const QColor amber{0xA0, 0x5C, 0x00};
inline const QColor purple{0x51, 0x46, 0xA8};
// Every icon of the advisor card, whatever the advice colour.
inline const QColor advisorIcon{0x4A, 0xDE, 0x80};
} // namespace Colors

// Where the sentences come from: a translation lookup by key (no fallback) and the money text.
struct Texts {
    std::function<QString(const QString& key)> lookup;
    std::function<QString(double amount)> money;
};

// Half away from zero, no decimals.
QString whole(double x);
// Exactly one decimal.
QString one(double x);

Advice incomeAdvice(const QList<MonthlyIncome>& months, const Texts& texts);
Advice expenseAdvice(const QList<MonthlyExpense>& months, const Texts& texts);
Advice categoryAdvice(const QList<CategoryBreakdown>& categories, const Texts& texts);
Advice incomeVsExpenseAdvice(const QList<IncomeVsExpense>& months, const Texts& texts);
Advice topSellersAdvice(const QList<TopRevenueItem>& revenue, const QList<TopVolumeItem>& volume,
                        const Texts& texts);

// The advisor card's sentences in order; without categories or revenue their "empty" advice is
// left out.
QList<Advice> advisorAdvices(const QList<MonthlyIncome>& income, const QList<MonthlyExpense>& expenses,
                             const QList<CategoryBreakdown>& categories, const QList<IncomeVsExpense>& versus,
                             const QList<TopRevenueItem>& revenue, const QList<TopVolumeItem>& volume,
                             const Texts& texts);

} // namespace ReportAdvice
