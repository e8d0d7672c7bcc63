#include "Pages/stock/alerts/alert_glyph.h"

#include "platform/ui/icon_font.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

AlertGlyph::AlertGlyph(AlertsTheme::Icon icon, int iconSize, const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_iconSize(iconSize)
    , m_colour(colour) {
    setFixedSize(iconSize, iconSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

AlertGlyph::AlertGlyph(AlertsTheme::Icon icon, int iconSize, const QColor& colour, const QColor& tint,
                       int tileSize, int radius, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_iconSize(iconSize)
    , m_colour(colour)
    , m_tint(tint)
    , m_radius(radius) {
    setFixedSize(tileSize, tileSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AlertGlyph::setColour(const QColor& colour) {
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void AlertGlyph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_tint.isValid()) {
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.fillPath(tile, m_tint);
    }
    const QRectF box((width() - m_iconSize) / 2.0, (height() - m_iconSize) / 2.0, m_iconSize, m_iconSize);
    p.setPen(m_colour);
    p.setFont(IconFont::font(m_iconSize));
    p.drawText(box, Qt::AlignCenter, IconFont::glyph(m_icon.glyph));
    if (m_icon.slashed) {
        // A stroke from top left to bottom right, with a gap in the tile's colour around it so it
        // reads as a slash and not as part of the drawing.
        const QRectF inner =
            box.adjusted(m_iconSize * 0.08, m_iconSize * 0.08, -m_iconSize * 0.08, -m_iconSize * 0.08);
        const qreal stroke = std::max(1.5, m_iconSize / 11.0);
        if (m_tint.isValid()) {
            p.setPen(QPen(m_tint, stroke * 2.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(inner.topLeft(), inner.bottomRight());
        }
        p.setPen(QPen(m_colour, stroke, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(inner.topLeft(), inner.bottomRight());
    }
}
