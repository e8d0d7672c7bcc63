#pragma once

#include "Pages/stock/common/palette.h"
#include "platform/ui/theme_palette.h"

#include <chrono>

#include <QColor>
#include <QRgb>

// Icons, colours and sizes of the shop calculator and its quick tools, named once. The keys, the
// display and the tools keep their fixed colours; the page's grounds and texts follow the shop's
// palette, and in the light palette they are the page's fixed light colours.
namespace CalculatorTheme {

namespace Hue = ThemePalette::Hue;

namespace Icon {
inline constexpr char32_t history = 0xE1A0; // clock-counter-clockwise
inline constexpr char32_t copy = 0xE1CA;
inline constexpr char32_t share = 0xE408;
inline constexpr char32_t lightBulb = 0xE2DC;
} // namespace Icon

// The teal of the display, the equals key, the history figures and the copy notice.
inline constexpr QRgb teal = Hue::teal600;
inline constexpr QRgb tealDeep = Hue::teal700;
inline constexpr QRgb tealTint = Hue::tealTint;
inline constexpr QRgb onTeal = Hue::white;
inline constexpr QRgb danger = Hue::red500;
inline constexpr QRgb dangerTint = Hue::red100;
inline constexpr QRgb amber = Hue::amber600;
inline constexpr QRgb amberTint = Hue::amber100;
// The figures of the tools, by the tool.
inline constexpr QRgb green = Hue::emerald600;
inline constexpr QRgb violet = Hue::violet500;
inline constexpr QRgb blue = Hue::sky500;
inline constexpr QRgb orange = Hue::orange600;
// The display's texts on the teal: the number white, the rest faded.
inline constexpr double displayFade = 0.75;

// The page's grounds and texts in one palette.
struct Colours {
    QColor background;    // behind the cards
    QColor surface;       // the cards
    QColor border;        // card and idle tool outlines
    QColor textPrimary;   // titles, number keys, figures
    QColor textSecondary; // subtitles, field labels
    QColor keyFill;       // behind the number keys
    QColor fieldFill;     // behind the output rows and the idle tax mode

    static Colours of(const Palette& palette);
};

namespace Light {
inline constexpr QRgb background = Hue::frost;
inline constexpr QRgb surface = ThemePalette::light.surface;
inline constexpr QRgb border = ThemePalette::light.border;
inline constexpr QRgb textPrimary = ThemePalette::light.ink;
inline constexpr QRgb textSecondary = ThemePalette::light.inkSecondary;
inline constexpr QRgb keyFill = Hue::slate100;
inline constexpr QRgb fieldFill = Hue::slate50;
} // namespace Light

// From this width of its own the page puts the keypad beside the tools.
inline constexpr int twoColumnsFrom = 760;
inline constexpr int keypadColumnWidth = 400;
inline constexpr int maxContentWidth = 1100;

inline constexpr int padding = 20;
inline constexpr int narrowPadding = 14;
inline constexpr int gap = 16;
inline constexpr int cardRadius = 16;
inline constexpr int cardPadding = 16;
inline constexpr int titleFont = 22;
inline constexpr int subtitleFont = 13;
inline constexpr int headerFont = 14;
inline constexpr int smallFont = 12;
inline constexpr int bottomSpace = 32;

namespace Display {
inline constexpr int numberFont = 56;
inline constexpr int minNumberFont = 14;
inline constexpr int numberHeight = 72;
inline constexpr int expressionFont = 16;
inline constexpr int wordsFont = 13;
inline constexpr int actionFont = 13;
inline constexpr std::chrono::milliseconds resultSpring{200};
inline constexpr std::chrono::milliseconds longPress{500};
inline constexpr std::chrono::milliseconds copiedNotice{2000};
} // namespace Display

namespace Key {
inline constexpr int height = 60;
inline constexpr int gap = 10;
inline constexpr int radius = 14;
inline constexpr int font = 22;
inline constexpr int largeFont = 28;
} // namespace Key

namespace Tool {
// How long the looks take to change: a card opening or closing, the panel's height, the tax
// tool's mode buttons.
inline constexpr std::chrono::milliseconds cardLook{180};
inline constexpr std::chrono::milliseconds panelResize{300};
inline constexpr std::chrono::milliseconds modeLook{150};
inline constexpr int stripHeight = 100;
inline constexpr int cardWidth = 90;
inline constexpr int cardRadius = 14;
inline constexpr int iconFont = 24;
inline constexpr int percentIconFont = 20;
inline constexpr int labelFont = 12;
inline constexpr int subtitleFont = 10;
inline constexpr int tileSize = 30;
inline constexpr int fieldHeight = 44;
inline constexpr int outputFont = 20;
inline constexpr double tintOpacity = 0.12;
} // namespace Tool

namespace History {
inline constexpr int inlineEntries = 5;
inline constexpr int tileHeight = 44;
} // namespace History

// `from` when `t` is 0, `to` when it is 1, and the colours between in between.
QColor blend(const QColor& from, const QColor& to, double t);

} // namespace CalculatorTheme
