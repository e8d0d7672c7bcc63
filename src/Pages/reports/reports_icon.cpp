/*
 * Creates the reports' glyph widgets with shared settings, plain or on a filled tile, so that
 * callers choose just glyph, sizes and colours.
 */
#include "Pages/reports/reports_icon.h"

IconGlyph* reportsIcon(char32_t codePoint, int iconSize, const QColor& colour, QWidget* parent) {
    return new IconGlyph(codePoint, colour, {.iconSize = iconSize, .margin = 1, .passesMouse = false},
                         parent);
}

IconGlyph* reportsTile(char32_t codePoint, int iconSize, const QColor& colour, int box, int radius,
                       const QColor& fill, QWidget* parent) {
    // The radius is cast because a braced initializer refuses to narrow an int variable to qreal.
    return new IconGlyph(codePoint, colour,
                         {.iconSize = iconSize,
                          .side = box,
                          .margin = 1,
                          .tile = fill,
                          .tileRadius = qreal(radius),
                          .passesMouse = false},
                         parent);
}
