#pragma once

#include <chrono>

#include <QRgb>
#include <Qt>

// Colours, sizes and durations of the start-up screens, the two gates and the navigation shell,
// read by role. Custom painting and palettes read only these.
namespace ShellTheme {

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
inline constexpr QRgb background = 0xFF0F172A;
inline constexpr QRgb icon = 0xFFF87171;
inline constexpr QRgb title = 0xFFF8FAFC;
inline constexpr QRgb detail = 0x99CBD5E1; // dimmed
inline constexpr int iconSize = 64;
inline constexpr int titleSize = 20;
inline constexpr int detailSize = 13;
inline constexpr int maxTextWidth = 560;
} // namespace Crash

// The session gate's splash and error view, on its dark background.
namespace Gate {
inline constexpr QRgb background = 0xFF0B1A1E;
inline constexpr QRgb decoration = 0x0F5EEAD4; // the faint background circles
inline constexpr QRgb badgeTop = 0xFF14B8A6;
inline constexpr QRgb badgeBottom = 0xFF0F766E;
inline constexpr QRgb badgeIcon = 0xFFFFFFFF;
inline constexpr QRgb ring = 0xFF2DD4BF;
inline constexpr QRgb title = 0xFFF8FAFC;
inline constexpr QRgb text = 0xCCE2E8F0;
inline constexpr QRgb tagline = 0x8094A3B8;
inline constexpr QRgb dot = 0xFF2DD4BF;
inline constexpr QRgb errorBadge = 0x33F87171;
inline constexpr QRgb errorIcon = 0xFFFCA5A5;
inline constexpr QRgb retryFill = 0xFF0F766E;
inline constexpr QRgb retryFillPressed = 0xFF115E59;
inline constexpr QRgb retryText = 0xFFFFFFFF;
inline constexpr QRgb retryFocus = 0xFF5EEAD4;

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
inline constexpr QRgb background = 0xFFF4F7F6;
inline constexpr QRgb barFill = 0xEBFFFFFF; // frosted, mostly opaque white
inline constexpr QRgb barBorder = 0x14000000;
inline constexpr QRgb barShadow = 0x1F0F172A;
inline constexpr QRgb tealStart = 0xFF14B8A6;
inline constexpr QRgb tealEnd = 0xFF0F766E;
inline constexpr QRgb pillShadow = 0x550F766E;
inline constexpr QRgb selectedIcon = 0xFFFFFFFF;
inline constexpr QRgb idleIcon = 0xFF94A3B8;
inline constexpr QRgb selectedLabel = 0xFF0F766E;
inline constexpr QRgb idleLabel = 0xFF94A3B8;
inline constexpr QRgb errorSnack = 0xFFDC2626;
inline constexpr QRgb errorSnackText = 0xFFFFFFFF;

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
inline constexpr QRgb background = 0xFFF4F7F6;
inline constexpr QRgb card = 0xFFFFFFFF;
inline constexpr QRgb cardBorder = 0xFFE2E8F0;
inline constexpr QRgb icon = 0xFF0F766E;
inline constexpr QRgb title = 0xFF0F172A;
inline constexpr QRgb text = 0xFF64748B;
inline constexpr QRgb chip = 0xFFE6F4F1;
inline constexpr QRgb chipSelected = 0xFF0F766E;
inline constexpr QRgb chipText = 0xFF0F766E;
inline constexpr QRgb chipTextSelected = 0xFFFFFFFF;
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
inline constexpr QRgb background = 0xFF0F172A;
inline constexpr QRgb card = 0xFF1E293B;
inline constexpr QRgb icon = 0xFF2DD4BF;
inline constexpr QRgb title = 0xFFF8FAFC;
inline constexpr QRgb text = 0xFF94A3B8;
inline constexpr QRgb signOut = 0xFFE11D48;
inline constexpr QRgb signOutText = 0xFFFFFFFF;
inline constexpr int iconSize = 48;
inline constexpr int titleSize = 22;
inline constexpr int textSize = 13;
inline constexpr int cardWidth = 440;
inline constexpr int cardRadius = 20;
inline constexpr int buttonHeight = 44;
} // namespace Admin

} // namespace ShellTheme
