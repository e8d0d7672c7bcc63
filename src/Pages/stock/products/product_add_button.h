#pragma once

#include "Pages/stock/products/product_hover_button.h"

// The catalogue's teal add button, 46 high: a plus and "products_add", the tooltip
// "products_add (⌃N)", a teal shadow while hovered.
class ProductAddButton : public ProductHoverButton {
    Q_OBJECT

public:
    ProductAddButton(const Palette& palette, std::function<void()> action, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
