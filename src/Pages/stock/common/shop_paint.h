#pragma once

#include "platform/ui/layout_mirror.h"

#include <QColor>
#include <QLinearGradient>
#include <QRectF>

class QPainter;
class QWidget;

// Small painting steps the shop frame's views share.
namespace ShopPaint {

// `colour` with its alpha set to `opacity` (0 to 1).
QColor withAlpha(QColor colour, double opacity);
// A gradient from `from` at the top left of `rect` to `to` at its bottom right.
QLinearGradient diagonal(const QRectF& rect, const QColor& from, const QColor& to);
// An icon of the icon font, centred in `rect`.
void glyph(QPainter& painter, const QRectF& rect, char32_t codePoint, int pixelSize, const QColor& colour);
// A notification dot of `diameter` around `centre`, ringed in `ring`.
void dot(QPainter& painter, const QPointF& centre, qreal diameter, const QColor& fill, const QColor& ring,
         qreal ringWidth);
// A one-pixel outline of a rounded rectangle, drawn inside `rect`.
void outline(QPainter& painter, const QRectF& rect, qreal radius, const QColor& colour);

// Where a rectangle or point placed for left to right goes in `widget` (mirrored right to left).
using LayoutMirror::visual;
// The caret that points forward, toward the end of the line: right, or left right to left.
char32_t forwardCaret(const QWidget* widget);
char32_t backwardCaret(const QWidget* widget);

} // namespace ShopPaint

// Whether the frame's views animate their changes; tests and screenshots switch it off so that a
// change shows at once.
namespace ShopMotion {
bool enabled();
void setEnabled(bool enabled);
} // namespace ShopMotion
