/*
 * Lays out plain text with QTextLayout and moves down by a fixed advance for each line instead of
 * the font's own. Measuring and painting each run their own layout with the same font, wrap mode
 * and advance, so the height given to the parent layout matches what is drawn at that width. The
 * two layouts must be changed together.
 */
#include "Pages/reports/reports_spaced_text.h"

#include <cmath>

#include <QPainter>
#include <QTextLayout>

ReportsSpacedText::ReportsSpacedText(const QString& text, int pixelSize, qreal lineHeight,
                                     const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_lineHeight(lineHeight)
    , m_colour(colour) {
    QFont f = font();
    f.setPixelSize(pixelSize);
    setFont(f);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ReportsSpacedText::setText(const QString& text) {
    m_text = text;
    updateGeometry();
    update();
}

qreal ReportsSpacedText::lineAdvance() const {
    // The font's own height is the lower bound, so a small factor cannot make lines overlap: 14 px
    // at 1.55 gives 21.7, at 0.5 the font's height.
    return std::max<qreal>(font().pixelSize() * m_lineHeight, fontMetrics().height());
}

QList<std::pair<int, int>> ReportsSpacedText::lines(int width) const {
    QList<std::pair<int, int>> ranges;
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A width of zero or less is laid out as 1 px.
        line.setLineWidth(std::max(1, width));
        ranges.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    return ranges;
}

int ReportsSpacedText::heightForWidth(int width) const {
    // At least one line is counted, so the height never falls to zero. Three lines of 18.6 give
    // 55.8, rounded up to 56.
    const qsizetype count = std::max<qsizetype>(1, lines(width).size());
    return int(std::ceil(count * lineAdvance()));
}

QSize ReportsSpacedText::sizeHint() const {
    // Wide enough for a sentence on a few lines; layouts ask heightForWidth for the real height.
    const int width = std::min(fontMetrics().horizontalAdvance(m_text) + 1, 360);
    return {width, heightForWidth(width)};
}

QSize ReportsSpacedText::minimumSizeHint() const {
    return {fontMetrics().averageCharWidth() * 4, int(std::ceil(lineAdvance()))};
}

void ReportsSpacedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(m_colour);
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal advance = lineAdvance();
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width());
        // The font's line sits in the middle of its taller box.
        line.setPosition(QPointF(0, y + (advance - line.height()) / 2));
        y += advance;
    }
    layout.endLayout();
    layout.draw(&painter, QPointF(0, 0));
}
