/*
 * Compile-time constants for the look of the security page: colours named by role and taken from
 * the shared palette, sizes in pixels, and icon code points. The dots and the PIN sheet read them,
 * both for direct painting and for building style sheets, so a change here reaches both.
 */
#pragma once

#include "platform/ui/theme_palette.h"

// The security page's look: sizes and icons of its own, colours by hue.
namespace SecurityTheme {
namespace Hue = ThemePalette::Hue;

inline constexpr QRgb appBar = Hue::slate900;
inline constexpr QRgb background = Hue::slate100;
inline constexpr QRgb card = Hue::white;
inline constexpr QRgb ink = Hue::slate900;
inline constexpr QRgb muted = Hue::slate500;
inline constexpr QRgb line = Hue::slate200;
inline constexpr QRgb indigo = Hue::indigo500;
inline constexpr QRgb indigoTint = Hue::indigo50;
inline constexpr QRgb teal = Hue::teal600;
inline constexpr QRgb tealTint = Hue::tealWash;
inline constexpr QRgb rose = Hue::rose500;
inline constexpr QRgb noteBackground = Hue::amber100;
inline constexpr QRgb noteInk = Hue::amber800;
// The resting face of a keypad key; `line` replaces it while the key is pressed.
inline constexpr QRgb keyBackground = Hue::slate100;
inline constexpr QRgb dotEmpty = Hue::slate300;

inline constexpr int cardRadius = 16;
inline constexpr int snackRadius = 12;
// Halved in integers for the key's corner radius, so keep it even.
inline constexpr int keySide = 64;
inline constexpr int dotSide = 16;
inline constexpr int dotGap = 16;

namespace Icon {
// These code points lie in Unicode's private use area and show as icons only in the icon font.
inline constexpr char32_t lock = 0xE2FA;        // lock
inline constexpr char32_t phone = 0xE1E0;       // device-mobile
inline constexpr char32_t fingerprint = 0xE23E; // fingerprint
inline constexpr char32_t dialPad = 0xE1FC;     // dots-nine
inline constexpr char32_t check = 0xE184;       // check-circle
inline constexpr char32_t plus = 0xE3D4;        // plus
inline constexpr char32_t info = 0xE2CE;        // info
inline constexpr char32_t backspace = 0xE0AE;   // backspace
} // namespace Icon
} // namespace SecurityTheme
