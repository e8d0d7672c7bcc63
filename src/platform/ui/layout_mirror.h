#pragma once

#include <QPointF>
#include <QRectF>

class QWidget;

// Where a rectangle or point placed for left to right goes in `widget`: mirrored across its width
// when the widget lays out right to left, as it does in Arabic. Painting code places everything
// for left to right and passes it through here; text aligned left follows by itself, as the
// painter turns alignments for the widget's direction.
namespace LayoutMirror {

QRectF visual(const QWidget* widget, const QRectF& rect);
QPointF visual(const QWidget* widget, const QPointF& point);

} // namespace LayoutMirror
