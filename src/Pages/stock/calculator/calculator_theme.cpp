/*
 * Picks the calculator page's colours for the current palette and mixes two colours for animated
 * looks. The light palette gets fixed constants, while the dark one passes its own colours
 * through.
 */
#include "Pages/stock/calculator/calculator_theme.h"

#include <algorithm>

namespace CalculatorTheme {

Colours Colours::of(const Palette& palette) {
    if (!palette.isDark) {
        return Colours{QColor::fromRgb(Light::background),    QColor::fromRgb(Light::surface),
                       QColor::fromRgb(Light::border),        QColor::fromRgb(Light::textPrimary),
                       QColor::fromRgb(Light::textSecondary), QColor::fromRgb(Light::keyFill),
                       QColor::fromRgb(Light::fieldFill)};
    }
    // Values go in by position, so their order must match the fields of Colours. Here keys and
    // fields share one fill.
    return Colours{palette.background,    palette.surface,    palette.border,    palette.textPrimary,
                   palette.textSecondary, palette.surfaceAlt, palette.surfaceAlt};
}

QColor blend(const QColor& from, const QColor& to, double t) {
    // Values outside 0 to 1 stop at the end colours. A channel going from 0.2 to 0.6 at 0.25 gives
    // 0.3.
    const double k = std::clamp(t, 0.0, 1.0);
    const auto mix = [k](double a, double b) { return a + (b - a) * k; };
    return QColor::fromRgbF(float(mix(from.redF(), to.redF())), float(mix(from.greenF(), to.greenF())),
                            float(mix(from.blueF(), to.blueF())), float(mix(from.alphaF(), to.alphaF())));
}

} // namespace CalculatorTheme
