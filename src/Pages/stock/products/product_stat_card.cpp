/*
 * Paints a stat card in layers: a cached pixmap of shadow and body, then the gradient tile with
 * its glyph, then the value and label. The setters and hover events change members and schedule a
 * repaint, and paintEvent works out the layout from those members and the current size. Frames
 * live in the application-wide QPixmapCache, so cards with equal size, colours and hover offset
 * can reuse one drawing.
 */
#include "Pages/stock/products/product_stat_card.h"

#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/products_theme.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

using namespace Qt::StringLiterals;
namespace T = ProductsTheme;

namespace {

// The card's shadow and body for one size and look, drawn once and shared: the four cards are
// alike at rest, and the shadow's stroked rings were most of the page's first paint.
QPixmap frameOf(const QSize& size, qreal ratio, const QRectF& box, const QColor& shade, int spread,
                const QColor& fill, const QColor& border) {
    // Each input that can change the pixels has to be in the key, or a card would be given a frame
    // drawn for another look. Of `box` only the top is needed: its side insets are fixed and its
    // height follows from the size.
    const QString key = u"productStatFrame:%1x%2@%3:%4:%5:%6:%7:%8"_s.arg(
        QString::number(size.width()), QString::number(size.height()), QString::number(ratio),
        QString::number(shade.rgba()), QString::number(spread), QString::number(fill.rgba()),
        QString::number(border.rgba()), QString::number(box.top()));
    QPixmap frame;
    if (QPixmapCache::find(key, &frame))
        return frame;
    // The pixmap is sized in device pixels, so 250 x 100 at ratio 1.5 becomes 375 x 150; setting
    // the ratio then lets the drawing below keep using logical coordinates.
    frame = QPixmap((QSizeF(size) * ratio).toSize());
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    ProductPaint::shadow(painter, box, T::Size::cardRadius, shade, spread, 2);
    ProductPaint::card(painter, box, T::Size::cardRadius, fill, border);
    // Painting ends before the pixmap goes to the cache, because copying a pixmap that is still
    // being painted on duplicates its pixels instead of sharing them.
    painter.end();
    QPixmapCache::insert(key, frame);
    return frame;
}

} // namespace

ProductStatCard::ProductStatCard(const ProductStatSpec& look, const Palette& palette, QWidget* parent)
    : QWidget(parent)
    , m_spec(look)
    , m_palette(palette) {
    setAccessibleName(look.label);
}

void ProductStatCard::setSpec(const ProductStatSpec& look) {
    m_spec = look;
    setAccessibleName(look.label);
    update();
}

void ProductStatCard::setShopPalette(const Palette& palette) {
    m_palette = palette;
    update();
}

QSize ProductStatCard::sizeHint() const {
    return {250, 100};
}

QSize ProductStatCard::minimumSizeHint() const {
    return {150, 84};
}

void ProductStatCard::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ProductStatCard::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void ProductStatCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int lift = m_hovered ? T::Size::statLift : 0;
    // The top inset keeps room for the lift, so the box moves without changing height: with a lift
    // of 3 the top and bottom insets are 9 and 6 at rest, 6 and 9 while hovered.
    const QRectF box = QRectF(rect()).adjusted(6, 6 + T::Size::statLift - lift, -6, -6 - lift);
    const QColor shade =
        m_hovered ? ShopPaint::withAlpha(m_spec.from, 0.35)
                  : ShopPaint::withAlpha(QColor::fromRgb(T::Colour::shadow), m_palette.isDark ? 0.25 : 0.06);
    painter.drawPixmap(0, 0,
                       frameOf(size(), devicePixelRatioF(), box, shade, m_hovered ? 6 : 4, m_palette.surface,
                               m_palette.border));

    const int tile = T::Size::control;
    const QRectF tileBox(box.left() + 16, box.center().y() - tile / 2.0, tile, tile);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ShopPaint::diagonal(tileBox, m_spec.from, m_spec.to));
    painter.drawRoundedRect(tileBox, 12, 12);
    ShopPaint::glyph(painter, tileBox, m_spec.icon, 22, QColor(T::Colour::onFill));

    const qreal textLeft = tileBox.right() + 14;
    // In a 250 px wide card with a 46 px tile, the tile spans 22 to 68, the text starts at 82 and
    // 148 px remain before the right padding.
    const qreal textWidth = box.right() - 14 - textLeft;
    QFont valueFont = ProductPaint::font(T::Font::statValue, true);
    QFont labelFont = ProductPaint::font(T::Font::small + 1);
    const QFontMetrics valueMetrics(valueFont);
    const QFontMetrics labelMetrics(labelFont);
    const qreal block = valueMetrics.height() + 2 + labelMetrics.height();
    const qreal top = box.center().y() - block / 2;
    painter.setFont(valueFont);
    painter.setPen(m_palette.textPrimary);
    painter.drawText(QRectF(textLeft, top, textWidth, valueMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     valueMetrics.elidedText(m_spec.value, Qt::ElideRight, int(textWidth)));
    painter.setFont(labelFont);
    painter.setPen(m_palette.textSecondary);
    painter.drawText(QRectF(textLeft, top + valueMetrics.height() + 2, textWidth, labelMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     labelMetrics.elidedText(m_spec.label, Qt::ElideRight, int(textWidth)));
}
