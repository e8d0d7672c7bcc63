/*
 * Draws the parts that charts share onto a painter the caller has already opened. Positions and
 * steps come from ChartScale, while fonts, colours and text boxes are settled here. Each painting
 * function puts the painter's font back at its end but leaves pen and brush changed, so a caller
 * sets its own before drawing on.
 */
#include "Pages/reports/chart_paint.h"

#include "Pages/reports/reports_theme.h"
#include "providers/money_format.h"

#include <QFontMetricsF>
#include <QPainter>

namespace T = ReportsTheme::Chart;

namespace ChartPaint {

QFont axisFont(const QFont& base, const QStringList& labels, int width) {
    QFont font = base;
    // Tries one pixel size after another and stops at the first where all labels fit. When none
    // fits, the font keeps the smallest size tried and the labels may still be too wide. The 6
    // matches the space valueAxis keeps between label and plot.
    for (int size = T::axisTextSize; size >= T::axisTextMinSize; --size) {
        font.setPixelSize(size);
        const QFontMetricsF metrics(font);
        qreal widest = 0;
        for (const QString& label : labels)
            widest = std::max(widest, metrics.horizontalAdvance(label));
        if (widest <= width - 6)
            break;
    }
    return font;
}

void valueAxis(QPainter& painter, const QRectF& plot, const ChartScale::ValueAxis& axis,
               const MoneyFormat& money, int labelWidth) {
    const QList<double> values = ChartScale::gridValues(axis);
    const QFont base = painter.font();
    QFont font = base;
    font.setPixelSize(T::axisTextSize);
    // Measured at the full text size, before axisFont may shrink it; a smaller font only leaves
    // more room between the lines.
    const int step = ChartScale::gridStep(axis, plot.height(), QFontMetricsF(font).height() + 4);
    QStringList labels;
    for (int i = 0; i < values.size(); i += step)
        labels.append(ChartScale::axisLabel(values.at(i), money));
    painter.setFont(axisFont(base, labels, labelWidth));
    const qreal textHeight = QFontMetricsF(painter.font()).height();
    // `i` walks the grid values by `step` while `label` counts the texts one by one: with a step
    // of 2, value 4 belongs to label 2.
    for (int i = 0, label = 0; i < values.size(); i += step, ++label) {
        const qreal y = ChartScale::yOf(values.at(i), axis, plot);
        painter.setPen(QPen(QColor::fromRgba(T::grid), T::gridWidth));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(QColor::fromRgba(T::axisText));
        const QRectF box(plot.left() - labelWidth, y - textHeight / 2, labelWidth - 6, textHeight);
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, labels.at(label));
    }
    painter.setFont(base);
}

void monthAxis(QPainter& painter, const QList<double>& xs, const QStringList& labels, double top,
               double height) {
    const QFont base = painter.font();
    QFont font = base;
    font.setPixelSize(T::axisTextSize);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(T::axisText));
    // The points are taken as evenly spaced, so the first two give the slot for all. A single
    // point has no neighbour to measure against and gets 80.
    const qreal slot = xs.size() > 1 ? xs.at(1) - xs.at(0) : 80;
    const qreal width = std::max<qreal>(slot, 40);
    for (qsizetype i = 0; i < xs.size() && i < labels.size(); ++i) {
        const QRectF box(xs.at(i) - width / 2, top, width, height);
        painter.drawText(box, Qt::AlignCenter, labels.at(i));
    }
    painter.setFont(base);
}

void tooltip(QPainter& painter, const QRectF& bounds, const QPointF& anchor, const QString& text) {
    const QFont base = painter.font();
    QFont font = base;
    font.setPixelSize(T::tooltipTextSize);
    font.setBold(true);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // The split serves only to measure the widest line and count the lines; drawText below breaks
    // the whole text at the same line breaks.
    const QStringList lines = text.split(QLatin1Char('\n'));
    qreal width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // Padding above and below is three quarters of that at the sides.
    const QSizeF size(width + 2 * T::tooltipPadding,
                      metrics.height() * lines.size() + 2 * T::tooltipPadding * 0.75);
    const QRectF box = ChartScale::tooltipRect(size, anchor, bounds, 10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(T::tooltipFill));
    painter.drawRoundedRect(box, T::tooltipRadius, T::tooltipRadius);
    painter.setPen(QColor::fromRgba(T::tooltipText));
    painter.drawText(box, Qt::AlignCenter, text);
    painter.setFont(base);
}

} // namespace ChartPaint
