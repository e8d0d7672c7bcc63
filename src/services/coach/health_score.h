#pragma once

#include <QString>

// The financial health score of a workspace, worked out on the device from 30 days of income and
// expenses and the mean progress of its goals.
class HealthScore {
public:
    enum class Band { Excellent, Good, Risky, Critical };

    // The score of `income`, `expenses` and the mean goal progress in percent. The band comes from
    // the score before it is limited to 0..100.
    static HealthScore calculate(double income, double expenses, double meanGoalProgress);
    // What is shown without a signed-in user: 0, critical, the no-data texts.
    static HealthScore empty();

    double score() const { return m_score; }
    Band band() const { return m_band; }
    // The band's translated name and one-line explanation.
    const QString& label() const { return m_label; }
    const QString& summary() const { return m_summary; }
    double savingsScore() const { return m_savings; }
    double expenseScore() const { return m_expense; }
    double reserveScore() const { return m_reserve; }
    double goalScore() const { return m_goal; }
    // The score to the nearest whole number, halves away from zero, as the gauge writes it.
    int shownScore() const;

private:
    double m_score = 0;
    Band m_band = Band::Critical;
    QString m_label;
    QString m_summary;
    double m_savings = 0;
    double m_expense = 0;
    double m_reserve = 0;
    double m_goal = 0;
};
