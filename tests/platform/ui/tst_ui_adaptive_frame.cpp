/*
 * Checks how widths are sorted into classes and how AdaptiveFrame rearranges its pages when its
 * own width moves from one class to another. The classification is tested on plain numbers; the
 * frame is then shown, resized and watched through its layoutChanged signal. Pages move between a
 * narrow and a wide host by changing parent, so the tests hold on to the page pointers and check
 * that text, cursor and focus come through. The signal follows the width class, which can change
 * without the arrangement changing.
 */
#include "platform/ui/adaptive_frame.h"
#include "platform/ui/breakpoints.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAdaptiveFrame : public QObject {
    Q_OBJECT

private slots:
    void classifiesWidths_data();
    void classifiesWidths();
    void pagesSurviveCrossingTheBreakpoint_data();
    void pagesSurviveCrossingTheBreakpoint();
    void layoutChangedFollowsEveryWidthClass();
};

void TestAdaptiveFrame::classifiesWidths_data() {
    QTest::addColumn<int>("mediumFrom");
    QTest::addColumn<int>("expandedFrom");
    QTest::addColumn<int>("width");
    QTest::addColumn<Breakpoint>("expected");
    // The widths below are plain numbers while the thresholds come from the constants, so changing
    // a constant makes the rows at its edge fail.
    const int m = Breakpoints::kMediumFrom;
    const int e = Breakpoints::kExpandedFrom;
    QTest::addRow("zero") << m << e << 0 << Breakpoint::Compact;
    QTest::addRow("599") << m << e << 599 << Breakpoint::Compact;
    QTest::addRow("600") << m << e << 600 << Breakpoint::Medium;
    QTest::addRow("1023") << m << e << 1023 << Breakpoint::Medium;
    QTest::addRow("1024") << m << e << 1024 << Breakpoint::Expanded;
    QTest::addRow("very wide") << m << e << 5000 << Breakpoint::Expanded;
    QTest::addRow("own thresholds, 479") << 480 << 840 << 479 << Breakpoint::Compact;
    // A threshold belongs to the class it opens: 479 is still compact and 480 is already medium.
    QTest::addRow("own thresholds, 480") << 480 << 840 << 480 << Breakpoint::Medium;
    QTest::addRow("own thresholds, 840") << 480 << 840 << 840 << Breakpoint::Expanded;
    // Thresholds in the wrong order collapse the medium class rather than invert the classes.
    QTest::addRow("swapped thresholds") << 900 << 500 << 899 << Breakpoint::Compact;
    // With medium from 900 and expanded from 500, width 899 stays compact although it is past 500,
    // and 900 goes straight to expanded.
    QTest::addRow("swapped thresholds, 900") << 900 << 500 << 900 << Breakpoint::Expanded;
}

void TestAdaptiveFrame::classifiesWidths() {
    QFETCH(int, mediumFrom);
    QFETCH(int, expandedFrom);
    QFETCH(int, width);
    QFETCH(Breakpoint, expected);
    QCOMPARE(Breakpoints(mediumFrom, expandedFrom).classify(width), expected);
    // Rows that use the standard thresholds also check that a default-constructed Breakpoints
    // agrees with them.
    if (mediumFrom == Breakpoints::kMediumFrom && expandedFrom == Breakpoints::kExpandedFrom) {
        QCOMPARE(Breakpoints().classify(width), expected);
    }
}

void TestAdaptiveFrame::pagesSurviveCrossingTheBreakpoint_data() {
    QTest::addColumn<AdaptiveFrame::NarrowMode>("mode");
    QTest::addRow("column") << AdaptiveFrame::NarrowMode::Column;
    QTest::addRow("stack") << AdaptiveFrame::NarrowMode::Stack;
}

