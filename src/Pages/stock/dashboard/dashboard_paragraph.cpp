/*
 * Wraps and paints one run of text through QTextLayout. Measuring and painting both go through
 * layOut, so the height reported for a width is the height the lines take when drawn at that
 * width. No layout is kept between calls: each one builds its own from the text, font and
 * alignment held here.
 */
#include "Pages/stock/dashboard/dashboard_paragraph.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace {
// The widest a paragraph asks for before it wraps.
constexpr int kPreferredWidth = 360;
} // namespace

DashboardParagraph::DashboardParagraph(const QString& text, const QFont& font, double lineHeight,
                                       const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_lineHeight(lineHeight)
    , m_colour(colour) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFont(font);
}

void DashboardParagraph::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    // Alignment moves lines sideways but changes neither their number nor their height, so a
    // repaint is enough and no new size is announced.
    update();
}

qreal DashboardParagraph::lineStep() const {
    const QFontMetricsF metrics(m_font);
    // The font's own height is the floor, so lines never overlap. With a font height of 17, 14
    // pixels at 1.5 gives 21, while 14 at 1.0 gives 17.
    return std::max(metrics.height(), m_font.pixelSize() * m_lineHeight);
}

qreal DashboardParagraph::layOut(QTextLayout& layout, qreal width) const {
    layout.setFont(m_font);
    QTextOption option(m_alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    const qreal step = lineStep();
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The floor of 1 keeps a zero or negative width away from the line.
        line.setLineWidth(std::max<qreal>(1, width));
        // Each line sits in the middle of its step, as a line height spreads it.
        line.setPosition(QPointF(0, y + (step - line.height()) / 2));
        y += step;
    }
    layout.endLayout();
    return y;
}

int DashboardParagraph::heightForWidth(int width) const {
    QTextLayout layout(m_text);
    return int(std::ceil(layOut(layout, width)));
}

QSize DashboardParagraph::sizeHint() const {
    // Rounded up with a pixel to spare: an advance of 120.3 asks for 122, while 500 is cut to 360
    // and the height then counts the wrapped lines.
    const int natural = int(std::ceil(QFontMetricsF(m_font).horizontalAdvance(m_text))) + 1;
    const int width = std::min(natural, kPreferredWidth);
    return {width, heightForWidth(width)};
}

QSize DashboardParagraph::minimumSizeHint() const {
    return {QFontMetricsF(m_font).averageCharWidth() > 0 ? int(QFontMetricsF(m_font).averageCharWidth() * 4)
                                                         : 24,
            int(std::ceil(lineStep()))};
}

void DashboardParagraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(m_colour);
    QTextLayout layout(m_text);
    layOut(layout, width());
    layout.draw(&painter, QPointF(0, 0));
}
