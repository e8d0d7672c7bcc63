#pragma once

#include "platform/ui/spinner_look.h"

#include <chrono>

#include <QColor>

// Colours, sizes, durations and icons of the first-run setup, named once and read by role.
namespace SetupTheme {

// Surfaces
inline constexpr QRgb kBackground = qRgb(0xF3, 0xF5, 0xF8);
inline constexpr QRgb kCard = qRgb(0xFF, 0xFF, 0xFF);
inline constexpr QRgb kCardBorder = qRgb(0xE5, 0xE7, 0xEB);
inline constexpr QRgb kCardShadow = qRgba(0x0F, 0x17, 0x2A, 0x14);
inline constexpr QRgb kDivider = qRgb(0xEE, 0xF0, 0xF3);
inline constexpr QRgb kFieldBackground = qRgb(0xF6, 0xF7, 0xF9);

// Header band: a diagonal gradient from navy to teal
inline constexpr QRgb kHeaderFrom = qRgb(0x0B, 0x1F, 0x3A);
inline constexpr QRgb kHeaderTo = qRgb(0x0F, 0x76, 0x6E);
inline constexpr QRgb kHeaderCircle = qRgba(0xFF, 0xFF, 0xFF, 0x12);
inline constexpr QRgb kHeaderText = qRgb(0xFF, 0xFF, 0xFF);
inline constexpr QRgb kHeaderSubtext = qRgba(0xFF, 0xFF, 0xFF, 0xC8);
inline constexpr QRgb kPillBackground = qRgba(0xFF, 0xFF, 0xFF, 0x26);
inline constexpr QRgb kPillBorder = qRgba(0xFF, 0xFF, 0xFF, 0x40);

// Completion bar
inline constexpr QRgb kSegmentLit = qRgb(0x34, 0xD3, 0x99);
inline constexpr QRgb kSegmentGlow = qRgba(0x34, 0xD3, 0x99, 0x66);
inline constexpr QRgb kSegmentDim = qRgba(0xFF, 0xFF, 0xFF, 0x38);
inline constexpr QRgb kSegmentLabelLit = qRgb(0x6E, 0xE7, 0xB7);
inline constexpr QRgb kSegmentLabelDim = qRgba(0xFF, 0xFF, 0xFF, 0x8C);

// Accent (teal) and its light tint
inline constexpr QRgb kAccent = qRgb(0x0D, 0x94, 0x88);
inline constexpr QRgb kAccentLight = qRgb(0xE6, 0xF6, 0xF4);
inline constexpr QRgb kAccentShadow = qRgba(0x0D, 0x94, 0x88, 0x40);

// Text
inline constexpr QRgb kTextPrimary = qRgb(0x11, 0x18, 0x27);
inline constexpr QRgb kTextSecondary = qRgb(0x6B, 0x72, 0x80);
inline constexpr QRgb kTextHint = qRgb(0x9C, 0xA3, 0xAF);
inline constexpr QRgb kOnAccent = qRgb(0xFF, 0xFF, 0xFF);

// Get Started button: teal to navy
inline constexpr QRgb kButtonFrom = qRgb(0x0D, 0x94, 0x88);
inline constexpr QRgb kButtonTo = qRgb(0x0B, 0x1F, 0x3A);

// Save-failure snack bar
inline constexpr QRgb kSnackBackground = qRgb(0xFF, 0xFF, 0xFF);
inline constexpr QRgb kSnackBorder = qRgb(0xFE, 0xCA, 0xCA);
inline constexpr QRgb kSnackDot = qRgb(0xEF, 0x44, 0x44);
inline constexpr QRgb kSnackText = qRgb(0x11, 0x18, 0x27);

// Sizes (logical pixels)
inline constexpr int kContentMaxWidth = 600;
inline constexpr int kPagePadding = 20;
inline constexpr int kSectionSpacing = 26;
inline constexpr int kCardRadius = 16;
inline constexpr int kCardPadding = 14;
inline constexpr int kBorderWidth = 1;
inline constexpr int kNumberBadge = 28;
inline constexpr int kGridGap = 10;
inline constexpr int kTileHeight = 64;
inline constexpr int kFlagCircle = 36;
inline constexpr int kTileCheckBadge = 18;
inline constexpr int kLoadingCardHeight = 56;
inline constexpr int kSelectorBadge = 44;
inline constexpr int kRowBadge = 36;
inline constexpr int kRowHeight = 52;
inline constexpr int kPickerListHeight = 240;
inline constexpr int kSearchHeight = 40;
inline constexpr int kSummaryBadge = 30;
inline constexpr int kButtonHeight = 54;
inline constexpr int kButtonRadius = 16;
inline constexpr int kSegmentHeight = 4;
inline constexpr int kSpinnerSize = 22;
// A short arc over a faint ring.
inline constexpr SpinnerLook kSpinnerLook{.trackAlpha = 0.2, .arcSpan = 100};
inline constexpr int kSnackDotSize = 8;
inline constexpr int kSnackRadius = 14;

// Type sizes (pixels)
inline constexpr int kTitleFont = 26;
inline constexpr int kSubtitleFont = 14;
inline constexpr int kPillFont = 11;
inline constexpr int kSegmentLabelFont = 11;
inline constexpr int kSectionTitleFont = 16;
inline constexpr int kSectionSubtitleFont = 13;
inline constexpr int kBodyFont = 14;
inline constexpr int kSmallFont = 12;
inline constexpr int kBadgeFont = 18;
inline constexpr int kBadgeFontLong = 12; // symbols of three characters or more
inline constexpr int kIconFont = 18;
inline constexpr int kButtonFont = 16;

// Durations
inline constexpr std::chrono::milliseconds kEntrance{700};
inline constexpr double kEntranceSlide = 0.06;
inline constexpr std::chrono::milliseconds kSegmentChange{300};
inline constexpr std::chrono::milliseconds kTileMark{200};
inline constexpr std::chrono::milliseconds kTilePress{100};
inline constexpr double kTilePressScale = 0.94;
inline constexpr std::chrono::milliseconds kButtonPress{120};
inline constexpr double kButtonPressScale = 0.96;
inline constexpr std::chrono::milliseconds kArrowTurn{220};
inline constexpr std::chrono::milliseconds kPickerToggle{280};

// Icons (Phosphor regular code points)
inline constexpr char32_t kIconSparkle = 0xE6A2;
inline constexpr char32_t kIconTranslate = 0xE4A2;
inline constexpr char32_t kIconCoins = 0xE78E;
inline constexpr char32_t kIconGlobe = 0xE288;
inline constexpr char32_t kIconBriefcase = 0xE0EE;
inline constexpr char32_t kIconCheck = 0xE182;
inline constexpr char32_t kIconCheckCircle = 0xE184;
inline constexpr char32_t kIconCaretDown = 0xE136;
inline constexpr char32_t kIconSearch = 0xE30C;
inline constexpr char32_t kIconClose = 0xE4F6;

} // namespace SetupTheme
