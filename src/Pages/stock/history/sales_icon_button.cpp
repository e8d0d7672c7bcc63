/*
 * Paints a toolbar button by hand, box and glyph, and enlarges the drawing while the pointer is
 * over it. The enter, leave and enabled-change handlers only give m_hover a target; scale() turns
 * its progress into a factor that paintEvent applies. The widget's fixed size never takes part in
 * the growth, so a layout around it stays still.
 */
#include "Pages/stock/history/sales_icon_button.h"

#include "Pages/stock/dashboard/dashboard_hover.h"
#include "platform/ui/icon_font.h"

#include <chrono>

#include <QEnterEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

using namespace std::chrono_literals;

namespace {
constexpr int kSize = 38;
// Room around the box for its growth, so the grown box is never cut.
constexpr int kRoom = 2;
constexpr double kRadius = 10;
// The 38-pixel box grows to 38 * 1.06 = 40.28 pixels, which fits the 42-pixel widget. A growth
// above 42 / 38, about 10 %, needs a larger kRoom.
constexpr double kGrowth = 0.06;
constexpr double kIdleOpacity = 0.4;
} // namespace

SalesIconButton::SalesIconButton(char32_t icon, QWidget* parent)
    : QPushButton(IconFont::glyph(icon), parent)
    , m_hover(new DashboardHover(this, 120ms)) {
    setFont(IconFont::font(18));
    setFixedSize(kSize + 2 * kRoom, kSize + 2 * kRoom);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void SalesIconButton::setColours(const QColor& field, const QColor& border, const QColor& muted) {
    m_field = field;
    m_border = border;
    m_muted = muted;
    update();
}

double SalesIconButton::scale() const {
    return 1.0 + kGrowth * m_hover->progress();
}

void SalesIconButton::enterEvent(QEnterEvent* event) {
    // Without an action the button does not react.
    m_hover->setHovered(isEnabled());
    QPushButton::enterEvent(event);
}

void SalesIconButton::leaveEvent(QEvent* event) {
    m_hover->setHovered(false);
    QPushButton::leaveEvent(event);
}

void SalesIconButton::changeEvent(QEvent* event) {
    // A button disabled under the pointer goes back to rest here, without waiting for the pointer
    // to leave.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        m_hover->setHovered(false);
    QPushButton::changeEvent(event);
}

void SalesIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Grown about its centre, within the room kept around it: nothing beside it moves.
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(scale(), scale());
    painter.translate(-centre);
    // The extra half pixel keeps the border inside: the rectangle is 42 - 5 = 37 wide, and the
    // 1-pixel pen centred on its edge brings it to 38.
    const QRectF box = QRectF(rect()).adjusted(kRoom + 0.5, kRoom + 0.5, -kRoom - 0.5, -kRoom - 0.5);
    painter.setPen(QPen(m_border, 1.0));
    painter.setBrush(m_field);
    painter.drawRoundedRect(box, kRadius, kRadius);
    QColor glyph = m_muted;
    // The alpha is multiplied, not replaced, so a translucent glyph colour keeps its proportion.
    if (!isEnabled())
        glyph.setAlphaF(glyph.alphaF() * kIdleOpacity);
    painter.setPen(glyph);
    painter.setFont(font());
    painter.drawText(box, Qt::AlignCenter, text());
    // The focus frame is drawn in plain widget coordinates, so it does not grow with the box.
    painter.resetTransform();
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
