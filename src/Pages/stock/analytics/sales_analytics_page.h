#pragma once

#include "Pages/stock/common/shop_tabs.h"
#include "platform/ui/load_generation.h"
#include "services/stock/sales_chart_service.h"

#include <functional>
#include <optional>

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class AnalyticsCard;
class AnalyticsChart;
class AnalyticsKpiCard;
class ErrorView;
class PullToRefresh;
class QButtonGroup;
class QGridLayout;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class TopProductsChart;

// Shop tab 6: today's four figures and five chart cards (the revenue trend over 7 days, 30 days
// or 12 months; revenue and profit per month; the best sellers; today's sales per hour; revenue
// per weekday), each with its insight sentence. Two columns from a content width of 900, one
// below. It reloads quietly when the shop's sales or products change, and on pull or retry.
class SalesAnalyticsPage : public QWidget {
    Q_OBJECT

public:
    explicit SalesAnalyticsPage(const ShopTabContext& context = {},
                                SalesChartService service = SalesChartService(), QWidget* parent = nullptr);

    // The full load: the dashboard with the selected range, then the weekdays (whose failure only
    // empties their card). A newer load wins over an older one that answers later.
    void _loadAll();
    // Reloads only the trend for `range`; the same range as the selected one does nothing. When
    // the load fails the selector goes back to the range whose points are shown.
    void _onRangeChanged(SalesTrendRange range);

    bool isLoading() const { return m_loading; }
    bool isTrendLoading() const { return m_trendLoading; }
    const std::optional<QString>& errorText() const { return m_error; }
    SalesTrendRange range() const { return m_range; }
    const QList<SalesTrendPoint>& trendPoints() const { return m_trendPoints; }
    const std::optional<SalesDashboardData>& data() const { return m_data; }
    bool isWide() const { return m_wide; }

    // The money text of the figures and axes: the shop's whole-unit format.
    QString _formatCurrency(double amount) const;

signals:
    // The newest full load, or the newest range load, has answered (either way).
    void loadFinished();
    void trendFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<void> loadAll(bool quiet);
    QCoro::Task<void> loadRange(SalesTrendRange range);
    void showFigures(std::optional<SalesDashboardData> data, QList<SalesDayPoint> weekdays,
                     SalesTrendRange range);
    void applyState();
    void fillCards();
    void fillTrend();
    void placeCards();
    void applyColours(const Palette& palette);
    void checkRange(SalesTrendRange range);
    void prepareStep(int index);
    QStringList chartSamples() const;

    SalesChartService m_service;
    Palette m_palette;
    std::optional<SalesDashboardData> m_data;
    QList<SalesTrendPoint> m_trendPoints;
    // The range whose points the trend card shows.
    SalesTrendRange m_shownRange = SalesTrendRange::day7;
    QList<SalesDayPoint> m_weekdayPoints;
    SalesTrendRange m_range = SalesTrendRange::day7;
    bool m_loading = true;
    bool m_trendLoading = false;
    std::optional<QString> m_error;
    LoadGeneration m_loads;
    LoadGeneration m_trendLoads;
    bool m_wide = false;
    bool m_kpiRow = true;
    bool m_placed = false;
    // The cards are laid out and their fonts drawn once (prepareStep); an answer that comes
    // earlier waits in m_arrival.
    bool m_prepared = false;
    std::function<void()> m_arrival;

    QStackedWidget* m_body = nullptr;
    QWidget* m_skeleton = nullptr;
    ErrorView* m_errorView = nullptr;
    QScrollArea* m_scroll = nullptr;
    PullToRefresh* m_pull = nullptr;
    PullToRefresh* m_errorPull = nullptr;
    QWidget* m_content = nullptr;
    QGridLayout* m_kpiGrid = nullptr;
    QGridLayout* m_cardGrid = nullptr;
    QVBoxLayout* m_leftColumn = nullptr;
    QVBoxLayout* m_rightColumn = nullptr;
    QList<AnalyticsKpiCard*> m_kpis;
    AnalyticsCard* m_trendCard = nullptr;
    AnalyticsCard* m_revenueProfitCard = nullptr;
    AnalyticsCard* m_topCard = nullptr;
    AnalyticsCard* m_hourCard = nullptr;
    AnalyticsCard* m_weekdayCard = nullptr;
    AnalyticsChart* m_trendChart = nullptr;
    AnalyticsChart* m_revenueProfitChart = nullptr;
    TopProductsChart* m_topChart = nullptr;
    AnalyticsChart* m_hourChart = nullptr;
    AnalyticsChart* m_weekdayChart = nullptr;
    QButtonGroup* m_rangeGroup = nullptr;
};
