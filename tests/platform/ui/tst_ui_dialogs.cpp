/*
 * Opens confirmation and message boxes over a real window, answers them by click, key or close,
 * and checks the reported outcome. The calls return while the box is still open, so a test can
 * drive the box and afterwards read the answer from a callback or a task. Confirmation boxes are
 * found by object name beneath their parent, while info and error hand back theirs. The boxes are
 * tracked in QPointer where the test has to see that they delete themselves once answered.
 */
#include "platform/ui/dialogs.h"

#include <memory>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Searches all descendants and gives null when no such box is open, so callers verify the result
// before using it.
QMessageBox* openBox(QWidget* parent, const QString& name) {
    return parent->findChild<QMessageBox*>(name);
}

// Answer an open confirm dialog the way a user would.
void answer(QMessageBox* box, const QString& how) {
    if (how == u"confirm") {
        QTest::mouseClick(box->findChild<QPushButton*>(u"dialogConfirm"_s), Qt::LeftButton);
    } else if (how == u"cancel") {
        QTest::mouseClick(box->findChild<QPushButton*>(u"dialogCancel"_s), Qt::LeftButton);
    } else if (how == u"esc") {
        QTest::keyClick(box, Qt::Key_Escape);
    } else {
        // Stands for the window's own close button; the tables reach it with the word "close".
        box->close();
    }
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void init();
    // A box that a failed test left open is deleted here with the window.
    void cleanup() { m_window.reset(); }

    void confirmCallback_data();
    void confirmCallback();
    void confirmCoroutine_data();
    void confirmCoroutine();
    void confirmCoroutineEndsWhenTheParentGoes();
    void messagesShowPlainTextAndDeleteThemselves_data();
    void messagesShowPlainTextAndDeleteThemselves();

private:
    std::unique_ptr<QWidget> m_window;
};

void TestDialogs::init() {
    m_window = std::make_unique<QWidget>();
    m_window->resize(400, 300);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestDialogs::confirmCallback_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("confirmed");
    QTest::addRow("confirm button") << u"confirm"_s << true;
    QTest::addRow("cancel button") << u"cancel"_s << false;
    // Esc and closing the window count as a refusal, so the action is carried out only after a
    // click on the confirm button.
    QTest::addRow("Esc") << u"esc"_s << false;
    QTest::addRow("closed") << u"close"_s << false;
}

void TestDialogs::confirmCallback() {
    QFETCH(QString, how);
    QFETCH(bool, confirmed);
    QList<bool> answers;
    // The tags in the question test the escaping: they must come back unchanged and not turn the
    // text bold.
    Dialogs::confirm(m_window.get(), u"Delete"_s, u"Delete <b>it</b>?"_s, u"Delete"_s, u"Keep"_s,
                     [&answers](bool yes) { answers.append(yes); });
    QPointer<QMessageBox> box = openBox(m_window.get(), u"confirmDialog"_s);
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->text(), u"Delete <b>it</b>?"_s);
    QCOMPARE(box->findChild<QPushButton*>(u"dialogConfirm"_s)->text(), u"Delete"_s);
    QCOMPARE(box->findChild<QPushButton*>(u"dialogCancel"_s)->text(), u"Keep"_s);
    QVERIFY(answers.isEmpty()); // open() returned at once, no nested loop

    answer(box, how);
    // Comparing the whole list also proves that the callback ran exactly once, and that it did so
    // before the click returned.
    QCOMPARE(answers, QList<bool>{confirmed});
    QTRY_VERIFY(box.isNull());
}

// Two kinds with four answers each give eight rows. The prefix keeps the row names distinct.
void TestDialogs::confirmCoroutine_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("deletes");
    for (const bool deletes : {false, true}) {
        const char* kind = deletes ? "deletion, " : "";
        QTest::addRow("%sconfirm button", kind) << u"confirm"_s << true << deletes;
        QTest::addRow("%scancel button", kind) << u"cancel"_s << false << deletes;
        QTest::addRow("%sEsc", kind) << u"esc"_s << false << deletes;
        QTest::addRow("%sclosed", kind) << u"close"_s << false << deletes;
    }
}

