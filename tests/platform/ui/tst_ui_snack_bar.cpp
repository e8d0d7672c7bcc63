/*
 * Shows snack bars on a real window and follows them from placement to deletion: by timeout, by
 * action, by dismissal and by replacement. Most calls pass a nested widget, while the checks look
 * at the top-level window, where the bar ends up. A bar is hidden first and deleted later, so the
 * tests hold it in a QPointer and wait for that to turn null. Stacking against a bottom sheet and
 * the dot in both reading directions are covered as well.
 */
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/snack_bar.h"
#include "support/directions.h"

#include <memory>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class TestSnackBar : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_window.reset(); }

    void showsPlainTextAtTheBottom();
    void hidesAfterItsDuration_data();
    void hidesAfterItsDuration();
    void actionRunsAndHides();
    void newOneReplacesTheShownOne();
    void followsTheWindowSize();
    void staysAboveALaterSheet();
    void aDotStandsBeforeTheText_data();
    void aDotStandsBeforeTheText();

private:
    std::unique_ptr<QWidget> m_window;
    // Set by init() and owned by m_window through the widget between them, so it goes when
    // cleanup() resets the window.
    QWidget* m_inner = nullptr;
};

void TestSnackBar::init() {
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
    // Two levels below the window, so a bar whose parent is m_window proves that show() looked up
    // the window and did not just take the widget it was given.
    m_inner = new QWidget(new QWidget(m_window.get()));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestSnackBar::showsPlainTextAtTheBottom() {
    SnackBar* bar = SnackBar::show(m_inner, u"<b>Saved</b> & done"_s);
    QVERIFY(bar);
    QCOMPARE(bar->parentWidget(), m_window.get());
    QCOMPARE(m_window->findChild<QWidget*>(u"snackBar"_s), bar);
    auto* text = bar->findChild<QLabel*>(u"snackBarText"_s);
    QVERIFY(text);
    // Plain text format keeps QLabel from detecting the tags and rendering them, so a message with
    // markup or an ampersand appears as typed.
    QCOMPARE(text->textFormat(), Qt::PlainText);
    QCOMPARE(text->text(), u"<b>Saved</b> & done"_s);
    // Without an action text in the options no button is made at all.
    QCOMPARE(bar->findChild<QPushButton*>(u"snackBarAction"_s), nullptr);
    QVERIFY(bar->isVisible());
    // QRect::bottom() is top + height - 1, hence the extra 1: in a window 600 px high the last
    // pixel row of the bar is 599 minus the margin.
    QCOMPARE(bar->geometry().bottom(), m_window->height() - OverlayStyle::kSnackBarMargin - 1);
    QCOMPARE(bar->geometry().center().x(), m_window->rect().center().x());
    QVERIFY(bar->width() <= OverlayStyle::kSnackBarMaxWidth);
    QCOMPARE(SnackBar::current(m_inner), bar);
}

void TestSnackBar::hidesAfterItsDuration_data() {
    QTest::addColumn<int>("durationMs");
    QTest::addColumn<bool>("hides");
    QTest::addRow("short") << 30 << true;
    QTest::addRow("zero stays") << 0 << false;
}

void TestSnackBar::hidesAfterItsDuration() {
    QFETCH(int, durationMs);
    QFETCH(bool, hides);
    SnackBar::Options options;
    options.duration = std::chrono::milliseconds(durationMs);
    // The QPointer turns null when the bar is destroyed, which tells deletion apart from mere
    // hiding.
    QPointer<SnackBar> bar = SnackBar::show(m_inner, u"Hello"_s, options);
    QSignalSpy dismissed(bar.data(), &SnackBar::dismissed);
    if (hides) {
        QTRY_VERIFY(bar.isNull());
        QCOMPARE(dismissed.count(), 1);
        QCOMPARE(SnackBar::current(m_inner), nullptr);
    } else {
        // No timer runs for it: it stays until replaced or dismissed.
        QVERIFY(!bar->findChild<QTimer*>()->isActive());
        QVERIFY(bar->isVisible());
        bar->dismiss();
        QTRY_VERIFY(bar.isNull());
    }
}

void TestSnackBar::actionRunsAndHides() {
    int runs = 0;
    SnackBar::Options options;
    options.actionText = u"Undo"_s;
    // The callback and the signal are two separate ways to hear of the click, so each is counted
    // on its own and must fire once.
    options.onAction = [&runs] { ++runs; };
    QPointer<SnackBar> bar = SnackBar::show(m_inner, u"Deleted"_s, options);
    QSignalSpy triggered(bar.data(), &SnackBar::actionTriggered);
    auto* action = bar->findChild<QPushButton*>(u"snackBarAction"_s);
    QVERIFY(action);
    QCOMPARE(action->text(), u"Undo"_s);
    QTest::mouseClick(action, Qt::LeftButton);
    QCOMPARE(runs, 1);
    QCOMPARE(triggered.count(), 1);
    // The bar is hidden within the click itself; its deletion is waited for separately.
    QVERIFY(!bar->isVisible());
    QTRY_VERIFY(bar.isNull());
}

void TestSnackBar::newOneReplacesTheShownOne() {
    QPointer<SnackBar> first = SnackBar::show(m_inner, u"First"_s);
    // The first call names the inner widget and this one the window. Both lead to the same window,
    // which holds one bar at a time, so the first has to give way.
    QPointer<SnackBar> second = SnackBar::show(m_window.get(), u"Second"_s);
    QVERIFY(!first->isVisible());
    QVERIFY(second->isVisible());
    QCOMPARE(SnackBar::current(m_inner), second.data());
    // The old bar could still be read above, so it is deleted later than it is hidden. Counting
    // the children before that would find two.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(m_window->findChildren<SnackBar*>().size(), 1);
}

void TestSnackBar::followsTheWindowSize() {
    SnackBar* bar = SnackBar::show(m_inner, u"Resized"_s);
    m_window->resize(400, 300);
    QTRY_COMPARE(bar->geometry().bottom(), 300 - OverlayStyle::kSnackBarMargin - 1);
    // At this width the bar fills the window between the two side margins, even with a short text.
    QCOMPARE(bar->width(), 400 - 2 * OverlayStyle::kSnackBarMargin);
}

void TestSnackBar::staysAboveALaterSheet() {
    SnackBar* bar = SnackBar::show(m_inner, u"Saved"_s);
    BottomSheet::Options options;
    // Without an animation the sheet is in place at once, and the stacking order is the only thing
    // left to wait for.
    options.animation = std::chrono::milliseconds(0);
    BottomSheet* sheet = BottomSheet::show(m_inner, new QWidget, options);
    // Right after show() the sheet is on top; the bar comes back above it only once events have
    // run, hence the retrying check that follows.
    QCOMPARE(m_window->children().last(), sheet);
    // Children are stacked in list order: the last one is drawn on top.
    QTRY_COMPARE(m_window->children().last(), bar);
    // childAt() returns the deepest child at that point, which may be the label inside the bar, so
    // a descendant counts as a hit too.
    QWidget* hit = m_window->childAt(bar->geometry().center());
    QVERIFY(hit == bar || bar->isAncestorOf(hit));
}

void TestSnackBar::aDotStandsBeforeTheText_data() {
    addDirectionRows();
}

// A message may carry a coloured dot of its kind, drawn before its text and over a styled panel.
void TestSnackBar::aDotStandsBeforeTheText() {
    QFETCH(Qt::LayoutDirection, direction);
    // Set before the bar is made, so that the bar inherits the direction from its parent window.
    m_window->setLayoutDirection(direction);
    SnackBar::Options options;
    options.dot = QColor(0xDC, 0x26, 0x26);
    SnackBar* bar = SnackBar::showStyled(m_inner, u"Could not save"_s, Qt::white, Qt::black, 12, options);
    QVERIFY(bar);
    auto* dot = bar->findChild<QWidget*>(u"snackBarDot"_s);
    QVERIFY(dot);
    QVERIFY(dot->isVisible());
    auto* text = bar->findChild<QLabel*>(u"snackBarText"_s);
    // Before the text means on the side where reading starts: left of it in a left-to-right
    // layout, right of it in the other.
    if (direction == Qt::LeftToRight)
        QVERIFY(dot->geometry().right() < text->geometry().left());
    else
        QVERIFY(dot->geometry().left() > text->geometry().right());
    // The bar is rendered to an image, which proves that the dot is really painted. Its centre is
    // sampled, away from any blended edge, and the widget position serves directly as the pixel
    // position.
    const QImage drawn = bar->grab().toImage();
    QCOMPARE(drawn.pixelColor(dot->geometry().center()), options.dot);

    // Without a colour there is no dot.
    SnackBar* plain = SnackBar::show(m_inner, u"Saved"_s);
    QCOMPARE(plain->findChild<QWidget*>(u"snackBarDot"_s), nullptr);
}

QTEST_MAIN(TestSnackBar)
#include "tst_ui_snack_bar.moc"
