#pragma once

#include <functional>

#include <QAbstractButton>

// The common ground of the frame's painted buttons: a tap runs the action, the pointer shows the
// click cursor, the hovered flag follows the pointer, and a focus ring is due only when the
// keyboard brought the focus (a click does not light one up).
class ShopButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit ShopButton(std::function<void()> action, QWidget* parent = nullptr);

    bool isHovered() const { return m_hovered; }

protected:
    bool showsFocusRing() const { return hasFocus() && m_keyboardFocus; }
    virtual void hoverChanged() {}

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<void()> m_action;
    bool m_hovered = false;
    bool m_keyboardFocus = false;
};
