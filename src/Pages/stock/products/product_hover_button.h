#pragma once

#include "Pages/stock/common/palette.h"

#include <functional>

#include <QAbstractButton>

// The base of the catalogue's small controls: a painted button that knows whether the pointer is
// over it, shows the click cursor, runs its action on a click and paints with the shop palette.
class ProductHoverButton : public QAbstractButton {
    Q_OBJECT

public:
    ProductHoverButton(const Palette& palette, std::function<void()> action, QWidget* parent = nullptr);

    void setShopPalette(const Palette& palette);
    const Palette& shopPalette() const { return m_palette; }
    bool isHovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // The keyboard focus ring every control draws the same way.
    void paintFocus(QPainter& painter, qreal radius) const;

private:
    Palette m_palette;
    std::function<void()> m_action;
    bool m_hovered = false;
};
