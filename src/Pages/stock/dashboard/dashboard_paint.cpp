/*
 * Gives the dashboard's widgets their shared shadow, colour blend, fonts and text colour, and
 * paints a DashboardBoxStyle. A box is painted from back to front: the shadow, then the fill, then
 * the outline. The functions that draw save the painter and restore it, so a caller's pen, brush
 * and hints survive.
 */
#include "Pages/stock/dashboard/dashboard_paint.h"

#include "platform/ui/fonts.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

void DashboardPaint::shadow(QPainter& painter, const QRectF& body, qreal radius, const QColor& colour,
                            qreal blur, qreal offsetY) {
    if (!colour.isValid() || colour.alpha() == 0 || body.isEmpty()) {
        return;
    }
    // At least one step, since `reach` divides by it. A blur of 0 therefore still draws one layer,
    // a pixel larger than the body and in the full colour.
    const int steps = std::max(1, int(std::ceil(blur)));
    // Each layer adds the share of a quadratic fall-off between its distance and the next, so the
    // layers together fade from the colour at the body's edge to nothing at `blur`.
    const auto reach = [steps](int distance) {
        const double left = 1.0 - double(distance) / steps;
        return left * left;
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF moved = body.translated(0, offsetY);
    for (int i = steps; i >= 1; --i) {
        QColor layer = colour;
        // With a blur of 4 the layers from the outside in take 0.0625, 0.1875, 0.3125 and 0.4375
        // of the alpha, 1 in total. A point 2.5 pixels out lies under the outer two and gets about
        // 0.25.
        layer.setAlphaF(float(colour.alphaF() * (reach(i - 1) - reach(i))));
        painter.setBrush(layer);
        // The radius grows with the layer, which keeps the corners concentric.
        painter.drawRoundedRect(moved.adjusted(-i, -i, i, i), radius + i, radius + i);
    }
    painter.restore();
}

QColor DashboardPaint::mix(const QColor& from, const QColor& to, double t) {
    // Values outside the range stop at the nearer end: 1.3 gives `to`. At 0.25, a channel going
    // from 0.2 to 0.6 becomes 0.3.
    const double s = std::clamp(t, 0.0, 1.0);
    const auto blend = [s](float a, float b) { return float(a + (b - a) * s); };
    QColor out;
    out.setRgbF(blend(from.redF(), to.redF()), blend(from.greenF(), to.greenF()),
                blend(from.blueF(), to.blueF()), blend(from.alphaF(), to.alphaF()));
    return out;
}

QFont DashboardPaint::font(int pixelSize, QFont::Weight weight) {
    QFont f = QApplication::font();
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

QFont DashboardPaint::emojiFont(int pixelSize) {
    QFont f = font(pixelSize);
    QStringList families = f.families();
    for (const QString& family : Fonts::fallbackFamilies()) {
        if (family.contains(QStringLiteral("Emoji"), Qt::CaseInsensitive)) {
            // Removed before it is put in front, so no family is listed twice. With several
            // matches the last one ends up first.
            families.removeAll(family);
            families.prepend(family);
        }
    }
    f.setFamilies(families);
    return f;
}

void DashboardPaint::setTextColour(QWidget* widget, const QColor& colour) {
    // Starts from the widget's own palette so that its other roles keep their colours.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

void DashboardBoxStyle::paint(QPainter& painter, const QRectF& body) const {
    DashboardPaint::shadow(painter, body, radius, shadow, shadowBlur, shadowOffset);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (!stops.isEmpty()) {
        QLinearGradient gradient(body.topLeft(),
                                 direction == Direction::Across ? body.topRight() : body.bottomRight());
        gradient.setStops(stops);
        painter.setBrush(gradient);
    } else {
        painter.setBrush(fill.isValid() ? fill : QColor(Qt::transparent));
    }
    painter.drawRoundedRect(body, radius, radius);
    if (border.isValid() && border.alpha() > 0) {
        painter.setPen(QPen(border, 1.0));
        // Without this the second pass would fill the body again and make a translucent fill
        // denser.
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so half a pixel inwards keeps the whole outline inside the
        // body.
        painter.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    painter.restore();
}
