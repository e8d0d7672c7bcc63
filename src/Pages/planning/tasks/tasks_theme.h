#pragma once

#include "platform/ui/theme_palette.h"

#include <QColor>
#include <QRgb>
#include <QString>

// The tasks page, its cards and its sheet: icons, colours and sizes, named once.
namespace TasksTheme {

namespace Hue = ThemePalette::Hue;

// Icons of the Phosphor regular font, by code point.
namespace Icon {
inline constexpr char32_t plus = 0xE3D4;         // plus
inline constexpr char32_t pencil = 0xE3B4;       // pencil-simple
inline constexpr char32_t close = 0xE4F6;        // x
inline constexpr char32_t check = 0xE182;        // check
inline constexpr char32_t disk = 0xE248;         // floppy-disk
inline constexpr char32_t trash = 0xE4A6;        // trash
inline constexpr char32_t calendar = 0xE108;     // calendar-blank
inline constexpr char32_t clock = 0xE19A;        // clock
inline constexpr char32_t caretEnd = 0xE13A;     // caret-right
inline constexpr char32_t caretStart = 0xE138;   // caret-left
inline constexpr char32_t trophy = 0xE67E;       // trophy
inline constexpr char32_t flag = 0xE0C6;         // flag-banner
inline constexpr char32_t books = 0xE758;        // books
inline constexpr char32_t donut = 0xE156;        // chart-donut
inline constexpr char32_t noConnection = 0xE4F2; // wifi-slash
inline constexpr char32_t refresh = 0xE036;      // arrow-clockwise
inline constexpr char32_t checkCircle = 0xE184;  // check-circle
} // namespace Icon

namespace Colour {
inline constexpr QRgb page = Hue::slate100;
inline constexpr QRgb surface = Hue::white;
inline constexpr QRgb text = Hue::slate900;
inline constexpr QRgb muted = Hue::slate500;
inline constexpr QRgb faint = Hue::slate400;
inline constexpr QRgb border = Hue::slate200;
inline constexpr QRgb fieldFill = Hue::slate50;
inline constexpr QRgb teal = Hue::teal600;
inline constexpr QRgb tealSoft = Hue::teal100;
inline constexpr QRgb red = Hue::red600;
inline constexpr QRgb rose = Hue::rose100;
inline constexpr QRgb orange = Hue::orange600;
inline constexpr QRgb orangeSoft = Hue::amber100;
inline constexpr QRgb amber = Hue::amber600;
inline constexpr QRgb slate = Hue::slate600;
inline constexpr QRgb greySoft = Hue::slate100;
inline constexpr QRgb grey = Hue::slate400;
inline constexpr QRgb purple = Hue::violet500;
inline constexpr QRgb purpleSoft = Hue::violet100;
inline constexpr QRgb headerTop = Hue::navy;
inline constexpr QRgb headerBottom = Hue::teal800;
inline constexpr QRgb headerText = Hue::white;
inline constexpr QRgb headerSubtext = Hue::slate300;
inline constexpr QRgb headerDot = Hue::emerald400;
inline constexpr QRgb fab = Hue::slate900;
inline constexpr QRgb white = Hue::white;
} // namespace Colour

namespace Size {
inline constexpr int headerHeight = 90;
inline constexpr int fabSize = 56;
inline constexpr int fabMargin = 24;
inline constexpr int pagePadding = 16;
inline constexpr int contentMaxWidth = 760;
inline constexpr int bottomSpace = 110;
inline constexpr int checkBox = 20;
inline constexpr int buttonHeight = 50;
inline constexpr int goalTile = 40;
inline constexpr int hubTile = 38;
} // namespace Size

namespace Sheet {
inline constexpr double minFraction = 0.4;
inline constexpr double initialFraction = 0.62;
inline constexpr double maxFraction = 0.92;
// How far back and ahead of today a due date may be picked.
inline constexpr int pickBackDays = 365;
inline constexpr int pickAheadDays = 1095;
} // namespace Sheet

inline QString css(QRgb colour) {
    return QColor::fromRgba(colour).name(QColor::HexArgb);
}

} // namespace TasksTheme
