#pragma once

#include <chrono>

#include <QColor>

// Colours, sizes and durations of the sign-in, sign-up and e-mail verification screens, read by role.
namespace AuthTheme {

// Brand colours.
inline constexpr QRgb gold = qRgb(0xD4, 0xA8, 0x43);
inline constexpr QRgb goldLight = qRgb(0xE8, 0xC5, 0x6A);
inline constexpr QRgb goldDeep = qRgb(0xB8, 0x8A, 0x2A);
inline constexpr QRgb teal = qRgb(0x1A, 0x6B, 0x55);
inline constexpr QRgb tealGlow = qRgb(0x23, 0x9B, 0x7C);
inline constexpr QRgb error = qRgb(0xE1, 0x1D, 0x48);
inline constexpr QRgb success = qRgb(0x05, 0x96, 0x69);

// Surfaces, darkest first.
inline constexpr QRgb pageBackground = qRgb(0x06, 0x14, 0x11);
inline constexpr QRgb verifyBackground = qRgb(0x07, 0x24, 0x1E);
inline constexpr QRgb brandGradientInner = qRgb(0x12, 0x3F, 0x35);
inline constexpr QRgb brandGradientOuter = qRgb(0x05, 0x17, 0x13);
inline constexpr QRgb formPanel = qRgb(0x0D, 0x1D, 0x19);
inline constexpr QRgb card = qRgb(0x0F, 0x24, 0x1F);
inline constexpr QRgb cardBorder = qRgb(0x1E, 0x3A, 0x33);
inline constexpr QRgb fieldFill = qRgb(0x0A, 0x18, 0x15);
inline constexpr QRgb fieldBorder = qRgb(0x25, 0x42, 0x3B);
inline constexpr QRgb shadow = qRgb(0x00, 0x00, 0x00);

// Texts.
inline constexpr QRgb textPrimary = qRgb(0xF5, 0xF3, 0xEC);
inline constexpr QRgb textSecondary = qRgb(0x9F, 0xB3, 0xAD);
inline constexpr QRgb textMuted = qRgb(0x6B, 0x83, 0x7C);
inline constexpr QRgb onGold = qRgb(0x1A, 0x14, 0x05);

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
