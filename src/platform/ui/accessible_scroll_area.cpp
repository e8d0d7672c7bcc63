#include "platform/ui/accessible_scroll_area.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

// Qt's widget factory answers by class name, walking from the most derived class up; item views,
// text edits and the other scroll areas with interfaces of their own are matched below these two
// names, so they keep theirs.
QAccessibleInterface* scrollAreaFactory(const QString& className, QObject* object) {
    if (className != "QAbstractScrollArea"_L1 && className != "QScrollArea"_L1)
        return nullptr;
    auto* area = qobject_cast<QAbstractScrollArea*>(object);
    if (!area)
        return nullptr;
    return new AccessibleScrollArea(area);
}

} // namespace

AccessibleScrollArea::AccessibleScrollArea(QAbstractScrollArea* area)
    : QAccessibleWidget(area, QAccessible::Client) {}

void AccessibleScrollArea::install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(scrollAreaFactory);
}

QAbstractScrollArea* AccessibleScrollArea::area() const {
    return static_cast<QAbstractScrollArea*>(widget());
}

QWidgetList AccessibleScrollArea::shownChildren() const {
    QWidgetList children;
    QAbstractScrollArea* scrollArea = area();
    if (!scrollArea)
        return children;
    if (QWidget* viewport = scrollArea->viewport())
        children.append(viewport);
    // A bar sits in a container of the area's own; the container is what is laid out and shown.
    for (QScrollBar* bar : {scrollArea->horizontalScrollBar(), scrollArea->verticalScrollBar()}) {
        if (!bar || !bar->isVisible())
            continue;
        QWidget* holder = bar->parentWidget();
        children.append(holder && holder != scrollArea ? holder : bar);
    }
    if (QWidget* corner = scrollArea->cornerWidget(); corner && corner->isVisible())
        children.append(corner);
    return children;
}

int AccessibleScrollArea::childCount() const {
    return int(shownChildren().size());
}

QAccessibleInterface* AccessibleScrollArea::child(int index) const {
    const QWidgetList children = shownChildren();
    if (index < 0 || index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int AccessibleScrollArea::indexOfChild(const QAccessibleInterface* child) const {
    if (!child || !child->object() || !child->object()->isWidgetType())
        return -1;
    return int(shownChildren().indexOf(static_cast<QWidget*>(child->object())));
}
