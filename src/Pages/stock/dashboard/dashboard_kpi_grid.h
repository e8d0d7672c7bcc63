#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/dashboard/dashboard_grid.h"
#include "Pages/stock/dashboard/dashboard_kpi_card.h"
#include "services/stock/dashboard_data.h"

#include <functional>

#include <QList>
#include <QLocale>

// The six key figures in tile order: revenue, profit, products, stock value, units sold and low
// stock, with `money` writing the three amounts and the counts in the digits of `figures`. Their
// arrows and change figures are fixed; only the low-stock tile points down.
QList<KpiSpec> dashboardKpiSpecs(const DashboardData& data, const Palette& palette,
                                 const std::function<QString(double)>& money,
                                 const QLocale& figures = QLocale::c());

// The key figures of the wide dashboard: 6 columns above 1200 pixels, 3 above 760, else 2.
class DashboardKpiGrid : public DashboardGrid {
    Q_OBJECT

public:
    DashboardKpiGrid(const DashboardData& data, const Palette& palette, QWidget* parent = nullptr);

    QList<DashboardKpiCard*> cards() const;
};
