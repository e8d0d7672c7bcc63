/*
 * Paints a rounded pill whose fixed size comes from its text, icon and style. sizeHint() and
 * paintEvent() rely on the same font, padding and icon gap, so a change to one must be made in the
 * other or the text no longer fits. The shorter constructor passes on the default style.
 */
#include "Pages/stock/alerts/alert_pill.h"

#include "Pages/stock/common/shop_paint.h"
#include "platform/ui/icon_font.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kIconGap = 5;
} // namespace

AlertPill::AlertPill(const QString& text, const QColor& colour, const QColor& fill, QWidget* parent)
    : AlertPill(text, colour, fill, Style(), parent) {}

AlertPill::AlertPill(const QString& text, const QColor& colour, const QColor& fill, const Style& style,
                     QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_colour(colour)
    , m_fill(fill)
    , m_style(style) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Mouse events pass to the parent, so a pill inside something clickable does not swallow them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AlertPill::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    // The new text changes sizeHint(), so the layout must be told as well as the painting.
    updateGeometry();
    update();
}

QFont AlertPill::textFont() const {
    QFont f = font();
    f.setPixelSize(m_style.fontPixels);
    f.setBold(true);
    return f;
}

QSize AlertPill::sizeHint() const {
    const QFontMetrics metrics(textFont());
    int w = metrics.horizontalAdvance(m_text) + 2 * m_style.paddingX;
    if (m_style.icon)
        w += m_style.iconPixels + kIconGap;
    // Never narrower than high: a text 7 wide with padding 4 gives 15, which a height of 20 raises
    // to 20, a circle.
    return {std::max(w, m_style.height), m_style.height};
}

void AlertPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const qreal radius = height() / 2.0;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    p.fillPath(shape, m_fill);

    QRectF area = QRectF(rect()).adjusted(m_style.paddingX, 0, -m_style.paddingX, 0);
    p.setPen(m_colour);
    if (m_style.icon) {
        p.setFont(IconFont::font(m_style.iconPixels));
        const QRectF iconBox(area.left(), (height() - m_style.iconPixels) / 2.0, m_style.iconPixels,
                             m_style.iconPixels);
        p.drawText(ShopPaint::visual(this, iconBox), Qt::AlignCenter, IconFont::glyph(m_style.icon->glyph));
        area.setLeft(iconBox.right() + kIconGap);
    }
    p.setFont(textFont());
    p.drawText(ShopPaint::visual(this, area),
               m_style.icon ? Qt::AlignVCenter | Qt::AlignLeft : Qt::AlignCenter, m_text);
}
