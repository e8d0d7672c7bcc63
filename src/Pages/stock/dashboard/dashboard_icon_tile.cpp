/*
 * Paints one fixed-size rounded square with either a glyph or a centred text on it. Each
 * constructor fills one of the two, and the paint event chooses by whether the icon is 0. The tile
 * lets mouse events pass through to the widget beneath.
 */
#include "Pages/stock/dashboard/dashboard_icon_tile.h"

#include "Pages/stock/common/shop_paint.h"

#include <QPainter>

DashboardIconTile::DashboardIconTile(char32_t icon, const Look& look, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_look(look) {
    setFixedSize(look.size, look.size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

DashboardIconTile::DashboardIconTile(const QString& text, const Look& look, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_look(look) {
    setFixedSize(look.size, look.size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DashboardIconTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = rect();
    painter.setPen(Qt::NoPen);
    // A default QColor is invalid, so a look that sets no gradient end gets the plain fill.
    if (m_look.gradientEnd.isValid()) {
        painter.setBrush(ShopPaint::diagonal(body, m_look.fill, m_look.gradientEnd));
    } else {
        painter.setBrush(m_look.fill);
    }
    painter.drawRoundedRect(body, m_look.radius, m_look.radius);
    // Zero marks a tile built from a text.
    if (m_icon != 0) {
        ShopPaint::glyph(painter, body, m_icon, m_look.iconSize, m_look.content);
        return;
    }
    painter.setFont(m_look.font);
    painter.setPen(m_look.content);
    painter.drawText(body, Qt::AlignCenter, m_text);
}
