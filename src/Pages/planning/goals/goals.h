#pragma once

#include "platform/ui/load_generation.h"
#include "services/planning/goal.h"
#include "services/planning/goals_service.h"

#include <optional>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class Clock;
class GradientProgressBar;
class PremiumFab;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class PullToRefresh;
class StaleReload;

// The savings goals of one workspace: a summary, the active and the completed goals. A goal card
// opens the goal sheet to edit it; "Add money" adds to it (completing it at the target); a swipe
// toward the start or the Delete key asks, then removes it at once and puts it back at the top when
// the store refuses. The list reloads quietly when the goals changed elsewhere.
//
// Object names: "goalsPage", "goalsBack", "goalsCount", "goalsDate", "goalsLoading", "goalsError"
// (retry "goalsRetry"), "goalsEmpty" (button "goalsEmptyCreate"), "goalsList", "goalsSummary"
// ("goalsActiveCount", "goalsCompletedCount", "goalsTotalTarget"), "goalsActiveSection",
// "goalsCompletedSection", "goalsAdd"; each goal a "goalRow" holding "goalCard", "goalPercent",
// "goalDue", "goalProgress" and, while active, "goalAddMoney" (the goal's id in property "goalId");
// the add-money dialog "goalAddMoneyDialog" with "goalAddMoneyAmount", "goalAddMoneyConfirm" and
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

    const QList<Goal>& goals() const { return m_goals; }
    bool isLoading() const { return m_loading; }
    const QString& error() const { return m_error; }

    // A full load: the loading view shows until the answer comes.
    void _loadGoals();
    void _openGoalSheet(std::optional<Goal> existing = std::nullopt);
    void _showAddMoneyDialog(const Goal& goal);
    void _deleteGoal(const Goal& goal);
    void _showSnack(const QString& message, bool isError = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

signals:
    // A load, an addition or a delete has been answered (for tests and the hub).
    void settled();

private:
    QCoro::Task<void> load(bool quiet);
    QCoro::Task<void> addMoney(Goal goal, double amount);
    QCoro::Task<void> remove(Goal goal);
    void askToDelete(const Goal& goal, std::function<void(bool)> done);
    void replace(const Goal& stored);
    void showBody();
    void rebuildList();
    QWidget* buildHeader();
    QWidget* buildSummary();
    QWidget* buildSection(bool completed, const QList<Goal>& goals);
    QWidget* goalCard(const Goal& goal);

    qint64 m_workspaceId;
    GoalsService m_service;
    Clock& m_clock;
    QList<Goal> m_goals;
    bool m_loading = true;
    QString m_error;
    LoadGeneration m_loads;
    // What each bar shows now, so a changed goal's bar moves on from there.
    QHash<QString, QPointer<GradientProgressBar>> m_bars;
    QHash<QString, double> m_shownFractions;
    PremiumFab* m_fab = nullptr;
    StaleReload* m_stale = nullptr;
    QLabel* m_count = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_loadingView = nullptr;
    QWidget* m_errorView = nullptr;
    QWidget* m_emptyView = nullptr;
    PullToRefresh* m_refresh = nullptr;
    QWidget* m_listContent = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
};
