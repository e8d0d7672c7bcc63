#pragma once

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

// Starting coroutines from slots, timers and buttons.
//
// A coroutine started from a slot has nobody to co_await it, so an exception it throws would vanish
// inside its task. runGuarded() starts it inside a wrapper that catches everything and hands the
// message to `onError` (show it there), or only logs it when the context object is gone.
//
// The guard cannot keep the widget alive across a wait. The rule stays: after every co_await in a
// widget, check a QPointer to it before touching it or its members:
//
//     runGuarded(this, [this, self = QPointer(this)]() -> QCoro::Task<void> {
//         m_save->setEnabled(false);
//         co_await m_service.save(form());
//         if (!self) co_return;
//         m_save->setEnabled(true);
//     }, [this](const QString& message) { SnackBar::show(this, message); });
using ErrorHandler = std::function<void(const QString& message)>;

namespace CoroutineGuard {
// The text shown for an exception that carries no message of its own.
QString unknownErrorMessage();
// The message of the exception `error` holds: a BackendError's message, what() of any other
// std::exception, the unknown-error text otherwise.
QString describe(std::exception_ptr error);
// Give `message` to `onError` when the context is still there, log it otherwise.
void report(const QPointer<QObject>& context, bool hadContext, const QString& message,
            const ErrorHandler& onError);

template <class F>
QCoro::Task<void> guard(QPointer<QObject> context, bool hadContext, F makeTask, ErrorHandler onError) {
    // makeTask lives in this frame until the end, so a lambda coroutine's captures outlive its waits.
    std::exception_ptr error;
    try {
        co_await std::invoke(makeTask);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        report(context, hadContext, describe(error), onError);
    }
}
} // namespace CoroutineGuard

// Run `makeTask()` (a callable returning QCoro::Task<void>) with every exception caught and reported.
// `context` may be null: errors then always reach `onError`.
template <class F>
    requires std::is_invocable_r_v<QCoro::Task<void>, std::decay_t<F>&>
void runGuarded(QObject* context, F&& makeTask, ErrorHandler onError) {
    // The task is not kept: the coroutine runs on and frees itself when it ends.
    auto task = CoroutineGuard::guard<std::decay_t<F>>(QPointer<QObject>(context), context != nullptr,
                                                       std::forward<F>(makeTask), std::move(onError));
    Q_UNUSED(task);
}

// The same for a task that is already running.
void startGuarded(QObject* context, QCoro::Task<void> task, ErrorHandler onError);

// An error handler that shows the message in a snack bar of `widget`'s window while it lives.
ErrorHandler snackBarErrors(QWidget* widget);
