/*
 * Holds the small painting and styling helpers behind the setup's custom-drawn views. They keep no
 * state: some draw through a painter the caller passes in, others return a colour or font, and the
 * rest write into a widget's palette. Text is drawn with whatever font and pen the painter
 * carries, so callers set those first. Only the card drawing saves and restores the painter.
 */
#include "Pages/setup/setup_paint.h"

#include "Pages/setup/setup_theme.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace SetupPaint {

// Paints from back to front: shadow layers, fill, then border. A shadow with zero alpha skips the
// layers and a border width of 0 skips the outline, so one call also serves flat cards.
void card(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& border,
          qreal borderWidth, const QColor& shadow) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A few widening translucent layers, shifted down a little, read as a soft shadow.
    if (shadow.alpha() > 0) {
        for (int i = 1; i <= 3; ++i) {
            QColor layer = shadow;
            // The layers thin out as they widen: half, a third and a quarter of the shadow's
            // alpha. The widest, i = 3, reaches 3 pixels past the sides, 1 above and 5 below,
            // because of the shift of 2.
            layer.setAlphaF(shadow.alphaF() / (i + 1));
            painter.setBrush(layer);
            painter.drawRoundedRect(rect.adjusted(-i, -i + 2, i, i + 2), radius + i, radius + i);
        }
    }
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
    if (borderWidth > 0) {
        QPen pen(border, borderWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so moving the path in by half the width keeps the stroke
        // inside the rectangle. A 1.5 border on radius 12 is drawn 0.75 further in with radius
        // 11.25, which keeps the corners concentric.
        const qreal inset = borderWidth / 2;
        painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    }
    painter.restore();
}

// Blends each channel linearly, alpha included, so fading from a transparent colour works too. The
// value of t is not clamped; callers keep it within 0 to 1.
QColor mix(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

QFont textFont(int pixelSize, QFont::Weight weight) {
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont badgeFont(const QString& symbol, int pixelSize, int longPixelSize) {
    return textFont(symbol.size() >= 3 ? longPixelSize : pixelSize, QFont::Bold);
}

void elidedText(QPainter& painter, const QRectF& rect, int flags, const QString& text) {
    // Measures with the painter's current font, so the font must be set before the call or the cut
    // falls in the wrong place.
    const QFontMetricsF metrics(painter.font());
    painter.drawText(rect, flags | Qt::TextSingleLine,
                     metrics.elidedText(text, Qt::ElideRight, rect.width()));
}

bool showsFocusRing(const QWidget* widget) {
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void setTextColour(QWidget* widget, const QColor& colour) {
    // Starts from the widget's own palette so its other roles survive. Three roles are set because
    // labels, buttons and text fields each take their text colour from a different one.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

void styleLineEdit(QLineEdit* edit) {
    edit->setFrame(false);
    // On macOS the native focus frame would otherwise be drawn around the field.
    edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, QColor::fromRgba(SetupTheme::kTextPrimary));
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(SetupTheme::kTextHint));
    palette.setColor(QPalette::Highlight, QColor::fromRgba(SetupTheme::kAccent));
    edit->setPalette(palette);
}

} // namespace SetupPaint
