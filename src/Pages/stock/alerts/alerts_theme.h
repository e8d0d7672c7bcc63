#pragma once

#include "Pages/stock/common/palette.h"
#include "platform/ui/spinner_look.h"
#include "platform/ui/theme_palette.h"

#include <array>
#include <chrono>

#include <QColor>
#include <QRgb>
#include <QStringView>

// Icons, colours and sizes of the stock alerts page and its rows, named once. The status colours
// of the alert kinds are fixed; the page's own surfaces follow the shop's palette, and in the
// light palette they are the page's fixed light colours.
namespace AlertsTheme {

namespace Hue = ThemePalette::Hue;

// An icon of the Phosphor regular font; `slashed` draws a diagonal stroke across it (the font
// has no crossed-out cart).
struct Icon {
    char32_t glyph = 0;
    bool slashed = false;

    friend bool operator==(const Icon&, const Icon&) = default;
};

namespace Icons {
inline constexpr Icon warning{0xE4E0};      // warning
inline constexpr Icon noCart{0xE41E, true}; // shopping-cart, crossed out
inline constexpr Icon bolt{0xE2DE};         // lightning
inline constexpr Icon noEntry{0xE3DE};      // prohibit
inline constexpr Icon lorry{0xE4B4};        // truck
inline constexpr Icon clock{0xE19A};
inline constexpr Icon box{0xE390};       // package
inline constexpr Icon check{0xE184};     // check-circle
inline constexpr Icon dashboard{0xE464}; // squares-four
inline constexpr Icon plusBox{0xED4A};   // plus-square
inline constexpr Icon minusCircle{0xE32C};
inline constexpr Icon error{0xE4E2};   // warning-circle
inline constexpr Icon refresh{0xE094}; // arrows-clockwise
inline constexpr Icon bellRinging{0xE5E8};
} // namespace Icons

// Status colours: an icon colour on a tint.
namespace Status {
inline constexpr QRgb lowColour = ThemePalette::light.warning;
inline constexpr QRgb lowTint = ThemePalette::light.warningSoft;
inline constexpr QRgb outColour = Hue::red500;
inline constexpr QRgb outTint = Hue::red100;
inline constexpr QRgb fastColour = ThemePalette::light.success;
inline constexpr QRgb fastTint = ThemePalette::light.successSoft;
inline constexpr QRgb deadColour = Hue::violet500;
inline constexpr QRgb deadTint = Hue::violet100;
inline constexpr QRgb reorderColour = Hue::teal700;
inline constexpr QRgb reorderTint = Hue::teal100;
// The low-stock row draws its warning icon in the reorder teal on the amber tint, and its badge
// in brown.
inline constexpr QRgb lowRowIcon = reorderColour;
inline constexpr QRgb lowBadgeText = Hue::amber800;
// Additions and removals of stock in the activity rows.
inline constexpr QRgb addition = fastColour;
inline constexpr QRgb additionTint = fastTint;
inline constexpr QRgb removal = outColour;
inline constexpr QRgb removalTint = outTint;
} // namespace Status

// The four counted kinds, in the order of the summary cards and the sidebar.
struct Kind {
    QStringView id; // a name for objectNames: "Low", "Out", "Fast", "Dead"
    QStringView labelKey;
    Icon icon;
    QRgb colour;
    QRgb tint;
};
inline constexpr std::array<Kind, 4> kinds{{
    {u"Low", u"alerts_low_stock", Icons::warning, Status::lowColour, Status::lowTint},
    {u"Out", u"alerts_out_of_stock", Icons::noCart, Status::outColour, Status::outTint},
    {u"Fast", u"alerts_fast_selling", Icons::bolt, Status::fastColour, Status::fastTint},
    {u"Dead", u"alerts_dead_stock", Icons::noEntry, Status::deadColour, Status::deadTint},
}};

// The teal of spinners, the snack bar and the pill of a sidebar item without a colour of its own.
inline constexpr QRgb teal = ThemePalette::light.primary;
// Count pills of section heads and the selected sidebar item.
inline constexpr QRgb pillText = Status::reorderColour;
inline constexpr QRgb pillFill = Status::reorderTint;
inline constexpr QRgb error = Status::outColour;
inline constexpr QRgb onTeal = Hue::white;

// The page's surfaces and texts in one palette.
struct Colours {
    QColor background;    // behind everything
    QColor surface;       // bars, sidebar, cards, the reorder button
    QColor border;        // outlines of bars, cards and buttons
    QColor hairline;      // the separator under each row
    QColor textPrimary;   // titles, counts, labels of idle sidebar items
    QColor textSecondary; // subtitles, empty texts, card labels, idle icons
    QColor shadow;        // the soft shadow under cards
    QColor action;        // the text of the reorder buttons

