#pragma once

#include "Pages/stock/products/product_hover_button.h"

// A full-width button of the catalogue sidebar: primary (teal fill, white icon and label, a teal
// shadow while hovered) or plain (surface with a thin border, grey icon and label, a light fill
// while hovered).
class ProductSidebarActionButton : public ProductHoverButton {
    Q_OBJECT

public:
    ProductSidebarActionButton(char32_t icon, const QString& label, bool primary, const Palette& palette,
                               std::function<void()> action, QWidget* parent = nullptr);

    bool isPrimary() const { return m_primary; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t m_icon;
    bool m_primary;
};
