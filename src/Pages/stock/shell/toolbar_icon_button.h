#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/common/shop_button.h"

#include <functional>

class LookFade;

// A 38 px square icon button of the shop toolbar: transparent, or on the alternate surface with a
// border while hovered; an optional danger dot inside its top right corner.
class ToolbarIconButton : public ShopButton {
    Q_OBJECT

public:
    ToolbarIconButton(char32_t icon, const Palette& palette, bool dot, std::function<void()> action,
                      QWidget* parent = nullptr);

    void setShopPalette(const Palette& palette);
    void setGlyph(char32_t icon);
    char32_t glyph() const { return m_icon; }
    bool hasDot() const { return m_dot; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override;

private:
    char32_t m_icon;
    Palette m_palette;
    bool m_dot;
    LookFade* m_fade;
};
