/*
 * Prints a Breakpoint by its qualified name; the state saver restores the stream's formatting on
 * return.
 */
#include "platform/ui/breakpoints.h"

QDebug operator<<(QDebug debug, Breakpoint breakpoint) {
    QDebugStateSaver saver(debug);
    switch (breakpoint) {
    case Breakpoint::Compact:
        return debug.noquote() << "Breakpoint::Compact";
    case Breakpoint::Medium:
        return debug.noquote() << "Breakpoint::Medium";
    case Breakpoint::Expanded:
        return debug.noquote() << "Breakpoint::Expanded";
    }
    // A value outside the enum prints nothing.
    return debug;
}
