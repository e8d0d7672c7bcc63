/*
 * Holds the constants the reports page and its painters read: colours, sizes, alphas, one duration
 * and the icon code points, grouped by the part of the page they belong to. Nothing runs here;
 * each value is inline constexpr, so many sources can include the header and share one definition.
 * Colours start from the hues of ThemePalette, partly by way of Status, so a change there reaches
 * each role built on it. A QRgb carries its alpha in the top byte: QColor::fromRgba keeps it,
 * while the plain QColor(QRgb) constructor ignores it.
 */
#pragma once

#include "platform/ui/theme_palette.h"

#include <array>
#include <chrono>

#include <QRgb>

// Colours, sizes and icons of the reports page, named once and read by role. The charts' own
// painting reads the same table.
namespace ReportsTheme {

namespace Hue = ThemePalette::Hue;

// Icons of the Phosphor regular font, by code point.
namespace Icon {
// These code points lie in Unicode's private use area, so they have no agreed shape in other
// fonts. Text made from them has to be painted with the icon font set on the painter.
inline constexpr char32_t arrowUp = 0xE08E;
inline constexpr char32_t arrowDown = 0xE03E;
inline constexpr char32_t diamond = 0xE1EC;
inline constexpr char32_t chartLine = 0xE154;
inline constexpr char32_t chartLineUp = 0xE156;
inline constexpr char32_t chartPieSlice = 0xE15A;
inline constexpr char32_t chartBar = 0xE150;
inline constexpr char32_t trophy = 0xE67E;
inline constexpr char32_t noConnection = 0xE4F2; // wifi-slash
inline constexpr char32_t refresh = 0xE036;      // arrow-clockwise
// ReportsWorkspaceDelegate::iconFor picks this one for the type "personal" and `business` for any
// other type.
inline constexpr char32_t person = 0xE4C2;       // user
inline constexpr char32_t business = 0xE102;     // buildings
inline constexpr char32_t sparkle = 0xE6A2;
inline constexpr char32_t money = 0xE588;
inline constexpr char32_t number = 0xE2A2; // hash
inline constexpr char32_t caretDown = 0xE136;
inline constexpr char32_t trendUp = 0xE4AE;
inline constexpr char32_t trendDown = 0xE4AC;
inline constexpr char32_t information = 0xE2CE;
inline constexpr char32_t warning = 0xE4E0;
inline constexpr char32_t lightBulb = 0xE2DC;
inline constexpr char32_t tick = 0xE184; // check-circle
} // namespace Icon

// The status colours the page shares with the advice rules.
namespace Status {
// Read again as Kpi::income, Chart::incomeLine and Chart::incomeBar, so income keeps one colour
// across tiles and charts.
inline constexpr QRgb green = Hue::forest;
// Stands behind Kpi::expense, Kpi::loss, Chart::expenseLine and Chart::expenseBar; a change here
// moves all four.
inline constexpr QRgb red = Hue::brick;
// Picker::icon and Picker::pillText name the hue directly, as do Ring::palette and
// Sellers::rankColours. Pointing this status colour at another hue leaves those as they are.
inline constexpr QRgb teal = Hue::tealReport;
inline constexpr QRgb purple = Hue::iris;
inline constexpr QRgb amber = Hue::ochre;
inline constexpr QRgb orange = Hue::rust;
} // namespace Status

namespace Page {
inline constexpr QRgb background = Hue::haze;
inline constexpr int margin = 16;
inline constexpr int cardSpacing = 14;
// Empty space under the last card, and the room the shell's floating bar covers.
inline constexpr int endSpace = 32;
inline constexpr int floatingBarClearance = 84;
} // namespace Page

namespace Header {
inline constexpr int height = 90;
inline constexpr QRgb gradientFrom = Hue::midnight;
inline constexpr QRgb gradientTo = Hue::harbour;
inline constexpr QRgb title = Hue::white;
// 0xB3 is 179 of 255, about 70 %.
inline constexpr QRgb subtitle = ThemePalette::withAlpha(Hue::white, 0xB3);
inline constexpr QRgb dot = Hue::green400;
inline constexpr int titleSize = 22;
inline constexpr int subtitleSize = 12;
inline constexpr int dotSize = 7;
inline constexpr int sidePadding = 20;
} // namespace Header

namespace Picker {
// The picker fixes its height to this value and returns it from both size hints.
inline constexpr int height = 48;
inline constexpr int radius = 14;
inline constexpr QRgb fill = Hue::white;
inline constexpr QRgb border = Hue::slate200;
// Colours the drop-down caret as well as the workspace name.
inline constexpr QRgb text = Hue::slate900;
// Also the picker's border colour while it has the keyboard focus, in place of `border`.
inline constexpr QRgb icon = Hue::tealReport;
inline constexpr QRgb pillFill = Hue::tealMint;
inline constexpr QRgb pillText = Hue::tealReport;
// Fills the list row that is selected or under the mouse.
inline constexpr QRgb highlight = Hue::slate100;
inline constexpr int iconSize = 18;
inline constexpr int textSize = 14;
inline constexpr int pillTextSize = 11;
} // namespace Picker

namespace Card {
inline constexpr QRgb fill = Hue::white;
inline constexpr QRgb border = Hue::lineSoft;
// 0x0F is 15 of 255, about 6 %.
inline constexpr QRgb shadow = ThemePalette::withAlpha(Hue::slate900, 0x0F);
inline constexpr int radius = 18;
inline constexpr int padding = 18;
inline constexpr int headerIconBox = 36;
inline constexpr int headerIconSize = 18;
inline constexpr int headerIconRadius = 10;
inline constexpr int headerIconTintAlpha = 0x1F; // about 12 %
inline constexpr int titleSize = 15;
inline constexpr int subtitleSize = 12;
inline constexpr QRgb title = Hue::slate900;
inline constexpr QRgb subtitle = Hue::slate500;
inline constexpr int headerGap = 16;
// An empty chart's text sits in a box this high.
inline constexpr int emptyHeight = 80;
inline constexpr QRgb emptyText = Hue::slate400;
inline constexpr int emptyTextSize = 13;
} // namespace Card

namespace Kpi {
inline constexpr int padding = 12;
inline constexpr int iconBox = 30;
inline constexpr int iconSize = 16;
inline constexpr int iconTintAlpha = 0x1F;
inline constexpr int valueSize = 16;
inline constexpr int labelSize = 11;
inline constexpr QRgb label = Hue::slate500;
inline constexpr QRgb divider = Hue::lineBlue;
inline constexpr QRgb income = Status::green;
inline constexpr QRgb expense = Status::red;
inline constexpr QRgb profit = Status::teal;
inline constexpr QRgb loss = Status::red;
} // namespace Kpi

namespace Chart {
inline constexpr QRgb expenseLine = Status::red;
inline constexpr QRgb incomeLine = Status::green;
inline constexpr QRgb incomeBar = Status::green;
inline constexpr QRgb expenseBar = Status::red;
inline constexpr int lineHeight = 195;
inline constexpr int barHeight = 200;
inline constexpr qreal lineWidth = 2.5;
inline constexpr qreal dotRadius = 4.5;
// Dot and outline together reach at most 4.5 + 2.5 = 7 px from the point, which stays within
// lineInset.
inline constexpr qreal dotOutline = 2.5;
inline constexpr QRgb dotFill = Hue::white;
inline constexpr int areaTopAlpha = 46; // 18 % of 255
inline constexpr int leftAxisWidth = 54;
inline constexpr int bottomAxisHeight = 22;
inline constexpr QRgb axisText = Hue::slate400;
inline constexpr int axisTextSize = 10;
inline constexpr int axisTextMinSize = 7;
inline constexpr QRgb grid = Hue::lineBlue;
inline constexpr qreal gridWidth = 1.0;
// Space kept at the ends of the line chart so the first and last dots show whole.
inline constexpr int lineInset = 14;
inline constexpr qreal barWidth = 10;
// Two bars with this gap between them take 10 + 4 + 10 = 24 px.
inline constexpr qreal barGap = 4;
// Half of barWidth, the largest corner radius that fits a bar 10 px wide; change the two together.
inline constexpr qreal barRadius = 5;
inline constexpr QRgb tooltipFill = Hue::midnight;
inline constexpr QRgb tooltipText = Hue::white;
inline constexpr int tooltipTextSize = 12;
inline constexpr int tooltipPadding = 8;
inline constexpr int tooltipRadius = 8;
inline constexpr int legendDot = 10;
inline constexpr int legendTextSize = 12;
inline constexpr QRgb legendText = Hue::slate600;
} // namespace Chart

namespace Ring {
// A touched slice makes the ring 2 × 56 = 112 px across, so a box of 130 leaves 9 px free on each
// side. A larger touchedRadius needs a larger box, or the slice is cut at the edge.
inline constexpr int size = 130;
// The radii must rise in the order hole, slice, touched. The ring is 46 - 36 = 10 px thick, and 56
// - 36 = 20 px at the touched slice.
inline constexpr qreal holeRadius = 36;
inline constexpr qreal sliceRadius = 46;
inline constexpr qreal touchedRadius = 56;
inline constexpr qreal sliceGap = 2;
// The gaps are lines painted over the slices and past their rim, not holes in the ring. They
// vanish only on a background of this same white, which is also Card::fill.
inline constexpr QRgb gapColour = Hue::white;
inline constexpr QRgb emptyRing = Hue::slate200;
// Painted on a tab in the slice's own colour, so it has to be readable on the palette's colours.
inline constexpr QRgb title = Hue::white;
inline constexpr int titleSize = 10;
// The array's operator[] does no bounds check: an index has to be brought into 0 to 7 before it is
// used here.
inline constexpr std::array<QRgb, 8> palette{Hue::iris,  Hue::cobalt,     Hue::forest, Hue::ochre,
                                             Hue::brick, Hue::tealReport, Hue::rust,   Hue::plum};
inline constexpr int legendGap = 18;
inline constexpr int legendDot = 10;
inline constexpr int legendTextSize = 12;
inline constexpr int legendRowSpacing = 8;
inline constexpr int legendMaxWidth = 420;
inline constexpr QRgb legendName = Hue::slate700;
inline constexpr QRgb legendAmount = Hue::slate900;
} // namespace Ring

namespace Sellers {
inline constexpr QRgb track = Hue::slate100;
inline constexpr QRgb tabSelected = Hue::white;
// 0x1A is 26 of 255, about 10 %.
inline constexpr QRgb tabShadow = ThemePalette::withAlpha(Hue::slate900, 0x1A);
inline constexpr QRgb tabTextSelected = Status::teal;
inline constexpr QRgb tabText = Hue::slate500;
inline constexpr int tabHeight = 38;
inline constexpr int trackPadding = 4;
inline constexpr int trackRadius = 12;
inline constexpr int tabRadius = 9;
inline constexpr int tabTextSize = 13;
inline constexpr int tabIconSize = 15;
// The unit is part of the type, so the duration cannot be mixed up with the pixel sizes around it.
inline constexpr std::chrono::milliseconds tabChange{180};
inline constexpr int rowSpacing = 14;
inline constexpr int badgeSize = 34;
inline constexpr int badgeRadius = 10;
inline constexpr int badgeTextSize = 14;
inline constexpr int badgeEmojiSize = 18;
inline constexpr QRgb gold = Hue::medalGold;
inline constexpr QRgb silver = Hue::medalSilver;
inline constexpr QRgb bronze = Hue::medalBronze;
inline constexpr QRgb grey = Hue::slate100;
inline constexpr QRgb badgeText = Hue::slate600;
// Holds five colours, so a valid index runs from 0 to 4.
inline constexpr std::array<QRgb, 5> rankColours{Hue::forest, Hue::tealReport, Hue::iris, Hue::ochre,
                                                 Hue::rust};
inline constexpr int nameSize = 14;
inline constexpr QRgb name = Hue::slate900;
inline constexpr int valueSize = 13;
inline constexpr int captionSize = 11;
inline constexpr QRgb caption = Hue::slate500;
inline constexpr int pillTintAlpha = 0x1F;
inline constexpr int barHeight = 5;
inline constexpr QRgb barTrack = Hue::lineBlue;
} // namespace Sellers

namespace Advice {
inline constexpr int gapAbove = 14;
inline constexpr int radius = 12;
inline constexpr int padding = 12;
// A bare alpha from 0 to 255, to be joined with a colour. On the same colour the outline's 46
// shows stronger than this fill.
inline constexpr int fillAlpha = 18;    // 7 % of 255
inline constexpr int outlineAlpha = 46; // 18 % of 255
inline constexpr int iconSize = 16;
inline constexpr int textSize = 12;
// A fraction from 0 to 1, unlike the two alphas above: 0.85 corresponds to an alpha of about 217.
inline constexpr qreal textOpacity = 0.85;
// A factor of the pixel size, not a height in pixels: 12 × 1.55 = 18.6 px for each line.
inline constexpr qreal lineHeight = 1.55;
} // namespace Advice

namespace Advisor {
inline constexpr QRgb gradientFrom = Hue::midnight;
inline constexpr QRgb gradientTo = Hue::harbour;
// 0x2E is 46 of 255, about 18 %, so the dark gradient shows through the green.
inline constexpr QRgb iconBoxTint = ThemePalette::withAlpha(Hue::green400, 0x2E);
inline constexpr QRgb headerIcon = Hue::green400;
inline constexpr QRgb title = Hue::white;
// 0x99 is 153 of 255, exactly 60 %.
inline constexpr QRgb subtitle = ThemePalette::withAlpha(Hue::white, 0x99);
inline constexpr QRgb tileFill = ThemePalette::withAlpha(Hue::white, 0x0F);
inline constexpr QRgb tileText = ThemePalette::withAlpha(Hue::white, 0xD9); // white at 85 %
inline constexpr int tileRadius = 12;
inline constexpr int tilePadding = 12;
inline constexpr int tileSpacing = 8;
inline constexpr int iconSize = 15;
inline constexpr int textSize = 12;
inline constexpr qreal lineHeight = 1.55;
} // namespace Advisor

namespace Error {
inline constexpr QRgb icon = Hue::slate400;
inline constexpr QRgb text = Hue::slate600;
inline constexpr QRgb retry = Status::teal;
inline constexpr int iconSize = 52;
inline constexpr int textSize = 14;
inline constexpr int maxTextWidth = 420;
} // namespace Error

namespace Busy {
inline constexpr QRgb ring = Status::teal;
inline constexpr int size = 36;
} // namespace Busy

} // namespace ReportsTheme
