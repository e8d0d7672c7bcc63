/*
 * Last stop for exceptions from coroutines that nobody awaits: the message goes to the handler or,
 * failing that, to the log. A task that is already running is sent through runGuarded() as well,
 * so both ways of starting end in report().
 */
#include "platform/ui/coroutine_guard.h"

#include "client/backend_error.h"
#include "platform/ui/snack_bar.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace CoroutineGuard {

QString unknownErrorMessage() {
    return ::unknownErrorMessage();
}

QString describe(std::exception_ptr error) {
    return describeError(std::move(error));
}

void report(const QPointer<QObject>& context, bool hadContext, const QString& message,
            const ErrorHandler& onError) {
    // A null QPointer alone cannot tell a context that has died from one that was never given;
    // hadContext can.
    if (hadContext && !context) {
        qWarning("Error after its screen was gone: %s", qUtf8Printable(message));
        return;
    }
    if (!onError) {
        qWarning("Unhandled error: %s", qUtf8Printable(message));
        return;
    }
    // Nothing may escape from here: the wrapper's task has no one to hand it to.
    try {
        onError(message);
    } catch (...) {
        qWarning("The error handler failed while reporting: %s", qUtf8Printable(message));
    }
}

} // namespace CoroutineGuard

void startGuarded(QObject* context, QCoro::Task<void> task, ErrorHandler onError) {
    // The callable can give its task away only once, which is enough because guard() invokes it
    // once.
    runGuarded(
        context, [task = std::move(task)]() mutable { return std::move(task); }, std::move(onError));
}

ErrorHandler snackBarErrors(QWidget* widget) {
    return [target = QPointer<QWidget>(widget)](const QString& message) {
        if (target) {
            SnackBar::show(target, message);
        }
    };
}
