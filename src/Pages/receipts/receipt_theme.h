#pragma once

#include <chrono>

#include <QColor>

// Colours, sizes, durations and icons of the receipt form, the receipt history and the receipt view,
// named once and read by role.
namespace ReceiptTheme {

// Brand (teal) and its tints.
inline constexpr QRgb brand = qRgb(0x0D, 0x94, 0x88);
inline constexpr QRgb brandDark = qRgb(0x0F, 0x76, 0x6E);
inline constexpr QRgb brandTint = qRgb(0xE6, 0xF6, 0xF4);
inline constexpr QRgb onBrand = qRgb(0xFF, 0xFF, 0xFF);
inline constexpr QRgb brandDisabled = qRgb(0x9C, 0xD3, 0xCE);

// Surfaces.
inline constexpr QRgb background = qRgb(0xF3, 0xF5, 0xF8);
inline constexpr QRgb card = qRgb(0xFF, 0xFF, 0xFF);
inline constexpr QRgb cardBorder = qRgb(0xE5, 0xE7, 0xEB);
inline constexpr QRgb shadow = qRgba(0x0F, 0x17, 0x2A, 0x12);
inline constexpr QRgb divider = qRgb(0xE5, 0xE7, 0xEB);
inline constexpr QRgb field = qRgb(0xF6, 0xF7, 0xF9);
inline constexpr QRgb fieldBorder = qRgb(0xE5, 0xE7, 0xEB);
inline constexpr QRgb strip = qRgb(0xF8, 0xFA, 0xFC);
inline constexpr QRgb tileIdle = qRgb(0xF3, 0xF4, 0xF6);

// Texts.
inline constexpr QRgb textPrimary = qRgb(0x11, 0x18, 0x27);
inline constexpr QRgb textSecondary = qRgb(0x6B, 0x72, 0x80);
inline constexpr QRgb textHint = qRgb(0x9C, 0xA3, 0xAF);

// Failures.
inline constexpr QRgb danger = qRgb(0xEF, 0x44, 0x44);
inline constexpr QRgb dangerTint = qRgb(0xFE, 0xE2, 0xE2);

// The printed receipt's watermark: the brand colour at 5 % and 4 %.
inline constexpr double watermarkTopOpacity = 0.05;
inline constexpr double watermarkBottomOpacity = 0.04;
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
inline constexpr int formWideFrom = 900;
inline constexpr int historyMaxWidth = 760;
inline constexpr int historyCardGap = 10;
inline constexpr int badge = 40;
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
inline constexpr int iconSmall = 16;
inline constexpr int iconMedium = 20;
inline constexpr int iconLarge = 28;
inline constexpr int iconHuge = 40;

// Behaviour.
inline constexpr std::chrono::milliseconds tileChange{200};
inline constexpr std::chrono::milliseconds searchDebounce{350};
inline constexpr int loadMoreWithin = 200; // logical pixels before the end of the list
inline constexpr qreal shareRatio = 3.5;   // image pixels per logical pixel

// Icons (Phosphor regular code points).
inline constexpr char32_t iconReceipt = 0xE3EC;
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