    // The page's fixed light colours for the light palette, the dark palette's roles otherwise.
    static Colours of(const Palette& palette);
    static const Colours& light();
};

// The fixed light surfaces and texts.
namespace Light {
inline constexpr QRgb background = Hue::frost;
inline constexpr QRgb surface = ThemePalette::light.surface;
inline constexpr QRgb border = ThemePalette::light.border;
inline constexpr QRgb hairline = Hue::slate100;
inline constexpr QRgb textPrimary = ThemePalette::light.ink;
inline constexpr QRgb textSecondary = ThemePalette::light.inkSecondary;
inline constexpr int shadowAlpha = 18;
inline constexpr QRgb action = Hue::teal700;
} // namespace Light
// The soft shadow under cards is black at the palette's own opacity.
inline constexpr QRgb cardShadow = Hue::black;
inline constexpr int darkShadowAlpha = 70;

// The window width from which the page shows its wide layout.
inline constexpr int wideFrom = 900;

// How many rows the overview shows of each list; the reorder suggestions show all of theirs.
namespace Overview {
inline constexpr int alertRows = 5;
// The most rows one list shows: a shop's thousands of slow products would otherwise be thousands
// of widgets; the head still counts them all.
inline constexpr int maxListRows = 100;
inline constexpr int activityRows = 8;
} // namespace Overview

// Group headings of the wide sidebar.
inline constexpr QStringView sectionsKey = u"alerts_sections";
inline constexpr QStringView actionsKey = u"alerts_actions";

namespace Row {
inline constexpr int tileSize = 40;
inline constexpr int tileRadius = 10;
inline constexpr int iconSize = 20;
inline constexpr int paddingX = 14;
inline constexpr int paddingY = 12;
inline constexpr int gap = 12;
inline constexpr int titleFont = 14;
inline constexpr int subtitleFont = 12;
// 9.5 logical pixels, rounded up: Qt sizes fonts in whole pixels.
inline constexpr int badgeFont = 10;
inline constexpr int badgeHeight = 18;
inline constexpr int badgePaddingX = 7;
inline constexpr int quantityFont = 14;
inline constexpr int labelFont = 11;
inline constexpr int buttonHeight = 30;
inline constexpr int buttonRadius = 8;
inline constexpr int buttonFont = 12;
inline constexpr int buttonPaddingX = 12;
} // namespace Row

namespace Card {
inline constexpr int radius = 14;
inline constexpr int shadowBlur = 16;
inline constexpr int shadowOffset = 2;
inline constexpr int summaryWidth = 130;
inline constexpr int padding = 14;
inline constexpr int tileSize = 38;
inline constexpr int tileRadius = 10;
inline constexpr int iconSize = 19;
inline constexpr int countFont = 24;
inline constexpr int wideCountFont = 28;
inline constexpr int labelFont = 12;
inline constexpr int gap = 12;
} // namespace Card

namespace Header {
inline constexpr int padding = 16;
inline constexpr int titleFont = 22;
inline constexpr int subtitleFont = 13;
inline constexpr int buttonSize = 40;
inline constexpr int buttonRadius = 12;
inline constexpr int buttonIcon = 19;
} // namespace Header

namespace TopBar {
inline constexpr int height = 64;
inline constexpr int paddingX = 24;
inline constexpr int titleFont = 18;
inline constexpr int subtitleFont = 12;
inline constexpr int pillHeight = 30;
inline constexpr int pillFont = 12;
inline constexpr int pillIcon = 15;
} // namespace TopBar

namespace Sidebar {
inline constexpr int width = 220;
inline constexpr int padding = 12;
inline constexpr int itemHeight = 40;
inline constexpr int itemRadius = 10;
inline constexpr int itemIcon = 18;
inline constexpr int itemFont = 13;
inline constexpr int itemGap = 4;
inline constexpr int labelFont = 11;
inline constexpr int pillFont = 11;
inline constexpr int pillHeight = 20;
inline constexpr double pillOpacity = 0.12;
inline constexpr std::chrono::milliseconds fade{150};
} // namespace Sidebar

namespace Section {
inline constexpr int headFont = 16;
inline constexpr int labelFont = 15;
inline constexpr int pillFont = 11;
inline constexpr int pillHeight = 20;
inline constexpr int gap = 10;
inline constexpr int spacing = 22;
inline constexpr int emptyIcon = 22;
inline constexpr int emptyFont = 13;
inline constexpr int padding = 16;
inline constexpr int widePadding = 24;
inline constexpr int columnGap = 16;
} // namespace Section

namespace Feedback {
inline constexpr int spinnerSize = 36;
inline constexpr int spinnerStroke = 4;
inline constexpr std::chrono::milliseconds spinnerStep{16};
// A short clockwise arc from twelve o'clock over a faint ring, six degrees a step.
inline constexpr SpinnerLook spinnerLook{.stroke = spinnerStroke,
                                         .trackAlpha = 40.0 / 255,
                                         .arcStart = 90,
                                         .arcSpan = -100,
                                         .turn = spinnerStep * (360 / 6)};
inline constexpr int errorIcon = 44;
inline constexpr int errorFont = 14;
inline constexpr int snackRadius = 12;
inline constexpr int maxTextWidth = 420;
} // namespace Feedback

} // namespace AlertsTheme
