#pragma once

#include <QList>

// The value axis of the analytics charts: a step of 1, 2 or 5 times a power of ten that cuts the
// largest value into about four, and a top that is a whole number of steps.
namespace AnalyticsAxis {

// 1 for x at or below 0; else the nice step of x ÷ 4 (1,000 → 500, 7 → 2, 1 → 0.5).
double niceInterval(double x);

struct Axis {
    double step = 1;
    double top = 1;
};
// The axis over the largest of `values` (0 when none is above it): at least one step, at most
// 1,000,000,000 of them.
Axis of(const QList<double>& values);

// Every how many points a bottom label stands: ⌈count ÷ 5⌉, within 1..count.
int labelStep(int count);

} // namespace AnalyticsAxis
