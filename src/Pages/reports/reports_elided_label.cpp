/*
 * Draws a single line of text and shortens it with an ellipsis to fit the current width. The full
 * text is kept, and the cut is worked out at each paint, so widening the widget brings the hidden
 * part back. Setters that affect the size also tell the layout, and the others only repaint.
 */
#include "Pages/reports/reports_elided_label.h"

#include <QFontMetrics>
#include <QPainter>

ReportsElidedLabel::ReportsElidedLabel(QWidget* parent)
    : QWidget(parent)
    , m_colour(palette().color(QPalette::WindowText)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Delegates first so that the size policy is set in one place, then replaces the palette's colour.
ReportsElidedLabel::ReportsElidedLabel(const QString& text, int pixelSize, bool bold, QRgb colour,
                                       QWidget* parent)
    : ReportsElidedLabel(parent) {
    m_text = text;
    m_colour = QColor::fromRgba(colour);
    setPixelSize(pixelSize, bold);
}

void ReportsElidedLabel::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    // The size hint depends on the text, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void ReportsElidedLabel::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void ReportsElidedLabel::setPixelSize(int pixelSize, bool bold) {
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    setFont(f);
    updateGeometry();
}

void ReportsElidedLabel::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

QString ReportsElidedLabel::shownText() const {
    return fontMetrics().elidedText(m_text, Qt::ElideRight, width());
}

QSize ReportsElidedLabel::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // One pixel of slack: a text 80 wide asks for 81, so at its hinted width it is shown whole.
    return {metrics.horizontalAdvance(m_text) + 1, metrics.height()};
}

QSize ReportsElidedLabel::minimumSizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // Room for the ellipsis alone, which lets a layout squeeze the label far below its full text.
    return {metrics.horizontalAdvance(QStringLiteral("…")) + 1, metrics.height()};
}

void ReportsElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(m_colour);
    // TextSingleLine treats line breaks in the text as spaces, so it stays on one line.
    painter.drawText(rect(), int(m_alignment) | Qt::TextSingleLine, shownText());
}
