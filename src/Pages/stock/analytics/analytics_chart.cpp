/*
 * Paints line and bar charts with their axis, labels, legend and tooltip, and finds the point
 * under the pointer. setContent stores the data, derives the axis step, top and labels, forgets
 * the touched point and starts the growth animation if the chart is visible. Positions are not
 * stored: plotRect, xOf, yOf and barRect work them out from the widget's size, layout direction
 * and m_growth at each call, so painting and hit testing agree. Mouse events only set m_touched
 * and m_touchedSeries, from which paintEvent draws the mark and the tooltip.
 */
#include "Pages/stock/analytics/analytics_chart.h"

#include "Pages/stock/analytics/analytics_axis.h"

#include <algorithm>
#include <cmath>

#include <QEasingCurve>
#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

// The plot height includes the gap kTop, so the plotted area runs from y 8 to 220 and is 212 high.
// The bottom labels reach down to 246 and a legend to 268.
constexpr int kPlotHeight = 220;
constexpr int kBottomLabels = 26;
constexpr int kTop = 8;
constexpr int kAxisGap = 6;
// The reach of the pointer in pixels: sideways from a line's point, and beyond either side of a
// bar.
constexpr double kLineTouch = 10;
constexpr double kBarTouch = 4;
constexpr int kGrowMs = 600;
constexpr int kLegend = 22;
constexpr int kLegendDot = 8;
constexpr int kLegendDotGap = 6;
constexpr int kLegendSpacing = 16;

QFont legendFont(QFont font) {
    font.setPixelSize(11);
    return font;
}

// A bar rounded at its top corners only, drawn as one outline.
void addTopRounded(QPainterPath& path, const QRectF& bar, double radius) {
    // The radii are limited so that the two corners never cross and a low bar does not reach under
    // its base line. With radius 4, a bar 10 wide and 2 high gets rx 4 and ry 2, a flattened
    // corner.
    const double rx = std::min(radius, bar.width() / 2);
    const double ry = std::min(radius, bar.height());
    path.moveTo(bar.left(), bar.bottom());
    path.lineTo(bar.left(), bar.top() + ry);
    // Qt's arc angles run anticlockwise, so 180 with a sweep of -90 goes from the left side up to
    // the top edge.
    path.arcTo(QRectF(bar.left(), bar.top(), 2 * rx, 2 * ry), 180, -90);
    path.lineTo(bar.right() - rx, bar.top());
    path.arcTo(QRectF(bar.right() - 2 * rx, bar.top(), 2 * rx, 2 * ry), 90, -90);
    path.lineTo(bar.right(), bar.bottom());
    path.closeSubpath();
}

} // namespace

AnalyticsChart::AnalyticsChart(QWidget* parent)
    : QWidget(parent)
    , m_grid(0xE5, 0xE7, 0xEB)
    , m_text(0x6B, 0x72, 0x80)
    , m_tooltipFill(0x37, 0x41, 0x51)
    , m_grow(new QVariantAnimation(this)) {
    setMouseTracking(true);
    setMinimumHeight(kPlotHeight + kBottomLabels);
    // The height is fixed to the size hint, so a change of the legend has to go through
    // updateGeometry, as setContent does.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_grow->setDuration(kGrowMs);
    m_grow->setStartValue(0.0);
    m_grow->setEndValue(1.0);
    m_grow->setEasingCurve(QEasingCurve::OutCubic);
    // m_growth scales the heights in yOf, so a repaint is enough to show each step of the growth.
    connect(m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_growth = value.toDouble();
        update();
    });
}

int AnalyticsChart::fullHeight() const {
    return kPlotHeight + kBottomLabels + (m_content.legend.isEmpty() ? 0 : kLegend);
}

QSize AnalyticsChart::sizeHint() const {
    return {320, fullHeight()};
}

QStringList AnalyticsChart::legendTexts() const {
    QStringList texts;
    for (const LegendEntry& entry : m_content.legend)
        texts.append(entry.text);
    return texts;
}

