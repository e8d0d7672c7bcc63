#include "Pages/stock/calculator/calculator_theme.h"

namespace CalculatorTheme {

Colours Colours::of(const Palette& palette) {
    if (!palette.isDark) {
        return Colours{QColor::fromRgb(Light::background),    QColor::fromRgb(Light::surface),
                       QColor::fromRgb(Light::border),        QColor::fromRgb(Light::textPrimary),
                       QColor::fromRgb(Light::textSecondary), QColor::fromRgb(Light::keyFill),
                       QColor::fromRgb(Light::fieldFill)};
    }
    return Colours{palette.background,    palette.surface,    palette.border,    palette.textPrimary,
                   palette.textSecondary, palette.surfaceAlt, palette.surfaceAlt};
}

} // namespace CalculatorTheme
