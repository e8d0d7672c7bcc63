#pragma once

#include "Pages/stock/common/palette.h"

#include <functional>

#include <QAbstractButton>
#include <QColor>

class DashboardHover;

// What one quick action card shows and does.
struct QuickActionSpec {
    char32_t icon = 0;
    QString title;
    QString subtitle;
    QString shortcut; // a label only: no key is bound to it
    QColor color;
    std::function<void()> onTap;
};

// One quick action: a tile tinted with the action's colour, the title over the subtitle and the
// shortcut label at the right. Hovered, its outline and shadow take the action's colour. A click
// runs the action.
class DashboardQuickActionCard : public QAbstractButton {
    Q_OBJECT

public:
    DashboardQuickActionCard(const QuickActionSpec& look, const Palette& palette, QWidget* parent = nullptr);

    const QuickActionSpec& look() const { return m_spec; }
    bool isHovered() const;
    double hoverProgress() const;
    QRectF bodyRect() const;

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QuickActionSpec m_spec;
    Palette m_palette;
    DashboardHover* m_hover;
    // The focus ring shows only after a keyboard move, not after a click.
    bool m_keyboardFocus = false;
};
