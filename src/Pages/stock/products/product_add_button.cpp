/*
 * Draws and sizes a filled button holding a plus and a label, on top of a hover button base that
 * is handed the palette and the action. The text is set before any measuring, because the size
 * hint is worked out from it. Painting repeats the hint's arithmetic, so plus and label stay
 * centred as one group when a layout makes the button wider.
 */
#include "Pages/stock/products/product_add_button.h"

#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/products_theme.h"
#include "services/lang_service.h"

#include <QPainter>

using namespace Qt::StringLiterals;
namespace T = ProductsTheme;

ProductAddButton::ProductAddButton(const Palette& palette, std::function<void()> action, QWidget* parent)
    : ProductHoverButton(palette, std::move(action), parent) {
    setText(LangService::t(u"products_add"_s));
    setToolTip(LangService::t(u"products_add"_s) + u" (⌃N)"_s);
    setAccessibleName(text());
    setFixedHeight(T::Size::control);
    setMinimumWidth(sizeHint().width());
}

QSize ProductAddButton::sizeHint() const {
    const QFontMetrics metrics(ProductPaint::font(T::Font::button, true));
    // Plus 18, gap 8, then 18 of padding on each side: a label 60 wide gives 122.
    return {metrics.horizontalAdvance(text()) + 18 + 8 + 2 * 18, T::Size::control};
}

void ProductAddButton::paintEvent(QPaintEvent*) {
    const Palette& p = shopPalette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (isHovered())
        ProductPaint::shadow(painter, box, T::Size::controlRadius, ShopPaint::withAlpha(p.primary, 0.5), 6,
                             3);
    ProductPaint::card(painter, box, T::Size::controlRadius, p.primary, Qt::transparent);
    const QColor white(T::Colour::onFill);
    const QFont font = ProductPaint::font(T::Font::button, true);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text());
    // Centres plus, gap and label together: in a button 122 wide with a label of 60, the box's
    // centre is 61, so the plus starts at 18 and the label at 44.
    const qreal left = box.center().x() - (18 + 8 + textWidth) / 2.0;
    ShopPaint::glyph(painter, QRectF(left, box.top(), 18, box.height()), T::Icon::plus, 18, white);
    painter.setFont(font);
    painter.setPen(white);
    painter.drawText(QRectF(left + 26, box.top(), textWidth + 2, box.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
    if (hasFocus())
        ShopPaint::outline(painter, rect(), T::Size::controlRadius, p.primaryDark);
}
