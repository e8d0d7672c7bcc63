#include "platform/ui/style_colour.h"

using namespace Qt::StringLiterals;

namespace StyleColour {

QString rgba(const QColor& colour) {
    return u"rgba(%1, %2, %3, %4)"_s.arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

} // namespace StyleColour
