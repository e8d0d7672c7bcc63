#pragma once

#include "Pages/stock/dashboard/dashboard_mobile_sections.h"

class DashboardHealthRing;
class DashboardPill;

// The narrow inventory health card: the ring with the percentage, the title, the "excellent" pill
// (the same whatever the health) and the explanation. Fixed light colours.
class DashboardMobileHealthCard : public DashboardMobileCard {
    Q_OBJECT

public:
    explicit DashboardMobileHealthCard(double inventoryHealth, QWidget* parent = nullptr);

    DashboardHealthRing* ring() const { return m_ring; }
    DashboardPill* pill() const { return m_pill; }

private:
    DashboardHealthRing* m_ring;
    DashboardPill* m_pill;
};
