#pragma once

#include <chrono>

#include <QRgb>

// Colours, sizes and durations of the records screens (the records page, its sheets and the
// all-records page), read by role. Stylesheets and painting in this folder read only these.
namespace RecordsTheme {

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
inline constexpr QRgb sale = 0xFF10B981;    // green: sales, success
inline constexpr QRgb expense = 0xFFF43F5E; // red: expenses, errors
inline constexpr QRgb profit = 0xFF0D9488;  // teal: profit, the selected period
inline constexpr QRgb page = 0xFFF1F5F9;
inline constexpr QRgb surface = 0xFFFFFFFF;
inline constexpr QRgb border = 0xFFE2E8F0;
inline constexpr QRgb text = 0xFF0F172A;
inline constexpr QRgb muted = 0xFF64748B;
inline constexpr QRgb faint = 0xFF94A3B8;
inline constexpr QRgb chip = 0xFFF1F5F9;
inline constexpr QRgb chipText = 0xFF475569;
inline constexpr QRgb white = 0xFFFFFFFF;
// The pinned headers' dark gradient and the lines on it.
inline constexpr QRgb headerTop = 0xFF0F172A;
inline constexpr QRgb headerBottom = 0xFF134E4A;
inline constexpr QRgb headerText = 0xFFF8FAFC;
inline constexpr QRgb headerSubtext = 0xFFCBD5E1;
inline constexpr QRgb headerDot = 0xFF34D399;
inline constexpr QRgb headerButton = 0x26FFFFFF;
// The swipe-to-delete strip.
inline constexpr QRgb deleteStrip = 0xFFFFE4E6;
// The entry form's fields.
inline constexpr QRgb fieldFill = 0xFFF8FAFC;
inline constexpr QRgb fieldBorder = 0xFFE2E8F0;
inline constexpr QRgb invalid = 0xFFDC2626;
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
