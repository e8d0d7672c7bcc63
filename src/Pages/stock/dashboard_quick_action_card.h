#pragma once

#include "Pages/stock/palette.h"

#include <functional>

#include <QAbstractButton>
#include <QColor>

class QVariantAnimation;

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
    bool isHovered() const { return m_hovered; }
    double hoverProgress() const { return m_progress; }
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
    void setHovered(bool hovered);

    QuickActionSpec m_spec;
    Palette m_palette;
    bool m_hovered = false;
    double m_progress = 0;
    QVariantAnimation* m_animation;
    // The focus ring shows only after a keyboard move, not after a click.
    bool m_keyboardFocus = false;
};
