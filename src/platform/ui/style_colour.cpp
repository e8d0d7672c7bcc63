/*
 * Formats colours for style sheets and mixes two of them channel by channel in plain RGB.
 */
#include "platform/ui/style_colour.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace StyleColour {

QString rgba(const QColor& colour) {
    return u"rgba(%1, %2, %3, %4)"_s.arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

QColor blend(const QColor& from, const QColor& to, double share) {
    const double t = std::clamp(share, 0.0, 1.0);
    // Rounds to the nearest step instead of truncating: from 10 to 21 at 0.5 gives 15.5, hence 16.
    const auto step = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(step(from.red(), to.red()), step(from.green(), to.green()), step(from.blue(), to.blue()),
                  step(from.alpha(), to.alpha()));
}

} // namespace StyleColour
