/*
 * Draws an arc that turns for as long as the widget is shown. A looping animation runs a value
 * from 0 to 360, every change asks for a repaint, and painting reads the current value back to
 * place the arc. The show and hide events start and stop the animation, so callers only show or
 * hide the widget.
 */
#include "platform/ui/busy_spinner.h"

#include <algorithm>
#include <utility>

#include <QPainter>
#include <QVariantAnimation>

BusySpinner::BusySpinner(int diameter, QColor colour, QWidget* parent)
    : BusySpinner(diameter, std::move(colour), SpinnerLook{}, parent) {}

// A stroke above zero in the look wins; otherwise it follows the diameter but stays at least 2:
// with a divisor of 10, a diameter of 16 gives 1.6, raised to 2.
BusySpinner::BusySpinner(int diameter, QColor colour, const SpinnerLook& look, QWidget* parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_colour(std::move(colour))
    , m_look(look)
    , m_stroke(look.stroke > 0 ? look.stroke : std::max(2.0, qreal(diameter) / look.strokeDivisor))
    , m_turn(new QVariantAnimation(this)) {
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(int(look.turn.count()));
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void BusySpinner::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

bool BusySpinner::isSpinning() const {
    return m_turn->state() == QAbstractAnimation::Running;
}

QSize BusySpinner::sizeHint() const {
    return {m_diameter, m_diameter};
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so half the stroke falls outside the box; without the
    // inset the widget's edge would cut it off.
    const QRectF box = QRectF(rect()).adjusted(m_stroke, m_stroke, -m_stroke, -m_stroke);
    if (m_look.trackAlpha > 0) {
        QColor track = m_colour;
        track.setAlphaF(float(m_look.trackAlpha));
        painter.setPen(QPen(track, m_stroke));
        painter.drawEllipse(box);
    }
    painter.setPen(QPen(m_colour, m_stroke, Qt::SolidLine, Qt::RoundCap));
    // Subtracting the turn moves the arc clockwise; angles are in 1/16 degree.
    const int start = int((m_look.arcStart - m_turn->currentValue().toDouble()) * 16);
    painter.drawArc(box, start, m_look.arcSpan * 16);
}

void BusySpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_turn->start();
}

void BusySpinner::hideEvent(QHideEvent* event) {
    m_turn->stop();
    QWidget::hideEvent(event);
}
