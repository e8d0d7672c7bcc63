#pragma once

#include "Pages/stock/dashboard/dashboard_panel_card.h"
#include "services/stock/dashboard_data.h"

#include <QList>

// The wide dashboard's recent sales: a table of product, quantity, time and amount that scrolls
// sideways when it is too wide, or "no recent sales"; its link runs `onViewAll`.
class DashboardRecentSalesTable : public DashboardPanelCard {
    Q_OBJECT

public:
    DashboardRecentSalesTable(const QList<RecentSale>& recentSales, const Palette& palette,
                              std::function<void()> onViewAll, QWidget* parent = nullptr);

    // The rows' texts as shown: product, quantity, time and amount per sale.
    QList<QStringList> rows() const;

private:
    QList<QStringList> m_rows;
};
