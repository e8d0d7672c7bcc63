#pragma once

#include "Pages/stock/dashboard/dashboard_panel_card.h"

class DashboardHealthRing;
class DashboardPill;

// The wide dashboard's inventory health: the ring with the percentage in its centre, the
// "excellent" pill, which reads the same whatever the health, and the explanation.
class DashboardInventoryHealthPanel : public DashboardPanelCard {
    Q_OBJECT

public:
    DashboardInventoryHealthPanel(double inventoryHealth, const Palette& palette, QWidget* parent = nullptr);

    DashboardHealthRing* ring() const { return m_ring; }
    DashboardPill* pill() const { return m_pill; }

private:
    DashboardHealthRing* m_ring = nullptr;
    DashboardPill* m_pill = nullptr;
};

// The pill and the explanation beside a health ring, in the given colours.
struct DashboardHealthText {
    DashboardPill* pill = nullptr;
    QWidget* column = nullptr;
};
DashboardHealthText dashboardHealthText(const QColor& pillColour, const QColor& pillTint,
                                        const QColor& textColour, int descriptionFont, QWidget* parent);
