#pragma once

#include "Pages/stock/dashboard/dashboard_links.h"
#include "services/stock/dashboard_data.h"

#include <QDate>
#include <QWidget>

class DashboardMobileHealthCard;
class DashboardMobileInsightsCard;
class DashboardMobileQuickActions;
class DashboardMobileSection;
class DashboardOverviewCard;

// The narrow dashboard in fixed light colours, top to bottom: the overview card, the quick action
// tiles, low stock, best sellers, recent sales, the inventory health and the insights, each under
// its heading; the headings' links lead to the alerts (4), the products (1) and the checkout (2),
// the insights' button to the reports (6). `today` is the overview's date.
class DashboardNarrowLayout : public QWidget {
    Q_OBJECT

public:
    DashboardNarrowLayout(const DashboardData& data, const DashboardLinks& links, const QDate& today,
                          QWidget* parent = nullptr);

    DashboardOverviewCard* overview() const { return m_overview; }
    DashboardMobileQuickActions* quickActions() const { return m_actions; }
    DashboardMobileSection* lowStock() const { return m_low; }
    DashboardMobileSection* topSellers() const { return m_top; }
    DashboardMobileSection* recentSales() const { return m_recent; }
    DashboardMobileHealthCard* health() const { return m_health; }
    DashboardMobileInsightsCard* insights() const { return m_insights; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DashboardOverviewCard* m_overview;
    DashboardMobileQuickActions* m_actions;
    DashboardMobileSection* m_low;
    DashboardMobileSection* m_top;
    DashboardMobileSection* m_recent;
    DashboardMobileHealthCard* m_health;
    DashboardMobileInsightsCard* m_insights;
};

// A narrow heading: the title and, only with an action text, that text at the right as a link
// that runs `onAction`. `name` names the link for tests and accessibility tools.
QWidget* dashboardMobileHeader(const QString& title, const QString& action, std::function<void()> onAction,
                               const QString& name, QWidget* parent = nullptr);
