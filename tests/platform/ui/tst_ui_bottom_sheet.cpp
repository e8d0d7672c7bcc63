/*
 * Drives a bottom sheet over an 800 by 600 window with synthesised clicks, keys and drags, and
 * checks its geometry, focus, result signal and lifetime. A fresh window is built for each test,
 * and the line edit in it is both the anchor handed to BottomSheet::show and the widget that focus
 * should return to. Sheets are held in QPointer because they delete themselves after closing, so a
 * null pointer is the proof that one is gone. The spy on closed has to be attached before the
 * gesture, since with a zero animation the signal arrives during the gesture itself. Tests that
 * keep the default animation poll for the end state instead.
 */
#include "drag.h"
#include "platform/ui/bottom_sheet.h"

#include <memory>

#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Builds two stacked line edits that the tests look up by object name inside the sheet. The fixed
// height gives the panel a known lower bound, and the tests with a 150 px minimum height pass 100
// so that the content fits below it.
QWidget* form(int height = 200) {
    // Created without a parent because the sheet takes it over; closeCarriesTheResultOnce checks
    // that it is destroyed together with the sheet.
    auto* content = new QWidget;
    content->setObjectName(u"sheetContent"_s);
    content->setFixedHeight(height);
    auto* layout = new QVBoxLayout(content);
    auto* first = new QLineEdit(content);
    first->setObjectName(u"first"_s);
    auto* second = new QLineEdit(content);
    second->setObjectName(u"second"_s);
    layout->addWidget(first);
    layout->addWidget(second);
    return content;
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, and init and cleanup run
// around each row, so rows share no widgets.
class TestBottomSheet : public QObject {
    Q_OBJECT

private slots:
    void init();
    // Deleting the window also deletes the line edit and a sheet that a failed test left open, as
    // both are its children.
    void cleanup() { m_window.reset(); }

    void opensFromTheBottom();
    void scrimAndEscCloseOnlyWhenDismissible_data();
    void scrimAndEscCloseOnlyWhenDismissible();
    void closeCarriesTheResultOnce();
    void draggingTheHandle_data();
    void draggingTheHandle();
    void followsTheWindowSize();
    void tabStaysInsideTheSheet();
    void closingRestoresTheFocus();
    void typedInputIsNotThrownAwayUnasked_data();
    void typedInputIsNotThrownAwayUnasked();
    void backIsTakenByTheSheet();

private:
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window, so it dangles between cleanup and the next init.
    QLineEdit* m_below = nullptr;
};

void TestBottomSheet::init() {
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
    m_below = new QLineEdit(m_window.get());
    m_below->setObjectName(u"below"_s);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // A widget gets the keyboard focus only in an active window, so the window is shown and
    // activated before setFocus. closingRestoresTheFocus depends on this.
    QApplication::setActiveWindow(m_window.get());
    m_below->setFocus();
}

void TestBottomSheet::opensFromTheBottom() {
    // The anchor is a child widget, yet the sheet must attach itself to the whole window, as the
    // parent check below shows.
    QPointer<BottomSheet> sheet = BottomSheet::show(m_below, form());
    QVERIFY(sheet);
    QCOMPARE(sheet->parentWidget(), m_window.get());
    // The sheet widget spans the window and is itself the scrim; the part that slides is the child
    // panel.
    QCOMPARE(sheet->geometry(), m_window->rect());
    QVERIFY(sheet->isVisible());
    QVERIFY(sheet->isOpen());
    QWidget* panel = sheet->findChild<QWidget*>(u"bottomSheetPanel"_s);
    QVERIFY(panel);
    // The panel rises until its bottom edge meets the window's.
    QTRY_COMPARE(sheet->progress(), 1.0);
    // QRect::bottom() is top plus height minus one, so in a window 600 px high the last row is
    // 599.
    QCOMPARE(panel->geometry().bottom(), m_window->height() - 1);
    QVERIFY(panel->height() >= 200);
    QVERIFY(panel->width() <= OverlayStyle::kSheetMaxWidth);
    QCOMPARE(panel->geometry().center().x(), m_window->rect().center().x());
    QVERIFY(sheet->findChild<QWidget*>(u"sheetContent"_s)->isVisible());
    // The options default to a sheet that can't be dragged, and then no handle is created at all.
    QCOMPARE(sheet->findChild<QWidget*>(u"bottomSheetHandle"_s), nullptr);
    // The sheet can be found from a widget nested deep in its content, not just from the content
    // root.
    QCOMPARE(BottomSheet::of(sheet->findChild<QWidget*>(u"first"_s)), sheet.data());
}

void TestBottomSheet::scrimAndEscCloseOnlyWhenDismissible_data() {
    QTest::addColumn<bool>("dismissible");
    QTest::addColumn<bool>("byEsc");
    QTest::addRow("dismissible, scrim") << true << false;
    QTest::addRow("dismissible, Esc") << true << true;
    QTest::addRow("modal, scrim") << false << false;
    QTest::addRow("modal, Esc") << false << true;
}

void TestBottomSheet::scrimAndEscCloseOnlyWhenDismissible() {
    QFETCH(bool, dismissible);
    QFETCH(bool, byEsc);
    BottomSheet::Options options;
    options.dismissible = dismissible;
    // Without an animation, closing emits within the click or key press, so the count can be read
    // on the next line.
    options.animation = 0ms;
    QPointer<BottomSheet> sheet = BottomSheet::show(m_below, form(), options);
    QSignalSpy closed(sheet.data(), &BottomSheet::closed);
    QCOMPARE(sheet->isDismissible(), dismissible);

    // A press on the panel itself never closes it.
    QTest::mouseClick(sheet->panel(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(closed.count(), 0);

    if (byEsc) {
        // The key goes to a field inside the content, so the sheet has to pick up Esc from a
        // descendant.
        QTest::keyClick(sheet->findChild<QWidget*>(u"first"_s), Qt::Key_Escape);
    } else {
        // The point is in sheet coordinates near the top left corner, well above the panel at the
        // bottom, so it hits the scrim.
        QTest::mouseClick(sheet.data(), Qt::LeftButton, {}, QPoint(10, 10));
    }
    if (dismissible) {
        QCOMPARE(closed.count(), 1);
        // A dismissal carries an empty QVariant, which lets the caller tell it from a picked
        // result.
        QCOMPARE(closed.at(0).at(0).value<QVariant>(), QVariant());
        // The signal comes first and the deletion on a later turn of the event loop, hence the
        // retry.
        QTRY_VERIFY(sheet.isNull());
    } else {
        // Lets queued events run once, so that a close that was merely postponed would still be
        // caught by the count.
        QTest::qWait(0);
        QCOMPARE(closed.count(), 0);
        QVERIFY(sheet && sheet->isVisible());
        // The dismissible option governs the user's gestures; a call to close() works on a modal
        // sheet too.
        sheet->close();
        QTRY_VERIFY(sheet.isNull());
    }
}

void TestBottomSheet::closeCarriesTheResultOnce() {
    QPointer<QWidget> content = form();
    QPointer<BottomSheet> sheet = BottomSheet::show(m_below, content);
    QSignalSpy closed(sheet.data(), &BottomSheet::closed);
    // Closed while still rising: it turns back from where it is.
    sheet->close(u"picked"_s);
    // The first result stands: this second call neither replaces "picked" nor adds another signal.
    sheet->close(u"again"_s);
    QVERIFY(sheet->isVisible());
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).toString(), u"picked"_s);
    QTRY_VERIFY(sheet.isNull());
    QVERIFY(content.isNull()); // the content went with it
}

void TestBottomSheet::draggingTheHandle_data() {
    QTest::addColumn<bool>("dismissible");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<double>("fraction");
    // Window height 600: opens at half (300 px), min a quarter (150 px), max 0.8 (480 px).
    QTest::addRow("a little down stays there") << true << 60 << false << 0.4;
    // The drag distance is positive downwards, so -120 adds to the height: 300 + 120 = 420 px, and
    // 420 / 600 = 0.7.
    QTest::addRow("up grows it") << true << -120 << false << 0.7;
    // 300 + 400 = 700 px would exceed the limit, so the height is held at 480 px, or 0.8.
    QTest::addRow("far up stops at the maximum") << true << -400 << false << 0.8;
    // 300 - 200 = 100 px lies under the 150 px minimum. The 0.0 is a filler, because the test
    // returns before comparing fractions when the sheet closes.
    QTest::addRow("down past the minimum closes") << true << 200 << true << 0.0;
    // The same 100 px, but a modal sheet may not close by gesture, so it goes to 150 / 600 = 0.25.
    QTest::addRow("modal: past the minimum springs to it") << false << 200 << false << 0.25;
}

void TestBottomSheet::draggingTheHandle() {
    QFETCH(bool, dismissible);
    QFETCH(int, dy);
    QFETCH(bool, closes);
    QFETCH(double, fraction);
    BottomSheet::Options options;
    options.draggable = true;
    options.dismissible = dismissible;
    options.minFraction = 0.25;
    options.initialFraction = 0.5;
    options.maxFraction = 0.8;
    QPointer<BottomSheet> sheet = BottomSheet::show(m_below, form(100), options);
    // The handle moves with the rising panel, so the drag waits until the sheet has come to rest.
    QTRY_COMPARE(sheet->progress(), 1.0);
    QCOMPARE(sheet->heightFraction(), 0.5);
    QSignalSpy closed(sheet.data(), &BottomSheet::closed);

    QWidget* handle = sheet->findChild<QWidget*>(u"bottomSheetHandle"_s);
    QVERIFY(handle && handle->isVisible());
    dragBy(handle, handle->rect().center(), QPoint(0, dy));
    if (closes) {
        QTRY_COMPARE(closed.count(), 1);
        QTRY_VERIFY(sheet.isNull());
        return;
    }
    QCOMPARE(closed.count(), 0);
    QCOMPARE(sheet->heightFraction(), fraction);
    // Resizing moves the top edge; the panel stays fixed to the window's bottom at each height.
    QCOMPARE(sheet->panel()->geometry().bottom(), m_window->height() - 1);
}

void TestBottomSheet::followsTheWindowSize() {
    BottomSheet::Options options;
    options.draggable = true;
    options.initialFraction = 0.5;
    options.animation = 0ms;
    QPointer<BottomSheet> sheet = BottomSheet::show(m_below, form(), options);
    // The sheet keeps its fraction, not its pixel height: half of 1000 is 500 px, where it had 300
    // before. The new width of 500 is filled completely.
    m_window->resize(500, 1000);
    // The resize reaches the sheet through events, so this is polled first and the panel checks
    // follow once it has arrived.
    QTRY_COMPARE(sheet->geometry(), m_window->rect());
    QCOMPARE(sheet->panel()->height(), 500);
    QCOMPARE(sheet->panel()->width(), 500);
    QCOMPARE(sheet->panel()->geometry().bottom(), 999);
}

// The line edit below is in the same window and takes focus too, so plain Qt tabbing could leave
// the sheet. Tab on the last field must wrap to the first, and Backtab on the first to the last.
void TestBottomSheet::tabStaysInsideTheSheet() {
    BottomSheet::Options options;
    options.animation = 0ms;
    QPointer<BottomSheet> sheet = BottomSheet::show(m_below, form(), options);
    auto* first = sheet->findChild<QWidget*>(u"first"_s);
    auto* second = sheet->findChild<QWidget*>(u"second"_s);
    // Opening moves the focus to the first field of the content without help from the test.
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), second);
    QTest::keyClick(second, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), second);
}

