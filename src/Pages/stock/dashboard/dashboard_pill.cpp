/*
 * Measures and paints a small label whose parts run from left to right: icon or dot, then text.
 * sizeHint reserves the room that paintEvent later uses, so the widths in leadingWidth and the
 * steps of x in paintEvent have to change together.
 */
#include "Pages/stock/dashboard/dashboard_pill.h"

#include "Pages/stock/common/shop_paint.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kGap = 4;
constexpr int kDot = 6;
} // namespace

DashboardPill::DashboardPill(const QString& text, const Look& look, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_look(look) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Clicks and hover go to the widget beneath, as if the pill were not there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The icon wins when both it and a dot are set, as in paintEvent. With an 11 pixel font an icon
// takes 11 + 2 + 4 = 17 pixels, and a dot takes 6 + 4 + 1 = 11.
int DashboardPill::leadingWidth() const {
    if (m_look.icon != 0) {
        return m_look.font.pixelSize() + 2 + kGap;
    }
    return m_look.dot.isValid() ? kDot + kGap + 1 : 0;
}

QSize DashboardPill::sizeHint() const {
    const int textWidth = QFontMetrics(m_look.font).horizontalAdvance(m_text);
    return {2 * m_look.padding + leadingWidth() + textWidth, m_look.height};
}

void DashboardPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = rect();
    painter.setPen(m_look.border.isValid() ? QPen(m_look.border, 1.0) : QPen(Qt::NoPen));
    painter.setBrush(m_look.tint);
    // The half pixel inset keeps the one pixel border wholly inside the widget.
    painter.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), m_look.radius, m_look.radius);

    // A pill made wider than its contents (to line up with others) centres them.
    qreal x = m_look.padding + std::max(0, width() - sizeHint().width()) / 2.0;
    if (m_look.icon != 0) {
        const int size = m_look.font.pixelSize() + 2;
        ShopPaint::glyph(painter, ShopPaint::visual(this, QRectF(x, (height() - size) / 2.0, size, size)),
                         m_look.icon, m_look.font.pixelSize() + 1, m_look.colour);
        x += size + kGap;
    } else if (m_look.dot.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_look.dot);
        painter.drawEllipse(ShopPaint::visual(this, QRectF(x, (height() - kDot) / 2.0, kDot, kDot)));
        // Ends at the same offset that leadingWidth returns for a dot.
        x += kDot + kGap + 1;
    }
    painter.setFont(m_look.font);
    painter.setPen(m_look.colour);
    painter.drawText(ShopPaint::visual(this, QRectF(x, 0, width() - x, height())),
                     Qt::AlignVCenter | Qt::AlignLeft, m_text);
}
