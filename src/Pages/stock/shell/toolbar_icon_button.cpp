/*
 * Paints a fixed-size icon button whose hovered background fades in and out over a transparent
 * idle state. A hover change only sets the fade's target look, 0 for idle or 1 for hovered;
 * paintEvent() turns the fade's two ends and progress into one opacity. Focus ring, glyph and dot
 * are then drawn over it at full strength.
 */
#include "Pages/stock/shell/toolbar_icon_button.h"

#include "Pages/stock/common/look_fade.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/common/shop_theme.h"

#include <QPainter>

namespace T = ShopTheme::Toolbar;

ToolbarIconButton::ToolbarIconButton(char32_t icon, const Palette& palette, bool dot,
                                     std::function<void()> action, QWidget* parent)
    : ShopButton(std::move(action), parent)
    , m_icon(icon)
    , m_palette(palette)
    , m_dot(dot)
    , m_fade(new LookFade(this, T::buttonFade)) {
    setFixedSize(T::buttonSize, T::buttonSize);
}

void ToolbarIconButton::setShopPalette(const Palette& palette) {
    m_palette = palette;
    update();
}

void ToolbarIconButton::setGlyph(char32_t icon) {
    m_icon = icon;
    update();
}

QSize ToolbarIconButton::sizeHint() const {
    return {T::buttonSize, T::buttonSize};
}

// The numbers 0 and 1 are the same looks paintEvent() compares against, so both places must change
// together.
void ToolbarIconButton::hoverChanged() {
    m_fade->setLook(isHovered() ? 1 : 0);
}

void ToolbarIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hovered look's share of the fade between idle (0) and hovered (1).
    const double shown = (m_fade->to() == 1 ? m_fade->progress() : 0.0) +
                         (m_fade->from() == 1 ? 1.0 - m_fade->progress() : 0.0);
    // At progress 0.3, entering gives 0.3 and leaving gives 0.7; with hovered at both ends the two
    // parts add up to 1. Zero means fully idle, with nothing to draw.
    if (shown > 0) {
        painter.setOpacity(shown);
        // Half a pixel inwards on each side puts the 1 px border on whole pixels and inside the
        // widget: 0.5 to 37.5 for a 38 px button.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(m_palette.border, 1.0));
        painter.setBrush(m_palette.surfaceAlt);
        painter.drawRoundedRect(r, T::buttonRadius, T::buttonRadius);
        // Without this reset the ring, glyph and dot would fade along with the background.
        painter.setOpacity(1.0);
    }
    if (showsFocusRing()) {
        ShopPaint::outline(painter, rect(), T::buttonRadius, m_palette.primary);
    }
    ShopPaint::glyph(painter, rect(), m_icon, T::buttonIcon, m_palette.textSecondary);
    if (m_dot) {
        // Placed 11 px in from the right and top edges, at (27, 11) in a 38 px button.
        ShopPaint::dot(painter, QPointF(width() - 11, 11), T::dotSize, m_palette.danger, m_palette.surface,
                       1.5);
    }
}
