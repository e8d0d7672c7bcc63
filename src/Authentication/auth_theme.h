#pragma once

#include "platform/ui/theme_palette.h"

#include <chrono>

#include <QColor>

// Colours, sizes and durations of the sign-in, sign-up and e-mail verification screens, read by role.
namespace AuthTheme {

namespace Hue = ThemePalette::Hue;

// Brand colours.
inline constexpr QRgb gold = Hue::gold;
inline constexpr QRgb goldLight = Hue::goldLight;
inline constexpr QRgb goldDeep = Hue::goldDeep;
inline constexpr QRgb teal = Hue::pine;
inline constexpr QRgb tealGlow = Hue::pineGlow;
inline constexpr QRgb error = Hue::rose600;
inline constexpr QRgb success = Hue::emerald600;

// Surfaces, darkest first.
inline constexpr QRgb pageBackground = Hue::pineNight;
inline constexpr QRgb verifyBackground = Hue::pineDusk;
inline constexpr QRgb brandGradientInner = Hue::pineGlowInner;
inline constexpr QRgb brandGradientOuter = Hue::pineGlowOuter;
inline constexpr QRgb formPanel = Hue::pinePanel;
inline constexpr QRgb card = Hue::pineCard;
inline constexpr QRgb cardBorder = Hue::pineCardLine;
inline constexpr QRgb fieldFill = Hue::pineField;
inline constexpr QRgb fieldBorder = Hue::pineFieldLine;
inline constexpr QRgb shadow = Hue::black;

// Texts.
inline constexpr QRgb textPrimary = Hue::parchment;
inline constexpr QRgb textSecondary = Hue::sage;
inline constexpr QRgb textMuted = Hue::sageMuted;
inline constexpr QRgb onGold = Hue::onGold;
inline constexpr QRgb onStatus = Hue::white; // on the error and success snack bars

// The decorative painters.
inline constexpr int dotGrid = 18;
inline constexpr double dotRadius = 1.5;
inline constexpr double dotThreshold = 0.55;
inline constexpr quint32 dotSeed = 42;
inline constexpr double dotOpacity = 0.25;
inline constexpr double curveWidth = 1.5;
inline constexpr double curveOpacity = 0.18;

// The sign-in card.
inline constexpr int cardMaxWidth = 1040;
inline constexpr int cardHeight = 640;
inline constexpr int cardRadius = 28;
inline constexpr int cardShadowSpread = 28;
inline constexpr int brandPanelWidth = 440;
inline constexpr int formMaxWidth = 420;
// The form panel never gets narrower than this; below it the card scrolls sideways.
inline constexpr int formMinWidth = 340;
inline constexpr int goldGlowSize = 260;
inline constexpr double goldGlowOpacity = 0.25;
inline constexpr int tealGlowSize = 220;
inline constexpr double tealGlowOpacity = 0.4;
inline constexpr int logoImageSize = 80;
inline constexpr int logoRingSize = 100;
inline constexpr int logoDotSize = 12;
inline constexpr int googleImageSize = 20;

// The sign-up screen.
inline constexpr double signupGlowOpacity = 0.4;
inline constexpr int signupLogoTile = 72;
inline constexpr int signupFormMaxWidth = 440;

// The verification page.
inline constexpr int verifyTile = 84;
inline constexpr int verifyMaxWidth = 440;

// Controls.
inline constexpr int fieldHeight = 52;
inline constexpr int fieldRadius = 14;
inline constexpr int buttonHeight = 52;
inline constexpr int buttonRadius = 14;
inline constexpr int tileRadius = 22;

// Snack bars.
inline constexpr int loginSnackRadius = 16;
inline constexpr int snackRadius = 12;

// Entrance animations.
inline constexpr std::chrono::milliseconds fadeDuration{900};
inline constexpr double fadeSlideFrom = -0.04;
inline constexpr std::chrono::milliseconds logoDuration{1100};
inline constexpr std::chrono::milliseconds logoDelay{100};
inline constexpr double logoScaleFrom = 0.6;
inline constexpr std::chrono::milliseconds formDuration{800};
inline constexpr std::chrono::milliseconds formDelay{300};
inline constexpr double formSlideFrom = 0.08;
inline constexpr std::chrono::milliseconds glowHalfCycle{3000};
inline constexpr double glowFrom = 0.3;
inline constexpr double glowTo = 0.7;
// The glows' strongest step is under one level of 255 in 50 ms: 20 frames a second look the same as 60.
inline constexpr std::chrono::milliseconds glowFrameInterval{50};

// Timers of the sign-up flow.
inline constexpr int signupCooldownSeconds = 60;
inline constexpr int resendCooldownSeconds = 45;
inline constexpr std::chrono::milliseconds verifyPollPeriod{3000};
inline constexpr std::chrono::milliseconds oneSecond{1000};

inline QColor colour(QRgb rgb, double opacity = 1.0) {
    QColor c = QColor::fromRgb(rgb);
    c.setAlphaF(float(opacity));
    return c;
}

} // namespace AuthTheme