void TestBottomSheet::closingRestoresTheFocus() {
    BottomSheet::Options options;
    options.animation = 0ms;
    // The sheet can give back only what it found, so the test makes sure the field below holds the
    // focus before opening.
    QTRY_COMPARE(QApplication::focusWidget(), m_below);
    QPointer<BottomSheet> sheet = BottomSheet::show(m_below, form(), options);
    QVERIFY(QApplication::focusWidget() != m_below);
    sheet->close();
    // Read without a retry: with no animation the focus is back by the time close() returns.
    QCOMPARE(QApplication::focusWidget(), m_below);
}

// Five gestures with three cases each give 15 rows. With nothing typed no question appears, so
// discard has no effect there.
void TestBottomSheet::typedInputIsNotThrownAwayUnasked_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("discard");
    for (const QString& gesture : {u"esc"_s, u"scrim"_s, u"alt+left"_s, u"mouse back"_s, u"drag down"_s}) {
        // Kept in a named variable so that the pointer from constData() stays valid for the three
        // addRow calls.
        const QByteArray name = gesture.toUtf8();
        QTest::addRow("%s, nothing typed", name.constData()) << gesture << false << false;
        QTest::addRow("%s, keep editing", name.constData()) << gesture << true << false;
        QTest::addRow("%s, discard", name.constData()) << gesture << true << true;
    }
}