// A deletion asks the same way; its confirm button is drawn red with a bin, and a bin stands for the
// question mark.
void TestDialogs::confirmCoroutine() {
    QFETCH(QString, how);
    QFETCH(bool, confirmed);
    QFETCH(bool, deletes);
    // Leaving out the callback selects the form that returns a task. The box is already open when
    // the call returns, before anything awaits the task.
    QCoro::Task<bool> task =
        deletes ? Dialogs::confirmDelete(m_window.get(), u"Delete"_s, u"Delete it?"_s, u"Delete"_s, u"Keep"_s)
                : Dialogs::confirm(m_window.get(), u"Leave"_s, u"Leave the form?"_s, u"Leave"_s, u"Stay"_s);
    QPointer<QMessageBox> box = openBox(m_window.get(), u"confirmDialog"_s);
    QVERIFY(box);
    QVERIFY(!task.isReady());
    auto* yes = box->findChild<QPushButton*>(u"dialogConfirm"_s);
    QCOMPARE(yes->icon().isNull(), !deletes);
    QCOMPARE(box->icon() == QMessageBox::Question, !deletes);
    if (deletes)
        QVERIFY(!box->iconPixmap().isNull());
    const QImage drawn = yes->grab().toImage();
    // Five pixels in from the left at half height lands on the button's background, beside its
    // icon and label.
    const QColor edge = drawn.pixelColor(5, drawn.height() / 2);
    // Limits are used because the exact shade isn't what matters: (200, 40, 40) counts as red,
    // while a light grey of (240, 240, 240) fails on green and blue.
    QCOMPARE(edge.red() > 180 && edge.green() < 80 && edge.blue() < 80, deletes);
    answer(box, how);
    // Runs an event loop until the task is done, so an answer delivered through queued events
    // arrives too.
    QCOMPARE(QCoro::waitFor(task), confirmed);
    QTRY_VERIFY(box.isNull());
}

void TestDialogs::confirmCoroutineEndsWhenTheParentGoes() {
    // A separate child serves as parent so that it can be deleted while the window stays for
    // cleanup.
    auto* parent = new QWidget(m_window.get());
    QCoro::Task<bool> task = Dialogs::confirm(parent, u"Leave"_s, u"Leave?"_s, u"Leave"_s, u"Stay"_s);
    QVERIFY(openBox(parent, u"confirmDialog"_s));
    // This destroys the box without an answer. The task must still finish, as "no", or the code
    // awaiting it would hang.
    delete parent;
    QCOMPARE(QCoro::waitFor(task), false);
}

void TestDialogs::messagesShowPlainTextAndDeleteThemselves_data() {
    QTest::addColumn<bool>("isError");
    QTest::addColumn<QString>("okText");
    QTest::addRow("info, standard button") << false << QString();
    QTest::addRow("info, own button") << false << u"Got it"_s;
    QTest::addRow("error") << true << u"Close"_s;
}

void TestDialogs::messagesShowPlainTextAndDeleteThemselves() {
    QFETCH(bool, isError);
    QFETCH(QString, okText);
    int done = 0;
    auto finished = [&done] { ++done; };
    QPointer<QMessageBox> box =
        isError ? Dialogs::error(m_window.get(), u"Error"_s, u"<i>Failed</i>"_s, okText, finished)
                : Dialogs::info(m_window.get(), u"Info"_s, u"<i>Saved</i>"_s, okText, finished);
    QVERIFY(box);
    QCOMPARE(box->objectName(), isError ? u"errorDialog"_s : u"infoDialog"_s);
    QCOMPARE(box->icon(), isError ? QMessageBox::Critical : QMessageBox::Information);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QVERIFY(box->isVisible());
    auto* ok = box->findChild<QPushButton*>(u"dialogOk"_s);
    QVERIFY(ok);
    // With no text given the box uses its standard button, whose label depends on platform and
    // language, so it isn't compared.
    if (!okText.isEmpty()) {
        QCOMPARE(ok->text(), okText);
    }
    QTest::mouseClick(ok, Qt::LeftButton);
    // The callback has run once by the time the click returns; only the deletion of the box comes
    // later.
    QCOMPARE(done, 1);
    QTRY_VERIFY(box.isNull());
}

QTEST_MAIN(TestDialogs)
#include "tst_ui_dialogs.moc"
