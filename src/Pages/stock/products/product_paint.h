#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

// Painting steps the catalogue's controls share.
namespace ProductPaint {

// The application font at `pixelSize`, bold when asked.
QFont font(int pixelSize, bool bold = false);
// A soft shadow under a rounded rectangle: a few widening, fading outlines of `colour`.
void shadow(QPainter& painter, const QRectF& rect, qreal radius, const QColor& colour, int spread,
            qreal offsetY = 2);
// A rounded card: `fill` inside a one-pixel `border` (none when the border is transparent).
void card(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& border);
// `top` laid over `base` at `share` (0 to 1).
QColor mix(const QColor& base, const QColor& top, double share);

} // namespace ProductPaint
