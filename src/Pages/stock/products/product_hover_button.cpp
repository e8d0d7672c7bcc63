/*
 * Keeps the palette, hover flag and click action that derived buttons share, and leaves the main
 * painting to them. Enter and leave events flip the flag and schedule a repaint, in which a
 * subclass reads isHovered().
 */
#include "Pages/stock/products/product_hover_button.h"

#include "Pages/stock/common/shop_paint.h"

#include <QPainter>

ProductHoverButton::ProductHoverButton(const Palette& palette, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , m_palette(palette)
    , m_action(std::move(action)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // An empty std::function throws when called, so a button built without an action ignores
        // the click.
        if (m_action)
            m_action();
    });
}

void ProductHoverButton::setShopPalette(const Palette& palette) {
    m_palette = palette;
    update();
}

void ProductHoverButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ProductHoverButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ProductHoverButton::paintFocus(QPainter& painter, qreal radius) const {
    if (hasFocus())
        ShopPaint::outline(painter, rect(), radius, m_palette.primary);
}