void TestBottomSheet::typedInputIsNotThrownAwayUnasked() {
    QFETCH(QString, gesture);
    QFETCH(bool, typed);
    QFETCH(bool, discard);
    BottomSheet::Options options;
    options.draggable = true;
    options.minFraction = 0.25;
    options.initialFraction = 0.5;
    options.animation = 0ms;
    QPointer<BottomSheet> sheet = BottomSheet::show(m_below, form(100), options);
    // The predicate below captures this raw pointer, which holds as long as the sheet does, since
    // the field belongs to its content.
    auto* first = sheet->findChild<QLineEdit*>(u"first"_s);
    // The content's own notion of unsaved input: here, anything in its first field.
    sheet->setUnsavedInput([first] { return !first->text().isEmpty(); },
                           {u"Discard?"_s, u"Your changes will be lost."_s, u"Discard"_s, u"Keep editing"_s});
    QSignalSpy closed(sheet.data(), &BottomSheet::closed);
    if (typed) {
        QTest::keyClicks(first, u"Soap"_s);
    }

    if (gesture == u"esc"_s) {
        QTest::keyClick(first, Qt::Key_Escape);
    } else if (gesture == u"scrim"_s) {
        QTest::mouseClick(sheet.data(), Qt::LeftButton, {}, QPoint(10, 10));
    } else if (gesture == u"alt+left"_s) {
        QTest::keyClick(first, Qt::Key_Left, Qt::AltModifier);
    } else if (gesture == u"mouse back"_s) {
        // A left click at this spot does nothing, but the mouse's back button counts as going back
        // even over the panel.
        QTest::mouseClick(sheet->panel(), Qt::BackButton, {}, QPoint(5, 5));
    } else {
        QWidget* handle = sheet->findChild<QWidget*>(u"bottomSheetHandle"_s);
        // 300 - 250 = 50 px is below the 150 px minimum, so letting go here asks to close.
        dragBy(handle, handle->rect().center(), QPoint(0, 250));
    }

    if (!typed) {
        QCOMPARE(closed.count(), 1);
        QVERIFY(!m_window->findChild<QMessageBox*>(u"confirmDialog"_s));
        QTRY_VERIFY(sheet.isNull());
        return;
    }
    QMessageBox* question = m_window->findChild<QMessageBox*>(u"confirmDialog"_s);
    QVERIFY(question);
    QTRY_VERIFY(question->isVisible());
    QVERIFY(sheet->isAskingToDiscard());
    QCOMPARE(question->text(), u"Your changes will be lost."_s);
    QCOMPARE(closed.count(), 0);
    // Asked once: a second gesture while the question is open adds none.
    sheet->dismiss();
    // The box is searched from the window down, so a second question opened anywhere beneath it
    // would be counted.
    QCOMPARE(m_window->findChildren<QMessageBox*>(u"confirmDialog"_s).size(), 1);

    auto* answer = question->findChild<QPushButton*>(discard ? u"dialogConfirm"_s : u"dialogCancel"_s);
    QCOMPARE(answer->text(), discard ? u"Discard"_s : u"Keep editing"_s);
    QTest::mouseClick(answer, Qt::LeftButton);
    if (discard) {
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).value<QVariant>(), QVariant());
        QTRY_VERIFY(sheet.isNull());
        return;
    }
    // Runs pending deleteLater calls now, so that a sheet wrongly scheduled for deletion would be
    // null in the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(closed.count(), 0);
    QVERIFY(sheet && sheet->isVisible());
    QVERIFY(!sheet->isAskingToDiscard());
    QCOMPARE(first->text(), u"Soap"_s);
    // After the downward drag the panel was at 50 px, so keeping the input must also bring it back
    // to at least the minimum. The slack of 0.01 is 6 px of 600 and absorbs rounding.
    QVERIFY(sheet->heightFraction() >= options.minFraction - 0.01);
    // Closing after a save never asks.
    sheet->close(true);
    QCOMPARE(closed.count(), 1);
    // A box that still exists but is hidden passes as well, since only a visible one would be a
    // question.
    QVERIFY(!m_window->findChild<QMessageBox*>(u"confirmDialog"_s) ||
            !m_window->findChild<QMessageBox*>(u"confirmDialog"_s)->isVisible());
}

