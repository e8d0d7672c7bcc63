/*
 * Paints the store box by hand: a rounded, bordered background, a storefront glyph on one side, a
 * chevron on the other and the store name between them, shortened if it does not fit. It has no
 * child widgets, so a palette change needs only the stored copy and a repaint.
 */
#include "Pages/stock/shell/workspace_selector.h"

#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/common/shop_theme.h"
#include "services/lang_service.h"

#include <QPainter>

using namespace Qt::StringLiterals;
namespace T = ShopTheme::Sidebar;

WorkspaceSelector::WorkspaceSelector(const Palette& palette, QWidget* parent)
    : QWidget(parent)
    , m_palette(palette) {
    setObjectName(u"shopWorkspaceSelector"_s);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(T::selectorHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Sets no explicit minimum width, so the box does not hold the sidebar open while it narrows.
    setMinimumWidth(0);
}

void WorkspaceSelector::setShopPalette(const Palette& palette) {
    m_palette = palette;
    update();
}

void WorkspaceSelector::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1 px border sharp and within the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(m_palette.border, 1.0));
    painter.setBrush(m_palette.surfaceAlt);
    painter.drawRoundedRect(box, T::selectorRadius, T::selectorRadius);

    const QRectF icon(10, (height() - 22) / 2.0, 22, 22);
    ShopPaint::glyph(painter, ShopPaint::visual(this, icon), ShopTheme::Icon::storefront, 17,
                     m_palette.primary);
    // A 20 px box starting 30 px before the edge, which leaves a 10 px margin to match the
    // storefront's.
    const QRectF chevron(width() - 30, (height() - 20) / 2.0, 20, 20);
    ShopPaint::glyph(painter, ShopPaint::visual(this, chevron), ShopTheme::Icon::caretUpDown, 14,
                     m_palette.textSecondary);

    QFont font = painter.font();
    font.setPixelSize(T::tileFont);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(m_palette.textPrimary);
    // Starts 8 px after the storefront and ends 4 px before the chevron, hence 12. In a 224 px box
    // the icon ends at 32 and the chevron starts at 194, so the name gets 150 px, from 40 to 190.
    const QRectF text(icon.right() + 8, 0, chevron.left() - icon.right() - 12, height());
    // The name is looked up at each paint, so a changed translation shows at the next repaint
    // without a setter.
    painter.drawText(ShopPaint::visual(this, text), Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(LangService::t(u"stock_store_name"_s), Qt::ElideRight,
                                                      static_cast<int>(text.width())));
}
