/*
 * Paints a filled circle with a centred string in it. An icon is also a string, a glyph of the
 * icon font, so both setters write the same text and font and the last call wins. Each sizes its
 * font from the diameter, which the constructors therefore store first.
 */
#include "Pages/receipts/receipt_badge.h"

#include "Pages/receipts/receipt_widgets.h"
#include "platform/ui/icon_font.h"

#include <QPainter>

ReceiptBadge::ReceiptBadge(char32_t icon, int diameter, QRgb fill, QRgb ink, QWidget* parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_fill(QColor::fromRgba(fill))
    , m_ink(QColor::fromRgba(ink)) {
    setFixedSize(diameter, diameter);
    setIcon(icon);
}

ReceiptBadge::ReceiptBadge(const QString& text, int diameter, QRgb fill, QRgb ink, QWidget* parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_fill(QColor::fromRgba(fill))
    , m_ink(QColor::fromRgba(ink)) {
    setFixedSize(diameter, diameter);
    setText(text);
}

void ReceiptBadge::setIcon(char32_t icon) {
    m_text = IconFont::glyph(icon);
    m_font = IconFont::font(m_diameter / 2);
    update();
}

// At diameter 40, "KSh" gets 40 / 4 = 10 and a one-character symbol 40 * 9 / 20 = 18. The floor of
// 8 applies to small badges: three characters at diameter 24 would otherwise get 6.
void ReceiptBadge::setText(const QString& text) {
    m_text = text;
    // Longer symbols ("KSh", "USD") get a smaller size so they stay inside the circle.
    const int size = text.size() >= 3 ? m_diameter / 4 : m_diameter * 9 / 20;
    m_font = ReceiptWidgets::font(qMax(8, size), QFont::Bold);
    update();
}

QSize ReceiptBadge::sizeHint() const {
    return {m_diameter, m_diameter};
}

void ReceiptBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen the circle has no outline; the text needs one again, in the ink colour.
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawEllipse(QRectF(rect()));
    painter.setPen(m_ink);
    painter.setFont(m_font);
    painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
}
