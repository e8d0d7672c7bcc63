/*
 * Holds stateless painting helpers and the one process-wide motion switch. The helpers that change
 * the painter save and restore its state, so callers can chain them without resetting pen, brush
 * or font.
 */
#include "Pages/stock/common/shop_paint.h"

#include "Pages/stock/common/shop_theme.h"
#include "platform/ui/icon_font.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace {
// Read when a change begins: LookFade checks it in setLook(), so switching it off does not stop a
// fade already running.
bool g_motion = true;
}

char32_t ShopPaint::forwardCaret(const QWidget* widget) {
    return widget->isRightToLeft() ? ShopTheme::Icon::caretLeft : ShopTheme::Icon::caretRight;
}

char32_t ShopPaint::backwardCaret(const QWidget* widget) {
    return widget->isRightToLeft() ? ShopTheme::Icon::caretRight : ShopTheme::Icon::caretLeft;
}

QColor ShopPaint::withAlpha(QColor colour, double opacity) {
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

QLinearGradient ShopPaint::diagonal(const QRectF& rect, const QColor& from, const QColor& to) {
    // The end points are in the painter's logical coordinates, so the gradient fits only a shape
    // drawn at this same rect.
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

void ShopPaint::glyph(QPainter& painter, const QRectF& rect, char32_t codePoint, int pixelSize,
                      const QColor& colour) {
    painter.save();
    painter.setFont(IconFont::font(pixelSize));
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignCenter, IconFont::glyph(codePoint));
    painter.restore();
}

void ShopPaint::dot(QPainter& painter, const QPointF& centre, qreal diameter, const QColor& fill,
                    const QColor& ring, qreal ringWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The ring lies outside the diameter: 7 with a ring of 2 paints a disc of radius 5.5, then the
    // fill of radius 3.5 over it.
    const qreal outer = diameter / 2 + ringWidth;
    painter.setBrush(ring);
    painter.drawEllipse(centre, outer, outer);
    painter.setBrush(fill);
    painter.drawEllipse(centre, diameter / 2, diameter / 2);
    painter.restore();
}

void ShopPaint::outline(QPainter& painter, const QRectF& rect, qreal radius, const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.0));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen is centred on its path, so the half-pixel inset keeps the line inside rect:
    // a left edge at 0 is drawn from 0 to 1.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

bool ShopMotion::enabled() {
    return g_motion;
}

void ShopMotion::setEnabled(bool enabled) {
    g_motion = enabled;
}
