/*
 * Paints a square icon tile as layers from back to front: halo, gradient body, glyph and the
 * optional dot. The setters only store state and ask for a repaint; paintEvent() derives the
 * proportions from the tile size and scales all layers together about the centre. The widget's own
 * size is fixed at construction and does not follow the scale, so an entrance animation causes no
 * new layout.
 */
#include "Authentication/icon_tile.h"

#include "Authentication/auth_theme.h"
#include "platform/ui/icon_font.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
// Room for the elastic overshoot of the entrance and the tile's glow.
constexpr int kMargin = 12;
} // namespace

IconTile::IconTile(int size, char32_t icon, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_icon(icon) {
    // Needs m_size to be set already; a tile of 64 gives a widget of 64 + 2 * 12 = 88.
    setFixedSize(sizeHint());
}

void IconTile::setScale(double scale) {
    if (!qFuzzyCompare(m_scale, scale)) {
        m_scale = scale;
        update();
    }
}

void IconTile::setDotShown(bool shown) {
    m_dot = shown;
    update();
}

QSize IconTile::sizeHint() const {
    return {m_size + 2 * kMargin, m_size + 2 * kMargin};
}

void IconTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);

    const QRectF tile(centre.x() - m_size / 2.0, centre.y() - m_size / 2.0, m_size, m_size);
    const double radius = m_size * 0.28;
    // A soft gold halo under the tile.
    for (int i = kMargin; i > 0; i -= 2) {
        painter.setPen(Qt::NoPen);
        // Layers shrink from 12 to 2 pixels beyond the tile while their alpha rises from 0.01 to
        // about 0.039; overlapping, they add up towards the tile.
        painter.setBrush(AuthTheme::colour(AuthTheme::gold, 0.035 * (1.0 - double(i) / kMargin) + 0.01));
        painter.drawRoundedRect(tile.adjusted(-i, -i + 4, i, i + 4), radius + i, radius + i);
    }
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0, QColor::fromRgb(AuthTheme::goldLight));
    fill.setColorAt(1, QColor::fromRgb(AuthTheme::goldDeep));
    // The pen is still NoPen from the halo loop, so the body has no outline.
    painter.setBrush(fill);
    painter.drawRoundedRect(tile, radius, radius);

    painter.setFont(IconFont::font(int(m_size * 0.5)));
    painter.setPen(QColor::fromRgb(AuthTheme::onGold));
    painter.drawText(tile, Qt::AlignCenter, IconFont::glyph(m_icon));

    if (m_dot) {
        const double dot = m_size * 0.2;
        // For a tile of 100 the dot is 20 wide and reaches 2 pixels past the top and right edges.
        const QRectF mark(tile.right() - dot * 0.9, tile.top() - dot * 0.1, dot, dot);
        painter.setPen(QPen(QColor::fromRgb(AuthTheme::onGold), 2));
        painter.setBrush(QColor::fromRgb(AuthTheme::error));
        painter.drawEllipse(mark);
    }
}
