/*
 * Builds an icon widget with a fixed two-pixel margin, owned by parent.
 */
#include "Pages/stock/common/shop_glyph.h"

IconGlyph* shopGlyph(char32_t icon, int pixelSize, const QColor& colour, QWidget* parent) {
    return new IconGlyph(icon, colour, {.iconSize = pixelSize, .margin = 2}, parent);
}
