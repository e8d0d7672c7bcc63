/*
 * Paints a styled body inside the widget's rectangle and sets contents margins that keep a
 * layout's items clear of its edge.
 */
#include "Pages/stock/dashboard/dashboard_box.h"

#include <QPainter>

DashboardBox::DashboardBox(const DashboardBoxStyle& style, int room, const QMargins& padding, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_room(room) {
    // With a room of 8 and a padding of 16 the contents start 24 pixels in, 16 inside the body's
    // edge.
    setContentsMargins(padding + QMargins(room, room, room, room));
}

void DashboardBox::setBoxStyle(const DashboardBoxStyle& style) {
    m_style = style;
    update();
}

QRectF DashboardBox::bodyRect() const {
    return QRectF(rect()).adjusted(m_room, m_room, -m_room, -m_room);
}

void DashboardBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_style.paint(painter, bodyRect());
}
