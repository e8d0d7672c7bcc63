#pragma once

#include "Pages/stock/dashboard/dashboard_links.h"
#include "Pages/stock/dashboard/dashboard_side_scroll.h"

#include <functional>

#include <QAbstractButton>
#include <QColor>
#include <QList>

class QVariantAnimation;

// What one narrow quick action tile shows and does.
struct MobileQuickActionSpec {
    char32_t icon = 0;
    QString label;
    QColor color;
    std::function<void()> onTap;
};

// The six narrow quick actions, in tile order: calculator (tab 5), the supplier directory, new
// sale (2), products (1), reports (6) and alerts (4).
QList<MobileQuickActionSpec> dashboardMobileQuickActions(const DashboardLinks& links);

// One narrow quick action: a white tile with the icon on its colour at 12 % and the label. Pressed,
// it shrinks to 92 % over 100 ms; released over the tile it grows back and runs the action; a press
// that leaves the tile only grows back.
class DashboardMobileQuickActionTile : public QAbstractButton {
    Q_OBJECT

public:
    explicit DashboardMobileQuickActionTile(const MobileQuickActionSpec& look, QWidget* parent = nullptr);

    const MobileQuickActionSpec& look() const { return m_spec; }
    // 1 at rest, 0.92 fully pressed.
    double scale() const { return m_scale; }
    // Where the scale is heading: 0.92 while pressed, else 1.
    double targetScale() const { return m_target; }
    QRectF bodyRect() const;

    QSize sizeHint() const override;

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void scaleTo(double target);

    MobileQuickActionSpec m_spec;
    double m_scale = 1.0;
    double m_target = 1.0;
    QVariantAnimation* m_animation;
    // The focus ring shows only after a keyboard move, not after a click.
    bool m_keyboardFocus = false;
};

// The narrow quick actions as a row 88 pixels high that scrolls sideways.
class DashboardMobileQuickActions : public DashboardSideScroll {
    Q_OBJECT

public:
    explicit DashboardMobileQuickActions(const DashboardLinks& links, QWidget* parent = nullptr);

    QList<DashboardMobileQuickActionTile*> tiles() const;
};
