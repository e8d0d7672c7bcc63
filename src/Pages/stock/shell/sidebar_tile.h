#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/common/shop_button.h"

#include <functional>

class LookFade;

// One entry of the shop sidebar, with a hover look. Selected: the primary-to-accent gradient with
// a white icon and bold label; hovered: the alternate surface; collapsed: the icon alone, centred.
// The dot marks the icon's top right corner (the alerts entry). The label is the button's text.
class SidebarTile : public ShopButton {
    Q_OBJECT

public:
    SidebarTile(char32_t icon, const QString& label, bool selected, bool collapsed, bool dot,
                const Palette& palette, std::function<void()> action, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setCollapsed(bool collapsed);
    bool isCollapsed() const { return m_collapsed; }
    void setShopPalette(const Palette& palette);
    void setGlyph(char32_t icon);
    char32_t glyph() const { return m_icon; }
    bool hasDot() const { return m_dot; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override;

private:
    enum Look { Idle, Hovered, Selected };
    void updateLook();
    void paintLook(QPainter& painter, int look, double opacity) const;

    char32_t m_icon;
    bool m_selected;
    bool m_collapsed;
    bool m_dot;
    Palette m_palette;
    LookFade* m_fade;
};
