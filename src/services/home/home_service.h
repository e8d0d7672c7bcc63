#pragma once

#include "client/client.h"
#include "platform/device/clock.h"
#include "services/planning/goal.h"
#include "services/planning/task.h"
#include "services/records/record.h"

#include <optional>

#include <QList>
#include <QString>
#include <QTimeZone>
#include <qcoro/qcorotask.h>

// What one dashboard load brings: the user's name, today's records sums and shop figures, and the
// three previews already cut to size.
struct HomeDashboardData {
    std::optional<QString> userName;
    RecordSummary today;
    // The shop's sums of today; 0 unless the load was for the business workspace.
    double posRevenue = 0;
    double posProfit = 0;
    QList<Record> recentRecords; // newest first, at most kRecentRecords
    QList<Goal> openGoals;       // newest first, not completed, at most kOpenGoals
    QList<Task> pendingTasks;    // the task list's order, not completed, at most kPendingTasks
};

// The dashboard's reads and its one write of its own. It reads the whole tab by the store's
// "home_dashboard" (the name, the records' and the shop's sums of today, the three previews) and
// fails as a whole when any part fails, the shop's sums included in the personal workspace.
class HomeService {
public:
    static constexpr int kRecentRecords = 5;
    static constexpr int kOpenGoals = 3;
    static constexpr int kPendingTasks = 3;

    explicit HomeService(Client& client = supabase(), Clock& clock = systemClock(),
                         QTimeZone zone = QTimeZone::systemTimeZone());

    Client& client() const { return *m_client; }

    // Today is [local midnight, +24 h) on the clock in the zone.
    QCoro::Task<HomeDashboardData> load(qint64 workspaceId, bool isBusiness) const;

    // The id of the workspace's active budget, or none.
    QCoro::Task<std::optional<QString>> activeBudgetId(qint64 workspaceId) const;

    // A quick expense that counts in the budget's spending: the chosen group and, when the
    // workspace has an active budget, its id go with the record.
    QCoro::Task<Record> createQuickExpense(QString category, std::optional<QString> note, qint64 workspaceId,
                                           double amount, QString budgetGroup) const;

    // The budget groups a quick expense may carry.
    static bool isBudgetGroup(const QString& group);

private:
    Client* m_client;
    Clock* m_clock;
    QTimeZone m_zone;
};
