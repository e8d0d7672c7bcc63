/*
 * Picks round steps and a top for a chart's value axis, and the spacing of its bottom labels.
 */
#include "Pages/stock/analytics/analytics_axis.h"

#include <algorithm>
#include <cmath>

namespace AnalyticsAxis {

double niceInterval(double x) {
    // Written as a negation so that NaN also ends here.
    if (!(x > 0) || !std::isfinite(x))
        return 1;
    // For 7: raw is 1.75, magnitude 1 and n 1.75, which gives 2.
    const double raw = x / 4;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double n = raw / magnitude;
    if (n > 5)
        return 10 * magnitude;
    if (n > 2)
        return 5 * magnitude;
    if (n > 1)
        return 2 * magnitude;
    return magnitude;
}

Axis of(const QList<double>& values) {
    double largest = 0;
    for (double value : values)
        if (std::isfinite(value))
            largest = std::max(largest, value);
    Axis axis;
    axis.step = niceInterval(largest > 0 ? largest : 1);
    // With no positive value the step is 0.5 and the count is raised from 0 to 1, so top is never
    // 0.
    const double steps = std::clamp(std::ceil(largest / axis.step), 1.0, 1e9);
    axis.top = steps * axis.step;
    return axis;
}

int labelStep(int count) {
    if (count <= 0)
        return 1;
    return std::clamp((count + 4) / 5, 1, count);
}

} // namespace AnalyticsAxis
