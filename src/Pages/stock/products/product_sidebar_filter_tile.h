#pragma once

#include "Pages/stock/products/product_hover_button.h"

// A filter entry of the catalogue sidebar. Selected: a light teal tint with a teal border, a teal
// icon and a bold dark-teal label; otherwise a grey icon and label on no fill, light grey while
// hovered.
class ProductSidebarFilterTile : public ProductHoverButton {
    Q_OBJECT

public:
    ProductSidebarFilterTile(const QString& label, char32_t icon, bool selected, const Palette& palette,
                             std::function<void()> action, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t m_icon;
    bool m_selected;
};
