#pragma once

#include "platform/ui/load_generation.h"
#include "services/planning/goal.h"
#include "services/planning/goals_service.h"

#include <optional>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <qcoro/qcorotask.h>

class Clock;
class GoalCardMotion;
class GoalsListView;
class GoalsModel;
class PremiumFab;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class PullToRefresh;
class StaleReload;

// The savings goals of one workspace: a summary over all of them, then the open and the completed
// goals as one painted list read a page at a time in the store's order. A goal card opens the goal
// sheet to edit it; "Add money" adds to it (completing it at the target); a swipe toward the start,
// the Delete key or the context menu asks, then removes it at once and puts it back at the top of
// its part when the store refuses. After the user's own change the shown goals and the figures are
// read again; they reload quietly when the goals changed elsewhere.
//
// Object names: "goalsPage", "goalsBack", "goalsCount", "goalsDate", "goalsLoading", "goalsError"
// (retry "goalsRetry"), "goalsEmpty" (button "goalsEmptyCreate"), "goalsList" (the list view),
// "goalsSummary" ("goalsActiveCount", "goalsCompletedCount", "goalsTotalTarget"), "goalsAdd"; the
// add-money dialog "goalAddMoneyDialog" with "goalAddMoneyAmount", "goalAddMoneyConfirm" and
// "goalAddMoneyCancel".
class Goals : public QWidget {
    Q_OBJECT

public:
    Goals(qint64 workspaceId, GoalsService service, Clock& clock, QWidget* parent = nullptr);
    explicit Goals(qint64 workspaceId, QWidget* parent = nullptr);
    ~Goals() override;

    qint64 workspaceId() const { return m_workspaceId; }
    // Another workspace loads its goals; the same one does nothing.
    void setWorkspaceId(qint64 workspaceId);

    // The goals loaded so far (pages of the list), in its order.
    const QList<Goal>& goals() const;
    const GoalsSummary& summary() const { return m_summary; }
    GoalsListView* view() const { return m_view; }
    GoalsModel* model() const { return m_model; }
    GoalCardMotion* motion() const { return m_motion; }
    bool isLoading() const { return m_loading; }
    const QString& error() const { return m_error; }

    // A full load: the loading view shows until the answer comes.
    void _loadGoals();
    void _openGoalSheet(std::optional<Goal> existing = std::nullopt);
    void _showAddMoneyDialog(const Goal& goal);
    void _deleteGoal(const Goal& goal);
    void _showSnack(const QString& message, bool isError = false);

protected:
    void resizeEvent(QResizeEvent* event) override;

signals:
    // A load, an addition or a delete has been answered (for tests and the hub).
    void settled();

private:
    QCoro::Task<void> load(bool quiet);
    QCoro::Task<void> loadMore();
    QCoro::Task<void> addMoney(Goal goal, double amount);
    QCoro::Task<void> remove(Goal goal);
    // After the user's own change: the shown goals and the figures are read again, quietly.
    void refreshAfterChange();
    void askToDelete(const Goal& goal, std::function<void(bool)> done);
    void showBody();
    void playEntrance();
    QWidget* buildHeader();
    QWidget* buildSummary();

    qint64 m_workspaceId;
    GoalsService m_service;
    Clock& m_clock;
    GoalsSummary m_summary;
    bool m_loading = true;
    QString m_error;
    LoadGeneration m_loads;
    QVariantAnimation m_entrance;
    GoalCardMotion* m_motion = nullptr;
    GoalsModel* m_model = nullptr;
    GoalsListView* m_view = nullptr;
    PremiumFab* m_fab = nullptr;
    StaleReload* m_stale = nullptr;
    QLabel* m_count = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_loadingView = nullptr;
    QWidget* m_errorView = nullptr;
    QWidget* m_emptyView = nullptr;
    PullToRefresh* m_refresh = nullptr;
    QWidget* m_listPage = nullptr;
    QLabel* m_activeCount = nullptr;
    QLabel* m_completedCount = nullptr;
    QLabel* m_totalTarget = nullptr;
};
