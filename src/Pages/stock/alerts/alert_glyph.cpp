/*
 * Builds the page's icons as IconGlyph widgets, carrying an icon's slashed flag over as
 * crossedOut, and reads the icon back from such a widget.
 */
#include "Pages/stock/alerts/alert_glyph.h"

IconGlyph* alertGlyph(AlertsTheme::Icon icon, int iconSize, const QColor& colour, QWidget* parent) {
    return new IconGlyph(icon.glyph, colour, {.iconSize = iconSize, .crossedOut = icon.slashed}, parent);
}

IconGlyph* alertTile(AlertsTheme::Icon icon, int iconSize, const QColor& colour, const QColor& tint,
                     int tileSize, int radius, QWidget* parent) {
    return new IconGlyph(icon.glyph, colour,
                         {.iconSize = iconSize,
                          .side = tileSize,
                          .tile = tint,
                          .tileRadius = qreal(radius),
                          .crossedOut = icon.slashed},
                         parent);
}

// Reverses either builder: the code point and crossedOut are the two parts of the icon they passed
// in.
AlertsTheme::Icon alertIcon(const IconGlyph& glyph) {
    return {glyph.codePoint(), glyph.look().crossedOut};
}
