#pragma once

#include "platform/ui/theme_palette.h"

#include <chrono>

#include <QRgb>

// Colours, sizes and durations of the records screens (the records page, its sheets and the
// all-records page), read by role. Stylesheets and painting in this folder read only these.
namespace RecordsTheme {

namespace Hue = ThemePalette::Hue;

using std::chrono::milliseconds;

// Icons of the Phosphor regular font, by code point.
namespace Icon {
inline constexpr char32_t sale = 0xE092;         // arrow-up-right
inline constexpr char32_t expense = 0xE042;      // arrow-down-right
inline constexpr char32_t pencil = 0xE3B4;       // pencil-simple
inline constexpr char32_t plus = 0xE3D4;         // plus
inline constexpr char32_t history = 0xE1A0;      // clock-counter-clockwise
inline constexpr char32_t receipt = 0xE3EC;      // receipt
inline constexpr char32_t trendUp = 0xE4AE;      // trend-up
inline constexpr char32_t trendDown = 0xE4AC;    // trend-down
inline constexpr char32_t inbox = 0xE4AA;        // tray
inline constexpr char32_t trash = 0xE4A6;        // trash
inline constexpr char32_t close = 0xE4F6;        // x
inline constexpr char32_t back = 0xE058;         // arrow-left
inline constexpr char32_t search = 0xE30C;       // magnifying-glass
inline constexpr char32_t noConnection = 0xE4F2; // wifi-slash
} // namespace Icon

// The status and accent colours the screens share.
namespace Colour {
inline constexpr QRgb sale = ThemePalette::light.success;   // green: sales, success
inline constexpr QRgb expense = ThemePalette::light.danger; // red: expenses, errors
inline constexpr QRgb profit = ThemePalette::light.primary; // teal: profit, the selected period
inline constexpr QRgb page = Hue::slate100;
inline constexpr QRgb surface = ThemePalette::light.surface;
inline constexpr QRgb border = Hue::slate200;
inline constexpr QRgb text = ThemePalette::light.ink;
inline constexpr QRgb muted = ThemePalette::light.inkSecondary;
inline constexpr QRgb faint = ThemePalette::light.inkMuted;
inline constexpr QRgb chip = Hue::slate100;
inline constexpr QRgb chipText = Hue::slate600;
inline constexpr QRgb white = Hue::white;
// The pinned headers' dark gradient and the lines on it.
inline constexpr QRgb headerTop = Hue::slate900;
inline constexpr QRgb headerBottom = Hue::teal900;
inline constexpr QRgb headerText = Hue::slate50;
inline constexpr QRgb headerSubtext = Hue::slate300;
inline constexpr QRgb headerDot = Hue::emerald400;
inline constexpr QRgb headerButton = ThemePalette::withAlpha(Hue::white, 0x26);
// The swipe-to-delete strip.
inline constexpr QRgb deleteStrip = Hue::rose100;
// The entry form's fields.
inline constexpr QRgb fieldFill = Hue::slate50;
inline constexpr QRgb fieldBorder = Hue::slate200;
inline constexpr QRgb invalid = Hue::red600;
} // namespace Colour

// Alpha (0-255) of the tints made from an accent colour.
namespace Tint {
inline constexpr int badge = 0x22;
inline constexpr int pill = 0x1A;
inline constexpr int chipFill = 0x14;
inline constexpr int snackBorder = 0x4D; // 30 %
inline constexpr int emptyIcon = 0x80;   // half strength
inline constexpr int chipShadow = 0x55;
} // namespace Tint

namespace Size {
inline constexpr int contentMaxWidth = 1180;
inline constexpr int pagePadding = 16;
inline constexpr int cardRadius = 20;
inline constexpr int cardPadding = 16;
inline constexpr int sectionGap = 16;
inline constexpr int bottomSpace = 110;
inline constexpr int titleSize = 24;
inline constexpr int headerLineSize = 13;
inline constexpr int dotSize = 8;
inline constexpr int sectionTitleSize = 17;
inline constexpr int badgeSize = 40;
inline constexpr int badgeIconSize = 20;
inline constexpr int badgeRadius = 12;
inline constexpr int rowHeight = 72;
inline constexpr int rowRadius = 14;
inline constexpr int labelSize = 15;
inline constexpr int noteSize = 12;
inline constexpr int pillSize = 11;
inline constexpr int amountSize = 15;
inline constexpr int smallSize = 12;
inline constexpr int tileAmountSize = 18;
inline constexpr int chipHeight = 34;
inline constexpr int chipRadius = 17;
inline constexpr int fabSize = 58;
inline constexpr int fabIconSize = 28;
inline constexpr int fabMargin = 20;
inline constexpr int fabLift = 140;
inline constexpr int wideFrom = 840;
// The entry sheets.
inline constexpr int sheetPadding = 20;
inline constexpr int fieldRadius = 12;
inline constexpr int fieldHeight = 48;
inline constexpr int saveHeight = 52;
inline constexpr double focusBorder = 1.5;
inline constexpr int closeSize = 36;
inline constexpr int typeButtonHeight = 110;
// The snack bars.
inline constexpr int snackRadius = 14;
inline constexpr int snackDot = 10;
} // namespace Size

namespace Sheet {
inline constexpr double minFraction = 0.40;
inline constexpr double initialFraction = 0.72;
inline constexpr double maxFraction = 0.95;
} // namespace Sheet

namespace Duration {
inline constexpr milliseconds periodChip{180};
inline constexpr milliseconds quickChip{150};
inline constexpr milliseconds snack{2000};
} // namespace Duration

} // namespace RecordsTheme
