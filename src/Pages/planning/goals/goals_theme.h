#pragma once

#include "platform/ui/theme_palette.h"

#include <chrono>

#include <QRgb>

// Colours, sizes and durations of the goals screen and its sheet, read by role or hue.
namespace GoalsTheme {

namespace Hue = ThemePalette::Hue;
using std::chrono::milliseconds;

namespace Icon {
inline constexpr char32_t flag = 0xE244;         // flag
inline constexpr char32_t trophy = 0xE67E;       // trophy
inline constexpr char32_t plus = 0xE3D4;         // plus
inline constexpr char32_t check = 0xE182;        // check
inline constexpr char32_t clock = 0xE19A;        // clock
inline constexpr char32_t calendar = 0xE108;     // calendar-blank
inline constexpr char32_t close = 0xE4F6;        // x
inline constexpr char32_t trash = 0xE4A6;        // trash
inline constexpr char32_t pencil = 0xE3B4;       // pencil-simple
inline constexpr char32_t noConnection = 0xE4F2; // wifi-slash
inline constexpr char32_t savings = 0xEA04;      // piggy-bank
inline constexpr char32_t activeMark = 0xE3EE;   // radio-button
inline constexpr char32_t arrowUp = 0xE08E;      // arrow-up
inline constexpr char32_t caretEnd = 0xE13A;     // caret-right
inline constexpr char32_t caretStart = 0xE138;   // caret-left
} // namespace Icon

namespace Colour {
inline constexpr QRgb page = Hue::slate100;
inline constexpr QRgb surface = Hue::white;
inline constexpr QRgb text = ThemePalette::light.ink;
inline constexpr QRgb muted = ThemePalette::light.inkSecondary;
inline constexpr QRgb border = Hue::slate200;
inline constexpr QRgb primary = Hue::spruce;
inline constexpr QRgb low = Hue::red600;
inline constexpr QRgb middle = Hue::orange600;
inline constexpr QRgb high = Hue::green600;
inline constexpr QRgb dueLater = Hue::slate500;
inline constexpr QRgb dueNone = Hue::slate400;
inline constexpr QRgb done = Hue::forest;
inline constexpr QRgb track = Hue::goalTrack;
inline constexpr QRgb headerTop = Hue::slate900;
inline constexpr QRgb headerBottom = Hue::teal900;
inline constexpr QRgb headerText = Hue::slate50;
inline constexpr QRgb headerSubtext = Hue::slate300;
inline constexpr QRgb headerDot = Hue::emerald400;
inline constexpr QRgb danger = Hue::materialRed;
inline constexpr QRgb fieldFill = Hue::slate50;
inline constexpr QRgb white = Hue::white;
} // namespace Colour

namespace Size {
inline constexpr int headerHeight = 130;
inline constexpr int contentMaxWidth = 920;
inline constexpr int cardRadius = 18;
inline constexpr int barHeight = 7;
inline constexpr int fab = 56;
} // namespace Size

namespace Motion {
inline constexpr milliseconds cardPress{120};
inline constexpr double cardScale = 0.97;
inline constexpr milliseconds fabPress{140};
inline constexpr double fabScale = 0.9;
inline constexpr milliseconds bar{700};
// A card that becomes completed fades to its completed opacity, and back when it reopens.
inline constexpr milliseconds completedFade{300};
inline constexpr double completedOpacity = 0.8;
inline constexpr milliseconds notice{2000};
} // namespace Motion

} // namespace GoalsTheme
