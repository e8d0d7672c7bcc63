#pragma once

#include <QColor>
#include <QString>

namespace StyleColour {

// A colour as a style sheet writes it, alpha included: "rgba(r, g, b, a)".
QString rgba(const QColor& colour);

} // namespace StyleColour
