/*
 * Compile-time constants for one page's look, with no state and no functions. Each colour is an
 * alias of a shared palette hue, so a change in the palette shows here without an edit, while
 * sizes and icon code points are set in place.
 */
#pragma once

#include "platform/ui/theme_palette.h"

// The preferences page's look: sizes and icons of its own, colours by hue.
namespace PreferencesTheme {
namespace Hue = ThemePalette::Hue;

inline constexpr QRgb appBar = Hue::slate900;
inline constexpr QRgb background = Hue::slate100;
inline constexpr QRgb card = Hue::white;
inline constexpr QRgb ink = Hue::slate900;
inline constexpr QRgb muted = Hue::slate500;
inline constexpr QRgb line = Hue::slate200;
inline constexpr QRgb row = Hue::slate50;
inline constexpr QRgb badge = Hue::slate100;
inline constexpr QRgb teal = Hue::teal600;
inline constexpr QRgb tealTint = Hue::tealWash;
inline constexpr QRgb indigo = Hue::indigo500;
inline constexpr QRgb indigoTint = Hue::indigo50;
inline constexpr QRgb amber = Hue::amber600;
inline constexpr QRgb amberTint = Hue::amber100;
inline constexpr QRgb rose = Hue::rose500;

inline constexpr int cardRadius = 16;
inline constexpr int sheetRadius = 24;
inline constexpr int snackRadius = 12;
inline constexpr int saveHeight = 46;
inline constexpr int chipGap = 8;
inline constexpr int badgeSide = 36;
inline constexpr int currencyRowHeight = 56;

namespace Icon {
// These code points lie in Unicode's private use area, where no standard character is defined, so
// a label shows the icon only when it is also given the matching icon font.
inline constexpr char32_t currency = 0xE0A0;   // arrows-left-right
inline constexpr char32_t globe = 0xE288;      // globe
inline constexpr char32_t formats = 0xE2F6;    // list-numbers
inline constexpr char32_t check = 0xE182;      // check
inline constexpr char32_t caretEnd = 0xE13A;   // caret-right
inline constexpr char32_t caretStart = 0xE138; // caret-left
inline constexpr char32_t search = 0xE30C;     // magnifying-glass
} // namespace Icon
} // namespace PreferencesTheme
