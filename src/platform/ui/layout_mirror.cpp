/*
 * Reflects x across the widget's width: at width 100, a rectangle from 10 to 30 lands at 70 to 90.
 */
#include "platform/ui/layout_mirror.h"

#include <QWidget>

QRectF LayoutMirror::visual(const QWidget* widget, const QRectF& rect) {
    if (!widget->isRightToLeft())
        return rect;
    return {widget->width() - rect.right(), rect.top(), rect.width(), rect.height()};
}

QPointF LayoutMirror::visual(const QWidget* widget, const QPointF& point) {
    return widget->isRightToLeft() ? QPointF(widget->width() - point.x(), point.y()) : point;
}
