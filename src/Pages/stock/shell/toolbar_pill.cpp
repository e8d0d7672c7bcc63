/*
 * Draws a gradient pill with a plus and a label, sized to fit its text. sizeHint() and
 * paintEvent() share one font helper and the same horizontal offsets, so a change to a margin, the
 * icon box or the gap has to be made in both.
 */
#include "Pages/stock/shell/toolbar_pill.h"

#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/common/shop_theme.h"

#include <QPainter>

namespace T = ShopTheme::Toolbar;

namespace {
// Takes the widget's font and fixes its size and weight, so the text is measured exactly as it is
// drawn.
QFont pillFont(QFont font) {
    font.setPixelSize(T::font);
    font.setWeight(QFont::DemiBold);
    return font;
}
} // namespace

ToolbarPill::ToolbarPill(char32_t icon, const QString& label, const Palette& palette,
                         std::function<void()> action, QWidget* parent)
    : ShopButton(std::move(action), parent)
    , m_palette(palette) {
    Q_UNUSED(icon);
    setText(label);
    setFixedHeight(T::pillHeight);
    // Fixed in both directions, so the layout keeps the pill at its hinted width and does not
    // stretch it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToolbarPill::setShopPalette(const Palette& palette) {
    m_palette = palette;
    update();
}

QSize ToolbarPill::sizeHint() const {
    const QFontMetrics metrics(pillFont(font()));
    // Left margin 14, icon box 18, gap 6, the text, right margin 16: a 60 px label gives 114 px.
    return {14 + 18 + 6 + metrics.horizontalAdvance(text()) + 16, T::pillHeight};
}

void ToolbarPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ShopPaint::diagonal(r, m_palette.primary, m_palette.accent));
    painter.drawRoundedRect(r, T::pillRadius, T::pillRadius);
    if (showsFocusRing()) {
        // The ring lies 1 px inside the pill and uses the label's colour, as the primary colour
        // would blend into the gradient beneath it.
        ShopPaint::outline(painter, r.adjusted(1, 1, -1, -1), T::pillRadius, QColor(ShopTheme::onGradient));
    }
    const QColor white(ShopTheme::onGradient);
    ShopPaint::glyph(painter, QRectF(14, (height() - 18) / 2.0, 18, 18), ShopTheme::Icon::plus, 15, white);
    painter.setFont(pillFont(font()));
    painter.setPen(white);
    // Starts at 38, after margin, icon and gap, and ends 12 px before the right edge. In the 114
    // px pill that leaves 64 px for a 60 px label, so rounding does not clip it.
    painter.drawText(QRectF(14 + 18 + 6, 0, width() - 38 - 12, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
}