void TestBottomSheet::backIsTakenByTheSheet() {
    // Alt+Left and the back key close the sheet; the window below never sees them.
    BottomSheet::Options options;
    options.animation = 0ms;
    int reachedBelow = 0;
    // Key presses that a child ignores travel up to its parent, so a filter on the window sees
    // what the sheet let through.
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c)
            : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            // The modifier's own press may travel on; the back keys must not.
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() != Qt::Key_Alt)
                ++*count;
            // The filter only counts; returning false lets the event go on as it would without it.
            return false;
        }
    } counter(&reachedBelow);
    m_window->installEventFilter(&counter);
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Left, Qt::AltModifier}, std::pair{Qt::Key_Back, Qt::NoModifier}}) {
        QPointer<BottomSheet> sheet = BottomSheet::show(m_below, form(), options);
        QSignalSpy closed(sheet.data(), &BottomSheet::closed);
        QTest::keyClick(sheet->findChild<QWidget*>(u"first"_s), key, modifiers);
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(sheet.isNull());
    }
    m_window->removeEventFilter(&counter);
    QCOMPARE(reachedBelow, 0);
}

// The test class is declared in a .cpp file, so its moc output is included after the class to
// compile the slots' metadata.
QTEST_MAIN(TestBottomSheet)
#include "tst_ui_bottom_sheet.moc"
