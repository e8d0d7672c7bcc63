#pragma once

// The sales analytics' sizes, durations and icons; colours come from the shop's Palette.
namespace AnalyticsTheme {

// The content is wide from this width: two columns of cards.
inline constexpr int wideFrom = 900;
inline constexpr int wideMax = 1400;
inline constexpr int narrowMax = 720;
// The four figure cards stand in one row from this width, else two rows of two.
inline constexpr int kpiRowFrom = 420;
inline constexpr int padding = 16;
inline constexpr int gap = 16;
inline constexpr int cardRadius = 16;
inline constexpr int cardPadding = 16;
inline constexpr int emptyHeight = 160;
inline constexpr int chartHeight = 246;
inline constexpr int fadeMs = 400;
// One way of the loading placeholders' movement.
inline constexpr int shimmerMs = 1100;

namespace Icons {
inline constexpr char32_t payments = 0xE588;    // money
inline constexpr char32_t trendUp = 0xE4AE;     // trend-up
inline constexpr char32_t shoppingBag = 0xE416; // shopping-bag
inline constexpr char32_t arrowUp = 0xE08E;     // arrow-up
inline constexpr char32_t arrowDown = 0xE03E;   // arrow-down
inline constexpr char32_t chartLine = 0xE154;   // chart-line
inline constexpr char32_t chartBar = 0xE150;    // chart-bar
inline constexpr char32_t inventory = 0xE390;   // package
inline constexpr char32_t clock = 0xE19A;       // clock
inline constexpr char32_t calendar = 0xE108;    // calendar
inline constexpr char32_t error = 0xE4E2;       // warning-circle
inline constexpr char32_t insight = 0xE2DE;     // lightning
} // namespace Icons

} // namespace AnalyticsTheme
