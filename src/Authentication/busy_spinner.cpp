/*
 * Draws a fixed-size, three-quarter ring that turns for as long as the widget is visible. An
 * endless animation supplies the angle and requests repaints, paintEvent turns its current value
 * into an arc, and the show and hide events start and stop it.
 */
#include "Authentication/busy_spinner.h"

#include <algorithm>
#include <utility>

#include <QPainter>
#include <QVariantAnimation>

BusySpinner::BusySpinner(int diameter, QColor colour, QWidget* parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_colour(std::move(colour))
    , m_turn(new QVariantAnimation(this)) {
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(900);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void BusySpinner::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

QSize BusySpinner::sizeHint() const {
    return {m_diameter, m_diameter};
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double stroke = std::max(2.0, m_diameter / 9.0);
    QPen pen(m_colour, stroke, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const QRectF arc = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    // drawArc counts sixteenths of a degree, counter-clockwise when positive, so the minus sign
    // turns the ring clockwise: a value of 90 gives -1440.
    const int start = int(-m_turn->currentValue().toDouble() * 16);
    painter.drawArc(arc, start, 270 * 16);
}

void BusySpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_turn->start();
}

void BusySpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_turn->stop();
}
