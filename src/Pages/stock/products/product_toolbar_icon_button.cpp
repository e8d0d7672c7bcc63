/*
 * Draws a fixed-size square button holding a single glyph, while the base class takes the action
 * and supplies the hover state and the focus mark.
 */
#include "Pages/stock/products/product_toolbar_icon_button.h"

#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/products_theme.h"

#include <QPainter>

namespace T = ProductsTheme;

ProductToolbarIconButton::ProductToolbarIconButton(char32_t icon, const QString& tooltip,
                                                   const Palette& palette, std::function<void()> action,
                                                   QWidget* parent)
    : ProductHoverButton(palette, std::move(action), parent)
    , m_icon(icon) {
    setToolTip(tooltip);
    // The button shows no text, so the tooltip also serves as its name for screen readers.
    setAccessibleName(tooltip);
    setFixedSize(T::Size::control, T::Size::control);
}

QSize ProductToolbarIconButton::sizeHint() const {
    return {T::Size::control, T::Size::control};
}

void ProductToolbarIconButton::paintEvent(QPaintEvent*) {
    const Palette& p = shopPalette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Painted from back to front: card, glyph, then the focus mark, which would otherwise be
    // covered.
    ProductPaint::card(painter, rect(), T::Size::controlRadius, isHovered() ? p.surfaceAlt : p.surface,
                       p.border);
    ShopPaint::glyph(painter, rect(), m_icon, 20, p.textSecondary);
    paintFocus(painter, T::Size::controlRadius);
}
