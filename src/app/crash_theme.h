#pragma once

#include "platform/ui/shell_theme.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace ShellTheme {

// The start-up failure screens.
namespace Crash {
inline constexpr QRgb background = Hue::slate900;
inline constexpr QRgb icon = Hue::red400;
inline constexpr QRgb title = Hue::slate50;
inline constexpr QRgb detail = ThemePalette::withAlpha(Hue::slate300, 0x99); // dimmed
inline constexpr int iconSize = 64;
inline constexpr int titleSize = 20;
inline constexpr int detailSize = 13;
inline constexpr int maxTextWidth = 560;
// The store problem screen's buttons.
inline constexpr QRgb primaryButton = Hue::slate50;
inline constexpr QRgb primaryButtonText = Hue::slate900;
inline constexpr QRgb secondaryButton = ThemePalette::withAlpha(Hue::slate300, 0x33);
inline constexpr int buttonHeight = 40;
// Narrower than this, the buttons stack.
inline constexpr int stackButtonsBelow = 640;
} // namespace Crash

} // namespace ShellTheme

// The start-up failure screens' two small styling steps.
namespace CrashLook {
inline void colour(QWidget* widget, QPalette::ColorRole role, QRgb rgba) {
    QPalette palette = widget->palette();
    palette.setColor(role, QColor::fromRgba(rgba));
    widget->setPalette(palette);
}

inline QFont sized(const QFont& base, int pixelSize, bool bold) {
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
} // namespace CrashLook
