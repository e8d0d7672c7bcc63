/*
 * Draws a bold text on a capsule, both as a widget of its own and through a static painter that
 * other painting code can call. The widget hands its stored text and colours to that painter, and
 * measures itself with the same font and side padding.
 */
#include "Pages/reports/reports_pill.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
constexpr qreal kSidePadding = 8;
}

ReportsPill::ReportsPill(const QString& text, int pixelSize, const QColor& textColour, const QColor& fill,
                         QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_textColour(textColour)
    , m_fill(fill) {
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setBold(true);
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ReportsPill::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Rounded up, as a lost fraction would make the capsule wider than the widget and cut its
    // right end.
    return {int(std::ceil(metrics.horizontalAdvance(m_text) + 2 * kSidePadding)),
            int(std::ceil(metrics.height() + 6))};
}

qreal ReportsPill::paint(QPainter& painter, const QRectF& box, const QString& text, const QColor& textColour,
                         const QColor& fill) {
    const qreal width = QFontMetricsF(painter.font()).horizontalAdvance(text) + 2 * kSidePadding;
    const QRectF body(box.left(), box.top(), width, box.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // Half the height as radius rounds the ends fully: a box 20 high gets a radius of 10.
    painter.drawRoundedRect(body, body.height() / 2, body.height() / 2);
    painter.setPen(textColour);
    painter.drawText(body, Qt::AlignCenter, text);
    painter.restore();
    return width;
}

void ReportsPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    paint(painter, QRectF(rect()), m_text, m_textColour, m_fill);
}
