#pragma once

#include "platform/ui/icon_glyph.h"

// The reports' icons: a pixel of room around the glyph, which takes the mouse as a plain child.
IconGlyph* reportsIcon(char32_t codePoint, int iconSize, const QColor& colour, QWidget* parent = nullptr);
// The icon on a `box` square tile of `fill` with corners of `radius` (half the box gives a circle).
IconGlyph* reportsTile(char32_t codePoint, int iconSize, const QColor& colour, int box, int radius,
                       const QColor& fill, QWidget* parent = nullptr);
