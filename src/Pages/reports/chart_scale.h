#pragma once

#include <optional>

#include <QList>
#include <QLocale>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class MoneyFormat;

// The arithmetic of the reports' charts, apart from any drawing: value axes, grid lines and their
// money labels, where points and bars sit, what lies under the pointer.
namespace ChartScale {

// A value axis from 0 up to `top`, with a grid line every `interval`.
struct ValueAxis {
    double top = 1;
    double interval = 1;

    friend bool operator==(const ValueAxis&, const ValueAxis&) = default;
};

// A line chart's axis: top 1.25 × largest + 1, a line every largest ÷ 4 (1 when the largest is not
// above 0). A largest below 0 counts as 0, so the axis never ends below its start.
ValueAxis lineAxis(const QList<double>& values);
// The bar chart's axis over the values above 0: top 1.25 × largest + 1 and a line every a quarter
// of 1.25 × largest; 101 and 25 when none is above 0.
ValueAxis barAxis(const QList<double>& values);

// The grid values 0, interval, 2 × interval … up to the top; only 0 for an axis that has no room.
QList<double> gridValues(const ValueAxis& axis);
// Every how many grid values one is drawn, so that neighbours stay `minSpacing` pixels apart on a
// plot `plotHeight` high (tiny amounts give hundreds of lines otherwise).
int gridStep(const ValueAxis& axis, double plotHeight, double minSpacing);
// The text of an axis value: the one money format.
QString axisLabel(double value, const MoneyFormat& money);

// The y of `value` on `plot`, 0 at its bottom and `axis.top` at its top.
double yOf(double value, const ValueAxis& axis, const QRectF& plot);
// The x of point `index` of `count`, the first at `left` and the last at `right`.
double pointX(int index, int count, double left, double right);
// The point of `count` nearest to `x` (the line chart's touch), or -1 without points.
int nearestPoint(double x, int count, double left, double right);

// The bar chart's groups: `count` equal slots across `plot`, two bars in each, `gap` apart.
struct BarLayout {
    double width = 10;
    double gap = 4;
};
// The centre of slot `index` of `count` across `plot`.
double slotCentre(int index, int count, const QRectF& plot);
// The rectangle of bar `rod` (0 income, 1 expense) of group `group` for `value`; a value at or
// below 0 gives a rectangle of no height on the axis.
QRectF barRect(int group, int rod, int count, double value, const ValueAxis& axis, const QRectF& plot,
               const BarLayout& layout);
struct BarHit {
    int group = -1;
    int rod = -1;

    bool isValid() const { return group >= 0 && rod >= 0; }
    friend bool operator==(const BarHit&, const BarHit&) = default;
};
// The bar whose column (its width, the whole plot's height) holds `point`; none between bars.
BarHit barAt(const QPointF& point, int count, const QRectF& plot, const BarLayout& layout);

// A tooltip of `size` over `anchor`: above it when there is room inside `bounds`, else below,
// kept inside `bounds` across.
QRectF tooltipRect(const QSizeF& size, const QPointF& anchor, const QRectF& bounds, double distance);

// The ring chart's slices, in degrees clockwise from twelve o'clock.
struct RingSlice {
    double start = 0;
    double span = 0;

    friend bool operator==(const RingSlice&, const RingSlice&) = default;
};
// One slice per value, sized by its share of the total; a value below 0 counts as 0; all slices
// have no span when the total is not above 0.
QList<RingSlice> ringSlices(const QList<double>& values);
struct RingRadii {
    double hole = 36;
    double slice = 46;
    double touched = 56;
};
// The index of the slice under `point` (the touched slice reaching out to its larger radius), or
// -1 when the point lies on none: in the hole, outside the ring, or on a slice without span.
int sliceAt(const QPointF& point, const QPointF& centre, const QList<double>& values, const RingRadii& radii,
            std::optional<int> touched);
// A slice's title: the percentage with one decimal and the percent sign, in the digits and
// signs of `figures` (the C locale: "35.4%").
QString percentText(double percentage, const QLocale& figures = QLocale::c());
// A month key of the reports ("Mar 26") as the language names the month, its year written in the
// digits of `figures` (the screen's money format): "मार्च 26", "مارس ٢٦". A key it cannot read
// comes back as it is.
QString monthLabel(const QString& key, const QLocale& names, const QLocale& figures);

} // namespace ChartScale
