#pragma once

#include <functional>

#include <QAccessibleWidget>

// A painted widget that acts as a button (a bar item, a tile), read and pressed as one: its role
// says what it is, its accessible name what it does, and its Press action does what a click does.
// Without it Qt shows such a widget as a filler whose only action is SetFocus.
class AccessibleTap : public QAccessibleWidget {
public:
    AccessibleTap(QWidget* widget, QAccessible::Role role, std::function<void()> press);

    // Gives `widget` this interface. Called from its constructor, before a screen reader can ask
    // for it; `press` runs on the Press action while the widget is enabled.
    static void expose(QWidget* widget, QAccessible::Role role, std::function<void()> press);

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    std::function<void()> m_press;
};
