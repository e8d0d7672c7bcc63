#pragma once

#include "Pages/stock/common/palette.h"
#include "platform/ui/theme_palette.h"

#include <chrono>

#include <QColor>
#include <QRgb>

// Icons, colours and sizes of the sales history, named once. Figures keep their fixed meaning
// colours; the page's surfaces follow the shop's palette (the light one is the page's own look).
namespace SalesHistoryTheme {

namespace Hue = ThemePalette::Hue;

// Widths of the three layouts: wide from 1200, medium from 700, narrow below.
inline constexpr int wideFrom = 1200;
inline constexpr int mediumFrom = 700;

namespace Icons {
inline constexpr char32_t receipt = 0xE3EC;
inline constexpr char32_t search = 0xE30C;  // magnifying-glass
inline constexpr char32_t refresh = 0xE094; // arrows-clockwise
inline constexpr char32_t grid = 0xE464;    // squares-four
inline constexpr char32_t printer = 0xE3DC;
inline constexpr char32_t bell = 0xE0CE;
inline constexpr char32_t person = 0xE4C2;
inline constexpr char32_t eye = 0xE220;
inline constexpr char32_t pencil = 0xE3B4; // pencil-simple
inline constexpr char32_t more = 0xE208;   // dots-three-vertical
inline constexpr char32_t trash = 0xE4A6;
inline constexpr char32_t close = 0xE4F6; // x
inline constexpr char32_t qrCode = 0xE3E6;
inline constexpr char32_t clock = 0xE19A;
inline constexpr char32_t calendar = 0xE108;
inline constexpr char32_t trendUp = 0xE4AE;
inline constexpr char32_t error = 0xE4E2; // warning-circle
} // namespace Icons

// Figure colours.
inline constexpr QRgb teal = Hue::teal600;
inline constexpr QRgb tealDark = Hue::teal700;
inline constexpr QRgb tealTint = Hue::teal100;
inline constexpr QRgb selectedRow = Hue::tealWash;
inline constexpr QRgb hoverRow = Hue::slate100;
inline constexpr QRgb amber = Hue::amber500;
inline constexpr QRgb amberTint = Hue::amber100;
inline constexpr QRgb amberText = Hue::amber800;
inline constexpr QRgb green = Hue::emerald500;
inline constexpr QRgb greenTint = Hue::emerald100;
inline constexpr QRgb greenText = Hue::emerald800;
inline constexpr QRgb red = Hue::red500;
inline constexpr QRgb redTint = Hue::red100;
inline constexpr QRgb redText = Hue::red800;
inline constexpr QRgb violet = Hue::violet500;
inline constexpr QRgb violetTint = Hue::violet100;
inline constexpr QRgb grey = Hue::slate500;

// Sizes and durations.
inline constexpr int detailsWidth = 340;
inline constexpr std::chrono::milliseconds detailsAnimation{220};
inline constexpr std::chrono::milliseconds shimmerPeriod{1400};
inline constexpr int tableMinimumWidth = 1100;
inline constexpr int mediumReservedHeight = 260;
inline constexpr int cardGap = 14;
inline constexpr int narrowCardWidth = 148;
inline constexpr int placeholderHeight = 110;
inline constexpr int listBottomSpace = 90;
inline constexpr int rowHeight = 60;
// How many sales one page of the table or the list reads.
inline constexpr int pageSize = 100;
// The quiet reload waits this long after the last successful load.
inline constexpr std::chrono::milliseconds quietReloadGap{600};

// The page's surfaces from the shop's palette.
struct Colours {
    QColor background;
    QColor surface;
    QColor field;
    QColor border;
    QColor ink;
    QColor muted;

    static Colours of(const Palette& palette) {
        if (!palette.isDark)
            return {QColor::fromRgb(Hue::frost),    QColor::fromRgb(Hue::white),
                    QColor::fromRgb(Hue::frost),    QColor::fromRgb(Hue::slate200),
                    QColor::fromRgb(Hue::slate900), QColor::fromRgb(Hue::slate500)};
        return {palette.background, palette.surface,     palette.surfaceAlt,
                palette.border,     palette.textPrimary, palette.textSecondary};
    }
};

} // namespace SalesHistoryTheme
