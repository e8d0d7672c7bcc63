/*
 * Paints one sidebar entry in layers: the fading background look, the glyph with its optional dot,
 * the focus ring and, while expanded, the elided label. The selected flag and the hover state are
 * folded into a single look handed to the fade, and painting reads both ends of that fade to blend
 * them. Glyph and label colours follow the selected flag directly, so they switch at once while
 * the background is still fading.
 */
#include "Pages/stock/shell/sidebar_tile.h"

#include "Pages/stock/common/look_fade.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/common/shop_theme.h"

#include <QPainter>

namespace T = ShopTheme::Sidebar;

SidebarTile::SidebarTile(char32_t icon, const QString& label, bool selected, bool collapsed, bool dot,
                         const Palette& palette, std::function<void()> action, QWidget* parent)
    : ShopButton(std::move(action), parent)
    , m_icon(icon)
    , m_selected(selected)
    , m_collapsed(collapsed)
    , m_dot(dot)
    , m_palette(palette)
    , m_fade(new LookFade(this, T::tileFade, selected ? Selected : Idle)) {
    setText(label);
    setFixedHeight(T::tileHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SidebarTile::setSelected(bool selected) {
    m_selected = selected;
    updateLook();
}

void SidebarTile::setCollapsed(bool collapsed) {
    // An unchanged value returns without a new layout pass.
    if (m_collapsed != collapsed) {
        m_collapsed = collapsed;
        // sizeHint() depends on the flag, so the parent layout has to ask for it again; a repaint
        // alone would keep the old width.
        updateGeometry();
        update();
    }
}

void SidebarTile::setShopPalette(const Palette& palette) {
    m_palette = palette;
    update();
}

void SidebarTile::setGlyph(char32_t icon) {
    m_icon = icon;
    update();
}

QSize SidebarTile::sizeHint() const {
    // Collapsed, the tile asks for a square; expanded, for the open sidebar's width less the
    // padding on both sides.
    return {m_collapsed ? T::tileHeight : T::expandedWidth - 2 * T::padding, T::tileHeight};
}

// Ignores the collapsed flag, so an expanded tile can still be squeezed down to a square while the
// sidebar narrows.
QSize SidebarTile::minimumSizeHint() const {
    return {T::tileHeight, T::tileHeight};
}

void SidebarTile::hoverChanged() {
    updateLook();
}

void SidebarTile::updateLook() {
    // Selection wins over hover, so pointing at the selected tile leaves its look unchanged.
    m_fade->setLook(m_selected ? Selected : isHovered() ? Hovered : Idle);
    update();
}

void SidebarTile::paintLook(QPainter& painter, int look, double opacity) const {
    // Idle has no background of its own: fading to or from it shows only the other look.
    if (look == Idle || opacity <= 0) {
        return;
    }
    // The saved state brings back full opacity, so neither the second look nor the glyph and label
    // inherit this one's.
    painter.save();
    painter.setOpacity(opacity);
    painter.setPen(Qt::NoPen);
    const QRectF r = rect();
    if (look == Selected) {
        painter.setBrush(ShopPaint::diagonal(r, m_palette.primary, m_palette.accent));
    } else {
        painter.setBrush(m_palette.surfaceAlt);
    }
    painter.drawRoundedRect(r, T::tileRadius, T::tileRadius);
    painter.restore();
}

void SidebarTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Cross-fade: at progress 0.25 the old look is drawn at 0.75 and the new one over it at 0.25.
    paintLook(painter, m_fade->from(), 1.0 - m_fade->progress());
    paintLook(painter, m_fade->to(), m_fade->progress());

    const QColor content = m_selected ? QColor(ShopTheme::onGradient) : m_palette.textSecondary;
    const int iconBox = T::tileIcon + 4;
    const QRectF iconRect =
        m_collapsed ? QRectF((width() - iconBox) / 2.0, (height() - iconBox) / 2.0, iconBox, iconBox)
                    : QRectF(12, (height() - iconBox) / 2.0, iconBox, iconBox);
    ShopPaint::glyph(painter, ShopPaint::visual(this, iconRect), m_icon, T::tileIcon, content);
    if (m_dot) {
        ShopPaint::dot(painter, ShopPaint::visual(this, QPointF(iconRect.right() - 2, iconRect.top() + 3)),
                       T::dotSize, m_palette.danger, m_palette.surface, T::dotRing);
    }
    if (showsFocusRing()) {
        ShopPaint::outline(painter, rect(), T::tileRadius, m_palette.primary);
    }
    if (m_collapsed) {
        return;
    }
    QFont font = painter.font();
    font.setPixelSize(T::tileFont);
    font.setWeight(m_selected ? QFont::Bold : QFont::Medium);
    painter.setFont(font);
    painter.setPen(m_selected ? QColor(ShopTheme::onGradient) : m_palette.textSecondary);
    // The text starts 10 px after the icon and stops 12 px before the tile's edge, hence 22. With
    // the icon ending at 34 in a 200 px tile it runs from 44 to 188.
    const QRectF textRect(iconRect.right() + 10, 0, width() - iconRect.right() - 22, height());
    const QString shown =
        painter.fontMetrics().elidedText(text(), Qt::ElideRight, static_cast<int>(textRect.width()));
    painter.drawText(ShopPaint::visual(this, textRect), Qt::AlignVCenter | Qt::AlignLeft, shown);
}
