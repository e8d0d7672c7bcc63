#pragma once

#include <QColor>
#include <QString>

namespace StyleColour {

// A colour as a style sheet writes it, alpha included: "rgba(r, g, b, a)".
QString rgba(const QColor& colour);

// `share` of the way from `from` to `to` (0 gives `from`, 1 gives `to`), alpha included: the step
// of a change of look drawn over time.
QColor blend(const QColor& from, const QColor& to, double share);

} // namespace StyleColour
