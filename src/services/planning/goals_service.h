#pragma once

#include "client/client.h"
#include "platform/money/money.h"
#include "services/planning/goal.h"

#include <optional>
#include <stdexcept>

#include <QDate>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

// The goals screen's figures over every goal of a workspace, however many pages are shown.
struct GoalsSummary {
    qint64 total = 0;
    qint64 completed = 0;
    // The sum of the targets; none when it does not fit the money unit.
    std::optional<Money> target;

    qint64 active() const { return total - completed; }
    friend bool operator==(const GoalsSummary&, const GoalsSummary&) = default;
};

// A failure the goals service raises itself; what() is "Exception: " followed by message().
class GoalsException : public std::runtime_error {
public:
    explicit GoalsException(const QString& message);

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The only writer of `goals`, always for the signed-in user; backend errors reach the caller
// unchanged. A call reads the client only before its first wait, so it may outlive the service.
class GoalsService {
public:
    static inline const QString notAuthenticatedMessage = QStringLiteral("User not authenticated");

    explicit GoalsService(Client& client = supabase());

    // The client it reads, so a screen can hear of changes to what it shows.
    Client& client() const { return *m_client; }

    // The workspace's goals, newest first, no limit.
    QCoro::Task<QList<Goal>> getGoals(qint64 workspaceId) const;
    static constexpr int pageSize = 50;
    // `limit` goals of the workspace from `offset` on, in the screen's order: goals not completed
    // first, then the completed ones, each newest first (ties by the key), read by the store.
    QCoro::Task<QList<Goal>> getGoalsPage(qint64 workspaceId, qint64 offset, int limit = pageSize) const;
    // The first `count` goals in that order, read a store page at a time (a reload of what is shown).
    QCoro::Task<QList<Goal>> getFirstGoals(qint64 workspaceId, qint64 count) const;
    // Counts and the targets' sum over all the workspace's goals, by one aggregate.
    QCoro::Task<GoalsSummary> getSummary(qint64 workspaceId) const;
    static GoalsSummary _summary(const QJsonValue& answer);
    // A new "active" goal with nothing saved; the deadline is written as its calendar day.
    QCoro::Task<Goal> createGoal(qint64 workspaceId, QString title, double targetAmount,
                                 std::optional<QDate> deadline) const;
    // Writes title, target, status and deadline (none clears it); never the saved amount.
    QCoro::Task<Goal> updateGoal(Goal goal) const;
    // Adds `amount` to what is saved and sets the status from the sum ("completed" from the target
    // on, else "active", which reopens a completed goal), in one store function: two additions at
    // the same moment both count.
    QCoro::Task<Goal> addMoney(QString id, double amount) const;
    // A missing row is no error.
    QCoro::Task<void> deleteGoal(QString id) const;

    // The session's user id; throws notAuthenticatedMessage without a session.
    QString _uid() const;

private:
    Client* m_client;
};
