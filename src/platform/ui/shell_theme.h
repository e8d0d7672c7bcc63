#pragma once

#include "platform/ui/theme_palette.h"

#include <chrono>

#include <QRgb>
#include <Qt>

// Colours, sizes and durations of the start-up screens, the two gates and the navigation shell,
// read by role. Custom painting and palettes read only these.
namespace ShellTheme {

namespace Hue = ThemePalette::Hue;

using std::chrono::milliseconds;

// Focus rings show only when the keyboard moved the focus, not after a click.
inline bool showsFocusRing(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

// Icons of the Phosphor regular font, by code point.
namespace Icon {
inline constexpr char32_t errorCircle = 0xE4E2;  // warning-circle
inline constexpr char32_t wallet = 0xE68A;       // wallet
inline constexpr char32_t noConnection = 0xE4F2; // wifi-slash
inline constexpr char32_t refresh = 0xE036;      // arrow-clockwise
inline constexpr char32_t signOut = 0xE42A;      // sign-out
inline constexpr char32_t adminShield = 0xE40C;  // shield-check
inline constexpr char32_t hourglass = 0xE2B2;    // hourglass
} // namespace Icon

// The start-up failure screen.
namespace Crash {
inline constexpr QRgb background = Hue::slate900;
inline constexpr QRgb icon = Hue::red400;
inline constexpr QRgb title = Hue::slate50;
inline constexpr QRgb detail = ThemePalette::withAlpha(Hue::slate300, 0x99); // dimmed
inline constexpr int iconSize = 64;
inline constexpr int titleSize = 20;
inline constexpr int detailSize = 13;
inline constexpr int maxTextWidth = 560;
} // namespace Crash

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

// The navigation shell and its floating bar.
namespace Shell {
inline constexpr QRgb background = Hue::mist;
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
inline constexpr int barSideMargin = 18;
inline constexpr int barBottomMargin = 12;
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
inline constexpr int cardWidth = 420;
inline constexpr int cardRadius = 20;
// Room kept free under the content for the floating bar.
inline constexpr int bottomClearance = 96;
} // namespace Placeholder

// The administrator console's placeholder.
namespace Admin {
inline constexpr QRgb background = Hue::slate900;
inline constexpr QRgb card = Hue::slate800;
inline constexpr QRgb icon = Hue::teal400;
inline constexpr QRgb title = Hue::slate50;
inline constexpr QRgb text = Hue::slate400;
inline constexpr QRgb signOut = Hue::rose600;
inline constexpr QRgb signOutText = Hue::white;
inline constexpr int iconSize = 48;
inline constexpr int titleSize = 22;
inline constexpr int textSize = 13;
inline constexpr int cardWidth = 440;
inline constexpr int cardRadius = 20;
inline constexpr int buttonHeight = 44;
} // namespace Admin

} // namespace ShellTheme
