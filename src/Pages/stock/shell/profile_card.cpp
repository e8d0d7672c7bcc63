/*
 * Paints the whole card by hand from the collapsed flag, the palette and two texts translated once
 * in the constructor. The setters only store a value and schedule a repaint, and the layout
 * decides the width. paintEvent() draws the circle in both states and stops there when collapsed;
 * expanded, it puts the box underneath and the icon and texts beside it.
 */
#include "Pages/stock/shell/profile_card.h"

#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/common/shop_theme.h"
#include "services/lang_service.h"

#include <QPainter>

using namespace Qt::StringLiterals;
namespace T = ShopTheme::Sidebar;

ProfileCard::ProfileCard(bool collapsed, const Palette& palette, QWidget* parent)
    : QWidget(parent)
    , m_collapsed(collapsed)
    , m_palette(palette)
    , m_owner(LangService::t(u"stock_owner"_s))
    , m_viewProfile(LangService::t(u"stock_view_profile"_s)) {
    setObjectName(u"shopProfileCard"_s);
    // Leaves 10 px above and below the circle, the same as its left inset when expanded.
    setFixedHeight(T::profileCircle + 20);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(0);
}

void ProfileCard::setCollapsed(bool collapsed) {
    m_collapsed = collapsed;
    update();
}

void ProfileCard::setShopPalette(const Palette& palette) {
    m_palette = palette;
    update();
}

void ProfileCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal d = T::profileCircle;
    const QRectF circle(m_collapsed ? (width() - d) / 2.0 : 10, (height() - d) / 2.0, d, d);
    if (!m_collapsed) {
        // The half-pixel inset centres the 1 px pen on whole pixels, which keeps the line sharp
        // and inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(m_palette.border, 1.0));
        painter.setBrush(m_palette.surfaceAlt);
        painter.drawRoundedRect(box, T::profileRadius, T::profileRadius);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(ShopPaint::diagonal(circle, m_palette.accent, m_palette.primary));
    painter.drawEllipse(ShopPaint::visual(this, circle));
    QFont initial = painter.font();
    initial.setPixelSize(14);
    initial.setBold(true);
    painter.setFont(initial);
    painter.setPen(QColor(ShopTheme::onGradient));
    painter.drawText(ShopPaint::visual(this, circle), Qt::AlignCenter, ShopTheme::ownerInitial.toString());
    if (m_collapsed) {
        return;
    }
    const QRectF more(width() - 30, (height() - 20) / 2.0, 20, 20);
    ShopPaint::glyph(painter, ShopPaint::visual(this, more), ShopTheme::Icon::moreVertical, 16,
                     m_palette.textSecondary);

    const qreal left = circle.right() + 10;
    // The texts get what is left between circle and icon. At a width of 200 the icon starts at 170
    // and the texts at 20 + d, so textWidth is 146 - d.
    const int textWidth = static_cast<int>(more.left() - left - 4);
    QFont name = painter.font();
    name.setPixelSize(13);
    name.setBold(true);
    // Must be set before the text is elided, because fontMetrics() measures with the painter's
    // current font.
    painter.setFont(name);
    painter.setPen(m_palette.textPrimary);
    painter.drawText(ShopPaint::visual(this, QRectF(left, height() / 2.0 - 17, textWidth, 17)),
                     Qt::AlignLeft | Qt::AlignBottom,
                     painter.fontMetrics().elidedText(m_owner, Qt::ElideRight, textWidth));
    QFont sub = painter.font();
    sub.setPixelSize(11);
    // This font is copied from the bold name font, so the weight has to be switched off again.
    sub.setBold(false);
    painter.setFont(sub);
    painter.setPen(m_palette.textSecondary);
    painter.drawText(ShopPaint::visual(this, QRectF(left, height() / 2.0 + 1, textWidth, 16)),
                     Qt::AlignLeft | Qt::AlignTop,
                     painter.fontMetrics().elidedText(m_viewProfile, Qt::ElideRight, textWidth));
}
