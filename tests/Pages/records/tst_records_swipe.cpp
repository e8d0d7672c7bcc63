/*
 * Sends synthetic mouse events and direct calls to a SwipeRow and checks its offset and signals.
 * The tests give their rows a fixed width, because the distance that counts as a swipe and the
 * final offset follow from it. Signal spies are attached before the gesture they watch. State that
 * settles later is polled with QTRY_COMPARE; state that must already hold when the call returns is
 * compared directly.
 */
#include "platform/ui/swipe_row.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Works from a global origin and maps each point back, so the pointer path stays fixed on screen
// even if the receiver moves under it.
void drag(QWidget* receiver, QPoint start, QPoint delta, int steps = 6) {
    const QPoint from = receiver->mapToGlobal(start);
    QTest::mousePress(receiver, Qt::LeftButton, {}, start);
    // Multiplying before dividing keeps rounding from adding up: a delta of -150 in 6 steps gives
    // -25, -50 and so on, and the last move lands exactly on the full delta.
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(receiver, receiver->mapFromGlobal(from + delta * i / steps));
    QTest::mouseRelease(receiver, Qt::LeftButton, {}, receiver->mapFromGlobal(from + delta));
}

} // namespace

// The swipe the record rows use: one direction only (from the end toward the start), a question
// before the row goes, taps, and a background of the owner's own.
class TestRecordsSwipe : public QObject {
    Q_OBJECT

private slots:
    void oneDirectionWithConfirmation_data() {
        QTest::addColumn<Qt::LayoutDirection>("layout");
        // Screen pixels in both layouts: negative is always leftward, so the same sign means
        // opposite logical directions.
        QTest::addColumn<int>("dx");
        QTest::addColumn<bool>("asks");
        // Row width 300: the threshold is 40 %, 120 px.
        QTest::addRow("toward the start") << Qt::LeftToRight << -150 << true;
        QTest::addRow("toward the end") << Qt::LeftToRight << 150 << false;
        QTest::addRow("short of the threshold") << Qt::LeftToRight << -80 << false;
        QTest::addRow("right to left, toward the start") << Qt::RightToLeft << 150 << true;
        QTest::addRow("right to left, toward the end") << Qt::RightToLeft << -150 << false;
    }

    void oneDirectionWithConfirmation() {
        QFETCH(Qt::LayoutDirection, layout);
        QFETCH(int, dx);
        QFETCH(bool, asks);
        SwipeRow row(new QLabel(u"Rent  -₹12,000"_s));
        row.setLayoutDirection(layout);
        row.setDirection(SwipeRow::Direction::EndToStart);
        row.setConfirmDismiss(true);
        row.resize(300, 56);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QSignalSpy requested(&row, &SwipeRow::dismissRequested);
        QSignalSpy dismissed(&row, &SwipeRow::dismissed);

        drag(&row, QPoint(150, 28), QPoint(dx, 0));
        // A refused drag must ask nothing and slide back to rest.
        if (!asks) {
            QCOMPARE(requested.count(), 0);
            QTRY_COMPARE(row.offset(), 0);
            return;
        }
        // Held where it was let go until the owner answers.
        QCOMPARE(requested.count(), 1);
        QVERIFY(row.isAwaitingConfirmation());
        // The offset equals the whole drag, so no starting distance is subtracted from it.
        QCOMPARE(row.offset(), dx);
        QCOMPARE(dismissed.count(), 0);

        // A refusal brings the row back and leaves it usable; the second drag below has to raise a
        // new request.
        row.resolveDismiss(false);
        QTRY_COMPARE(row.offset(), 0);
        QVERIFY(!row.isDismissed());

        drag(&row, QPoint(150, 28), QPoint(dx, 0));
        QCOMPARE(requested.count(), 2);
        row.resolveDismiss(true);
        // A repeated answer to a settled request; one dismissal is still expected.
        row.resolveDismiss(true);
        QTRY_COMPARE(dismissed.count(), 1);
        // The row ends one full width out, on the side it was dragged to.
        QCOMPARE(row.offset(), layout == Qt::RightToLeft ? 300 : -300);
    }

    void requestDismissAsksLikeASwipe() {
        SwipeRow row(new QLabel(u"Row"_s));
        row.setDirection(SwipeRow::Direction::EndToStart);
        row.setConfirmDismiss(true);
        row.resize(300, 48);
        row.show();
        QSignalSpy requested(&row, &SwipeRow::dismissRequested);
        QSignalSpy dismissed(&row, &SwipeRow::dismissed);
        row.requestDismiss();
        // The first request is still unanswered, so this call must not ask again.
        row.requestDismiss();
        QCOMPARE(requested.count(), 1);
        row.resolveDismiss(true);
        QTRY_COMPARE(dismissed.count(), 1);
        QCOMPARE(row.offset(), -300);

        // Without confirmation it goes at once, the default way.
        SwipeRow plain(new QLabel(u"Row"_s));
        plain.resize(300, 48);
        plain.show();
        QSignalSpy gone(&plain, &SwipeRow::dismissed);
        plain.requestDismiss();
        QTRY_COMPARE(gone.count(), 1);
        QCOMPARE(plain.offset(), 300);
    }

    void aPressWithoutMovingIsATap() {
        auto* label = new QLabel(u"Row"_s);
        SwipeRow row(label);
        row.resize(300, 48);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QSignalSpy tapped(&row, &SwipeRow::tapped);
        // The click goes to the child label, yet the row has to report the tap.
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(40, 20));
        QCOMPARE(tapped.count(), 1);
        // Moving 60 px is enough to stop the press from counting as a tap.
        drag(&row, QPoint(40, 20), QPoint(60, 0));
        QCOMPARE(tapped.count(), 1);
    }

    void theBackgroundShowsOnlyWhileMoved() {
        SwipeRow row(new QLabel(u"Row"_s));
        auto* strip = new QLabel(u"delete"_s);
        row.setBackground(strip);
        row.resize(300, 48);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QVERIFY(!strip->isVisible());
        // The strip already fills the row while hidden.
        QCOMPARE(strip->geometry(), row.rect());
        row.setOffset(-40);
        QVERIFY(strip->isVisible());
        row.setOffset(0);
        QVERIFY(!strip->isVisible());
    }
};

// The moc include must follow, since the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestRecordsSwipe)
#include "tst_records_swipe.moc"
