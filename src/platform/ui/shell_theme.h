#pragma once

#include "platform/ui/theme_palette.h"

#include <chrono>

#include <QRgb>
#include <Qt>

// What the start-up screens, the two gates, the navigation shell and the console placeholder share:
// the focus-ring rule and their icons. Each keeps its own sizes in its folder's theme header.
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

} // namespace ShellTheme
