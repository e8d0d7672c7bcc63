#include "Authentication/screen_presence.h"

#include "platform/ui/navigator.h"

bool isScreenShown(const QWidget* screen) {
    const Navigator* navigator = Navigator::of(screen);
    if (!navigator) {
        return false;
    }
    const Navigator::RouteId route = navigator->routeOf(screen);
    if (route == Navigator::kNoRoute) {
        return false;
    }
    // The stack hides covered pages itself; only a widget hidden inside the page puts it aside.
    const QWidget* page = navigator->page(route);
    for (const QWidget* w = screen; w && w != page; w = w->parentWidget()) {
        if (w->isHidden()) {
            return false;
        }
    }
    return true;
}
