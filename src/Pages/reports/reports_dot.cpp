/*
 * Paints a filled circle across a widget whose fixed size is the given diameter.
 */
#include "Pages/reports/reports_dot.h"

#include <QPainter>

ReportsDot::ReportsDot(int diameter, const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , m_colour(colour) {
    setFixedSize(diameter, diameter);
}

void ReportsDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // No outline, so the fill alone makes up the diameter.
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour);
    painter.drawEllipse(QRectF(rect()));
}
