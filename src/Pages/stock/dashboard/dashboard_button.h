#pragma once

#include <functional>

#include <QAbstractButton>
#include <QColor>
#include <QFont>

// The dashboard's buttons and links: an optional icon and the text, in one colour on a fill (or a
// left-to-right gradient, or nothing for a link), with a click cursor. A click runs `action`; the
// desktop has no haptic feedback to give before it.
class DashboardButton : public QAbstractButton {
    Q_OBJECT

public:
    struct Look {
        QColor content;
        QColor fill;        // none when invalid (a link)
        QColor gradientEnd; // with a valid one, the fill runs from `fill` to it
        QFont font;
        char32_t icon = 0;
        int height = 36;
        int padding = 14;
        qreal radius = 10;
        bool fullWidth = false;
    };

    DashboardButton(const QString& text, const Look& look, std::function<void()> action,
                    QWidget* parent = nullptr);

    const Look& look() const { return m_look; }
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int iconBox() const;

    Look m_look;
    std::function<void()> m_action;
    bool m_hovered = false;
    // The focus ring shows only after a keyboard move, not after a click.
    bool m_keyboardFocus = false;
};
