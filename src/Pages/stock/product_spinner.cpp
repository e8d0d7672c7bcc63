/*
 * Draws a faint full ring with a brighter arc turning on it. Showing the widget starts an endless
 * animation and hiding it stops it; each animation step stores an angle in m_angle and asks for a
 * repaint, and paintEvent derives the arc from that angle.
 */
#include "Pages/stock/product_spinner.h"

#include <QPainter>
#include <QVariantAnimation>

ProductSpinner::ProductSpinner(int diameter, const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , m_colour(colour)
    , m_turn(new QVariantAnimation(this)) {
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(900);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toReal();
        update();
    });
}

void ProductSpinner::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

bool ProductSpinner::isSpinning() const {
    return m_turn->state() == QAbstractAnimation::Running;
}

void ProductSpinner::showEvent(QShowEvent* event) {
    m_turn->start();
    QWidget::showEvent(event);
}

void ProductSpinner::hideEvent(QHideEvent* event) {
    m_turn->stop();
    QWidget::hideEvent(event);
}

void ProductSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen straddles the outline, so the inset keeps the stroke inside the widget. A diameter
    // of 40 gives a stroke of 4; below 20 it stays at 2.
    const qreal stroke = std::max(2.0, width() / 10.0);
    const QRectF box = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    QColor track = m_colour;
    track.setAlphaF(0.18f);
    painter.setPen(QPen(track, stroke));
    painter.drawEllipse(box);
    QPen arc(m_colour, stroke);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. Angle 0 starts
    // at 90 * 16 = 1440, the top, and angle 90 starts at 0, so the arc turns clockwise; the
    // negative span draws 100 degrees clockwise.
    painter.drawArc(box, int((90 - m_angle) * 16), -100 * 16);
}
