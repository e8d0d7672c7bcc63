/*
 * Fixes the look and timing of the receipt screens in compile-time constants. Colours are QRgb
 * values taken from the shared palette, so a role can move to another hue here without touching
 * the widgets that read it. Sizes are plain numbers that layouts combine, so some depend on each
 * other: the form's column width, section gap and wide-window threshold work together in
 * ReceiptTransaction::arrange.
 */
#pragma once

#include "platform/ui/theme_palette.h"

#include <chrono>

#include <QColor>

// Colours, sizes, durations and icons of the receipt form, the receipt history and the receipt view,
// named once and read by role.
namespace ReceiptTheme {

namespace Hue = ThemePalette::Hue;

// Brand (teal) and its tints.
inline constexpr QRgb brand = Hue::teal600;
inline constexpr QRgb brandDark = Hue::teal700;
inline constexpr QRgb brandTint = Hue::tealTint;
inline constexpr QRgb onBrand = Hue::white;
inline constexpr QRgb brandDisabled = Hue::tealPale;

// Surfaces.
inline constexpr QRgb background = Hue::cloud;
inline constexpr QRgb card = Hue::white;
inline constexpr QRgb cardBorder = Hue::gray200;
// Alpha 0x12 is 18 of 255, about 7 % opaque. A QColor has to be made with fromRgba to keep it,
// because the constructor taking a QRgb ignores alpha.
inline constexpr QRgb shadow = ThemePalette::withAlpha(Hue::slate900, 0x12);
inline constexpr QRgb divider = Hue::gray200;
inline constexpr QRgb field = Hue::fieldGrey;
inline constexpr QRgb fieldBorder = Hue::gray200;
inline constexpr QRgb strip = Hue::slate50;
inline constexpr QRgb tileIdle = Hue::gray100;

// Texts.
inline constexpr QRgb textPrimary = Hue::gray900;
inline constexpr QRgb textSecondary = Hue::gray500;
inline constexpr QRgb textHint = Hue::gray400;

// Failures.
inline constexpr QRgb danger = Hue::red500;
inline constexpr QRgb dangerTint = Hue::red100;

// The printed receipt's watermark: the brand colour at 5 % and 4 %.
inline constexpr double watermarkTopOpacity = 0.05;
inline constexpr double watermarkBottomOpacity = 0.04;
// About -22.9 degrees; QPainter::rotate expects degrees, so the value needs converting before it
// goes there.
inline constexpr double watermarkTurn = -0.4; // radians, counter-clockwise
inline constexpr int watermarkTopFont = 52;
inline constexpr int watermarkTopSpacing = 10;
inline constexpr int watermarkBottomFont = 28;
inline constexpr int watermarkBottomSpacing = 8;

// Sizes (logical pixels).
inline constexpr int pagePadding = 16;
inline constexpr int appBarHeight = 56;
inline constexpr int cardRadius = 14;
inline constexpr int cardPadding = 14;
// Also the gap between the form's two columns, so it counts towards the width limit set in
// arrange().
inline constexpr int sectionGap = 18;
inline constexpr int sectionLabelGap = 8;
inline constexpr int fieldHeight = 46;
inline constexpr int fieldRadius = 10;
inline constexpr int buttonHeight = 50;
inline constexpr int buttonRadius = 12;
inline constexpr int tileHeight = 64;
inline constexpr int tileRadius = 12;
inline constexpr int tileGap = 10;
inline constexpr int formMaxWidth = 560;
// At 900 pixels the page padding leaves 868, and less the 18 pixel gap each column gets about 425,
// under its limit of 560.
inline constexpr int formWideFrom = 900;
inline constexpr int historyMaxWidth = 760;
// The lines added on the form use this spacing too.
inline constexpr int historyCardGap = 10;
inline constexpr int badge = 40;
// Shared by the icon and the currency badge of the summary header, whose titles line up only while
// both have this size.
inline constexpr int smallBadge = 22;
inline constexpr int errorBadge = 72;
inline constexpr int emptyBadge = 88;
inline constexpr int spinner = 32;
inline constexpr int smallSpinner = 20;
inline constexpr int receiptMaxWidth = 440;
inline constexpr int messageMaxWidth = 420;
inline constexpr int receiptMargin = 4; // the white margin the shared image keeps around the card
inline constexpr int receiptPadding = 22;
inline constexpr int receiptBadge = 56;
inline constexpr int quantityColumn = 42;
inline constexpr int amountColumn = 80;
inline constexpr int dashSegments = 30;
inline constexpr int dashHeight = 2;
inline constexpr int summaryDivider = 1;
inline constexpr int iconButton = 40;
inline constexpr int infoBadge = 36;
inline constexpr int infoBadgeRadius = 10;
// Fits a pill 22 pixels high; another height needs its own half here to keep the ends round.
inline constexpr int pillHeightRadius = 11; // half the height of the receipt number pill
inline constexpr int smallPillRadius = 9;
inline constexpr int snackRadius = 10;

// Type sizes (pixels).
inline constexpr int titleFont = 18;
inline constexpr int sectionFont = 11;
inline constexpr int sectionSpacing = 1; // letter spacing of the section labels
inline constexpr int bodyFont = 14;
inline constexpr int smallFont = 12;
inline constexpr int tinyFont = 11;
inline constexpr int amountFont = 16;
inline constexpr int buttonFont = 15;
inline constexpr int summaryFigureFont = 26;
inline constexpr int issuerFont = 22;
inline constexpr int totalFont = 22;
inline constexpr int emptyTitleFont = 17;
// The summary header adds 2 to this, and the resulting 18 still fits its 22 pixel square.
inline constexpr int iconSmall = 16;
inline constexpr int iconMedium = 20;
inline constexpr int iconLarge = 28;
inline constexpr int iconHuge = 40;

// Behaviour.
inline constexpr std::chrono::milliseconds tileChange{200};
inline constexpr std::chrono::milliseconds searchDebounce{350};
inline constexpr int loadMoreWithin = 200; // logical pixels before the end of the list
// At this ratio 440 logical pixels, the receipt's greatest width, become 1540 image pixels.
inline constexpr qreal shareRatio = 3.5;   // image pixels per logical pixel

// Icons (Phosphor regular code points).
inline constexpr char32_t iconReceipt = 0xE3EC;
// These values lie in Unicode's Private Use Area and have no meaning of their own, so they show
// the intended picture only in the icon font.
inline constexpr char32_t iconBuildings = 0xE102;
inline constexpr char32_t iconUser = 0xE4C2;
inline constexpr char32_t iconPackage = 0xE390;
inline constexpr char32_t iconPlus = 0xE3D4;
inline constexpr char32_t iconTrash = 0xE4A6;
inline constexpr char32_t iconMoney = 0xE588;
inline constexpr char32_t iconQrCode = 0xE3E6;
inline constexpr char32_t iconCreditCard = 0xE1D2;
inline constexpr char32_t iconShare = 0xE408;
inline constexpr char32_t iconRefresh = 0xE036;
inline constexpr char32_t iconWarning = 0xE4E2;
inline constexpr char32_t iconTag = 0xE478;
inline constexpr char32_t iconCaretRight = 0xE13A;
inline constexpr char32_t iconSearch = 0xE30C;
inline constexpr char32_t iconClose = 0xE4F6;
inline constexpr char32_t iconBack = 0xE058;

} // namespace ReceiptTheme
