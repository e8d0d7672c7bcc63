#pragma once

#include "Pages/planning/goals/tap_scale_card.h"

// The goals screen's round floating add button: a teal circle with an icon that presses as a
// TapScaleCard does, a little deeper and slower.
class PremiumFab : public TapScaleCard {
    Q_OBJECT

public:
    PremiumFab(char32_t icon, const QString& accessibleName, QWidget* parent = nullptr);
};
