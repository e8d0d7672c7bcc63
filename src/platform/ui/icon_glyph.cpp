/*
 * Paints one glyph of the icon font centred in a fixed square. The size comes from the Look once,
 * in the constructor, and the setters only repaint when their value really changes. paintEvent()
 * works from back to front: tile, glyph, then the crossing stroke.
 */
#include "platform/ui/icon_glyph.h"

#include "platform/ui/icon_font.h"

#include <algorithm>

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

IconGlyph::IconGlyph(char32_t codePoint, const QColor& colour, const Look& look, QWidget* parent)
    : QWidget(parent)
    , m_codePoint(codePoint)
    , m_colour(colour)
    , m_look(look) {
    setFixedSize(sizeHint());
    if (look.passesMouse)
        setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconGlyph::setCodePoint(char32_t codePoint) {
    if (codePoint == m_codePoint)
        return;
    m_codePoint = codePoint;
    update();
}

void IconGlyph::setColour(const QColor& colour) {
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

QSize IconGlyph::sizeHint() const {
    // With a side of 20, an icon of 16 and a margin of 4, the icon needs 24, so the square grows
    // to 24.
    const int side = std::max(m_look.side, m_look.iconSize + 2 * m_look.margin);
    return {side, side};
}

void IconGlyph::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
    QWidget::changeEvent(event);
}

void IconGlyph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor& tile = m_look.tile;
    if (tile.isValid()) {
        QPainterPath body;
        body.addRoundedRect(QRectF(rect()), m_look.tileRadius, m_look.tileRadius);
        p.fillPath(body, tile);
    }
    p.setPen(m_colour);
    p.setFont(IconFont::font(m_look.iconSize));
    const bool mirrored = isRightToLeft() && IconFont::pointsAlongTheLine(m_codePoint);
    if (mirrored) {
        // Together these map x to width - x, which flips the glyph in place.
        p.translate(width(), 0);
        p.scale(-1, 1);
    }
    p.drawText(rect(), Qt::AlignCenter, IconFont::glyph(m_codePoint));
    // The stroke below must not be flipped with the glyph.
    if (mirrored)
        p.resetTransform();
    if (!m_look.crossedOut)
        return;
    const int size = m_look.iconSize;
    const QRectF box((width() - size) / 2.0, (height() - size) / 2.0, size, size);
    const QRectF inner = box.adjusted(size * 0.08, size * 0.08, -size * 0.08, -size * 0.08);
    const qreal stroke = std::max(1.5, size / 11.0);
    // The wider line goes first and cuts the gap. For an icon of 22 the stroke is 2 and the cut
    // 4.8, leaving 1.4 on each side.
    if (tile.isValid()) {
        p.setPen(QPen(tile, stroke * 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(inner.topLeft(), inner.bottomRight());
    }
    p.setPen(QPen(m_colour, stroke, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(inner.topLeft(), inner.bottomRight());
}
