#include "Pages/stock/dashboard/dashboard_sparkline.h"

#include "Pages/stock/common/shop_paint.h"

#include <algorithm>
#include <random>

#include <QPainter>

namespace {
constexpr double kStart = 0.6;  // the walk starts at 60 % of the height
constexpr double kStep = 0.35;  // a step moves at most 35 % of the height
constexpr double kDrift = 0.15; // up or down on average per step
constexpr double kEdge = 2;     // pixels kept free at the top and the bottom
constexpr double kAreaFill = 0.08;
constexpr double kStroke = 1.8;
} // namespace

QList<double> DashboardSparkline::randomSeries(quint32 seed, int count) {
    std::mt19937 generator(seed);
    QList<double> series;
    series.reserve(count);
    for (int i = 0; i < count; ++i) {
        series.append(double(generator()) / 4294967296.0);
    }
    return series;
}

QList<QPointF> DashboardSparkline::points(const QColor& colour, bool up, const QSizeF& size) {
    const double w = size.width();
    const double h = size.height();
    // Screen y grows downwards, so a rising line steps to smaller y.
    const double drift = up ? -kDrift : kDrift;
    const QList<double> series = randomSeries(quint32(colour.rgba()), pointCount);
    QList<QPointF> out;
    out.reserve(pointCount);
    double y = kStart * h;
    for (int i = 0; i < pointCount; ++i) {
        y += (series.at(i) - 0.5 + drift) * h * kStep;
        // Not std::clamp: an area under 4 pixels high would give it an empty range.
        y = std::max(kEdge, std::min(h - kEdge, y));
        out.append(QPointF(i * w / (pointCount - 1), y));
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
        path.quadTo(previous, (previous + points.at(j)) / 2.0);
    }
    path.lineTo(points.last());
    return path;
}

void DashboardSparkline::paint(QPainter& painter, const QRectF& area, const QColor& colour, bool up,
                               Qt::LayoutDirection direction) {
    if (area.width() <= 0 || area.height() <= 0) {
        return;
    }
    const QPainterPath stroke = line(points(colour, up, area.size()));
    QPainterPath fill = stroke;
    fill.lineTo(area.width(), area.height());
    fill.lineTo(0, area.height());
    fill.closeSubpath();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Time runs along the line: right to left, the latest point is at the left.
    if (direction == Qt::RightToLeft) {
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

DashboardSparklineView::DashboardSparklineView(const QColor& colour, bool up, QWidget* parent)
    : QWidget(parent)
    , m_colour(colour)
    , m_up(up) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DashboardSparklineView::setLine(const QColor& colour, bool up) {
    if (colour == m_colour && up == m_up) {
        return;
    }
    m_colour = colour;
    m_up = up;
    update();
}

void DashboardSparklineView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DashboardSparkline::paint(painter, rect(), m_colour, m_up, layoutDirection());
}
