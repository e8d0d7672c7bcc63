#include "Pages/stock/common/shop_glyph.h"

#include "Pages/stock/common/shop_paint.h"

#include <QPainter>

ShopGlyph::ShopGlyph(char32_t icon, int pixelSize, const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_pixelSize(pixelSize)
    , m_colour(colour) {
    setFixedSize(pixelSize + 4, pixelSize + 4);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShopGlyph::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void ShopGlyph::setGlyph(char32_t icon) {
    m_icon = icon;
    update();
}

void ShopGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ShopPaint::glyph(painter, rect(), m_icon, m_pixelSize, m_colour);
}
