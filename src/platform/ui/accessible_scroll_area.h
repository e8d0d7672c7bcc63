#pragma once

#include <QAccessibleWidget>

class QAbstractScrollArea;

// What a screen reader sees of a scroll area: its viewport, the scroll bars that are shown and
// the corner widget. A screen reader asks for the number of children and then for each child in
// separate calls, with the event loop running between them; a scroll bar may hide in that time.
// Qt's own interface for scroll areas reads its child list without a bounds check, so such a
// late index handed back a dangling pointer and the application crashed. This one hands back a
// child only while the index is in range, and only a child that is there now.
class AccessibleScrollArea : public QAccessibleWidget {
public:
    explicit AccessibleScrollArea(QAbstractScrollArea* area);

    // Puts the factory in front of Qt's for plain scroll areas and QScrollArea (and classes
    // derived from them that have no interface of their own). Called once at start-up, after
    // the application object exists and before the first window; a second call does nothing.
    static void install();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QAbstractScrollArea* area() const;
    QWidgetList shownChildren() const;
};
