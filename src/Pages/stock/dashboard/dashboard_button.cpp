/*
 * Draws a button by hand from its Look and runs a stored callback when it is clicked. The size
 * hints and the painting share iconBox() and the same gap, so the space reserved matches what is
 * drawn. Enter, leave and focus events set two flags that the next paint reads for the hover
 * effect and the focus ring. The Look's font should have a pixel size, since the icon is scaled
 * from it.
 */
#include "Pages/stock/dashboard/dashboard_button.h"

#include "Pages/stock/common/shop_paint.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr int kGap = 8;
// A hovered button darkens its fill a little; a hovered link underlines its text.
constexpr int kHoverDarker = 108;
} // namespace

DashboardButton::DashboardButton(const QString& text, const Look& look, std::function<void()> action,
                                 QWidget* parent)
    : QAbstractButton(parent)
    , m_look(look)
    , m_action(std::move(action)) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(look.fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Calling an empty std::function throws, so the check lets a button without an action be
    // clicked with no effect.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) {
            m_action();
        }
    });
}

int DashboardButton::iconBox() const {
    // Zero means no icon, and callers then leave out the gap too. A 13 pixel font gives a box of
    // 17.
    return m_look.icon != 0 ? m_look.font.pixelSize() + 4 : 0;
}

QSize DashboardButton::sizeHint() const {
    const int textWidth = QFontMetrics(m_look.font).horizontalAdvance(text());
    const int icon = iconBox();
    // With padding 14, a text 60 wide and an icon box of 17, the width is 28 + 60 + 17 + 8 = 113.
    return {2 * m_look.padding + textWidth + (icon > 0 ? icon + kGap : 0), m_look.height};
}

QSize DashboardButton::minimumSizeHint() const {
    // A full-width button may be squeezed down to a square of its height; the others refuse to go
    // below their full content.
    return m_look.fullWidth ? QSize(m_look.height, m_look.height) : sizeHint();
}

void DashboardButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DashboardButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void DashboardButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = rect();
    // A press counts as lit too, so the effect also shows when the button is held down from the
    // keyboard.
    const bool lit = m_hovered || isDown();
    if (m_look.fill.isValid()) {
        painter.setPen(Qt::NoPen);
        const QColor start = lit ? m_look.fill.darker(kHoverDarker) : m_look.fill;
        if (m_look.gradientEnd.isValid()) {
            QLinearGradient gradient(body.topLeft(), body.topRight());
            gradient.setColorAt(0, start);
            gradient.setColorAt(1, lit ? m_look.gradientEnd.darker(kHoverDarker) : m_look.gradientEnd);
            painter.setBrush(gradient);
        } else {
            painter.setBrush(start);
        }
        painter.drawRoundedRect(body, m_look.radius, m_look.radius);
    }
    if (hasFocus() && m_keyboardFocus) {
        ShopPaint::outline(painter, body, m_look.radius, m_look.content);
    }

    QFont font = m_look.font;
    // Without a fill there is nothing to darken, so the underline is the link's hover sign.
    font.setUnderline(!m_look.fill.isValid() && lit);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text());
    const int icon = iconBox();
    const qreal contentWidth = textWidth + (icon > 0 ? icon + kGap : 0);
    // Centres icon, gap and text as one block: in a width of 120, contents of 85 start at 17.5 and
    // the text follows at 42.5.
    qreal x = (width() - contentWidth) / 2.0;
    if (icon > 0) {
        ShopPaint::glyph(painter, ShopPaint::visual(this, QRectF(x, (height() - icon) / 2.0, icon, icon)),
                         m_look.icon, m_look.font.pixelSize() + 2, m_look.content);
        x += icon + kGap;
    }
    painter.setFont(font);
    painter.setPen(m_look.content);
    // Positions are worked out left to right and mirrored by visual() for a right-to-left layout.
    // The extra pixel gives slack for the text width being a rounded number.
    painter.drawText(ShopPaint::visual(this, QRectF(x, 0, textWidth + 1, height())),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
}

void DashboardButton::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // Other reasons, such as a click or the window becoming active, clear the flag. It is set
    // before the base handler, which schedules the repaint.
    m_keyboardFocus =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void DashboardButton::focusOutEvent(QFocusEvent* event) {
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}
