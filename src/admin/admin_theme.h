/*
 * Names the colours and sizes of the administrator placeholder, taking its colours from the shared
 * hues so that the painting code refers to roles.
 */
#pragma once

#include "platform/ui/shell_theme.h"

namespace ShellTheme {

// The administrator console's placeholder.
namespace Admin {
inline constexpr QRgb background = Hue::slate900;
inline constexpr QRgb card = Hue::slate800;
inline constexpr QRgb icon = Hue::teal400;
inline constexpr QRgb title = Hue::slate50;
inline constexpr QRgb text = Hue::slate400;
inline constexpr QRgb signOut = Hue::rose600;
inline constexpr QRgb signOutText = Hue::white;
inline constexpr int iconSize = 48;
inline constexpr int titleSize = 22;
inline constexpr int textSize = 13;
// Applied as a maximum, so the card can be narrower in a small window.
inline constexpr int cardWidth = 440;
inline constexpr int cardRadius = 20;
inline constexpr int buttonHeight = 44;
} // namespace Admin

} // namespace ShellTheme
