/*
 * Paints a score as a ring with a number in its middle. setScore stores the three values and asks
 * for a repaint, and paintEvent gets the arc's length from sweepDegrees, which also picks the
 * direction.
 */
#include "Pages/coach/score_gauge.h"

#include <algorithm>

#include <QPainter>

ScoreGauge::ScoreGauge(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(56, 56);
}

void ScoreGauge::setScore(double score, const QColor& colour, const QString& shown) {
    // Setting the same values again costs no repaint.
    if (score == m_score && colour == m_colour && shown == m_shown)
        return;
    m_score = score;
    m_colour = colour;
    m_shown = shown;
    update();
}

double ScoreGauge::sweepDegrees() const {
    // Out-of-range scores stop at an empty or a full ring. 75 gives -270 degrees, or 270
    // right-to-left.
    const double part = std::clamp(m_score / 100.0, 0.0, 1.0);
    // Clockwise from the top; a mirrored layout mirrors the ring too.
    return (isRightToLeft() ? 1.0 : -1.0) * part * 360.0;
}

void ScoreGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // 24 at a width of 56; half the 5 pixel pen reaches 26.5, still inside the widget.
    const double radius = width() / 2.0 - 4.0;
    const QRectF ring(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

    QPen track(QColor(0xE2, 0xE8, 0xF0), 5);
    painter.setPen(track);
    painter.drawEllipse(ring);

    QPen arc(m_colour, 5);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    // drawArc counts in sixteenths of a degree, and 90 degrees is the top.
    painter.drawArc(ring, 90 * 16, int(sweepDegrees() * 16));

    QFont font = painter.font();
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x0F, 0x17, 0x2A));
    painter.drawText(rect(), Qt::AlignCenter, m_shown);
}
