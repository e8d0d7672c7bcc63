#pragma once

#include "platform/ui/theme_palette.h"

#include <chrono>

#include <QColor>
#include <QString>

// The dashboard's own sizes and durations; its colours come from the palette's hues.
namespace HomeTheme {
namespace Hue = ThemePalette::Hue;
using std::chrono::milliseconds;

inline constexpr QRgb background = Hue::mist;
inline constexpr QRgb header = Hue::slate900;
inline constexpr QRgb headerText = Hue::white;
inline constexpr QRgb headerMuted = Hue::slate400;
inline constexpr QRgb card = Hue::white;
inline constexpr QRgb cardBorder = Hue::slate200;
inline constexpr QRgb text = Hue::slate900;
inline constexpr QRgb muted = Hue::slate500;
inline constexpr QRgb profit = Hue::emerald600;
inline constexpr QRgb loss = Hue::red600;
inline constexpr QRgb rose = Hue::red500;
inline constexpr QRgb amber = 0xFFF59E0B;
inline constexpr QRgb green = Hue::emerald500;
inline constexpr QRgb blue = 0xFF3B82F6;
inline constexpr QRgb teal = Hue::teal600;
inline constexpr QRgb skeleton = Hue::slate200;
inline constexpr QRgb drawer = Hue::white;
inline constexpr QRgb scrim = ThemePalette::withAlpha(Hue::black, 0x66);
inline constexpr QRgb dangerTint = Hue::red100;

inline constexpr int cardRadius = 18;
inline constexpr int drawerWidth = 300;
inline constexpr int bottomClearance = 96; // the shell's floating bar
inline constexpr milliseconds fade{700};
inline constexpr milliseconds pulse{2000};
inline constexpr int sparkWidth = 64;
inline constexpr int sparkHeight = 20;

// Icons of the Phosphor regular font, by code point: symbols the text fonts lack are drawn from
// the icon font rather than left to a fallback that may show an empty box.
namespace Glyph {
inline constexpr char32_t sale = 0xE416;      // shopping-bag
inline constexpr char32_t wallet = 0xE68A;    // wallet
inline constexpr char32_t expense = 0xE1D2;   // credit-card
inline constexpr char32_t community = 0xE68E; // users-three
inline constexpr char32_t bills = 0xE3EC;     // receipt
inline constexpr char32_t add = 0xE3D4;       // plus
inline constexpr char32_t openTask = 0xE45E;  // square
inline constexpr char32_t caretDown = 0xE136; // caret-down
inline constexpr char32_t close = 0xE4F6;     // x
} // namespace Glyph

inline QString css(QRgb rgb) {
    return QColor::fromRgba(rgb).name(QColor::HexArgb);
}
} // namespace HomeTheme
