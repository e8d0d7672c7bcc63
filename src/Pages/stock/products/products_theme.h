#pragma once

#include "platform/ui/spinner_look.h"
#include "platform/ui/theme_palette.h"

#include <chrono>

#include <QColor>
#include <QRgb>
#include <QString>

// Icons, sizes, durations and the fixed colours of the product catalogue and the product sheet,
// named once. Colours that follow the shop's theme are read from Palette; the ones here stay the
// same in both palettes (status, profit and scanner marks).
namespace ProductsTheme {

namespace Hue = ThemePalette::Hue;

// Icons of the Phosphor regular font, by code point.
namespace Icon {
inline constexpr char32_t box = 0xE390;     // package
inline constexpr char32_t warning = 0xE4E0; // warning
inline constexpr char32_t noStock = 0xE4F8; // x-circle
inline constexpr char32_t trendUp = 0xE4AE; // trend-up
inline constexpr char32_t grid = 0xE464;    // squares-four
inline constexpr char32_t star = 0xE46A;    // star
inline constexpr char32_t archive = 0xE00E; // archive-box
inline constexpr char32_t filter = 0xE268;  // funnel-simple
inline constexpr char32_t arrowUp = 0xE08E; // arrow-up
inline constexpr char32_t arrowDown = 0xE03E;
inline constexpr char32_t refresh = 0xE094; // arrows-clockwise
inline constexpr char32_t plus = 0xE3D4;
inline constexpr char32_t search = 0xE30C; // magnifying-glass
inline constexpr char32_t edit = 0xE3B4;   // pencil-simple
inline constexpr char32_t trash = 0xE4A6;
inline constexpr char32_t close = 0xE4F6; // x
inline constexpr char32_t barcode = 0xE0B8;
inline constexpr char32_t code = 0xE1BC;
inline constexpr char32_t check = 0xE184;  // check-circle
inline constexpr char32_t sensor = 0xE0F2; // broadcast
inline constexpr char32_t hourglass = 0xE2B2;
inline constexpr char32_t scanner = 0xEBB6; // scan
inline constexpr char32_t usb = 0xE956;
inline constexpr char32_t bluetooth = 0xE0DA;
inline constexpr char32_t keyboard = 0xE2D8;
inline constexpr char32_t history = 0xE1A0; // clock-counter-clockwise
inline constexpr char32_t error = 0xE4E2;   // warning-circle
inline constexpr char32_t caretDown = 0xE136;
} // namespace Icon

// Colours that do not follow the palette.
namespace Colour {
inline constexpr QRgb profitUp = ThemePalette::light.success;
inline constexpr QRgb profitDown = Hue::red500;
inline constexpr QRgb danger = Hue::red500;
inline constexpr QRgb onFill = Hue::white;
inline constexpr QRgb shadow = Hue::black; // under stat tiles and cards, at a low opacity
// The four stat-card gradients, top left to bottom right.
inline constexpr QRgb tealFrom = Hue::teal500;
inline constexpr QRgb tealTo = ThemePalette::light.primaryDark;
inline constexpr QRgb amberFrom = ThemePalette::light.warning;
inline constexpr QRgb amberTo = Hue::orange600;
inline constexpr QRgb redFrom = Hue::red500;
inline constexpr QRgb redTo = Hue::red700;
inline constexpr QRgb indigoFrom = ThemePalette::light.accent;
inline constexpr QRgb indigoTo = ThemePalette::light.accentStrong;
// The narrow cards' badges: low stock in brown on pale amber, out of stock in red on rose.
inline constexpr QRgb lowBadgeText = Hue::amber800;
inline constexpr QRgb lowBadgeFill = ThemePalette::light.warningSoft;
inline constexpr QRgb outBadgeText = Hue::red500;
inline constexpr QRgb outBadgeFill = ThemePalette::light.dangerSoft;
// Scanner states: scanned, ready, processing.
inline constexpr QRgb scannedText = ThemePalette::light.success;
inline constexpr QRgb scannedFill = ThemePalette::light.successSoft;
inline constexpr QRgb readyText = Hue::teal700;
inline constexpr QRgb readyFill = Hue::teal100;
inline constexpr QRgb processingText = ThemePalette::light.primary;
inline constexpr QRgb processingFill = Hue::teal100;
// The generate-barcode button: indigo on light indigo.
inline constexpr QRgb generateText = ThemePalette::light.accent;
inline constexpr QRgb generateFill = Hue::indigo50;
} // namespace Colour

// The widths at which the products page changes its layout.
namespace Layout {
inline constexpr int desktopFrom = 800;
inline constexpr int fullFrom = 1200;
inline constexpr int statsFourFrom = 901; // above 900
inline constexpr int statsTwoFrom = 561;  // above 560
} // namespace Layout

namespace Size {
inline constexpr int sidebarCompact = 208;
inline constexpr int sidebarFull = 260;
inline constexpr int contentMaxWidth = 1600;
inline constexpr int control = 46; // toolbar controls, add button, stat tiles, narrow search box
inline constexpr int controlRadius = 12;
inline constexpr int pagePadding = 24;
inline constexpr int toolbarPadding = 16;
inline constexpr int gap = 12;
inline constexpr int statSpacing = 14;
inline constexpr double statAspect = 2.5;
inline constexpr int statLift = 3;
inline constexpr int cardRadius = 16;
inline constexpr int sidebarTile = 42;
inline constexpr int sidebarStatTile = 32;
inline constexpr int rowHeight = 58;
inline constexpr int headerHeight = 44;
inline constexpr int actionsWidth = 84;
inline constexpr int rowIconTile = 34;
inline constexpr int rowButton = 32;
inline constexpr int menuEntryHeight = 48;
inline constexpr int keyCap = 26;
inline constexpr int chipStrip = 38;
inline constexpr int chipRadius = 19;
inline constexpr int dividerWidth = 1;
inline constexpr int dividerHeight = 20;
inline constexpr int cardIconTile = 46;
inline constexpr int spinner = 32;
// A short clockwise arc from twelve o'clock over a faint ring.
inline constexpr SpinnerLook spinnerLook{
    .strokeDivisor = 10, .trackAlpha = 0.18, .arcStart = 90, .arcSpan = -100};
inline constexpr int tableSpinnerSpace = 80;
// The product sheet.
inline constexpr int sheetPadding = 20;
inline constexpr int sheetButton = 50;
inline constexpr int fieldHeight = 44;
inline constexpr int fieldRadius = 12;
inline constexpr int scannerTile = 48;
inline constexpr int dialogLabel = 100;
} // namespace Size

namespace Font {
inline constexpr int title = 22;
inline constexpr int subtitle = 13;
inline constexpr int body = 13;
inline constexpr int small = 11;
inline constexpr int statValue = 22;
inline constexpr int button = 14;
inline constexpr int scanner = 22;
} // namespace Font

namespace Sheet {
inline constexpr double initialFraction = 0.92;
inline constexpr double minFraction = 0.50;
inline constexpr double maxFraction = 0.96;
} // namespace Sheet

namespace Duration {
inline constexpr std::chrono::milliseconds scanPause{80};
inline constexpr std::chrono::milliseconds scanFlash{600};
inline constexpr std::chrono::milliseconds badge{250};
inline constexpr std::chrono::milliseconds chip{150};
inline constexpr std::chrono::milliseconds hover{140};
} // namespace Duration

// The beep of an accepted scan, below the asset folder.
inline constexpr auto beepAsset = u"assets/sound/beep.mp3";

// A colour as a style-sheet value.
inline QString css(const QColor& colour) {
    return colour.alpha() == 255 ? colour.name(QColor::HexRgb)
                                 : QStringLiteral("rgba(%1, %2, %3, %4)")
                                       .arg(colour.red())
                                       .arg(colour.green())
                                       .arg(colour.blue())
                                       .arg(colour.alphaF(), 0, 'f', 3);
}

} // namespace ProductsTheme
