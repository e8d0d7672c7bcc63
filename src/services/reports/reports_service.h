#pragma once

#include "client/client.h"
#include "platform/device/clock.h"
#include "services/reports/category_breakdown.h"
#include "services/reports/income_vs_expense.h"
#include "services/reports/monthly_expense.h"
#include "services/reports/monthly_income.h"
#include "services/reports/reports_overview.h"
#include "services/reports/top_revenue_item.h"
#include "services/reports/top_volume_item.h"
#include "services/reports/workspace_info.h"

#include <stdexcept>
#include <utility>

#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

// A reports failure; what() is "Exception: " followed by message(), which is the operation's prefix
// followed by the text of the failure it caught.
class ReportsException : public std::runtime_error {
public:
    explicit ReportsException(const QString& message);

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The figures of the reports page, for the signed-in user. Sums, groupings and rankings are made by
// the store's records functions in whole cents; the rules below turn them into the page's lists. A call reads
// the client only before its first wait, so it may outlive the service object.
class ReportsService {
public:
    static inline const QString notAuthenticatedMessage = QStringLiteral("User not authenticated");

    // "Now" comes from `clock`.
    explicit ReportsService(Client& client = supabase(), Clock& clock = systemClock());

    // The client it reads, so a screen can hear of changes to what it shows.
    Client& client() const { return *m_client; }

    // Six months each, oldest first, the current month last.
    QCoro::Task<QList<MonthlyIncome>> getMonthlyIncome(qint64 workspaceId) const;
    QCoro::Task<QList<MonthlyExpense>> getMonthlyExpenses(qint64 workspaceId) const;
    QCoro::Task<QList<IncomeVsExpense>> getIncomeVsExpense(qint64 workspaceId) const;
    // The current month's expenses, largest first; empty without expenses.
    QCoro::Task<QList<CategoryBreakdown>> getCategoryBreakdown(qint64 workspaceId) const;
    // All time, at most five each.
    QCoro::Task<QList<TopRevenueItem>> getTopRevenueItems(qint64 workspaceId) const;
    QCoro::Task<QList<TopVolumeItem>> getTopVolumeItems(qint64 workspaceId) const;
    // Highest id first.
    QCoro::Task<QList<WorkspaceInfo>> getWorkspaces() const;
    // Everything the page shows at once, from one request: the same figures as the six calls above.
    QCoro::Task<ReportsOverview> getReport(qint64 workspaceId) const;

    // The rules below are public so they can be tested one by one, with their own "now".

    QString _uid() const;
    // English "Mon yy", whatever the language: "Mar 26".
    static QString _monthKey(const QDateTime& localTime);
    // The first local instant of the 1st of the month `offset` months from now's (midnight, or the
    // hour after a skipped midnight); months roll over years.
    static QDateTime _monthStart(const QDateTime& now, int offset);
    // Local time as ISO-8601 with milliseconds and no offset; the store reads it as local time.
    static QString _localBound(const QDateTime& localTime);
    // The six month keys of the window, oldest first.
    static QStringList _sixMonthKeys(const QDateTime& now);
    // Sums of "amount" per month of the window; rows of other months count nowhere.
    static QList<std::pair<QString, double>> _monthlyAmounts(const QJsonArray& rows, const QDateTime& now);
    static QList<IncomeVsExpense> _incomeVsExpense(const QJsonArray& rows, const QDateTime& now);
    // Grouped by exact text; null joins "Other".
    static QList<CategoryBreakdown> _categoryBreakdown(const QJsonArray& rows);
    // Names trimmed, case kept, blanks skipped.
    static QList<TopRevenueItem> _topRevenue(const QJsonArray& rows);
    static QList<TopVolumeItem> _topVolume(const QJsonArray& rows);

private:
    Client* m_client;
    Clock* m_clock;
};
