#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

// The budgeting rules in the order of their chips and of rule detection: the needs, wants and
// savings percentages of each. "Custom" takes the user's own percentages.
struct BudgetRule {
    QString name;
    double needs;
    double wants;
    double savings;
};

namespace BudgetRules {
inline const QString custom = QStringLiteral("Custom");
const QList<BudgetRule>& all();
// The rule whose three percentages each lie within one point of the given ones, else "Custom".
QString detect(double needsPercent, double wantsPercent, double savingsPercent);
} // namespace BudgetRules

// What was spent per bucket of one budget.
struct SpentAmounts {
    double needs = 0;
    double wants = 0;
    double core = 0;
    double growth = 0;
    double savings = 0;

    double total() const { return needs + wants + core + growth + savings; }
    bool operator==(const SpentAmounts&) const = default;
};

// A rule's split of an income and the percentages it used.
struct BudgetAmounts {
    double needsAmount = 0;
    double wantsAmount = 0;
    double savingsAmount = 0;
    double needsPercent = 0;
    double wantsPercent = 0;
    double savingsPercent = 0;
};

// What a new budget is made of; the period is a pair of calendar days.
struct CreateBudgetInput {
    qint64 workspaceId = 0;
    QString name; // empty: the default name of the rule
    double income = 0;
    QString rule = QStringLiteral("50/30/20");
    QDate startDate;
    QDate endDate;
    double coreAmount = 0;
    double growthAmount = 0;
    double customNeeds = 0;
    double customWants = 0;
    double customSavings = 0;
};

// One `budgets` row with what was spent against it. The personal view splits the income into
// needs, wants and savings, the business view into core, growth and savings: one savings column.
class BudgetData {
public:
    // Throws std::invalid_argument for a row whose columns have the wrong types.
    static BudgetData fromMap(const QJsonObject& row);

    QString id;
    QString name;
    double income = 0;
    QString status;
    double needsAmount = 0;
    double wantsAmount = 0;
    double savingsAmount = 0;
    double coreAmount = 0;
    double growthAmount = 0;
    QDate startDate;
    QDate endDate;
    SpentAmounts spent;

    // A share of the income in percent; 0 while the income is not above 0.
    double needsPercent() const { return percentOf(needsAmount); }
    double wantsPercent() const { return percentOf(wantsAmount); }
    double savingsPercent() const { return percentOf(savingsAmount); }
    double percentOf(double amount) const { return income > 0 ? amount / income * 100.0 : 0.0; }
    QString budgetRule() const;
    BudgetData withSpent(const SpentAmounts& sums) const;
};
