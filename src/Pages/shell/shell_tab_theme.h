/*
 * Compile-time colours, sizes and durations for the navigation shell, its floating bar and the
 * placeholder tabs, with one nested namespace for each user. Source files alias the namespace they
 * need as T, so the same name, such as background or iconSize, can hold a different value in each.
 * Colours are QRgb values with alpha, so they must go through QColor::fromRgba; QColor's plain
 * QRgb constructor drops the alpha.
 */
#pragma once

#include "platform/ui/shell_theme.h"

namespace ShellTheme {

// The navigation shell and its floating bar.
namespace Shell {
inline constexpr QRgb background = Hue::mist;
// Alpha runs from 0 to 255: 0xEB is 235, about 92% opaque.
inline constexpr QRgb barFill = ThemePalette::withAlpha(Hue::white, 0xEB); // frosted, mostly opaque white
inline constexpr QRgb barBorder = ThemePalette::withAlpha(Hue::black, 0x14);
inline constexpr QRgb barShadow = ThemePalette::withAlpha(Hue::slate900, 0x1F);
inline constexpr QRgb tealStart = Hue::teal500;
inline constexpr QRgb tealEnd = Hue::teal700;
inline constexpr QRgb pillShadow = ThemePalette::withAlpha(Hue::teal700, 0x55);
inline constexpr QRgb selectedIcon = Hue::white;
inline constexpr QRgb idleIcon = Hue::slate400;
inline constexpr QRgb selectedLabel = Hue::teal700;
inline constexpr QRgb idleLabel = Hue::slate400;
inline constexpr QRgb errorSnack = Hue::red600;
inline constexpr QRgb errorSnackText = Hue::white;

inline constexpr int barRadius = 30;
// Measured to the visible bar. With a shadow margin of 6 the bar widget starts at x = 12 and is 24
// px narrower than the shell.
inline constexpr int barSideMargin = 18;
inline constexpr int barBottomMargin = 12;
// Counted from the bar widget's top, which lies 6 px of shadow room above the visible bar, so the
// page ends 12 px above what the user sees.
inline constexpr int bodyGapAboveBar = 6;
inline constexpr int barHeight = 72;
inline constexpr int barMaxWidth = 560;
inline constexpr int barPaddingX = 10;
inline constexpr int tileWidth = 46;
inline constexpr int pillWidth = 40;
inline constexpr int pillHeight = 36;
inline constexpr int pillRadius = 14;
inline constexpr int iconSize = 20;
inline constexpr int labelSize = 10;
inline constexpr double selectedLetterSpacing = 0.2;
inline constexpr int indicatorSize = 5;

inline constexpr milliseconds pop{350};
inline constexpr double popFrom = 0.75;
inline constexpr milliseconds fill{250};
inline constexpr milliseconds label{200};
inline constexpr milliseconds indicator{250};
inline constexpr milliseconds pressForward{120};
inline constexpr milliseconds pressBack{200};
inline constexpr double pressedScale = 0.87;
} // namespace Shell

// The placeholder pages that stand in until their areas land.
namespace Placeholder {
inline constexpr QRgb background = Hue::mist;
inline constexpr QRgb card = Hue::white;
inline constexpr QRgb cardBorder = Hue::slate200;
inline constexpr QRgb icon = Hue::teal700;
inline constexpr QRgb title = Hue::slate900;
inline constexpr QRgb text = Hue::slate500;
inline constexpr QRgb chip = Hue::tealMint;
inline constexpr QRgb chipSelected = Hue::teal700;
inline constexpr QRgb chipText = Hue::teal700;
inline constexpr QRgb chipTextSelected = Hue::white;
inline constexpr int iconSize = 44;
inline constexpr int titleSize = 22;
inline constexpr int textSize = 13;
// An upper limit, not a fixed width: the card narrows with the page.
inline constexpr int cardWidth = 420;
inline constexpr int cardRadius = 20;
// Room kept free under the content for the floating bar.
inline constexpr int bottomClearance = 96;
} // namespace Placeholder

} // namespace ShellTheme