// Entry widths of 50 and 60 with one gap of 16 make 126; in a chart 320 wide the first dot stands
// at 97 and the second at 97 + 50 + 16 = 163. When the layout is mirrored the second moves to 320
// - 171 = 149.
QRectF AnalyticsChart::legendDotAt(int index) const {
    // The entries are centred as one row, laid out from the start side.
    const QFontMetrics metrics(legendFont(font()));
    QList<double> widths;
    double total = 0;
    for (const LegendEntry& entry : m_content.legend) {
        widths.append(kLegendDot + kLegendDotGap + metrics.horizontalAdvance(entry.text));
        total += widths.last();
    }
    // The gaps are one fewer than the entries; the lower limit keeps an empty legend from counting
    // a gap of -1.
    total += kLegendSpacing * std::max<qsizetype>(0, widths.size() - 1);
    double x = (width() - total) / 2;
    for (int i = 0; i < index && i < widths.size(); ++i)
        x += widths.at(i) + kLegendSpacing;
    const double y = kPlotHeight + kBottomLabels + (kLegend - kLegendDot) / 2.0;
    QRectF dot(x, y, kLegendDot, kLegendDot);
    if (layoutDirection() == Qt::RightToLeft)
        dot.moveLeft(width() - dot.right());
    return dot;
}

QString AnalyticsChart::summary() const {
    // What a screen reader says of the painted chart: each point's label and tooltip, in order.
    int points = 0;
    for (const Series& series : m_content.series)
        points = std::max(points, int(series.values.size()));
    QStringList parts;
    for (int i = 0; i < points; ++i) {
        QStringList point;
        if (!m_content.labels.value(i).isEmpty())
            point.append(m_content.labels.value(i));
        // Series may differ in length, and one that has no value at this point is left out rather
        // than read as 0.
        for (int s = 0; s < int(m_content.series.size()); ++s) {
            if (i >= int(m_content.series.at(s).values.size()))
                continue;
            const double value = m_content.series.at(s).values.at(i);
            // The wording falls back from the tooltip to the axis format and then to the plain
            // number.
            const QString text = m_content.tooltip    ? m_content.tooltip(i, s)
                                 : m_content.axisText ? m_content.axisText(value)
                                                      : QString::number(value);
            // Tooltips may span several lines; here they become one, since "; " is what parts the
            // points.
            point.append(QString(text).replace(u'\n', u' '));
        }
        parts.append(point.join(u' '));
    }
    return parts.join(u"; ");
}

// Replaces everything shown. The axis is taken over the values of all series together, so the bars
// of different series share one scale.
void AnalyticsChart::setContent(Content content) {
    m_content = std::move(content);
    QList<double> all;
    for (const Series& series : std::as_const(m_content.series))
        all += series.values;
    const AnalyticsAxis::Axis axis = AnalyticsAxis::of(all);
    m_step = axis.step;
    m_top = axis.top;
    m_axisLabels.clear();
    // Rounded rather than cut, as the quotient of two doubles may fall just under a whole number.
    // A largest value of 1,000 gives step 500 and 2 steps, with labels at 0, 500 and 1,000.
    const int steps = int(std::round(m_top / m_step));
    const int every = std::max(1, steps / 8);
    for (int i = 0; i <= steps; i += every) {
        const double value = i * m_step;
        m_axisLabels.append({value, m_content.axisText ? m_content.axisText(value) : QString()});
    }
    // The old indexes may lie beyond the new data, and paintEvent uses m_touched without checking
    // it against the points.
    m_touched = -1;
    m_touchedSeries = -1;
    setAccessibleDescription(summary());
    // The new content may have gained or lost its legend, which changes the height the layout has
    // to give.
    setMinimumHeight(fullHeight());
    updateGeometry();
    // Only a chart on screen animates; one built hidden shows its values at once.
    if (isVisible()) {
        m_growth = 0;
        m_grow->start();
    } else {
        m_growth = 1;
    }
    update();
}

