/*
 * Gives palette hues, pixel sizes, durations and icon codes a name by their role, so that widgets
 * share one set of values. Colours are QRgb values and several are translucent; they have to be
 * read with QColor::fromRgba(), because the plain QColor constructor drops the alpha. Widgets also
 * calculate with some sizes, adding to them or subtracting one from another, so a changed number
 * can move more than the part it is named for.
 */
#pragma once

#include "platform/ui/spinner_look.h"
#include "platform/ui/theme_palette.h"

#include <chrono>

#include <QColor>

// Colours, sizes, durations and icons of the first-run setup, named once and read by role.
namespace SetupTheme {

namespace Hue = ThemePalette::Hue;

// Surfaces
inline constexpr QRgb kBackground = Hue::cloud;
inline constexpr QRgb kCard = Hue::white;
inline constexpr QRgb kCardBorder = Hue::gray200;
// An alpha of 0x14 is 20 of 255, about 8 percent.
inline constexpr QRgb kCardShadow = ThemePalette::withAlpha(Hue::slate900, 0x14);
inline constexpr QRgb kDivider = Hue::lineGrey;
inline constexpr QRgb kFieldBackground = Hue::fieldGrey;

// Header band: a diagonal gradient from navy to teal
inline constexpr QRgb kHeaderFrom = Hue::navy;
inline constexpr QRgb kHeaderTo = Hue::teal700;
inline constexpr QRgb kHeaderCircle = ThemePalette::withAlpha(Hue::white, 0x12);
inline constexpr QRgb kHeaderText = Hue::white;
// 200 of 255, so about 78 percent white, which lets some of the band's colour through.
inline constexpr QRgb kHeaderSubtext = ThemePalette::withAlpha(Hue::white, 0xC8);
inline constexpr QRgb kPillBackground = ThemePalette::withAlpha(Hue::white, 0x26);
// At 25 percent white the border stands out from the pill's fill, which has 15 percent.
inline constexpr QRgb kPillBorder = ThemePalette::withAlpha(Hue::white, 0x40);

// Completion bar
inline constexpr QRgb kSegmentLit = Hue::emerald400;
// The lit segment's own hue at 40 percent.
inline constexpr QRgb kSegmentGlow = ThemePalette::withAlpha(Hue::emerald400, 0x66);
inline constexpr QRgb kSegmentDim = ThemePalette::withAlpha(Hue::white, 0x38);
inline constexpr QRgb kSegmentLabelLit = Hue::emerald300;
// The label is at 55 percent white and the dim segment at 22, so the text stays the stronger of
// the two.
inline constexpr QRgb kSegmentLabelDim = ThemePalette::withAlpha(Hue::white, 0x8C);

// Accent (teal) and its light tint
inline constexpr QRgb kAccent = Hue::teal600;
inline constexpr QRgb kAccentLight = Hue::tealTint;
// The accent hue itself at 25 percent. It names teal600 directly, so a new kAccent needs the same
// change here.
inline constexpr QRgb kAccentShadow = ThemePalette::withAlpha(Hue::teal600, 0x40);

// Text
inline constexpr QRgb kTextPrimary = Hue::gray900;
inline constexpr QRgb kTextSecondary = Hue::gray500;
inline constexpr QRgb kTextHint = Hue::gray400;
inline constexpr QRgb kOnAccent = Hue::white;

// Get Started button: teal to navy
inline constexpr QRgb kButtonFrom = Hue::teal600;
inline constexpr QRgb kButtonTo = Hue::navy;

// Save-failure snack bar
inline constexpr QRgb kSnackBackground = Hue::white;
inline constexpr QRgb kSnackBorder = Hue::red200;
inline constexpr QRgb kSnackDot = Hue::red500;
inline constexpr QRgb kSnackText = Hue::gray900;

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
// The selector takes the card padding off twice, which leaves 56 - 2 * 14 = 28 px. That must stay
// at or above kSpinnerSize, or the spinner is cut off.
inline constexpr int kLoadingCardHeight = 56;
// The selector is 4 px higher than this, with its badge centred in it.
inline constexpr int kSelectorBadge = 44;
inline constexpr int kRowBadge = 36;
inline constexpr int kRowHeight = 52;
// At 52 px a row, about 4.6 rows fit in.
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
// Some texts are set relative to this: the selector's title is 1 px larger and the summary's
// badges are 2 px larger.
inline constexpr int kBodyFont = 14;
inline constexpr int kSmallFont = 12;
inline constexpr int kBadgeFont = 18;
inline constexpr int kBadgeFontLong = 12; // symbols of three characters or more
// Also a base for offsets: the search icon is drawn at 16, the summary's check at 20 and an icon
// badge in the selector at 22.
inline constexpr int kIconFont = 18;
inline constexpr int kButtonFont = 16;

// Durations
inline constexpr std::chrono::milliseconds kEntrance{700};
inline constexpr double kEntranceSlide = 0.06;
inline constexpr std::chrono::milliseconds kSegmentChange{300};
inline constexpr std::chrono::milliseconds kTileMark{200};
inline constexpr std::chrono::milliseconds kTilePress{100};
// A factor, not a time: it would take a length of 64 px to about 60.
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
