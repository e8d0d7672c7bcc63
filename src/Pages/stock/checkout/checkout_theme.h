#pragma once

// The checkout's sizes and icons; its colours are the shop palette's roles.
namespace CheckoutTheme {

inline constexpr int sidebarWidth = 400;
// Below this width the products and the cart no longer fit side by side (the sidebar and a
// two-column grid): the cart moves behind a button.
inline constexpr int narrowBelow = 840;
inline constexpr int scanBoxHeight = 64;
inline constexpr int buttonHeight = 46;
inline constexpr int completeHeight = 50;
inline constexpr int discountHeight = 42;
inline constexpr int radius = 12;
inline constexpr int titleFont = 22;
inline constexpr int scanFont = 18;
inline constexpr int bodyFont = 13;
inline constexpr int smallFont = 11;
inline constexpr int totalFont = 18;
inline constexpr int stepButton = 24;
inline constexpr int stepIcon = 13;
inline constexpr int stepQuantityWidth = 26;
// The scanner's pause that ends a code, the search's delay after typing, the focus return.
inline constexpr int scanPauseMs = 80;
inline constexpr int searchDelayMs = 350;
inline constexpr int refocusMs = 30;

namespace Icons {
inline constexpr char32_t pointOfSale = 0xE470; // storefront
inline constexpr char32_t barcode = 0xE0B8;
inline constexpr char32_t search = 0xE30C;
inline constexpr char32_t box = 0xE390; // package
inline constexpr char32_t addCircle = 0xE3D6;
inline constexpr char32_t cart = 0xE41E;
inline constexpr char32_t warning = 0xE4E0;
inline constexpr char32_t minus = 0xE32A;
inline constexpr char32_t plus = 0xE3D4;
} // namespace Icons

inline constexpr auto beepAsset = u"assets/sound/beep.mp3";

} // namespace CheckoutTheme
