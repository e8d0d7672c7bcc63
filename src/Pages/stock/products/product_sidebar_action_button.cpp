/*
 * Paints a button whose icon and label are centred together as one group over a card. The base
 * class supplies the click action, the hover flag and the palette. paintEvent picks the content
 * colour along with the card, uses it for both glyph and text, and draws the focus ring last so
 * that nothing covers it.
 */
#include "Pages/stock/products/product_sidebar_action_button.h"

#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/products_theme.h"

#include <QPainter>

namespace T = ProductsTheme;

ProductSidebarActionButton::ProductSidebarActionButton(char32_t icon, const QString& label, bool primary,
                                                       const Palette& palette, std::function<void()> action,
                                                       QWidget* parent)
    : ProductHoverButton(palette, std::move(action), parent)
    , m_icon(icon)
    , m_primary(primary) {
    setText(label);
    setAccessibleName(label);
    setFixedHeight(T::Size::sidebarTile);
}

QSize ProductSidebarActionButton::sizeHint() const {
    return {160, T::Size::sidebarTile};
}

void ProductSidebarActionButton::paintEvent(QPaintEvent*) {
    const Palette& p = shopPalette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    const qreal radius = 11;
    QColor content;
    if (m_primary) {
        // The shadow goes first: moved down by 3, its two innermost rings fall inside the top of
        // the box, and the card has to cover them.
        if (isHovered())
            ProductPaint::shadow(painter, box, radius, ShopPaint::withAlpha(p.primary, 0.45), 6, 3);
        ProductPaint::card(painter, box, radius, p.primary, Qt::transparent);
        content = QColor(T::Colour::onFill);
    } else {
        ProductPaint::card(painter, box, radius, isHovered() ? p.surfaceAlt : p.surface, p.border);
        content = p.textSecondary;
    }
    const QFontMetrics metrics(ProductPaint::font(T::Font::body, true));
    const int textWidth = metrics.horizontalAdvance(text());
    const int iconSize = 17;
    // The group is the 17 px icon, a gap of 8 and the text: a 60 px label makes 85, so in a 160 px
    // wide button it starts at 80 - 42.5 = 37.5.
    const qreal total = iconSize + 8 + textWidth;
    const qreal left = box.center().x() - total / 2;
    ShopPaint::glyph(painter, QRectF(left, box.top(), iconSize, box.height()), m_icon, iconSize, content);
    painter.setFont(ProductPaint::font(T::Font::body, true));
    painter.setPen(content);
    painter.drawText(QRectF(left + iconSize + 8, box.top(), textWidth + 2, box.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
    paintFocus(painter, radius);
}
