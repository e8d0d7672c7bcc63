/*
 * Holds constants and no state; gate_views.cpp reads them through the alias T while it builds,
 * paints and animates its widgets. Colours come from the shared Hue palette, some with a lowered
 * alpha so that the background shows through. Sizes are in pixels, slides are fractions of a
 * view's height, and durations are typed as milliseconds.
 */
#pragma once

#include "platform/ui/shell_theme.h"

namespace ShellTheme {

// The session gate's splash and error view, on its dark background.
namespace Gate {
inline constexpr QRgb background = Hue::gateNight;
inline constexpr QRgb decoration =
    ThemePalette::withAlpha(Hue::teal300, 0x0F); // the faint background circles
inline constexpr QRgb badgeTop = Hue::teal500;
inline constexpr QRgb badgeBottom = Hue::teal700;
inline constexpr QRgb badgeIcon = Hue::white;
inline constexpr QRgb ring = Hue::teal400;
inline constexpr QRgb title = Hue::slate50;
// 0xCC is 204 of 255, an alpha of 80 %. The fade-in multiplies this alpha, so it is the highest
// opacity the text reaches.
inline constexpr QRgb text = ThemePalette::withAlpha(Hue::slate200, 0xCC);
inline constexpr QRgb tagline = ThemePalette::withAlpha(Hue::slate400, 0x80);
inline constexpr QRgb dot = Hue::teal400;
inline constexpr QRgb errorBadge = ThemePalette::withAlpha(Hue::red400, 0x33);
inline constexpr QRgb errorIcon = Hue::red300;
inline constexpr QRgb retryFill = Hue::teal700;
inline constexpr QRgb retryFillPressed = Hue::teal800;
inline constexpr QRgb retryText = Hue::white;
inline constexpr QRgb retryFocus = Hue::teal300;

inline constexpr int badgeSize = 88;
inline constexpr int badgeIconSize = 40;
// Diameter of a ring at scale 1. The rings grow from 0.85 to 1.25 times this, 74.8 to 110 pixels,
// so they start inside the settled 88-pixel badge and end outside it.
inline constexpr int ringBaseSize = 88;
inline constexpr int titleSize = 28;
inline constexpr int textSize = 14;
inline constexpr int taglineSize = 12;
inline constexpr int dotSize = 8;
inline constexpr int dotGap = 8;
inline constexpr int errorBadgeSize = 84;
inline constexpr int errorIconSize = 38;
inline constexpr int errorTitleSize = 20;
inline constexpr int contentWidth = 340;
inline constexpr int retryHeight = 48;
inline constexpr int retryRadius = 14;
inline constexpr int retryIconSize = 18;

inline constexpr milliseconds fadeRoute{400};
inline constexpr milliseconds splashTransition{500};
inline constexpr double splashSlide = 0.05;
inline constexpr milliseconds errorTransition{500};
inline constexpr double errorSlide = 0.08;
inline constexpr milliseconds logo{700};
inline constexpr milliseconds ringCycle{1800};
inline constexpr double secondRingShift = 0.3;
inline constexpr milliseconds textsDelay{300};
inline constexpr milliseconds texts{900};
inline constexpr milliseconds dotsCycle{1200};
inline constexpr milliseconds retryPress{110};
inline constexpr double retryPressedScale = 0.95;
} // namespace Gate

} // namespace ShellTheme
