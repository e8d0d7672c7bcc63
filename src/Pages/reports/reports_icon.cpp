#include "Pages/reports/reports_icon.h"

#include "platform/ui/icon_font.h"

#include <QPainter>

ReportsIcon::ReportsIcon(char32_t codePoint, int iconSize, const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , m_codePoint(codePoint)
    , m_iconSize(iconSize)
    , m_colour(colour) {
    setFixedSize(sizeHint());
}

void ReportsIcon::setTile(int box, int radius, const QColor& fill) {
    m_box = box;
    m_radius = radius;
    m_fill = fill;
    setFixedSize(sizeHint());
    update();
}

QSize ReportsIcon::sizeHint() const {
    const int side = std::max(m_box, m_iconSize + 2);
    return {side, side};
}

void ReportsIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_box > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }
    painter.setFont(IconFont::font(m_iconSize));
    painter.setPen(m_colour);
    painter.drawText(rect(), Qt::AlignCenter, IconFont::glyph(m_codePoint));
}
