/*
 * Turns amounts into chart geometry with plain functions that keep no state. Values first become a
 * ValueAxis, from which gridValues, gridStep and yOf derive lines and heights. slotCentre feeds
 * barRect, and barAt calls barRect again, so hit testing cannot drift from the drawn columns. In
 * the same way sliceAt rebuilds its angles through ringSlices.
 */
#include "Pages/reports/chart_scale.h"

#include "providers/money_format.h"
#include "services/lang_service.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace ChartScale {

namespace {

// Ticks and shares are compared with a little room for binary fractions (0.1 × 3).
constexpr double kTolerance = 1e-9;
// No axis draws more lines than this, whatever its numbers say.
constexpr int kMaxGridValues = 10000;

// Starts from the first finite value and not from 0, so -5 and -2 give -2. A list with no finite
// value gives 0.
double largest(const QList<double>& values) {
    double max = 0;
    bool any = false;
    for (double v : values) {
        if (!std::isfinite(v))
            continue;
        max = any ? std::max(max, v) : v;
        any = true;
    }
    return max;
}

} // namespace

ValueAxis lineAxis(const QList<double>& values) {
    const double max = std::max(0.0, largest(values));
    // A largest value of 100 gives a top of 126 and a line every 25. The added 1 keeps the top
    // above 0 even when there are no amounts.
    return ValueAxis{1.25 * max + 1, max > 0 ? max / 4 : 1};
}

ValueAxis barAxis(const QList<double>& values) {
    double max = 0;
    for (double v : values) {
        if (std::isfinite(v) && v > 0)
            max = std::max(max, v);
    }
    if (max <= 0)
        return ValueAxis{101, 25};
    return ValueAxis{1.25 * max + 1, 1.25 * max / 4};
}

QList<double> gridValues(const ValueAxis& axis) {
    QList<double> values{0};
    // Written as "not above 0" so that NaN, which fails every comparison, is turned away as well.
    if (!(axis.interval > 0) || !(axis.top > 0) || !std::isfinite(axis.top / axis.interval))
        return values;
    const double steps = std::floor(axis.top / axis.interval + kTolerance);
    // Capped while still a double, because converting a number too large for int is undefined.
    const int count = int(std::min<double>(steps, kMaxGridValues));
    // Multiplying keeps each value exact to one rounding; adding the interval again and again
    // would pile up errors.
    for (int k = 1; k <= count; ++k)
        values.append(k * axis.interval);
    return values;
}

int gridStep(const ValueAxis& axis, double plotHeight, double minSpacing) {
    if (!(axis.top > 0) || !(axis.interval > 0) || !(plotHeight > 0))
        return 1;
    // Pixels between two neighbouring grid values. A largest bar of 0.01 gives a top of 1.0125 and
    // an interval of 0.003125, which is half a pixel on a plot 162 high; with 16 wanted, every
    // 32nd value is drawn.
    const double spacing = axis.interval / axis.top * plotHeight;
    if (spacing >= minSpacing)
        return 1;
    return int(std::min<double>(std::ceil(minSpacing / spacing - kTolerance), kMaxGridValues));
}

QString axisLabel(double value, const MoneyFormat& money) {
    return money.format(value);
}

double yOf(double value, const ValueAxis& axis, const QRectF& plot) {
    if (!(axis.top > 0))
        return plot.bottom();
    return plot.bottom() - value / axis.top * plot.height();
}

double pointX(int index, int count, double left, double right) {
    // One point sits in the middle, which also avoids dividing by zero below.
    if (count <= 1)
        return (left + right) / 2;
    return left + (right - left) * index / (count - 1);
}

int nearestPoint(double x, int count, double left, double right) {
    if (count <= 0)
        return -1;
    if (count == 1 || right <= left)
        return 0;
    // The inverse of pointX. With 5 points from 0 to 100, x 30 gives 1.2 and so point 1; the clamp
    // sends positions beyond either end to the end points.
    const double position = (x - left) / (right - left) * (count - 1);
    return std::clamp(int(std::lround(position)), 0, count - 1);
}

double slotCentre(int index, int count, const QRectF& plot) {
    if (count <= 0)
        return plot.center().x();
    // Three slots on a plot 300 wide have their centres 50, 150 and 250 from its left edge.
    return plot.left() + plot.width() * (index + 0.5) / count;
}

