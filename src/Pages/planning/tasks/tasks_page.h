#pragma once

#include "platform/ui/load_generation.h"
#include "services/planning/task.h"
#include "services/planning/task_service.h"

#include <optional>

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class PullToRefresh;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class StaleReload;

// Tab 1 of the shell and the planning hub of one workspace: the goals summary, the ways into the
// bills and budget pages, and the task list in an open and a completed section. Ticks and deletes
// show at once and are put back when the write fails. Late answers lose: a load for an earlier
// workspace never replaces the current list. When `tasks` or `goals` change, it reloads quietly.
//
// Object names: "tasksPage", "tasksHeaderDate", "tasksPendingPill", "tasksLoading", "tasksError"
// (with "tasksErrorText", "tasksRetry"), "tasksContent", "tasksGoalsCard" (with
// "tasksGoalsSubtitle", "tasksGoalsPercent", "tasksGoalsIcon"), "tasksBillsRow", "tasksBudgetRow",
// "tasksEmpty" (with "tasksEmptyAdd"), "tasksPendingSection", "tasksCompletedSection",
// "tasksAddButton".
class TasksPage : public QWidget {
    Q_OBJECT

public:
    TasksPage(qint64 workspaceId, bool isBusiness, QWidget* parent = nullptr);
    TasksPage(qint64 workspaceId, bool isBusiness, TaskService service, QWidget* parent = nullptr);
    ~TasksPage() override;

    // The shell's workspace: another id loads tasks and goals again.
    void setWorkspace(qint64 workspaceId, bool isBusiness);

    qint64 workspaceId() const { return m_workspaceId; }
    const QList<Task>& tasks() const { return m_tasks; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    const TaskGoalsSummary& goals() const { return m_goals; }
    bool goalsLoading() const { return m_goalsLoading; }

    void openTaskSheet(std::optional<Task> existing);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildError();
    QWidget* buildContent();
    QWidget* buildGoalsCard(QWidget* parent);
    QWidget* buildHubCard(QWidget* parent);
    QWidget* buildEmpty(QWidget* parent);
    void applyState();
    void applyHeader();
    void applyGoals();
    void applyList();
    void placeAddButton();
    void openPlanningPage(int which);
    void startLoads(bool quiet = false);

    QCoro::Task<void> _loadTasks(bool quiet = false);
    QCoro::Task<void> _loadGoals();
    QCoro::Task<void> _submit(std::optional<Task> existing, QString title, std::optional<QString> description,
                              std::optional<QDateTime> dueDate);
    QCoro::Task<void> _toggleTask(Task task);
    QCoro::Task<void> _deleteTask(Task task);
    void _snack(const QString& text);

    qint64 m_workspaceId;
    bool m_isBusiness;
    TaskService m_service;
    QList<Task> m_tasks;
    bool m_loading = true;
    std::optional<QString> m_error;
    TaskGoalsSummary m_goals;
    bool m_goalsLoading = true;
    LoadGeneration m_taskLoads;
    LoadGeneration m_goalLoads;
    int m_refreshing = 0;

    QLabel* m_headerDate = nullptr;
    QLabel* m_pendingPill = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_loadingView = nullptr;
    QWidget* m_errorView = nullptr;
    QLabel* m_errorText = nullptr;
    PullToRefresh* m_content = nullptr;
    QLabel* m_goalsIcon = nullptr;
    QLabel* m_goalsSubtitle = nullptr;
    QLabel* m_goalsPercent = nullptr;
    QLabel* m_goalsPills = nullptr;
    QWidget* m_empty = nullptr;
    QVBoxLayout* m_list = nullptr;
    QWidget* m_listHost = nullptr;
    QToolButton* m_add = nullptr;
    StaleReload* m_stale = nullptr;
};
