/*
 * Supplies stateless helpers for fonts, shadows, cards and blended colours. shadow() and card()
 * change the pen, brush and render hints between save() and restore(), so the caller's painter
 * settings survive.
 */
#include "Pages/stock/products/product_paint.h"

#include <QApplication>
#include <QPainter>

QFont ProductPaint::font(int pixelSize, bool bold) {
    QFont f = QApplication::font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void ProductPaint::shadow(QPainter& painter, const QRectF& rect, qreal radius, const QColor& colour,
                          int spread, qreal offsetY) {
    if (spread <= 0 || colour.alpha() == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const double peak = colour.alphaF();
    // Rings run from the outermost inwards, and their alphas add up to the peak: with spread 4 the
    // factors are 0.1, 0.2, 0.3 and 0.4.
    for (int i = spread; i >= 1; --i) {
        QColor c = colour;
        // Fades out toward the edge of the spread.
        c.setAlphaF(float(peak * (1.0 - double(i) / double(spread + 1)) / double(spread) * 2.0));
        painter.setPen(QPen(c, 1.0));
        const QRectF r = rect.adjusted(-i, -i + offsetY, i, i + offsetY);
        painter.drawRoundedRect(r, radius + i, radius + i);
    }
    painter.restore();
}

void ProductPaint::card(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
                        const QColor& border) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill);
    if (border.alpha() == 0) {
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(rect, radius, radius);
    } else {
        painter.setPen(QPen(border, 1.0));
        // A one-pixel pen straddles its path, so half a pixel of inset keeps the border inside
        // `rect`.
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    painter.restore();
}

QColor ProductPaint::mix(const QColor& base, const QColor& top, double share) {
    // Shares outside 0 to 1 are clamped. Alpha is blended like the other channels: share 0.25
    // between alphas 0 and 1 gives 0.25.
    const double s = qBound(0.0, share, 1.0);
    return QColor::fromRgbF(
        float(base.redF() * (1 - s) + top.redF() * s), float(base.greenF() * (1 - s) + top.greenF() * s),
        float(base.blueF() * (1 - s) + top.blueF() * s), float(base.alphaF() * (1 - s) + top.alphaF() * s));
}
