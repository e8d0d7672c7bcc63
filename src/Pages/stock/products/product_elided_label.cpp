/*
 * Draws one line of text that is shortened to the widget's current width, while m_text keeps the
 * full string. The setters store a value and schedule a repaint; the cut is worked out afresh in
 * paintEvent, so a resize needs no extra handling.
 */
#include "Pages/stock/products/product_elided_label.h"

#include <QPainter>

ProductElidedLabel::ProductElidedLabel(const QString& text, const QFont& font, const QColor& colour,
                                       QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_colour(colour) {
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void ProductElidedLabel::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    // The size hint depends on the text, so the parent layout has to be told to ask for it again;
    // update() alone would repaint at the old width.
    updateGeometry();
    update();
}

void ProductElidedLabel::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void ProductElidedLabel::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

QSize ProductElidedLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_text) + 2, metrics.height()};
}

QSize ProductElidedLabel::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QStringLiteral("…")) + 2, metrics.height()};
}

void ProductElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(m_colour);
    painter.drawText(rect(), int(m_alignment) | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
}
