#pragma once

#include <QTest>
#include <QWidget>

// Press, move in steps and release with the left button, in global coordinates: the receiver may
// move under the pointer while it is dragged (a sheet's handle, a pulled list).
inline void dragGlobal(QWidget* receiver, QPoint from, QPoint to, int steps = 6) {
    QTest::mousePress(receiver, Qt::LeftButton, {}, receiver->mapFromGlobal(from));
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        QTest::mouseMove(receiver, receiver->mapFromGlobal(at));
    }
    QTest::mouseRelease(receiver, Qt::LeftButton, {}, receiver->mapFromGlobal(to));
}

// The same, starting at a point of the receiver and moving by `delta`.
inline void dragBy(QWidget* receiver, QPoint start, QPoint delta, int steps = 6) {
    const QPoint from = receiver->mapToGlobal(start);
    dragGlobal(receiver, from, from + delta, steps);
}
