/*
 * Paints a monthly line chart by hand and shows the amount nearest the pointer. setData stores the
 * series and derives the value axis from it; plotRect and pointAt turn that state and the current
 * widget size into pixels on every paint, so a resize leaves no stale positions. Mouse events go
 * through touch, which picks an index, and setTouched, which stores it and asks for a repaint.
 * paintEvent then draws the tooltip from that index.
 */
#include "Pages/reports/line_chart.h"

#include "Pages/reports/chart_paint.h"
#include "Pages/reports/reports_theme.h"
#include "services/lang_service.h"

#include <algorithm>

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace T = ReportsTheme::Chart;

namespace {

// What a screen reader hears of the painted line: the months it covers, its highest and its latest.
QString summary(const QList<double>& values, const QStringList& labels, const MoneyFormat& money) {
    // all_of is also true for an empty list, so the first, peak and last lookups below run only
    // when there are values.
    const bool nothing = std::all_of(values.cbegin(), values.cend(), [](double v) { return v == 0; });
    // With 6 values and 5 labels the last month would have no name and at() would go out of range.
    // Surplus labels are simply not read.
    if (nothing || labels.size() < values.size())
        return LangService::t(u"report_a11y_chart_empty"_s);
    // Of equal maxima the earliest wins: for 3, 9, 9 the peak is index 1.
    const auto peak = std::max_element(values.cbegin(), values.cend()) - values.cbegin();
    return LangService::t(u"report_a11y_line_summary"_s, {{u"from"_s, labels.first()},
                                                          {u"to"_s, labels.at(values.size() - 1)},
                                                          {u"peakMonth"_s, labels.at(peak)},
                                                          {u"peak"_s, money.format(values.at(peak))},
                                                          {u"latest"_s, money.format(values.last())}});
}

} // namespace

LineChart::LineChart(QWidget* parent)
    : QWidget(parent)
    , m_money(QString(), QString()) {
    // Without tracking, move events arrive only while a button is held, and hovering would show no
    // tooltip.
    setMouseTracking(true);
    setFixedHeight(T::lineHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LineChart::setData(const QList<double>& values, const QStringList& labels, const QColor& colour,
                        const MoneyFormat& money) {
    m_values = values;
    m_labels = labels;
    m_colour = colour;
    m_money = money;
    // Both the painted scale and pointAt read this axis, so it has to be renewed whenever m_values
    // changes.
    m_axis = ChartScale::lineAxis(values);
    // A touched index survives new data only if it still exists: with 4 new values, index 5 is
    // dropped, while index 3 stays and shows its new amount.
    if (m_touched && *m_touched >= m_values.size())
        m_touched.reset();
    setAccessibleName(summary(values, labels, money));
    update();
}

QString LineChart::tooltipText() const {
    if (!m_touched || *m_touched < 0 || *m_touched >= m_values.size())
        return {};
    return m_money.format(m_values.at(*m_touched));
}

QRectF LineChart::plotRect() const {
    // Room above the top line for half a dot and its outline.
    const qreal top = T::dotRadius + T::dotOutline + 2;
    // The strips to the left and below stay free for the axis texts. touch uses the same rectangle
    // as its hit area.
    return QRectF(QPointF(T::leftAxisWidth, top), QPointF(width() - 1, height() - T::bottomAxisHeight));
}

// The end points sit lineInset inside the plot. pointAt and touch share these two bounds, so the
// point picked is measured against the positions that are drawn.
double LineChart::lineLeft() const {
    return plotRect().left() + T::lineInset;
}

double LineChart::lineRight() const {
    return plotRect().right() - T::lineInset;
}

QPointF LineChart::pointAt(int index) const {
    // An index outside the list is placed at value 0 instead of reading past the end.
    const double value = index >= 0 && index < m_values.size() ? m_values.at(index) : 0;
    return {ChartScale::pointX(index, int(m_values.size()), lineLeft(), lineRight()),
            ChartScale::yOf(value, m_axis, plotRect())};
}

QSize LineChart::sizeHint() const {
    return {320, T::lineHeight};
}

void LineChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    ChartPaint::valueAxis(painter, plot, m_axis, m_money, T::leftAxisWidth);

    QList<double> xs;
    for (int i = 0; i < m_values.size(); ++i)
        xs.append(pointAt(i).x());
    ChartPaint::monthAxis(painter, xs, m_labels, plot.bottom(), T::bottomAxisHeight);
    // An empty chart still shows its axes, but xs.first(), xs.last() and the path below need at
    // least one point.
    if (m_values.isEmpty())
        return;

    QPainterPath line;
    line.moveTo(pointAt(0));
    for (int i = 1; i < m_values.size(); ++i)
        line.lineTo(pointAt(i));

    // The area follows the line, drops to the plot's bottom under the last point, runs back under
    // the first and closes.
    QPainterPath area = line;
    area.lineTo(QPointF(xs.last(), plot.bottom()));
    area.lineTo(QPointF(xs.first(), plot.bottom()));
    area.closeSubpath();
    // The fade spans the whole plot rather than the line's own height, so a given height has the
    // same tint whatever the data.
    QLinearGradient fade(QPointF(0, plot.top()), QPointF(0, plot.bottom()));
    QColor top = m_colour;
    top.setAlpha(T::areaTopAlpha);
    QColor bottom = m_colour;
    bottom.setAlpha(0);
    fade.setColorAt(0, top);
    fade.setColorAt(1, bottom);
    painter.fillPath(area, fade);

    QPen pen(m_colour, T::lineWidth);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    painter.strokePath(line, pen);

    // The dots come after the line so that they lie on top of it.
    painter.setPen(QPen(m_colour, T::dotOutline));
    painter.setBrush(QColor::fromRgba(T::dotFill));
    for (int i = 0; i < m_values.size(); ++i)
        painter.drawEllipse(pointAt(i), T::dotRadius, T::dotRadius);

    // Drawn last so that no line or dot covers it.
    if (m_touched)
        ChartPaint::tooltip(painter, QRectF(rect()), pointAt(*m_touched), tooltipText());
}

void LineChart::touch(const QPointF& position) {
    const QRectF plot = plotRect();
    if (!plot.contains(position)) {
        setTouched(std::nullopt);
        return;
    }
    // A negative answer means no point was found and clears the touch.
    const int index = ChartScale::nearestPoint(position.x(), int(m_values.size()), lineLeft(), lineRight());
    setTouched(index >= 0 ? std::optional<int>(index) : std::nullopt);
}

void LineChart::setTouched(std::optional<int> index) {
    // Moves that stay nearest to the same point cause no repaint.
    if (index == m_touched)
        return;
    m_touched = index;
    update();
}

void LineChart::mouseMoveEvent(QMouseEvent* event) {
    touch(event->position());
}

// A press counts as well, so a tap with no move before it shows the amount.
void LineChart::mousePressEvent(QMouseEvent* event) {
    touch(event->position());
}

// Hover moves stop at the widget's edge, so without this the last tooltip would stay on screen.
void LineChart::leaveEvent(QEvent* event) {
    setTouched(std::nullopt);
    QWidget::leaveEvent(event);
}
