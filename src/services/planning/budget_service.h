#pragma once

#include "client/client.h"
#include "platform/device/clock.h"
#include "services/planning/budget_data.h"

#include <optional>
#include <stdexcept>

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

// A budget the planner refuses as entered; message() is shown as it stands.
class BudgetValidationException : public std::runtime_error {
public:
    explicit BudgetValidationException(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The workspace already has an active budget; nothing was written.
class ActiveBudgetExistsException : public std::runtime_error {
public:
    ActiveBudgetExistsException();
};

// The dated budget plans of a workspace in `budgets`, always for the signed-in user, and what was
// spent against them. Sums come from the store's "budget_spent"; a creation is the store's
// "budget_create", so the one-active-budget check and the insert are one step.
class BudgetService {
public:
    static inline const QString notAuthenticatedMessage = QStringLiteral("User not authenticated");
    static inline const QString endDateMessage = QStringLiteral("End date must be after start date.");

    explicit BudgetService(Client& client = supabase(), Clock& clock = systemClock());

    Client& client() const { return *m_client; }

    // The workspace's active budget with its spending, or none.
    QCoro::Task<std::optional<BudgetData>> fetchActiveBudget(qint64 workspaceId) const;
    // Every budget of the workspace, newest created first, each with its spending.
    QCoro::Task<QList<BudgetData>> fetchAllBudgets(qint64 workspaceId) const;
    // Throws BudgetValidationException for an end day not after the start day (before any request)
    // or an unknown rule, ActiveBudgetExistsException while one is active.
    QCoro::Task<BudgetData> createBudget(CreateBudgetInput input) const;
    // Only the income: the amounts stay as stored.
    QCoro::Task<void> updateIncome(QString budgetId, double income) const;
    // The rule's split of `income` and the income; "Custom" writes the income alone, keeping the
    // stored split. False for any failure, a missing row included.
    QCoro::Task<bool> saveBudgetPlan(QString budgetId, QString rule, double income) const;
    // The rule's split of `income`; the income stays. "Custom" keeps the stored split and writes
    // nothing.
    QCoro::Task<void> updateBudgetRule(QString rule, QString budgetId, double income) const;
    // "core", "growth" or "savings"; any other name throws std::invalid_argument before any request.
    QCoro::Task<void> updateBusinessBucket(QString bucket, QString budgetId, double amount) const;
    // False for any failure, a missing row included.
    QCoro::Task<bool> deleteBudget(QString budgetId) const;

    // income × percent ÷ 100 per bucket, in whole cents; "Custom" takes the custom percentages.
    // Throws BudgetValidationException "Unknown rule: X".
    static BudgetAmounts calculateAmounts(const QString& rule, double income, double customNeeds = 0,
                                          double customWants = 0, double customSavings = 0);

    // The rules below are public so they can be tested one by one.
    QString _uid() const;
    // "<rule> Budget – <Mon> <yyyy>" with the current month in English.
    QString _defaultName(const QString& rule) const;
    static QString _fmt(const QDate& date);
    // The spending of each budget, in the order of `ids`. It takes the client, not the service: a
    // read may outlive the service that started it.
    static QCoro::Task<QList<SpentAmounts>> _fetchSpent(Client& client, QStringList ids, qint64 workspaceId);

private:
    Client* m_client;
    Clock* m_clock;
};