void AnalyticsChart::setColours(const QColor& grid, const QColor& text, const QColor& tooltipFill) {
    m_grid = grid;
    m_text = text;
    m_tooltipFill = tooltipFill;
    update();
}

// The longest series sets the number of points. In the shorter ones QList::value() yields 0 for
// the places they lack.
int AnalyticsChart::count() const {
    int n = 0;
    for (const Series& series : m_content.series)
        n = std::max(n, int(series.values.size()));
    return n;
}

// With a width of 320 and an axis width of 40, the plot starts at 46 and is 266 wide, leaving 8
// free at the far side; mirrored, it starts at 8. The lower limits keep a very narrow widget from
// producing a negative size.
QRectF AnalyticsChart::plotRect() const {
    const double axis = m_content.axisWidth + kAxisGap;
    const double height = std::max(1, kPlotHeight - kTop);
    // The axis stands at the start side: left, or right when the layout mirrors.
    if (layoutDirection() == Qt::RightToLeft)
        return {8, double(kTop), std::max(1.0, width() - axis - 8), height};
    return {axis, double(kTop), std::max(1.0, width() - axis - 8), height};
}

// A line runs from edge to edge of the plot, while bars stand in the middle of equal slots: four
// groups in 266 pixels have their first centre 33.25 in. A single line point sits in the centre,
// which also avoids dividing by n - 1 = 0.
double AnalyticsChart::xOf(int index) const {
    const QRectF plot = plotRect();
    const int n = count();
    double x;
    if (m_content.kind == Kind::Line)
        x = n <= 1 ? plot.center().x() : plot.left() + plot.width() * index / double(n - 1);
    else
        x = plot.left() + plot.width() * (index + 0.5) / double(std::max(1, n));
    // Mirrored within the plot and not the widget, because the axis takes room on one side only.
    return layoutDirection() == Qt::RightToLeft ? plot.left() + plot.right() - x : x;
}

// Values are held between the base line and the top, so a negative one lies on the base line.
// Fully grown, 250 of a top of 1,000 stands 212 × 0.25 = 53 above the bottom, at y 167.
double AnalyticsChart::yOf(double value) const {
    const QRectF plot = plotRect();
    const double share = m_top > 0 ? std::clamp(value / m_top, 0.0, 1.0) : 0.0;
    return plot.bottom() - plot.height() * share * m_growth;
}

// Two bars 10 wide with a gap of 4 make a group of 24: the first starts 12 left of the group's
// centre, the second 2 right of it. `series` must be a valid index; a missing value gives a bar of
// height 0.
QRectF AnalyticsChart::barRect(int index, int series) const {
    const int bars = int(m_content.series.size());
    const double group = bars * m_content.barWidth + (bars - 1) * m_content.barGap;
    // The first series stands at the start side of its group.
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    const int slot = mirrored ? bars - 1 - series : series;
    const double left = xOf(index) - group / 2 + slot * (m_content.barWidth + m_content.barGap);
    const double value = m_content.series.at(series).values.value(index);
    const double top = yOf(std::max(0.0, value));
    return QRectF(left, top, m_content.barWidth, plotRect().bottom() - top);
}

// The spot a tooltip is anchored to: the middle of a bar's top edge, or the point on the line.
QPointF AnalyticsChart::pointAt(int index, int series) const {
    if (m_content.kind == Kind::Bars)
        return barRect(index, series).topLeft() + QPointF(m_content.barWidth / 2.0, 0);
    return {xOf(index), yOf(m_content.series.value(series).values.value(index))};
}

// An empty result means no tooltip, and paintEvent relies on that to skip the box.
QString AnalyticsChart::tooltipText() const {
    if (m_touched < 0 || !m_content.tooltip)
        return {};
    return m_content.tooltip(m_touched, m_touchedSeries);
}

void AnalyticsChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    QFont small = font();
    small.setPixelSize(10);
    p.setFont(small);

    // Grid lines and the value labels, one at every step.
    for (const auto& [value, text] : std::as_const(m_axisLabels)) {
        // Worked out without yOf, whose result includes m_growth: the grid and its labels stand
        // still while the values grow.
        const double y = plot.bottom() - plot.height() * (value / m_top);
        p.setPen(QPen(m_grid, 1));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        if (!m_content.axisText)
            continue;
        p.setPen(m_text);
        const QRectF label =
            mirrored ? QRectF(plot.right() + kAxisGap, y - 8, m_content.axisWidth, 16)
                     : QRectF(plot.left() - kAxisGap - m_content.axisWidth, y - 8, m_content.axisWidth, 16);
        // Against the plot on either side (absolute: the painter would swap it back when mirrored).
        p.drawText(label, (mirrored ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter,
                   text);
    }

    const int n = count();
    p.setPen(m_text);
    // Each label gets a box 80 wide, centred on its point until the clamp shifts it inward. Empty
    // labels are skipped, which lets the content thin them out.
    for (int i = 0; i < n && i < m_content.labels.size(); ++i) {
        if (m_content.labels.at(i).isEmpty())
            continue;
        // Kept inside the widget, so the labels at the ends are not cut.
        const double left = std::clamp(xOf(i) - 40, 0.0, std::max(0.0, width() - 80.0));
        const QRectF label(left, plot.bottom() + 6, 80, kBottomLabels - 6);
        p.drawText(label, Qt::AlignHCenter | Qt::AlignTop, m_content.labels.at(i));
    }

    // A line chart draws its first series only.
    if (m_content.kind == Kind::Line && !m_content.series.isEmpty() && n > 0) {
        const Series& series = m_content.series.first();
        QPainterPath line;
        // A curve through every point: control points a third of the way, smoothness 0.3.
        QList<QPointF> points;
        for (int i = 0; i < n; ++i)
            points.append(pointAt(i));
        line.moveTo(points.first());
        for (int i = 1; i < n; ++i) {
            const QPointF a = points.at(i - 1);
            const QPointF b = points.at(i);
            // Between points at x 0 and 100 the controls lie at 30 and 70, each at the height of
            // its own end. The curve is therefore level at every point and never swings above or
            // below the two values it joins.
            const double dx = (b.x() - a.x()) * 0.3;
            line.cubicTo(QPointF(a.x() + dx, a.y()), QPointF(b.x() - dx, b.y()), b);
        }
        // The fill works on a copy closed down to the base line, so that the stroke follows the
        // curve alone and not the sides.
        QPainterPath area = line;
        area.lineTo(points.last().x(), plot.bottom());
        area.lineTo(points.first().x(), plot.bottom());
        area.closeSubpath();
        // The gradient spans the whole plot and not the curve, so low stretches of the line get a
        // fainter fill than high ones.
        QLinearGradient fade(0, plot.top(), 0, plot.bottom());
        QColor top = series.colour;
        top.setAlphaF(0.22);
        QColor bottom = series.colour;
        bottom.setAlphaF(0);
        fade.setColorAt(0, top);
        fade.setColorAt(1, bottom);
        p.fillPath(area, fade);
        p.setPen(QPen(series.colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(line);
        if (m_touched >= 0) {
            p.setBrush(series.colour);
            p.drawEllipse(points.at(m_touched), 4, 4);
        }
    } else if (m_content.kind == Kind::Bars) {
        p.setPen(Qt::NoPen);
        // One outline per series: a path per bar, or a union of shapes to simplify, costs far more
        // to fill than the bars themselves.
        for (int s = 0; s < m_content.series.size(); ++s) {
            QPainterPath bars;
            for (int i = 0; i < m_content.series.at(s).values.size(); ++i) {
                const QRectF bar = barRect(i, s);
                // Zero, negative and missing values have no height, nor has any bar when the
                // growth starts, and they add nothing to the path.
                if (bar.height() > 0)
                    addTopRounded(bars, bar, m_content.barRadius);
            }
            p.fillPath(bars, m_content.series.at(s).colour);
        }
    }

    // The legend under the labels: a dot, then its name, in reading order.
    if (!m_content.legend.isEmpty()) {
        // This must be the font legendDotAt measures with, or the dots and names would drift
        // apart.
        const QFont small = legendFont(font());
        p.setFont(small);
        const QFontMetrics metrics(small);
        for (int i = 0; i < m_content.legend.size(); ++i) {
            const LegendEntry& entry = m_content.legend.at(i);
            const QRectF dot = legendDotAt(i);
            p.setPen(Qt::NoPen);
            p.setBrush(entry.colour);
            p.drawEllipse(dot);
            const double textWidth = metrics.horizontalAdvance(entry.text);
            const double textLeft =
                mirrored ? dot.left() - kLegendDotGap - textWidth : dot.right() + kLegendDotGap;
            p.setPen(m_text);
            p.drawText(QRectF(textLeft, dot.center().y() - 8, textWidth + 1, 16), Qt::AlignVCenter,
                       entry.text);
        }
        p.setFont(font());
    }

    // Drawn last so that it lies over the series and the legend.
    const QString tip = tooltipText();
    if (!tip.isEmpty()) {
        QFont bold = font();
        bold.setPixelSize(m_content.kind == Kind::Line && m_content.series.size() == 1 ? 12 : 11);
        bold.setWeight(QFont::DemiBold);
        p.setFont(bold);
        // Measured in a generous box so that line breaks in the text count. The addition leaves 16
        // pixels at either side and 8 above and below.
        const QRectF text = p.fontMetrics().boundingRect(QRect(0, 0, 400, 200), Qt::AlignCenter, tip);
        QSizeF size = text.size() + QSizeF(32, 16);
        const QPointF anchor = pointAt(m_touched, std::max(0, m_touchedSeries));
        QRectF box(anchor.x() - size.width() / 2, anchor.y() - size.height() - 8, size.width(),
                   size.height());
        // Without room above the point the box goes below it: an anchor at y 20 with a box 30 high
        // would put the top at -18, so it moves to 28.
        if (box.top() < 0)
            box.moveTop(anchor.y() + 8);
        // Kept within the widget's width; a box wider than the widget starts at 0.
        box.moveLeft(std::clamp(box.left(), 0.0, std::max(0.0, width() - box.width())));
        p.setPen(Qt::NoPen);
        p.setBrush(m_tooltipFill);
        p.drawRoundedRect(box, 8, 8);
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, tip);
    }
}

void AnalyticsChart::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    int touched = -1;
    int series = -1;
    const int n = count();
    // On a line only the horizontal distance counts, so the pointer may be at any height. The
    // nearest point within 10 pixels wins, and of two equally near the later one.
    if (m_content.kind == Kind::Line) {
        double best = kLineTouch;
        for (int i = 0; i < n; ++i) {
            const double distance = std::fabs(xOf(i) - at.x());
            if (distance <= best) {
                best = distance;
                touched = i;
                series = 0;
            }
        }
    } else {
        // The whole column over a bar reacts, so low and empty bars can be reached too. Where the
        // widened columns of two series overlap, the earlier series wins, because the search ends
        // at its first hit.
        for (int s = 0; s < m_content.series.size() && touched < 0; ++s)
            for (int i = 0; i < n; ++i) {
                const QRectF bar = barRect(i, s);
                const QRectF column(bar.left() - kBarTouch, plotRect().top(), bar.width() + 2 * kBarTouch,
                                    plotRect().height());
                if (column.contains(at)) {
                    touched = i;
                    series = s;
                    break;
                }
            }
    }
    // The pointer moves far more often than the touched point changes, so only a change repaints.
    if (touched != m_touched || series != m_touchedSeries) {
        m_touched = touched;
        m_touchedSeries = series;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void AnalyticsChart::leaveEvent(QEvent* event) {
    m_touched = -1;
    m_touchedSeries = -1;
    update();
    QWidget::leaveEvent(event);
}

// Positions are derived from the layout direction at each call, so a repaint is all that mirroring
// needs.
void AnalyticsChart::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
    QWidget::changeEvent(event);
}
