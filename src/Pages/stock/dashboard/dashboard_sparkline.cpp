/*
 * Turns a series of figures into a small curve with a tinted area under it. The values become
 * points measured from the area's own top left corner, the points become a path, and painting
 * closes a copy of that path along the bottom edge for the fill. Only the painter's transform
 * places the shapes and mirrors them for right to left, so the geometry takes no account of
 * direction. The widget holds a colour and a series and paints through the same function.
 */
#include "Pages/stock/dashboard/dashboard_sparkline.h"

#include "Pages/stock/common/shop_paint.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

namespace {
constexpr double kEdge = 2; // pixels kept free at the top and the bottom
constexpr double kAreaFill = 0.08;
constexpr double kStroke = 1.8;
} // namespace

// Values that are not finite are dropped before spacing, so the rest spread evenly and leave no
// gap. Example: 10, 30, 20 in 40 x 22 gives top 2, bottom 20 and span 20, hence the points (0,
// 20), (20, 2) and (40, 11).
QList<QPointF> DashboardSparkline::points(const QList<double>& values, const QSizeF& size) {
    QList<double> finite;
    for (const double v : values)
        if (std::isfinite(v))
            finite.append(v);
    if (finite.size() < 2)
        return {};
    const auto [low, high] = std::minmax_element(finite.cbegin(), finite.cend());
    const double w = size.width();
    const double h = size.height();
    // Not std::clamp: an area under 4 pixels high would give it an empty range.
    const double top = std::min(kEdge, h / 2);
    // At a height of 3 both limits become 1.5, so the line lies flat in the middle instead of
    // turning upside down.
    const double bottom = std::max(h - kEdge, h / 2);
    const double span = *high - *low;
    QList<QPointF> out;
    out.reserve(finite.size());
    for (qsizetype i = 0; i < finite.size(); ++i) {
        // Screen y grows downwards: the highest value is at the top.
        const double share = span > 0 ? (finite.at(i) - *low) / span : 0.5;
        out.append(QPointF(double(i) * w / double(finite.size() - 1), bottom - share * (bottom - top)));
    }
    return out;
}

QPainterPath DashboardSparkline::line(const QList<QPointF>& points) {
    QPainterPath path;
    if (points.isEmpty()) {
        return path;
    }
    path.moveTo(points.first());
    for (int j = 1; j < points.size(); ++j) {
        const QPointF& previous = points.at(j - 1);
        // The earlier point is the control point and the curve ends halfway to the next one. Inner
        // points therefore pull the line towards them without lying on it, which rounds the
        // corners; the last half is left for the straight end.
        path.quadTo(previous, (previous + points.at(j)) / 2.0);
    }
    path.lineTo(points.last());
    return path;
}

void DashboardSparkline::paint(QPainter& painter, const QRectF& area, const QColor& colour,
                               const QList<double>& values, Qt::LayoutDirection direction) {
    if (area.width() <= 0 || area.height() <= 0) {
        return;
    }
    const QList<QPointF> at = points(values, area.size());
    if (at.isEmpty()) {
        return;
    }
    const QPainterPath stroke = line(at);
    QPainterPath fill = stroke;
    // The curve runs from x = 0 to the full width, so the two bottom corners are enough to close
    // the area under it.
    fill.lineTo(area.width(), area.height());
    fill.lineTo(0, area.height());
    fill.closeSubpath();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Time runs along the line: right to left, the latest point is at the left.
    if (direction == Qt::RightToLeft) {
        // With the origin at the right edge and x negated, x = 0 lands on the right and the latest
        // point, at x = width, on the left.
        painter.translate(area.right(), area.top());
        painter.scale(-1, 1);
    } else {
        painter.translate(area.topLeft());
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(ShopPaint::withAlpha(colour, kAreaFill));
    painter.drawPath(fill);
    QPen pen(colour, kStroke);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(stroke);
    painter.restore();
}

DashboardSparklineView::DashboardSparklineView(const QColor& colour, const QList<double>& values,
                                               QWidget* parent)
    : QWidget(parent)
    , m_colour(colour)
    , m_values(values) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DashboardSparklineView::setLine(const QColor& colour, const QList<double>& values) {
    if (colour == m_colour && values == m_values) {
        return;
    }
    m_colour = colour;
    m_values = values;
    update();
}

void DashboardSparklineView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DashboardSparkline::paint(painter, rect(), m_colour, m_values, layoutDirection());
}
