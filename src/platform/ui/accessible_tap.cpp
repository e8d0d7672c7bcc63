/*
 * Lets a plain widget appear to assistive tools as something that can be pressed. expose() records
 * a role and a function for the widget in a shared table, tapFactory() finds them there when Qt
 * asks for the interface, and doAction() runs the function.
 */
#include "platform/ui/accessible_tap.h"

#include <QHash>
#include <QWidget>

namespace {

struct Exposed {
    QAccessible::Role role;
    std::function<void()> press;
};

// The widgets that asked for this interface; an entry goes with its widget.
QHash<QObject*, Exposed>& exposed() {
    static QHash<QObject*, Exposed> widgets;
    return widgets;
}

QAccessibleInterface* tapFactory(const QString&, QObject* object) {
    // Looks up the object itself and ignores the class name, so other widgets of the same class
    // are unaffected.
    const auto it = exposed().constFind(object);
    if (it == exposed().constEnd())
        return nullptr;
    // The cast holds because expose() is what fills the table, and it takes only widgets.
    return new AccessibleTap(static_cast<QWidget*>(object), it->role, it->press);
}

} // namespace

AccessibleTap::AccessibleTap(QWidget* widget, QAccessible::Role role, std::function<void()> press)
    : QAccessibleWidget(widget, role)
    , m_press(std::move(press)) {}

void AccessibleTap::expose(QWidget* widget, QAccessible::Role role, std::function<void()> press) {
    static const bool installed = [] {
        QAccessible::installFactory(tapFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // Call this before the widget's interface is first requested, since Qt keeps the one it has
    // made. A second call for a widget replaces its entry.
    exposed().insert(widget, {role, std::move(press)});
    // Without this, a later object at the same address would inherit the entry.
    QObject::connect(widget, &QObject::destroyed, [widget] { exposed().remove(widget); });
}

QStringList AccessibleTap::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    if (widget()->isEnabled())
        names.prepend(pressAction());
    return names;
}

void AccessibleTap::doAction(const QString& actionName) {
    if (actionName == pressAction()) {
        // A press on a disabled widget, or with an empty function, is dropped and not passed to
        // the base class.
        if (widget()->isEnabled() && m_press)
            m_press();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}
