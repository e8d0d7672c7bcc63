#pragma once

#include <QTest>

// The rows of a test that runs once in each layout direction, in the column "direction".
inline void addDirectionRows() {
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addRow("left to right") << Qt::LeftToRight;
    QTest::addRow("right to left") << Qt::RightToLeft;
}
