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
class QProgressBar;
class QPropertyAnimation;
class QStackedWidget;
class QToolButton;
class StaleReload;
class TaskListModel;
class TaskListView;
class TaskMotion;

// Tab 1 of the shell and the planning hub of one workspace: the goals summary, the ways into the
// bills and budget pages, and the task list in an open and a completed section. The list is a view
// over a model that reads the store a page at a time, the next page as it is scrolled to its end;
// the sections' counts are the store's. Ticks and deletes show at once and are put back when the
// write fails. Late answers lose: a load for an earlier workspace never replaces the current list.
// When `tasks` or `goals` change (the user's own writes included), it reloads quietly, reading
// again as many rows as it holds, so the scroll position stays.
//
// Object names: "tasksPage", "tasksHeaderDate", "tasksPendingPill", "tasksLoading", "tasksError"
// (with "tasksErrorText", "tasksRetry"), "tasksContent", "tasksGoalsCard" (with
// "tasksGoalsSubtitle", "tasksGoalsPercent", "tasksGoalsIcon"), "tasksBillsRow", "tasksBudgetRow",
// "tasksEmpty" (with "tasksEmptyAdd"), "tasksList" (a TaskListView), "tasksAddButton".
class TasksPage : public QWidget {
    Q_OBJECT

public:
    TasksPage(qint64 workspaceId, bool isBusiness, QWidget* parent = nullptr);
    TasksPage(qint64 workspaceId, bool isBusiness, TaskService service, QWidget* parent = nullptr);
    ~TasksPage() override;

    // The shell's workspace: another id loads tasks and goals again.
    void setWorkspace(qint64 workspaceId, bool isBusiness);

    qint64 workspaceId() const { return m_workspaceId; }
    const QList<Task>& tasks() const;
    TaskListModel* listModel() const { return m_model; }
    TaskListView* listView() const { return m_view; }
    TaskMotion* motion() const { return m_motion; }
    // Rows asked for a page; a test asks for short pages.
    void setPageSize(int rows) { m_pageSize = qMax(1, rows); }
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
    void foldHub(int scrolled);
    QWidget* buildList(QWidget* parent);
    QWidget* buildGoalsCard(QWidget* parent);
    void fitGoalsCard();
    QWidget* buildHubCard(QWidget* parent);
    QWidget* buildEmpty(QWidget* parent);
    void applyState();
    void applyHeader();
    void applyGoals();
    void applyList();
    // The list anew, keeping the scroll position and the current task.
    void replaceList(QList<Task> tasks, qint64 open, qint64 completed, bool hasMore);
    void askToDelete(const QString& id);
    void pressTick(const QString& id);
    void placeAddButton();
    void openPlanningPage(int which);
    void startLoads(bool quiet = false);

    QCoro::Task<void> _loadTasks(bool quiet = false);
    QCoro::Task<void> _loadMore();
    QCoro::Task<void> _loadGoals();
    QCoro::Task<void> _submit(std::optional<Task> existing, QString title, std::optional<QString> description,
                              std::optional<QDateTime> dueDate);
    QCoro::Task<void> _toggleTask(Task task);
    QCoro::Task<void> _deleteTask(Task task);
    void _snack(const QString& text);

    qint64 m_workspaceId;
    bool m_isBusiness;
    TaskService m_service;
    bool m_loading = true;
    std::optional<QString> m_error;
    TaskGoalsSummary m_goals;
    bool m_goalsLoading = true;
    // A list read and a next page share one generation: a new list drops a page on its way.
    LoadGeneration m_taskLoads;
    int m_pageSize = TaskService::defaultPageSize;
    LoadGeneration m_goalLoads;
    int m_refreshing = 0;

    QLabel* m_headerDate = nullptr;
    QLabel* m_pendingPill = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_loadingView = nullptr;
    QWidget* m_errorView = nullptr;
    QLabel* m_errorText = nullptr;
    QWidget* m_contentPage = nullptr;
    PullToRefresh* m_content = nullptr;
    QLabel* m_goalsIcon = nullptr;
    QLabel* m_goalsSubtitle = nullptr;
    QLabel* m_goalsPercent = nullptr;
    QLabel* m_goalsPills = nullptr;
    QProgressBar* m_goalsBar = nullptr;
    QPropertyAnimation* m_goalsBarFill = nullptr;
    QWidget* m_goalsPillRow = nullptr;
    QLabel* m_goalsActive = nullptr;
    QLabel* m_goalsDone = nullptr;
    QWidget* m_empty = nullptr;
    QStackedWidget* m_listStack = nullptr;
    QWidget* m_hub = nullptr;
    TaskListModel* m_model = nullptr;
    TaskListView* m_view = nullptr;
    TaskMotion* m_motion = nullptr;
    QToolButton* m_add = nullptr;
    StaleReload* m_stale = nullptr;
};
