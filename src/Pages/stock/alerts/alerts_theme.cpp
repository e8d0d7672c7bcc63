/*
 * Supplies the colour set the alerts widgets paint with, either a fixed light one or one derived
 * from the app's palette when that is dark. Both sets are filled by position, so their values must
 * stay in the order of the fields of Colours.
 */
#include "Pages/stock/alerts/alerts_theme.h"

namespace AlertsTheme {

const Colours& Colours::light() {
    static const Colours colours{QColor::fromRgb(Light::background),
                                 QColor::fromRgb(Light::surface),
                                 QColor::fromRgb(Light::border),
                                 QColor::fromRgb(Light::hairline),
                                 QColor::fromRgb(Light::textPrimary),
                                 QColor::fromRgb(Light::textSecondary),
                                 QColor::fromRgba(ThemePalette::withAlpha(cardShadow, Light::shadowAlpha)),
                                 QColor::fromRgb(Light::action)};
    return colours;
}

// A light palette's own colours are ignored in favour of the fixed set.
Colours Colours::of(const Palette& palette) {
    if (!palette.isDark)
        return light();
    // The palette's border serves as both border and hairline here.
    return Colours{palette.background,
                   palette.surface,
                   palette.border,
                   palette.border,
                   palette.textPrimary,
                   palette.textSecondary,
                   QColor::fromRgba(ThemePalette::withAlpha(cardShadow, darkShadowAlpha)),
                   palette.primary};
}

} // namespace AlertsTheme
