/*
 * Turns the light and dark role tables into QColor palettes, each built once on first use and then
 * shared by reference. forDark() picks between the two, so callers can switch themes without
 * building colours again.
 */
#include "Pages/stock/common/palette.h"

#include "platform/ui/theme_palette.h"

namespace {

// The shop's palette is the one table's light or dark set, as QColors for the painters.
Palette fromRoles(const ThemePalette::Roles& r) {
    // Each role is copied by hand, so a field added to Palette stays an invalid QColor in both
    // sets until it gets a line here.
    Palette p;
    p.isDark = r.isDark;
    // QColor::fromRgb ignores the alpha bits of a QRgb, so each colour comes out opaque.
    p.background = QColor::fromRgb(r.background);
    p.surface = QColor::fromRgb(r.surface);
    p.surfaceAlt = QColor::fromRgb(r.surfaceAlt);
    p.border = QColor::fromRgb(r.border);
    p.textPrimary = QColor::fromRgb(r.ink);
    p.textSecondary = QColor::fromRgb(r.inkSecondary);
    p.textMuted = QColor::fromRgb(r.inkMuted);
    p.primary = QColor::fromRgb(r.primary);
    p.primaryDark = QColor::fromRgb(r.primaryDark);
    p.accent = QColor::fromRgb(r.accent);
    p.accentStrong = QColor::fromRgb(r.accentStrong);
    p.success = QColor::fromRgb(r.success);
    p.successSoft = QColor::fromRgb(r.successSoft);
    p.warning = QColor::fromRgb(r.warning);
    p.warningSoft = QColor::fromRgb(r.warningSoft);
    p.danger = QColor::fromRgb(r.danger);
    p.dangerSoft = QColor::fromRgb(r.dangerSoft);
    p.gold = QColor::fromRgb(r.gold);
    p.silver = QColor::fromRgb(r.silver);
    p.bronze = QColor::fromRgb(r.bronze);
    return p;
}

} // namespace

const Palette& Palette::light() {
    // A function-local static lives until the program ends, so the returned reference can be kept.
    static const Palette palette = fromRoles(ThemePalette::light);
    return palette;
}

const Palette& Palette::dark() {
    static const Palette palette = fromRoles(ThemePalette::dark);
    return palette;
}

const Palette& Palette::forDark(bool isDark) {
    return isDark ? dark() : light();
}
