/*
 * Paints one filter row with the icon at a fixed offset and the label cut to the space left.
 * Selection is a flag set from outside: a click only runs the action given to the base class, and
 * the look changes when setSelected() is called. Selection takes precedence over hover, and an
 * idle tile draws no card.
 */
#include "Pages/stock/products/product_sidebar_filter_tile.h"

#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/products_theme.h"

#include <QPainter>

namespace T = ProductsTheme;

ProductSidebarFilterTile::ProductSidebarFilterTile(const QString& label, char32_t icon, bool selected,
                                                   const Palette& palette, std::function<void()> action,
                                                   QWidget* parent)
    : ProductHoverButton(palette, std::move(action), parent)
    , m_icon(icon)
    , m_selected(selected) {
    setText(label);
    setAccessibleName(label);
    setCheckable(false);
    setFixedHeight(T::Size::sidebarTile);
}

void ProductSidebarFilterTile::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize ProductSidebarFilterTile::sizeHint() const {
    return {160, T::Size::sidebarTile};
}

void ProductSidebarFilterTile::paintEvent(QPaintEvent*) {
    const Palette& p = shopPalette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = 11;
    QColor icon = p.textSecondary;
    QColor label = p.textSecondary;
    if (m_selected) {
        ProductPaint::card(painter, box, radius, ShopPaint::withAlpha(p.primary, p.isDark ? 0.18 : 0.08),
                           ShopPaint::withAlpha(p.primary, 0.6));
        icon = p.primary;
        label = p.isDark ? p.primary : p.primaryDark;
    } else if (isHovered()) {
        ProductPaint::card(painter, box, radius, p.surfaceAlt, Qt::transparent);
    }
    ShopPaint::glyph(painter, QRectF(box.left() + 10, box.top(), 22, box.height()), m_icon, 18, icon);
    // Set before the text is measured below, so that a selected tile is cut by the width of its
    // bold font.
    painter.setFont(ProductPaint::font(T::Font::body, m_selected));
    painter.setPen(label);
    // The label starts 10 px after the 22 px icon slot (10 + 22 + 10 = 42) and stops 8 px short of
    // the right edge: a 160 px tile has a 158 px box and 108 px for text.
    const QRectF textBox(box.left() + 42, box.top(), box.width() - 50, box.height());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(textBox.width())));
    paintFocus(painter, radius);
}
