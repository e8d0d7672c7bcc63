/*
 * Draws a pill-shaped button and runs the given action when it is clicked. A click does not select
 * the chip: the owner calls setSelected, which starts the fade, and paintEvent blends the colours
 * from the fade's progress.
 */
#include "Pages/stock/products/mobile_products_chip.h"

#include "Pages/stock/common/look_fade.h"
#include "Pages/stock/common/palette.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/products_theme.h"

#include <QPainter>

namespace T = ProductsTheme;

MobileProductsChip::MobileProductsChip(Kind kind, const QString& label, std::function<void()> action,
                                       QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_action(std::move(action))
    , m_fade(new LookFade(this, T::Duration::chip)) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(T::Size::chipStrip);
    // Measured once from the label, so setText has to come first and a later change of text would
    // not widen the chip.
    setFixedWidth(sizeHint().width());
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

void MobileProductsChip::setSelected(bool selected) {
    // Owners may repeat the current state on every refresh; returning here leaves the fade
    // untouched.
    if (m_selected == selected)
        return;
    m_selected = selected;
    m_fade->setLook(selected ? 1 : 0);
    update();
}

QSize MobileProductsChip::sizeHint() const {
    const QFontMetrics metrics(ProductPaint::font(T::Font::body, true));
    const int icon = m_kind == Kind::Add ? 16 + 6 : 0;
    return {metrics.horizontalAdvance(text()) + icon + 2 * 16, T::Size::chipStrip};
}

void MobileProductsChip::paintEvent(QPaintEvent*) {
    // The narrow catalogue keeps the light colours whatever the shop's theme.
    const Palette& p = Palette::light();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    double filled = 1.0;
    if (m_kind == Kind::Filter) {
        // The share of the filled look is what the target brings plus what the start still holds.
        // At progress 0.3, selecting gives 0.3 + 0 and deselecting gives 0 + 0.7; if both ends are
        // 1, the sum stays 1.
        const double to = m_fade->to() == 1 ? m_fade->progress() : 0.0;
        const double from = m_fade->from() == 1 ? 1.0 - m_fade->progress() : 0.0;
        filled = to + from;
    }
    const QColor fill = ProductPaint::mix(p.surface, p.primary, filled);
    const QColor border = ProductPaint::mix(p.border, p.primary, filled);
    const QColor ink = ProductPaint::mix(p.textSecondary, QColor(T::Colour::onFill), filled);
    ProductPaint::card(painter, box, radius, fill, border);
    painter.setFont(ProductPaint::font(T::Font::body, true));
    painter.setPen(ink);
    QRectF textBox = box.adjusted(16, 0, -16, 0);
    if (m_kind == Kind::Add) {
        ShopPaint::glyph(painter, QRectF(textBox.left(), box.top(), 16, box.height()), T::Icon::plus, 16,
                         ink);
        // The 16 of the glyph plus a gap of 6, the same amount sizeHint adds for an add chip; the
        // two must change together.
        textBox.adjust(22, 0, 0, 0);
    }
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, text());
    if (hasFocus())
        ShopPaint::outline(painter, rect(), radius, p.primaryDark);
}
