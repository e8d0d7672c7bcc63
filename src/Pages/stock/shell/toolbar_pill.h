#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/common/shop_button.h"

#include <functional>

// A gradient pill of the toolbar with a white plus and its label in white; a tap runs the action.
class ToolbarPill : public ShopButton {
    Q_OBJECT

public:
    // `icon` is accepted for symmetry with the other controls; the pill always draws the plus.
    ToolbarPill(char32_t icon, const QString& label, const Palette& palette, std::function<void()> action,
                QWidget* parent = nullptr);

    void setShopPalette(const Palette& palette);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Palette m_palette;
};
