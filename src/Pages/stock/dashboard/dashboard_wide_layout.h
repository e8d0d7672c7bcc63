#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/dashboard/dashboard_links.h"
#include "services/stock/dashboard_data.h"

#include <QWidget>

class DashboardAiInsightsPanel;
class DashboardInventoryHealthPanel;
class DashboardKpiGrid;
class DashboardLowStockTable;
class DashboardPanelRow;
class DashboardQuickActions;
class DashboardRecentSalesTable;
class DashboardTopProductsRanked;

// The wide dashboard, top to bottom: the title, the key figures, the quick actions, recent sales
// beside the best sellers (3 : 2), low stock beside the inventory health (3 : 2), and the insights.
// Where the two panels of a row cannot hold their rows side by side, they stack.
// The view-all links lead to the checkout (2), the products (1), the alerts (4) and the reports (6).
class DashboardWideLayout : public QWidget {
    Q_OBJECT

public:
    DashboardWideLayout(const DashboardData& data, const Palette& palette, const DashboardLinks& links,
                        QWidget* parent = nullptr);

    DashboardKpiGrid* kpiGrid() const { return m_kpis; }
    DashboardQuickActions* quickActions() const { return m_actions; }
    DashboardRecentSalesTable* recentSales() const { return m_recent; }
    DashboardTopProductsRanked* topProducts() const { return m_top; }
    DashboardLowStockTable* lowStock() const { return m_low; }
    DashboardInventoryHealthPanel* health() const { return m_health; }
    DashboardAiInsightsPanel* insights() const { return m_insights; }
    DashboardPanelRow* salesRow() const { return m_salesRow; }
    DashboardPanelRow* stockRow() const { return m_stockRow; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Palette m_palette;
    DashboardKpiGrid* m_kpis;
    DashboardQuickActions* m_actions;
    DashboardRecentSalesTable* m_recent;
    DashboardTopProductsRanked* m_top;
    DashboardLowStockTable* m_low;
    DashboardInventoryHealthPanel* m_health;
    DashboardAiInsightsPanel* m_insights;
    DashboardPanelRow* m_salesRow;
    DashboardPanelRow* m_stockRow;
};

// A section heading of the wide dashboard: a short bar in the primary colour and the title.
QWidget* dashboardSectionHeader(const QString& title, const Palette& palette, QWidget* parent = nullptr);
