#pragma once

#include "platform/ui/theme_palette.h"

#include <chrono>

#include <QRgb>
#include <QtGlobal>

// Sizes, durations, icons and the fixed colours of the stock dashboard, named once. Colours that
// follow the shop's theme come from Palette; the narrow cards keep the light ones below whatever
// the theme.
namespace DashboardTheme {

namespace Hue = ThemePalette::Hue;

// Icons of the Phosphor regular font, by code point.
namespace Icon {
inline constexpr char32_t payments = 0xE588;    // money
inline constexpr char32_t savings = 0xEA04;     // piggy-bank
inline constexpr char32_t inventory = 0xE390;   // package
inline constexpr char32_t wallet = 0xE68A;      // wallet
inline constexpr char32_t priceTag = 0xE478;    // tag
inline constexpr char32_t warning = 0xE4E0;     // warning (triangle)
inline constexpr char32_t pointOfSale = 0xED80; // cash-register
inline constexpr char32_t shoppingBag = 0xE416;
inline constexpr char32_t calculator = 0xE538;
inline constexpr char32_t chartBar = 0xE150;
inline constexpr char32_t bell = 0xE0CE;
inline constexpr char32_t storefront = 0xE470;
inline constexpr char32_t receipt = 0xE3EC;
inline constexpr char32_t arrowUp = 0xE08E;
inline constexpr char32_t arrowDown = 0xE03E;
inline constexpr char32_t trendUp = 0xE4AE;
inline constexpr char32_t checkCircle = 0xE184;
inline constexpr char32_t sparkle = 0xE6A2;
inline constexpr char32_t errorCircle = 0xE4E2; // warning-circle
inline constexpr char32_t refresh = 0xE036;     // arrow-clockwise
} // namespace Icon

// White on gradients and on the narrow overview card.
inline constexpr QRgb white = Hue::white;
inline constexpr QRgb black = Hue::black;

// Room kept around every card for its shadow (the card's body is inset by it), so that spacings
// below are given between the cards' bodies.
inline constexpr int shadowRoom = 10;

// Wide layout.
namespace Wide {
inline constexpr int padding = 24;
inline constexpr int sectionGap = 22;
inline constexpr int titleFont = 26;
inline constexpr int subtitleFont = 13;
inline constexpr int sectionBarWidth = 4;
inline constexpr int sectionBarHeight = 18;
inline constexpr int sectionFont = 15;
// Below this width of a row of two panels, the second goes under the first.
inline constexpr int stackPanelsBelow = 680;
} // namespace Wide

// Key figure tiles.
namespace Kpi {
inline constexpr int spacing = 14;
inline constexpr double aspect = 1.6;
inline constexpr int radius = 18;
inline constexpr int padding = 16;
inline constexpr int tileSize = 40;
inline constexpr int tileRadius = 12;
inline constexpr int tileIcon = 20;
inline constexpr int chipFont = 11;
inline constexpr int chipHeight = 22;
inline constexpr int chipRadius = 11;
inline constexpr double chipTint = 0.14;
inline constexpr int valueFont = 22;
inline constexpr int labelFont = 12;
inline constexpr int sparklineHeight = 22;
inline constexpr std::chrono::milliseconds hover{160};
inline constexpr double lift = 3;
inline constexpr double restShadowOpacity = 0.05;
inline constexpr double hoverShadowOpacity = 0.18;
inline constexpr double restBlur = 6;
inline constexpr double hoverBlur = 10;
inline constexpr double restOffset = 2;
inline constexpr double hoverOffset = 5;
// Second gradient colours of tiles 2 to 6 (the first ones are palette roles).
inline constexpr QRgb profitEnd = Hue::emerald400;
inline constexpr QRgb productsEnd = Hue::indigo400;
inline constexpr QRgb stockValueStart = Hue::sky500;
inline constexpr QRgb soldEnd = Hue::amber400;
inline constexpr QRgb lowEnd = Hue::rose400;
} // namespace Kpi

// Quick action cards.
namespace QuickAction {
inline constexpr int spacing = 14;
inline constexpr double aspect = 3.4;
inline constexpr int radius = 16;
inline constexpr int padding = 14;
inline constexpr int tileSize = 40;
inline constexpr int tileRadius = 12;
inline constexpr int tileIcon = 20;
inline constexpr double tileTint = 0.12;
inline constexpr int titleFont = 13;
inline constexpr int subtitleFont = 11;
inline constexpr int shortcutFont = 10;
inline constexpr int shortcutRadius = 6;
inline constexpr std::chrono::milliseconds hover{150};
inline constexpr double hoverOutline = 0.40;
inline constexpr double hoverShadow = 0.16;
inline constexpr double restShadow = 0.04;
inline constexpr QRgb violet = Hue::violet500;
inline constexpr QRgb teal = ThemePalette::light.primary;
} // namespace QuickAction

// Panel frame and its empty message.
namespace Panel {
inline constexpr int radius = 18;
inline constexpr int padding = 18;
inline constexpr int titleFont = 14;
inline constexpr int linkFont = 12;
inline constexpr int headerGap = 12;
inline constexpr double shadowOpacity = 0.04;
inline constexpr double shadowBlur = 8;
inline constexpr double shadowOffset = 2;
inline constexpr int emptyFont = 13;
inline constexpr int emptySpace = 26;
inline constexpr double softTint = 0.15; // badges and bars on their own colour
} // namespace Panel

// Recent sales table.
namespace SalesTable {
inline constexpr int headingHeight = 38;
inline constexpr int rowHeight = 46;
inline constexpr int columnGap = 22;
inline constexpr int tileSize = 26;
inline constexpr int tileRadius = 8;
inline constexpr int tileIcon = 14;
inline constexpr int headingFont = 11;
inline constexpr int cellFont = 13;
} // namespace SalesTable

// Ranked best sellers.
namespace Ranked {
inline constexpr int badgeSize = 30;
inline constexpr int badgeRadius = 9;
inline constexpr int medalFont = 15;
inline constexpr int numberFont = 12;
inline constexpr int emojiFont = 18;
inline constexpr int nameFont = 13;
inline constexpr int detailFont = 11;
inline constexpr int sparklineWidth = 44;
inline constexpr int sparklineHeight = 22;
inline constexpr int growthFont = 11;
inline constexpr int rowHeight = 54;
} // namespace Ranked

// Low-stock rows; the same critical mark on both layouts.
namespace LowStock {
inline constexpr qint64 criticalBelow = 4;
inline constexpr int badgeFont = 9; // 9.5 in the design; Qt takes whole pixels here
inline constexpr int nameFont = 13;
inline constexpr int barHeight = 5;
inline constexpr int quantityColumn = 70;
inline constexpr int quantityFont = 12;
inline constexpr int buttonFont = 11;
inline constexpr double buttonTint = 0.12;
inline constexpr int rowHeight = 48;
} // namespace LowStock

// Inventory health ring: the track and the arc.
namespace Ring {
inline constexpr double inset = 6;
inline constexpr double stroke = 8;
inline constexpr int wideSize = 78;
inline constexpr int wideFont = 17;
inline constexpr int narrowSize = 80;
inline constexpr int narrowFont = 18;
inline constexpr int pillFont = 11;
inline constexpr int descriptionFont = 11;
inline constexpr double descriptionLineHeight = 1.45;
} // namespace Ring

// Insights panel.
namespace Insights {
inline constexpr int radius = 20;
inline constexpr double startTint = 0.10; // accent
inline constexpr double endTint = 0.08;   // primary
inline constexpr double borderOpacity = 0.22;
inline constexpr int tileSize = 30;
inline constexpr int tileRadius = 9;
inline constexpr double tileTint = 0.15;
inline constexpr int titleFont = 13;
inline constexpr int badgeFont = 11;
inline constexpr int spacing = 12;
inline constexpr double aspect = 4.6;
inline constexpr int cardRadius = 12;
inline constexpr int cardPadding = 12;
inline constexpr int emojiFont = 16;
inline constexpr int sentenceFont = 12;
inline constexpr double sentenceLineHeight = 1.4;
inline constexpr int buttonHeight = 44;
inline constexpr int buttonRadius = 12;
inline constexpr int buttonFont = 13;
} // namespace Insights

// Loading and error views.
namespace State {
inline constexpr int spinnerSize = 36;
inline constexpr double spinnerStroke = 3;
inline constexpr int textFont = 14;
inline constexpr int tileSize = 64;
inline constexpr int tileRadius = 20;
inline constexpr int tileIcon = 32;
inline constexpr double tileTint = 0.10;
inline constexpr int titleFont = 17;
inline constexpr int messageFont = 12;
inline constexpr int buttonHeight = 40;
inline constexpr int buttonRadius = 12;
inline constexpr int gap = 12;
} // namespace State

// The narrow cards, in fixed light colours.
namespace Narrow {
inline constexpr int padding = 16;
inline constexpr int sectionGap = 18;
inline constexpr int headerFont = 15;
inline constexpr int linkFont = 13;
inline constexpr int endSpace = 100;

inline constexpr QRgb background = Hue::frost;
inline constexpr QRgb card = ThemePalette::light.surface;
inline constexpr QRgb line = ThemePalette::light.border;
inline constexpr QRgb text = ThemePalette::light.ink;
inline constexpr QRgb grey = ThemePalette::light.inkSecondary;
inline constexpr QRgb lightGrey = ThemePalette::light.inkMuted;
inline constexpr QRgb teal = ThemePalette::light.primary;
inline constexpr QRgb green = ThemePalette::light.success;
inline constexpr QRgb softGreen = ThemePalette::light.successSoft;
inline constexpr QRgb darkGreen = Hue::emerald700;
inline constexpr QRgb amber = ThemePalette::light.warning;
inline constexpr QRgb softAmber = ThemePalette::light.warningSoft;
inline constexpr QRgb rose = ThemePalette::light.danger;
inline constexpr QRgb softRose = ThemePalette::light.dangerSoft;
inline constexpr QRgb violet = Hue::violet500;
inline constexpr QRgb indigo = ThemePalette::light.accent;
inline constexpr QRgb strongIndigo = ThemePalette::light.accentStrong;
inline constexpr QRgb softIndigo = Hue::violet100;
inline constexpr QRgb gold = ThemePalette::light.gold;
inline constexpr QRgb slate = ThemePalette::light.silver;
inline constexpr QRgb bronze = ThemePalette::light.bronze;

inline constexpr int cardRadius = 20;
inline constexpr double cardShadow = 0.04;
inline constexpr int emptyFont = 13; // 13.5 in the design
inline constexpr int rowHeight = 64;
inline constexpr int rowPadding = 14;
inline constexpr int dividerIndent = 60;
inline constexpr int rowTile = 40;
inline constexpr int rowTileRadius = 12;
inline constexpr int rowIcon = 20;
inline constexpr int nameFont = 13;   // 13.5
inline constexpr int detailFont = 11; // 11.5
inline constexpr int thresholdFont = 10;
inline constexpr int pillFont = 11;
inline constexpr int barHeight = 4;
inline constexpr int rankBadge = 32;
inline constexpr int medalFont = 17;
inline constexpr int emojiFont = 22;
inline constexpr int amountFont = 13;
} // namespace Narrow

// The narrow overview card.
namespace Overview {
inline constexpr QRgb start = Hue::teal700;
inline constexpr QRgb middle = ThemePalette::light.primary;
inline constexpr QRgb end = ThemePalette::light.accent;
inline constexpr double middleStop = 0.55;
inline constexpr int radius = 24;
inline constexpr int padding = 18;
inline constexpr double shadowOpacity = 0.30;
inline constexpr QRgb liveGreen = Hue::green400;
inline constexpr double badgeTint = 0.22;
inline constexpr double dividerOpacity = 0.15;
inline constexpr double subtitleOpacity = 0.75;
inline constexpr int titleFont = 15;
inline constexpr int subtitleFont = 11;
inline constexpr int labelFont = 12;
inline constexpr int revenueFont = 20;
inline constexpr int badgeFont = 11;
inline constexpr int liveFont = 11;
inline constexpr int chipColumns = 3;
inline constexpr double chipAspect = 2.0;
inline constexpr int chipColumnGap = 6;
inline constexpr int chipRowGap = 4;
inline constexpr int chipRadius = 14;
inline constexpr double chipFill = 0.12;
inline constexpr double chipBorder = 0.18;
inline constexpr int chipIcon = 12;
inline constexpr int chipValueFont = 11;
inline constexpr int chipLabelFont = 9;
inline constexpr double chipLabelOpacity = 0.54;
inline constexpr double chipIconOpacity = 0.70;
inline constexpr QRgb highlight = Hue::amber400;
} // namespace Overview

// The narrow quick action tiles.
namespace Tile {
inline constexpr int rowHeight = 88;
inline constexpr int spacing = 10;
inline constexpr int width = 78;
inline constexpr int room = 4; // shadow room on each side of a tile
inline constexpr int radius = 16;
inline constexpr int iconTile = 38;
inline constexpr int iconTileRadius = 12;
inline constexpr int icon = 19;
inline constexpr double tint = 0.12;
inline constexpr int labelFont = 11;
inline constexpr double pressedScale = 0.92;
inline constexpr std::chrono::milliseconds press{100};
} // namespace Tile

// The narrow health and insights cards.
namespace NarrowCards {
inline constexpr int healthPadding = 20;
inline constexpr int healthTitleFont = 15;
inline constexpr int descriptionFont = 11; // 11.5
inline constexpr int emojiFont = 15;
inline constexpr int sentenceFont = 12; // 12.5
inline constexpr double sentenceLineHeight = 1.5;
inline constexpr int insightGap = 10;
} // namespace NarrowCards

// The placeholder of the supplier directory fades in over this long.
inline constexpr std::chrono::milliseconds suppliersFade{260};

} // namespace DashboardTheme