QRectF barRect(int group, int rod, int count, double value, const ValueAxis& axis, const QRectF& plot,
               const BarLayout& layout) {
    const double centre = slotCentre(group, count, plot);
    // The gap straddles the centre: at centre 50, width 10 and gap 4, bar 0 spans 38 to 48 and bar
    // 1 spans 52 to 62.
    const double left = rod == 0 ? centre - layout.gap / 2 - layout.width : centre + layout.gap / 2;
    // yOf does not limit its result, so a value above the axis top is held at the plot's upper
    // edge here.
    const double top = value > 0 ? std::max(plot.top(), yOf(value, axis, plot)) : plot.bottom();
    return QRectF(QPointF(left, top), QPointF(left + layout.width, plot.bottom()));
}

BarHit barAt(const QPointF& point, int count, const QRectF& plot, const BarLayout& layout) {
    if (count <= 0 || point.y() < plot.top() || point.y() > plot.bottom())
        return {};
    for (int group = 0; group < count; ++group) {
        for (int rod = 0; rod < 2; ++rod) {
            // Only the left and right edges are read, and they do not depend on the value, so 0
            // and a default axis will do.
            const QRectF bar = barRect(group, rod, count, 0, ValueAxis{}, plot, layout);
            if (point.x() >= bar.left() && point.x() <= bar.right())
                return BarHit{group, rod};
        }
    }
    return {};
}

QRectF tooltipRect(const QSizeF& size, const QPointF& anchor, const QRectF& bounds, double distance) {
    double x = anchor.x() - size.width() / 2;
    // The left edge is applied last and wins: a tooltip wider than the bounds starts at their left
    // and runs over on the right.
    x = std::max(bounds.left(), std::min(x, bounds.right() - size.width()));
    double y = anchor.y() - distance - size.height();
    if (y < bounds.top())
        y = std::min(anchor.y() + distance, bounds.bottom() - size.height());
    return QRectF(QPointF(x, y), size);
}

QList<RingSlice> ringSlices(const QList<double>& values) {
    double total = 0;
    for (double v : values) {
        if (std::isfinite(v) && v > 0)
            total += v;
    }
    QList<RingSlice> slices;
    double start = 0;
    for (double v : values) {
        // Values that do not count still get a slice, without span, so slice indexes match value
        // indexes. The values 1, 1 and 2 give spans of 90, 90 and 180 starting at 0, 90 and 180.
        const double share = total > 0 && std::isfinite(v) && v > 0 ? v / total : 0;
        slices.append(RingSlice{start, share * 360});
        start += share * 360;
    }
    return slices;
}

int sliceAt(const QPointF& point, const QPointF& centre, const QList<double>& values, const RingRadii& radii,
            std::optional<int> touched) {
    const double dx = point.x() - centre.x();
    const double dy = point.y() - centre.y();
    const double distance = std::hypot(dx, dy);
    if (distance < radii.hole)
        return -1;
    // Clockwise from twelve o'clock, with y growing downwards on the screen.
    double angle = std::atan2(dx, -dy) * 180 / std::numbers::pi;
    if (angle < 0)
        angle += 360;
    const QList<RingSlice> slices = ringSlices(values);
    for (int i = 0; i < slices.size(); ++i) {
        const RingSlice& slice = slices.at(i);
        if (slice.span <= 0)
            continue;
        // Rounding in the summed spans can end the final slice a hair before 360; the slice that
        // reaches the full turn therefore takes all angles from its start on.
        const bool last = slice.start + slice.span >= 360 - kTolerance;
        if (angle >= slice.start && (angle < slice.start + slice.span || last)) {
            // An empty `touched` equals no index, so the ordinary radius then applies to all
            // slices.
            const double outer = touched == i ? radii.touched : radii.slice;
            return distance <= outer ? i : -1;
        }
    }
    return -1;
}

QString percentText(double percentage, const QLocale& figures) {
    // Expects a percentage and not a fraction: 35.42 becomes 35.4 with the sign, while 0.3542
    // would become 0.4.
    return figures.toString(percentage, 'f', 1) + figures.percent();
}

QString monthLabel(const QString& key, const QLocale& names, const QLocale& figures) {
    // The keys are written with English month abbreviations, whatever the language.
    static const QStringList months{u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s,
                                    u"Jul"_s, u"Aug"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s};
    // The match is exact, including case. "Mar 26" is found at index 2, and since QLocale counts
    // months from 1, it asks for month 3.
    const qsizetype month = months.indexOf(key.section(u' ', 0, 0));
    if (month < 0)
        return key;
    // Everything after the first space; a key with the month alone gives an empty year and returns
    // just the name.
    const QString year = key.section(u' ', 1);
    const QString name = names.monthName(int(month) + 1, QLocale::ShortFormat);
    return year.isEmpty() ? name : name + u' ' + LangService::withDigitsOf(year, figures);
}

} // namespace ChartScale
