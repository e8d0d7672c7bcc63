#pragma once

#include "platform/ui/theme_palette.h"

#include <chrono>

#include <QRgb>
#include <QStringView>

// Icons, sizes, durations and the fixed light colours of the shop shell's frames, named once.
// The palette-dependent colours live in Palette.
namespace ShopTheme {

namespace Hue = ThemePalette::Hue;

// Icons of the Phosphor regular font, by code point.
namespace Icon {
inline constexpr char32_t grid = 0xE464; // squares-four
inline constexpr char32_t shoppingBag = 0xE416;
inline constexpr char32_t shoppingCart = 0xE41E;
inline constexpr char32_t receipt = 0xE3EC;
inline constexpr char32_t bell = 0xE0CE;
inline constexpr char32_t calculator = 0xE538;
inline constexpr char32_t chartBar = 0xE150;
inline constexpr char32_t sparkle = 0xE6A2;
inline constexpr char32_t storefront = 0xE470;
inline constexpr char32_t caretUpDown = 0xE140;
inline constexpr char32_t gear = 0xE270;
inline constexpr char32_t caretRight = 0xE13A;
inline constexpr char32_t caretLeft = 0xE138;
inline constexpr char32_t moreVertical = 0xE208; // dots-three-vertical
inline constexpr char32_t search = 0xE30C;       // magnifying-glass
inline constexpr char32_t plus = 0xE3D4;
inline constexpr char32_t mail = 0xE214;      // envelope
inline constexpr char32_t lightMode = 0xE472; // sun
inline constexpr char32_t darkMode = 0xE330;  // moon
inline constexpr char32_t sync = 0xE094;      // arrows-clockwise
inline constexpr char32_t trendUp = 0xE4AE;
inline constexpr char32_t savings = 0xEA04; // piggy-bank
inline constexpr char32_t warning = 0xE4E0;
inline constexpr char32_t person = 0xE4C2; // user
} // namespace Icon

// Fixed texts of the frame.
inline constexpr QStringView wordmark = u"Quenvar";
inline constexpr QStringView version = u"1.0.0";
// The placeholder initial of the profile card and the toolbar avatar: there is no user data here.
inline constexpr QStringView ownerInitial = u"O";

// The width from which the shell shows the desktop frame.
inline constexpr int desktopFrom = 900;

// The compact layout's fixed light colours, whatever the dark flag says.
namespace Mobile {
inline constexpr QRgb pageBackground = Hue::frost;
inline constexpr QRgb barBackground = ThemePalette::light.surface;
inline constexpr QRgb barDivider = ThemePalette::light.border;
inline constexpr QRgb title = ThemePalette::light.ink;
inline constexpr QRgb idleFill = Hue::slate100;
inline constexpr QRgb idleText = ThemePalette::light.inkSecondary;
inline constexpr QRgb bellFill = Hue::slate100;
inline constexpr QRgb onGradient = Hue::white;
inline constexpr int barPadding = 14;
inline constexpr int tileSize = 36;
inline constexpr int tileRadius = 10;
inline constexpr int dotSize = 8;
inline constexpr int chipHeight = 36;
inline constexpr int chipRadius = 18;
inline constexpr int chipGap = 8;
inline constexpr int chipIcon = 16;
inline constexpr int titleFont = 18;
inline constexpr int chipFont = 13;
} // namespace Mobile

// White on the gradients of selected tiles, chips and avatars.
inline constexpr QRgb onGradient = Hue::white;
// The soft shadow under gradient squares and selected chips.
inline constexpr int shadowBlur = 14;
inline constexpr double shadowOpacity = 0.28;

// Sidebar.
namespace Sidebar {
inline constexpr int collapsedWidth = 76;
inline constexpr int expandedWidth = 248;
inline constexpr std::chrono::milliseconds resize{220};
inline constexpr int padding = 14;
inline constexpr int brandSize = 38;
inline constexpr int brandRadius = 11;
inline constexpr int brandFont = 18;
inline constexpr int wordmarkFont = 16;
inline constexpr int subtitleFont = 11;
inline constexpr int tileHeight = 42;
inline constexpr int tileRadius = 11;
inline constexpr int tileIcon = 19;
inline constexpr int tileFont = 13;
inline constexpr int tileGap = 4;
inline constexpr int dotSize = 7;
inline constexpr int dotRing = 2;
inline constexpr std::chrono::milliseconds tileFade{160};
inline constexpr int selectorHeight = 44;
inline constexpr int selectorRadius = 11;
inline constexpr int profileCircle = 34;
inline constexpr int profileRadius = 12;
} // namespace Sidebar

// Top toolbar.
namespace Toolbar {
inline constexpr int height = 60;
inline constexpr int padding = 20;
inline constexpr int gap = 10;
inline constexpr int buttonSize = 38;
inline constexpr int buttonRadius = 10;
inline constexpr int buttonIcon = 19;
inline constexpr std::chrono::milliseconds buttonFade{140};
inline constexpr int dotSize = 7;
inline constexpr int searchMaxWidth = 420;
inline constexpr int searchHeight = 38;
inline constexpr int searchRadius = 10;
inline constexpr int pillHeight = 38;
inline constexpr int pillRadius = 19;
inline constexpr int dividerWidth = 1;
inline constexpr int dividerHeight = 26;
inline constexpr int avatarSize = 32;
inline constexpr int font = 13;
inline constexpr int keyFont = 11;
} // namespace Toolbar

// Body.
inline constexpr int bodyMaxWidth = 1520;

// Right panel.
namespace RightPanel {
inline constexpr int width = 300;
inline constexpr int padding = 18;
inline constexpr int headingFont = 14;
inline constexpr int rowTile = 30;
inline constexpr int rowTileRadius = 8;
inline constexpr double rowTintOpacity = 0.14;
inline constexpr double chevronOpacity = 0.5;
inline constexpr int rowHeight = 44;
inline constexpr int rowFont = 13;
inline constexpr int cardRadius = 12;
inline constexpr int cardPadding = 14;
} // namespace RightPanel

// Month calendar.
namespace Calendar {
inline constexpr int cellSpacing = 2;
inline constexpr int font = 12;
inline constexpr int headingFont = 13;
} // namespace Calendar

// Status bar.
namespace StatusBar {
inline constexpr int height = 26;
inline constexpr int padding = 16;
inline constexpr int gap = 18;
inline constexpr int dotSize = 7;
inline constexpr int icon = 13;
inline constexpr int font = 11;
} // namespace StatusBar

// Placeholder tab.
namespace Placeholder {
inline constexpr int tileSize = 72;
inline constexpr int tileRadius = 20;
inline constexpr double tileOpacity = 0.10;
inline constexpr int iconSize = 32;
inline constexpr int titleFont = 20;
inline constexpr int textFont = 14;
inline constexpr int gap = 14;
} // namespace Placeholder

} // namespace ShopTheme
