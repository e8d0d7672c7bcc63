#pragma once

#include "platform/ui/icon_glyph.h"

// One icon of the shop in a colour, in a square of its own size with two pixels of room around it.
IconGlyph* shopGlyph(char32_t icon, int pixelSize, const QColor& colour, QWidget* parent = nullptr);
