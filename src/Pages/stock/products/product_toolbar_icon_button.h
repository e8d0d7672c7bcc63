#pragma once

#include "Pages/stock/products/product_hover_button.h"

// A 46 × 46 square icon button of the catalogue toolbar with a tooltip; light grey while hovered.
class ProductToolbarIconButton : public ProductHoverButton {
    Q_OBJECT

public:
    ProductToolbarIconButton(char32_t icon, const QString& tooltip, const Palette& palette,
                             std::function<void()> action, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t m_icon;
};
