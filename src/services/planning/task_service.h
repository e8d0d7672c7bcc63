#pragma once

#include "client/client.h"
#include "services/planning/task.h"

#include <optional>
#include <stdexcept>

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

// What the planning hub shows of a workspace's savings goals, counted by the store.
struct TaskGoalsSummary {
    qint64 total = 0;
    qint64 completed = 0;
    // The mean of each goal's saved share of its target (each within 0..1); 0 without goals.
    double averageProgress = 0;

    bool allDone() const { return total > 0 && completed == total; }
    friend bool operator==(const TaskGoalsSummary&, const TaskGoalsSummary&) = default;
};

// One page of a workspace's tasks in the list's order, with the counts of the whole list.
struct TaskPage {
    QList<Task> tasks;
    // Rows follow this page.
    bool hasMore = false;
    // Open and completed tasks of the workspace, counted by the store, whatever is loaded.
    qint64 open = 0;
    qint64 completed = 0;
};

// A failure the task service raises itself.
class TaskException : public std::runtime_error {
public:
    explicit TaskException(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The only reader and writer of `tasks`, always for the signed-in user; backend errors reach the
// caller unchanged. A call reads the client only before its first wait.
class TaskService {
public:
    static inline const QString notAuthenticatedMessage = QStringLiteral("User not authenticated");

    explicit TaskService(Client& client = supabase());

    Client& client() const { return *m_client; }

    static constexpr int defaultPageSize = 50;
    // Pages up to this many rows are converted on the calling thread (tens of microseconds).
    static constexpr qint64 rowsConvertedInPlace = 200;

    // Open before completed, then by due time (undated last), then newest first.
    QCoro::Task<QList<Task>> getTasks(qint64 workspaceId) const;
    // `count` tasks from row `from` of the same order, ties broken by id, so consecutive pages
    // join without gaps or repeats; a page larger than rowsConvertedInPlace is converted off the
    // calling thread.
    QCoro::Task<TaskPage> getTaskPage(qint64 workspaceId, qint64 from, qint64 count = defaultPageSize) const;
    // The title and description are trimmed here; a blank description is stored as empty text.
    QCoro::Task<Task> createTask(QString title, std::optional<QString> description,
                                 std::optional<QDateTime> dueDate, qint64 workspaceId) const;
    // Writes the title, description and due date; the completion only changes by toggleTask.
    QCoro::Task<Task> updateTask(Task task) const;
    QCoro::Task<void> toggleTask(QString id, bool isCompleted) const;
    QCoro::Task<void> deleteTask(QString id) const;
    // The hub's goals card: how many goals the workspace has, how many are completed, and their
    // average progress, in one aggregate.
    QCoro::Task<TaskGoalsSummary> getGoalsSummary(qint64 workspaceId) const;

    // The session's user id; throws notAuthenticatedMessage without a session.
    QString _uid() const;
    // UTC ISO-8601 with milliseconds and "Z", or null.
    static QJsonValue _dueText(const std::optional<QDateTime>& dueDate);
    static TaskGoalsSummary _goalsSummary(const QJsonValue& answer);
    static TaskPage _page(const QJsonValue& answer);

private:
    Client* m_client;
};
