/*
 * Draws three quarters of a circle that keeps turning: an endless animation stores each new angle
 * and asks for a repaint, and it runs only between the show and hide events.
 */
#include "Pages/records/records_spinner.h"

#include <algorithm>
#include <utility>

#include <QPainter>
#include <QVariantAnimation>

RecordsSpinner::RecordsSpinner(int diameter, QColor colour, QWidget* parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_colour(std::move(colour))
    , m_turn(new QVariantAnimation(this)) {
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn->setStartValue(0);
    m_turn->setEndValue(360);
    m_turn->setDuration(900);
    // -1 repeats until stopped; 360 looks the same as 0, so the wrap does not jump.
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toInt();
        update();
    });
}

QSize RecordsSpinner::sizeHint() const {
    return {m_diameter, m_diameter};
}

void RecordsSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A diameter of 36 gives a pen of 4, and one of 9 gives 2, the least.
    const qreal pen = std::max(2.0, m_diameter / 9.0);
    painter.setPen(QPen(m_colour, pen, Qt::SolidLine, Qt::RoundCap));
    const QRectF box = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    // drawArc counts sixteenths of a degree, anticlockwise when positive, so the minus turns it
    // clockwise.
    painter.drawArc(box, -m_angle * 16, 270 * 16);
}

void RecordsSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_turn->start();
}

void RecordsSpinner::hideEvent(QHideEvent* event) {
    m_turn->stop();
    QWidget::hideEvent(event);
}
