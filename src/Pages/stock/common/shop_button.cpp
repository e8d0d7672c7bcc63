/*
 * Forwards clicks to the stored action and tracks the hover and keyboard-focus state that
 * subclasses paint from.
 */
#include "Pages/stock/common/shop_button.h"

#include <QFocusEvent>

ShopButton::ShopButton(std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , m_action(std::move(action)) {
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button but a click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) {
            m_action();
        }
    });
}

void ShopButton::enterEvent(QEnterEvent* event) {
    // Set before hoverChanged(), so an override already reads the new state from isHovered().
    m_hovered = true;
    hoverChanged();
    update();
    QAbstractButton::enterEvent(event);
}

void ShopButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    hoverChanged();
    update();
    QAbstractButton::leaveEvent(event);
}

void ShopButton::focusInEvent(QFocusEvent* event) {
    // Focus that returns with window activation has another reason, so it shows no ring.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void ShopButton::focusOutEvent(QFocusEvent* event) {
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}
