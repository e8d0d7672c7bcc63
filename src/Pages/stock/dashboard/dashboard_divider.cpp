/*
 * Keeps itself one pixel high, stretches across its layout and paints the line up to its right
 * edge.
 */
#include "Pages/stock/dashboard/dashboard_divider.h"

#include <QPainter>

DashboardDivider::DashboardDivider(const QColor& colour, int indent, QWidget* parent)
    : QWidget(parent)
    , m_colour(colour)
    , m_indent(indent) {
    setObjectName(QStringLiteral("dashboardDivider"));
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DashboardDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The indent comes off the width as well: 300 wide with an indent of 56 paints 244 pixels.
    painter.fillRect(QRect(m_indent, 0, width() - m_indent, 1), m_colour);
}
