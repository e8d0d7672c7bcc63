#pragma once

#include "platform/ui/load_generation.h"
#include "services/reports/category_breakdown.h"
#include "services/reports/income_vs_expense.h"
#include "services/reports/monthly_expense.h"
#include "services/reports/monthly_income.h"
#include "services/reports/report_advice.h"
#include "services/reports/reports_service.h"
#include "services/reports/top_revenue_item.h"
#include "services/reports/top_volume_item.h"
#include "services/reports/workspace_info.h"

#include <optional>

#include <QWidget>
#include <qcoro/qcorotask.h>

class BarChart;
class LineChart;
class MoneyFormat;
class PullToRefresh;
class QScrollArea;
class QVBoxLayout;
class ReportCard;
class ReportsHeader;
class RingChart;
class BestSellerTab;
class ReportsWorkspacePicker;
class StaleReload;

// The reports tab: six months of totals, the expense and income lines, this month's categories,
// income against expenses, the best sellers and the advice, for one workspace. The shell hands in
// its active workspace; the page's own picker changes only what the page shows, until the shell
// switches again. When `records` changes the page reloads quietly, at once when shown, else when
// next shown.
class ReportsPage : public QWidget {
    Q_OBJECT

public:
    // On the process-wide client.
    explicit ReportsPage(qint64 workspaceId, QWidget* parent = nullptr);
    ReportsPage(qint64 workspaceId, ReportsService service, QWidget* parent = nullptr);
    ~ReportsPage() override;

    // The shell's active workspace: a new id is shown and loaded; the same id changes nothing, so a
    // choice made in the page's picker stays.
    void setWorkspaceId(qint64 workspaceId);

    // The page's state, as the screen shows it.
    qint64 workspaceId() const { return m_workspaceId; }
    const QList<WorkspaceInfo>& workspaces() const { return m_workspaces; }
    bool loadingWorkspaces() const { return m_loadingWorkspaces; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    std::optional<int> touchedIndex() const { return m_touchedIndex; }
    bool showRevenue() const { return m_showRevenue; }
    const QList<MonthlyExpense>& monthlyExpenses() const { return m_monthlyExpenses; }
    const QList<MonthlyIncome>& monthlyIncome() const { return m_monthlyIncome; }
    const QList<CategoryBreakdown>& categories() const { return m_categories; }
    const QList<IncomeVsExpense>& incomeVsExpense() const { return m_incomeVsExpense; }
    const QList<TopRevenueItem>& topRevenue() const { return m_topRevenue; }
    const QList<TopVolumeItem>& topVolume() const { return m_topVolume; }

    // Starts a chart load, as pull-to-refresh and retry do.
    void reload();

signals:
    // The newest chart load has ended and is shown (its results or its error view).
    void chartsApplied();

private:
    QCoro::Task<void> _init();
    QCoro::Task<void> _loadWorkspaces();
    // Quiet: the cards shown stay until the answer arrives (a reload after the records changed).
    QCoro::Task<void> _loadCharts(bool quiet = false);
    void _onWorkspaceChanged(qint64 id);

    // Builds the part under the picker again from the state: progress, error view or the cards.
    void build();
    void updatePicker();
    MoneyFormat _fmt() const;
    ReportAdvice::Texts adviceTexts() const;

    QWidget* _workspaceDropdown();
    QWidget* _kpiRow();
    QWidget* _kpiTile(const QString& name, char32_t icon, const QString& labelKey,
                      std::optional<double> value, QRgb colour);
    QWidget* _expenseLineSection();
    QWidget* _incomeLineSection();
    LineChart* _buildLineChart(const QString& name, QRgb colour, const QList<double>& values,
                               const QStringList& labels);
    QWidget* _pieChartSection();
    RingChart* _buildPieChart();
    QWidget* _pieLegend();
    QWidget* _barChartSection();
    BarChart* _buildBarChart();
    QWidget* _legendDot(QRgb colour, const QString& text);
    QWidget* _topSellersSection();
    BestSellerTab* _topTab(const QString& name, char32_t icon, const QString& labelKey, bool revenue);
    void _fillSellerList();
    QWidget* _revenueList();
    QWidget* _volumeList();
    ReportCard* _card(const QString& name, int padding = -1);
    QWidget* _cardHeader(char32_t icon, QRgb colour, const QString& titleKey, const QString& subtitleKey);
    QWidget* _emptyChart(const QString& name, const QString& textKey);
    QWidget* _errorView();
    QWidget* _adviceTile(const QString& name, const ReportAdvice::Advice& advice);
    QWidget* _aiAdvisorCard();

    // The shell's last id, to tell a new one from a repeat.
    qint64 m_shellWorkspaceId;

    qint64 m_workspaceId;
    QList<WorkspaceInfo> m_workspaces;
    QList<MonthlyExpense> m_monthlyExpenses;
    QList<MonthlyIncome> m_monthlyIncome;
    QList<CategoryBreakdown> m_categories;
    QList<IncomeVsExpense> m_incomeVsExpense;
    QList<TopRevenueItem> m_topRevenue;
    QList<TopVolumeItem> m_topVolume;
    bool m_loadingWorkspaces = true;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<int> m_touchedIndex;
    bool m_showRevenue = true;

    // Only the newest chart load's answer is applied.
    LoadGeneration m_loads;
    ReportsService m_service;

    ReportsHeader* m_header = nullptr;
    PullToRefresh* m_refresh = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    ReportsWorkspacePicker* m_picker = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_sellerList = nullptr;
    BestSellerTab* m_revenueTab = nullptr;
    BestSellerTab* m_volumeTab = nullptr;
    StaleReload* m_stale = nullptr;
};
