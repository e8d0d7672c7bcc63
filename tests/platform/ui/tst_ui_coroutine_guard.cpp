/*
 * Checks that an error thrown in a coroutine under runGuarded or startGuarded ends up as text in a
 * handler, whether it is thrown at once or after a wait. failAfter throws the chosen kind of
 * error, and Gate provides the signal that it may wait for. A test starts the guard, emits opened
 * to resume the coroutine and then compares what was recorded. The order matters, as a signal
 * emitted before the coroutine waits would be missed. The gate and the recording variables are
 * locals used by reference, so they have to live until the coroutine has finished.
 */
#include "client/backend_error.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/snack_bar.h"

#include <memory>
#include <stdexcept>

#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

namespace {

// Lets a test decide when a waiting coroutine goes on.
class Gate : public QObject {
    Q_OBJECT

signals:
    void opened();
};

// A null gate means fail without suspending, and a kind that matches no branch completes normally.
// The kind is taken by value so that the coroutine has its own copy after the wait.
QCoro::Task<void> failAfter(Gate* gate, QString kind) {
    if (gate) {
        co_await qCoro(gate, &Gate::opened);
    }
    if (kind == u"runtime") {
        throw std::runtime_error("Could not load the records.");
    } else if (kind == u"backend") {
        // The handler is expected to receive the second argument alone, without the code in front
        // of it.
        throw BackendError(u"42501"_s, u"You may not change this record."_s);
    } else if (kind == u"other") {
        // An int has no what(), so the guard can't take a text from it and has to fall back on
        // unknownErrorMessage().
        throw 42;
    }
}

} // namespace

class TestCoroutineGuard : public QObject {
    Q_OBJECT

private slots:
    void errorsReachTheHandler_data();
    void errorsReachTheHandler();
    void lambdaCapturesOutliveTheWait();
    void goneContextOnlyLogs();
    void startGuardedCatchesARunningTask();
    void snackBarHandlerShowsTheMessage();
};

void TestCoroutineGuard::errorsReachTheHandler_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("waits");
    QTest::addColumn<QString>("message");
    const QString unknown = CoroutineGuard::unknownErrorMessage();
    for (bool waits : {false, true}) {
        const char* when = waits ? "after a wait" : "at once";
        QTest::addRow("std::exception, %s", when)
            << u"runtime"_s << waits << u"Could not load the records."_s;
        QTest::addRow("BackendError, %s", when)
            << u"backend"_s << waits << u"You may not change this record."_s;
        QTest::addRow("not an exception class, %s", when) << u"other"_s << waits << unknown;
        // The null string stands for "no error expected"; the test asks isNull(), so an empty but
        // non-null string would not do.
        QTest::addRow("no error, %s", when) << u"none"_s << waits << QString();
    }
}

void TestCoroutineGuard::errorsReachTheHandler() {
    QFETCH(QString, kind);
    QFETCH(bool, waits);
    QFETCH(QString, message);
    QObject context;
    Gate gate;
    QStringList errors;
    bool finished = false;
    runGuarded(
        &context,
        [&]() -> QCoro::Task<void> {
            // An exception leaves the lambda here, so finished becomes true only when failAfter
            // returned normally.
            co_await failAfter(waits ? &gate : nullptr, kind);
            finished = true;
        },
        [&errors](const QString& text) { errors.append(text); });
    if (waits) {
        // runGuarded has returned while the coroutine is suspended, so nothing may have been
        // reported yet.
        QVERIFY(errors.isEmpty());
        emit gate.opened();
    }
    const QStringList expected = message.isNull() ? QStringList() : QStringList{message};
    QTRY_COMPARE(errors, expected);
    QTRY_COMPARE(finished, message.isNull());
}

void TestCoroutineGuard::lambdaCapturesOutliveTheWait() {
    QObject context;
    Gate gate;
    QStringList errors;
    QString seen;
    {
        // The lambda is a temporary of this block; the guard keeps it alive across the wait.
        auto text = std::make_shared<QString>(u"kept"_s);
        runGuarded(
            &context,
            [text, &gate, &seen]() -> QCoro::Task<void> {
                // Captures live in the lambda object and not in the coroutine frame, so reading
                // text after this wait works only if the lambda still exists.
                co_await qCoro(&gate, &Gate::opened);
                seen = *text;
            },
            [&errors](const QString& e) { errors.append(e); });
    }
    emit gate.opened();
    QTRY_COMPARE(seen, u"kept"_s);
    QVERIFY(errors.isEmpty());
}

void TestCoroutineGuard::goneContextOnlyLogs() {
    auto context = std::make_unique<QObject>();
    Gate gate;
    int handled = 0;
    bool resumed = false;
    runGuarded(
        context.get(),
        [&]() -> QCoro::Task<void> {
            co_await qCoro(&gate, &Gate::opened);
            // Shows that the coroutine does go on after its context is gone; only the handler is
            // skipped.
            resumed = true;
            throw std::runtime_error("Too late.");
        },
        [&handled](const QString&) { ++handled; });
    context.reset();
    // Has to be set before the emit, and it fails the test if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Too late\\."_s));
    emit gate.opened();
    QTRY_VERIFY(resumed);
    QCOMPARE(handled, 0);
}

void TestCoroutineGuard::startGuardedCatchesARunningTask() {
    QObject context;
    Gate gate;
    QStringList errors;
    // QCoro tasks start running when called, so the guard receives one that is already waiting at
    // the gate.
    startGuarded(&context, failAfter(&gate, u"runtime"_s), [&errors](const QString& e) { errors.append(e); });
    emit gate.opened();
    QTRY_COMPARE(errors, QStringList{u"Could not load the records."_s});
}

void TestCoroutineGuard::snackBarHandlerShowsTheMessage() {
    QWidget window;
    auto* screen = new QWidget(&window);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    runGuarded(
        screen, [] { return failAfter(nullptr, u"backend"_s); }, snackBarErrors(screen));
    // Looked up without a retry because the error is thrown without a wait. The handler was given
    // the inner widget, but the bar belongs to its window.
    SnackBar* bar = SnackBar::current(&window);
    QVERIFY(bar);
    QCOMPARE(bar->text(), u"You may not change this record."_s);
}

QTEST_MAIN(TestCoroutineGuard)
#include "tst_ui_coroutine_guard.moc"
