#pragma once

#include "Pages/stock/alerts/alerts_theme.h"
#include "platform/ui/icon_glyph.h"

// The alerts page's icons: a bare icon in a square of its own size, or the leading tile of a row
// or a card, the icon centred on a `tileSize` square of `tint` with corners of `radius`.
IconGlyph* alertGlyph(AlertsTheme::Icon icon, int iconSize, const QColor& colour, QWidget* parent = nullptr);
IconGlyph* alertTile(AlertsTheme::Icon icon, int iconSize, const QColor& colour, const QColor& tint,
                     int tileSize, int radius, QWidget* parent = nullptr);
// The alerts icon a glyph shows.
AlertsTheme::Icon alertIcon(const IconGlyph& glyph);
