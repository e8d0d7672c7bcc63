/*
 * Paints a button row from its stored colours and the label kept as the button's text, while the
 * click action goes straight to ShopButton. paintEvent lays out tile, chevron and label as for
 * left to right, then passes each rectangle through ShopPaint::visual before drawing in it.
 */
#include "Pages/stock/shell/mini_stat_row.h"

#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/common/shop_theme.h"

#include <QPainter>

namespace T = ShopTheme::RightPanel;

MiniStatRow::MiniStatRow(char32_t icon, const QColor& colour, const QString& label,
                         std::function<void()> action, QWidget* parent)
    : ShopButton(std::move(action), parent)
    , m_icon(icon)
    , m_colour(colour) {
    setText(label);
    setFixedHeight(T::rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MiniStatRow::setShopPalette(const Palette& palette) {
    m_palette = palette;
    update();
}

void MiniStatRow::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

QSize MiniStatRow::sizeHint() const {
    return {240, T::rowHeight};
}

void MiniStatRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The press shade stands in for a touch ripple.
    if (isDown() || isHovered() || showsFocusRing()) {
        painter.setPen(Qt::NoPen);
        // Down wins over hover and focus, so a pressed row shows the tint of its own colour even
        // while the pointer is over it.
        painter.setBrush(isDown() ? ShopPaint::withAlpha(m_colour, 0.12) : m_palette.surfaceAlt);
        painter.drawRoundedRect(rect(), 10, 10);
    }
    const QRectF tile(6, (height() - T::rowTile) / 2.0, T::rowTile, T::rowTile);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ShopPaint::withAlpha(m_colour, T::rowTintOpacity));
    painter.drawRoundedRect(ShopPaint::visual(this, tile), T::rowTileRadius, T::rowTileRadius);
    ShopPaint::glyph(painter, ShopPaint::visual(this, tile), m_icon, 16, m_colour);

    const QRectF chevron(width() - 26, (height() - 18) / 2.0, 18, 18);
    ShopPaint::glyph(painter, ShopPaint::visual(this, chevron), ShopPaint::forwardCaret(this), 14,
                     ShopPaint::withAlpha(m_colour, T::chevronOpacity));

    QFont font = painter.font();
    font.setPixelSize(T::rowFont);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(m_palette.textPrimary);
    // The label starts 12 px after the tile and ends 4 px before the chevron: in a 240 px row the
    // chevron begins at 214, so the label stops at 210. The elision below needs this width and the
    // font set above, so that a long label is cut short instead of running under the chevron.
    const QRectF label(tile.right() + 12, 0, chevron.left() - tile.right() - 16, height());
    painter.drawText(
        ShopPaint::visual(this, label), Qt::AlignVCenter | Qt::AlignLeft,
        painter.fontMetrics().elidedText(text(), Qt::ElideRight, static_cast<int>(label.width())));
}
