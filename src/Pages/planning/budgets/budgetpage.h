#pragma once

#include "platform/ui/load_generation.h"
#include "services/planning/budget_data.h"
#include "services/planning/budget_service.h"

#include <optional>

#include <QList>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <qcoro/qcorotask.h>

class BudgetModeSwitch;
class BusyButton;
class ErrorView;
class QLineEdit;
class QPropertyAnimation;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class StaleReload;
class SwipeRow;

// The budget planner of one workspace: the active budget in a personal or a business view (a
// choice of the page only), its income, rule and business buckets, what was spent per bucket, the
// workspace's other budgets, deletion, and the create sheet when none is active. A failed read shows
// an error view with a retry; a failed income or rule change is reported and the page reloads.
// Late answers lose; a change of the budgets or records elsewhere reloads it quietly.
//
// Object names: "budgetPage", "budgetBack", "budgetDelete", "budgetLoading", "budgetError" (with
// "budgetRetry"), "budgetEmpty" (with "budgetCreate"), "budgetBody", "budgetBanner",
// "budgetBannerDays", "budgetModePersonal", "budgetModeBusiness", "budgetIncomeField",
// "budgetIncomeConfirm", "budgetRule_<rule>", "budgetTile_<bucket>", "budgetDonut",
// "budgetDonutTotal", "budgetUsage_<bucket>", "budgetSavingsTile", "budgetHistory",
// "budgetHistoryCount", "budgetHistorySwipe" (a history card's swipe to delete, with
// "budgetHistoryCard" and "budgetHistoryDelete"), "budgetCategoryTab_<Needs|Wants>",
// "budgetCategoryChips", "budgetSave".
class Budgetpage : public QWidget {
    Q_OBJECT

public:
    enum class Mode { Personal, Business };

    explicit Budgetpage(qint64 workspaceId, QWidget* parent = nullptr);
    Budgetpage(qint64 workspaceId, BudgetService service, QWidget* parent = nullptr);
    ~Budgetpage() override;

    qint64 workspaceId() const { return m_workspaceId; }
    const std::optional<BudgetData>& active() const { return m_active; }
    const QList<BudgetData>& allBudgets() const { return m_allBudgets; }
    bool isLoading() const { return m_loading; }
    Mode mode() const { return m_mode; }
    QString selectedRule() const { return m_selectedRule; }
    QString selectedCategory() const { return m_selectedCategory; }

    void setMode(Mode mode);
    void startLoad(bool quiet = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildError();
    QWidget* buildEmpty();
    void showState();
    // Fades the shown state in, unless animations are switched off.
    void fadeIn();
    void rebuildBody();
    QWidget* card(const QString& captionKey, QWidget* content);
    QWidget* banner(const BudgetData& budget);
    QWidget* incomeCard(const BudgetData& budget);
    QWidget* ruleCard();
    QWidget* personalTiles(const BudgetData& budget);
    QWidget* spendingOverview(const BudgetData& budget);
    QWidget* categorySection();
    void selectCategory(const QString& value);
    void fillCategoryChips();
    // Draws the change from `before` lit to `after` lit among `chips`.
    void relight(QVariantAnimation& look, const QList<QPointer<QPushButton>>& chips, QPushButton* before,
                 QPushButton* after);
    QWidget* usage(const BudgetData& budget, bool business);
    QWidget* usageRow(const QString& bucket, double target, double spent);
    QWidget* savingsTile(double spent, double target);
    QWidget* businessTiles(const BudgetData& budget);
    QWidget* history(bool all);
    QWidget* historySwipe(const BudgetData& budget);
    QWidget* historyCard(const BudgetData& budget);

    QCoro::Task<void> _loadData(bool quiet);
    void _openCreateSheet();
    void _onIncomeSubmit();
    QCoro::Task<void> _changeIncome(QString id, double income);
    void _onRuleChange(const QString& rule);
    QCoro::Task<void> _changeRule(QString rule, QString id, double income);
    QCoro::Task<void> _save();
    void _editBusinessBucket(const BudgetData& budget, const QString& bucket);
    QCoro::Task<void> _confirmDelete(BudgetData budget);
    QCoro::Task<void> _swipeDelete(QPointer<SwipeRow> row, BudgetData budget);
    void snack(const QString& text, bool error);

    qint64 m_workspaceId;
    BudgetService m_service;
    LoadGeneration m_loads;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<BudgetData> m_active;
    QList<BudgetData> m_allBudgets;
    Mode m_mode = Mode::Personal;
    QString m_selectedRule = QStringLiteral("50/30/20");
    QString m_selectedCategory = QStringLiteral("Needs");
    bool m_editingIncome = false;
    bool m_saving = false;
    bool m_createOpen = false;

    QStackedWidget* m_stack = nullptr;
    QWidget* m_loadingView = nullptr;
    ErrorView* m_errorView = nullptr;
    QWidget* m_emptyView = nullptr;
    QVBoxLayout* m_emptyHistory = nullptr;
    QWidget* m_bodyView = nullptr;
    QToolButton* m_delete = nullptr;
    QLineEdit* m_income = nullptr;
    QPushButton* m_incomeConfirm = nullptr;
    BusyButton* m_saveButton = nullptr;
    QPointer<BudgetModeSwitch> m_modeSwitch;
    QList<QPointer<QPushButton>> m_ruleChips;
    QList<QPointer<QPushButton>> m_categoryTabs;
    QPointer<QWidget> m_categoryChips;
    QVariantAnimation m_ruleLook;
    QVariantAnimation m_categoryLook;
    // The budget the body was last built for: the same one shown again keeps its scroll.
    QString m_shownBudgetId;
    StaleReload* m_stale = nullptr;
    QPointer<QPropertyAnimation> m_fade;
    bool m_fadeNext = false;
};
