/*
 * Paints a card's fill and outline by hand and leaves the shadow to a graphics effect set once in
 * the constructor.
 */
#include "Pages/stock/alerts/alerts_card.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>

namespace Card = AlertsTheme::Card;

AlertsCard::AlertsCard(const AlertsTheme::Colours& colours, QWidget* parent)
    : QWidget(parent)
    , m_fill(colours.surface)
    , m_outline(colours.border) {
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(Card::shadowBlur);
    shadow->setOffset(0, Card::shadowOffset);
    shadow->setColor(colours.shadow);
    setGraphicsEffect(shadow);
}

void AlertsCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel in on each side, the 1-pixel outline lies wholly inside the widget instead of
    // being cut at its edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Card::radius, Card::radius);
    p.fillPath(shape, m_fill);
    p.setPen(QPen(m_outline, 1));
    p.drawPath(shape);
}
