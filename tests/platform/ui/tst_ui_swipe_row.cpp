/*
 * Drags a SwipeRow sideways with synthetic mouse events and checks whether it slides back or
 * leaves. The outcome depends on the distance against the row's width and on the main direction of
 * the drag. The row moves on after the mouse is released, so final offsets and the dismissed
 * signal are waited for, while the offset during a drag is compared at once.
 */
#include "drag.h"
#include "platform/ui/swipe_row.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSwipeRow : public QObject {
    Q_OBJECT

private slots:
    void followsTheDragAndDecides_data();
    void followsTheDragAndDecides();
    void followsThePointerWhileDragged();
    void disabledRowStaysPut();
    void dismissSlidesOut();
};

void TestSwipeRow::followsTheDragAndDecides_data() {
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("dismisses");
    // Row width 300: the threshold is 40 %, 120 px.
    QTest::addRow("right past the threshold") << 150 << 0 << true;
    QTest::addRow("left past the threshold") << -150 << 0 << true;
    // The threshold itself is enough to dismiss.
    QTest::addRow("exactly the threshold") << 120 << 0 << true;
    QTest::addRow("right short of it") << 60 << 0 << false;
    QTest::addRow("left short of it") << -100 << 0 << false;
    // 130 px sideways would pass the 120 px threshold, but 200 px downwards outweighs it, so the
    // drag is not taken as a swipe.
    QTest::addRow("mostly vertical") << 130 << 200 << false;
}

void TestSwipeRow::followsTheDragAndDecides() {
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, dismisses);
    auto* label = new QLabel(u"Groceries  -₹250"_s);
    SwipeRow row(label);
    row.resize(300, 48);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QSignalSpy dismissed(&row, &SwipeRow::dismissed);

    // Pressed on the content: the label leaves the mouse alone, so the row gets it.
    dragBy(label, QPoint(100, 20), QPoint(dx, dy));
    if (dismisses) {
        // When the signal arrives the row has already slid out by its full width: a drag of -150
        // ends at -300, on the side it was dragged to.
        QTRY_COMPARE(dismissed.count(), 1);
        QVERIFY(row.isDismissed());
        QCOMPARE(std::abs(row.offset()), 300);
        QCOMPARE(row.offset() > 0, dx > 0);
    } else {
        QTRY_COMPARE(row.offset(), 0);
        QCOMPARE(label->pos(), QPoint(0, 0));
        QCOMPARE(dismissed.count(), 0);
        QVERIFY(!row.isDismissed());
    }
}

void TestSwipeRow::followsThePointerWhileDragged() {
    auto* label = new QLabel(u"Row"_s);
    SwipeRow row(label);
    row.setObjectName(u"recordRow"_s);
    row.resize(300, 48);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    const QPoint start = row.mapToGlobal(QPoint(100, 20));
    QTest::mousePress(&row, Qt::LeftButton, {}, QPoint(100, 20));
    QTest::mouseMove(&row, row.mapFromGlobal(start + QPoint(30, 0)));
    // The offset counts from the press point, so it is 70 and not the 40 since the last move, and
    // the 2 px of vertical drift change nothing.
    QTest::mouseMove(&row, row.mapFromGlobal(start + QPoint(70, 2)));
    QCOMPARE(row.offset(), 70);
    QCOMPARE(label->x(), 70);
    QTest::mouseRelease(&row, Qt::LeftButton, {}, row.mapFromGlobal(start + QPoint(70, 2)));
    // 70 px is short of the threshold of 120, so the row returns to its place.
    QTRY_COMPARE(row.offset(), 0);
}

void TestSwipeRow::disabledRowStaysPut() {
    SwipeRow row(new QLabel(u"Row"_s));
    row.setSwipeEnabled(false);
    row.resize(300, 48);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QSignalSpy dismissed(&row, &SwipeRow::dismissed);
    // 200 px would dismiss an enabled row of this width, so only the switch keeps it still.
    dragBy(&row, QPoint(50, 20), QPoint(200, 0));
    QCOMPARE(row.offset(), 0);
    QCOMPARE(dismissed.count(), 0);
}

void TestSwipeRow::dismissSlidesOut() {
    SwipeRow row(new QLabel(u"Row"_s));
    row.resize(300, 48);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QSignalSpy dismissed(&row, &SwipeRow::dismissed);
    row.dismiss();
    // A second call right after the first must not lead to a second signal.
    row.dismiss();
    QTRY_COMPARE(dismissed.count(), 1);
    // With no drag to give a side, the row leaves to the right.
    QCOMPARE(row.offset(), 300);
}

QTEST_MAIN(TestSwipeRow)
#include "tst_ui_swipe_row.moc"