void TestAdaptiveFrame::pagesSurviveCrossingTheBreakpoint() {
    QFETCH(AdaptiveFrame::NarrowMode, mode);
    AdaptiveFrame frame;
    frame.setNarrowMode(mode);
    auto* list = new QLineEdit;
    list->setObjectName(u"list"_s);
    auto* form = new QLineEdit;
    form->setObjectName(u"form"_s);
    frame.addPage(list);
    frame.addPage(form, 2);
    // Picks the form, the one page that the stack shows while narrow.
    frame.setCurrentIndex(1);
    frame.resize(500, 400);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Qt reports a focus widget only for the active window, so the focus checks below depend on
    // this.
    QApplication::setActiveWindow(&frame);
    // Created after the frame is shown, so the counts below leave out the first layout.
    QSignalSpy changed(&frame, &AdaptiveFrame::layoutChanged);

    QVERIFY(!frame.isWide());
    QCOMPARE(form->parentWidget(), frame.narrowHost());
    QVERIFY(form->isVisible());
    // A column shows both pages at once, a stack just the current one.
    QCOMPARE(list->isVisible(), mode == AdaptiveFrame::NarrowMode::Column);
    form->setFocus();
    QTest::keyClicks(form, u"half-filled"_s);
    // Position 4 is neither the start nor the end of the 11 characters, so setting the text again
    // would not restore it by chance.
    form->setCursorPosition(4);

    frame.resize(1200, 400);
    // Going from 500 to 1200 skips the medium class and is still one change, with one signal.
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<Breakpoint>(), Breakpoint::Expanded);
    QVERIFY(frame.isWide());
    QCOMPARE(frame.findChild<QLineEdit*>(u"form"_s), form); // the same widget, not a new one
    QCOMPARE(form->parentWidget(), frame.wideHost());
    QCOMPARE(list->parentWidget(), frame.wideHost());
    QVERIFY(list->isVisible());
    // Qt hides a widget when its parent changes, so the frame has to show each page again after
    // moving it.
    QVERIFY(form->isVisible());
    QVERIFY(list->x() < form->x());
    // The form was added with a 2 and the list with no number, which gives the form the larger
    // share of the row.
    QVERIFY(form->width() > list->width());
    QCOMPARE(form->text(), u"half-filled"_s);
    QCOMPARE(form->cursorPosition(), 4);
    // A change of parent can also cost a widget its focus, so the user could otherwise not go on
    // typing after a resize.
    QCOMPARE(QApplication::focusWidget(), form);

    frame.resize(450, 400);
    QTRY_COMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).value<Breakpoint>(), Breakpoint::Compact);
    QCOMPARE(form->parentWidget(), frame.narrowHost());
    // The order in which pages were added survives the trip to the wide host and back.
    QCOMPARE(frame.pages(), (QList<QWidget*>{list, form}));
    QCOMPARE(form->text(), u"half-filled"_s);
    QVERIFY(form->isVisible());
    QCOMPARE(QApplication::focusWidget(), form);
}

void TestAdaptiveFrame::layoutChangedFollowsEveryWidthClass() {
    AdaptiveFrame frame;
    // Moves the switch to the wide arrangement up to the expanded class, so medium widths report a
    // change but stay narrow.
    frame.setWideFrom(Breakpoint::Expanded);
    auto* page = new QLineEdit;
    frame.addPage(page);
    frame.resize(500, 300);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QSignalSpy changed(&frame, &AdaptiveFrame::layoutChanged);

    frame.resize(700, 300); // medium: still the narrow arrangement
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(frame.breakpoint(), Breakpoint::Medium);
    QVERIFY(!frame.isWide());
    QCOMPARE(page->parentWidget(), frame.narrowHost());

    frame.resize(720, 300); // same class: nothing to say
    frame.resize(1100, 300);
    // Two and not three: 720 is still between 600 and 1023, so just the step to 1100 adds a
    // signal.
    QTRY_COMPARE(changed.count(), 2);
    QVERIFY(frame.isWide());
    QCOMPARE(page->parentWidget(), frame.wideHost());
}

QTEST_MAIN(TestAdaptiveFrame)
#include "tst_ui_adaptive_frame.moc"
