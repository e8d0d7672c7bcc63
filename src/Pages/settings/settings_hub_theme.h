#pragma once

#include "platform/ui/theme_palette.h"

#include <chrono>

#include <QColor>
#include <QString>

// The look of the settings hub and the account page: sizes, icons and durations; colours are hues
// of the palette.
namespace SettingsHubTheme {
namespace Hue = ThemePalette::Hue;

inline constexpr QRgb page = Hue::slate100;
inline constexpr QRgb header = Hue::slate900;
inline constexpr QRgb headerText = Hue::white;
inline constexpr QRgb headerMuted = Hue::slate400;
inline constexpr QRgb headerChip = ThemePalette::withAlpha(Hue::white, 0x26);
inline constexpr QRgb card = Hue::white;
inline constexpr QRgb line = Hue::slate200;
inline constexpr QRgb text = Hue::slate900;
inline constexpr QRgb muted = Hue::slate500;
inline constexpr QRgb groupTitle = Hue::slate500;
inline constexpr QRgb field = Hue::slate50;
// Results: success in teal, failures, refusals and removals in rose.
inline constexpr QRgb success = Hue::teal600;
inline constexpr QRgb failure = Hue::rose500;
inline constexpr QRgb indigo = Hue::indigo500;
inline constexpr QRgb onAccent = Hue::white;

inline constexpr int cardRadius = 16;
inline constexpr int snackRadius = 12;
inline constexpr int iconBox = 40;
// The password form while the current password is not confirmed.
inline constexpr qreal dimmedOpacity = 0.35;
inline constexpr std::chrono::milliseconds dimDuration{200};

namespace Icon {
inline constexpr char32_t back = 0xE058;       // arrow-left
inline constexpr char32_t backRtl = 0xE06C;    // arrow-right
inline constexpr char32_t chevron = 0xE13A;    // caret-right
inline constexpr char32_t chevronRtl = 0xE138; // caret-left
inline constexpr char32_t user = 0xE4C2;
inline constexpr char32_t userGear = 0xE4CC;
inline constexpr char32_t lock = 0xE2FA;
inline constexpr char32_t sliders = 0xE434;
inline constexpr char32_t bell = 0xE0CE;
inline constexpr char32_t question = 0xE3E8;
inline constexpr char32_t info = 0xE2CE;
inline constexpr char32_t gavel = 0xEA32;
inline constexpr char32_t pencil = 0xE3B4;
inline constexpr char32_t badge = 0xE2C8; // identification-card
inline constexpr char32_t envelope = 0xE214;
inline constexpr char32_t phone = 0xE3B8;
inline constexpr char32_t eye = 0xE220;
inline constexpr char32_t eyeSlash = 0xE224;
inline constexpr char32_t check = 0xE184;
inline constexpr char32_t sealCheck = 0xE606;
inline constexpr char32_t save = 0xE248;
inline constexpr char32_t warning = 0xE4E0;
inline constexpr char32_t signOut = 0xE42A;
inline constexpr char32_t trash = 0xE4A6;
} // namespace Icon

inline QString css(QRgb rgb) {
    return QColor::fromRgba(rgb).name(QColor::HexArgb);
}
// A light wash of `rgb` behind its icon.
inline constexpr QRgb tint(QRgb rgb) {
    return ThemePalette::withAlpha(rgb, 0x1F);
}
} // namespace SettingsHubTheme
