#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/dashboard/dashboard_grid.h"
#include "Pages/stock/dashboard/dashboard_links.h"
#include "Pages/stock/dashboard/dashboard_quick_action_card.h"

#include <QList>

// The six quick actions of the wide dashboard, in card order: new sale (tab 2), products (1),
// calculator (5), reports (6), alerts (4) and the supplier directory.
QList<QuickActionSpec> dashboardQuickActions(const DashboardLinks& links, const Palette& palette);

// The quick action cards: 3 columns above 1100 pixels, 2 above 700, else 1.
class DashboardQuickActions : public DashboardGrid {
    Q_OBJECT

public:
    DashboardQuickActions(const DashboardLinks& links, const Palette& palette, QWidget* parent = nullptr);

    QList<DashboardQuickActionCard*> cards() const;
};
