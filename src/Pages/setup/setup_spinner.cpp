/*
 * Draws a faint ring with a brighter arc that a looping animation carries round once every 900 ms.
 * The animation runs from showEvent() to hideEvent(), so a hidden spinner asks for no repaints.
 */
#include "Pages/setup/setup_spinner.h"

#include <QPainter>
#include <QVariantAnimation>

SetupSpinner::SetupSpinner(QColor colour, int size, QWidget* parent)
    : QWidget(parent)
    , m_colour(colour)
    , m_size(size)
    , m_turn(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(size, size);
    m_turn->setStartValue(0);
    m_turn->setEndValue(360);
    m_turn->setDuration(900);
    // Loops until stopped. 360 and 0 degrees draw the same arc, so the restart does not show.
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toInt();
        update();
    });
}

QSize SetupSpinner::sizeHint() const {
    return {m_size, m_size};
}

void SetupSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A size of 22 gives a stroke of about 2.4 px; below 18 the minimum of 2 px holds.
    const qreal stroke = qMax(2.0, m_size / 9.0);
    const QRectF ring = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    QColor track = m_colour;
    track.setAlphaF(0.2);
    painter.setPen(QPen(track, stroke));
    painter.drawEllipse(ring);
    // The start angle is negated so that the arc moves clockwise: an m_angle of 90 starts it at
    // six o'clock.
    painter.setPen(QPen(m_colour, stroke, Qt::SolidLine, Qt::RoundCap));
    // Angles in 1/16 degree, counter-clockwise from three o'clock.
    painter.drawArc(ring, -m_angle * 16, 100 * 16);
}

void SetupSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_turn->start();
}

void SetupSpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_turn->stop();
}
