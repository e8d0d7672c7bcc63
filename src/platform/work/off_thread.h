#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include <QObject>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

// Runs one piece of work on a thread of a small pool kept for it and tells the thread that started
// it when the work is over, through finished(). Nothing is shared with the work but what it was
// given. A pool rather than a thread per piece: making and ending a thread cost more than
// converting a page of rows.
class ThreadWork : public QObject {
    Q_OBJECT

public:
    explicit ThreadWork(QObject* parent = nullptr);
    ~ThreadWork() override;
    void start(std::function<void()> work);

signals:
    void finished();

private:
    struct Relay;
    std::shared_ptr<Relay> m_relay;
};

// `work()` computed away from the caller's thread, which goes on serving its events meanwhile; the
// coroutine resumes on the caller's thread with the result, or with what the work threw. The work
// must own everything it reads (copies of implicitly shared values are fine).
template <class Work>
QCoro::Task<std::invoke_result_t<Work>> offThread(Work work) {
    using Result = std::invoke_result_t<Work>;
    // Shared with the thread, so an abandoned wait leaves nothing dangling.
    struct Outcome {
        std::optional<Result> value;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    ThreadWork waiter;
    waiter.start([work = std::move(work), outcome]() mutable {
        try {
            outcome->value.emplace(work());
        } catch (...) {
            outcome->error = std::current_exception();
        }
    });
    co_await qCoro(&waiter, &ThreadWork::finished);
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return std::move(*outcome->value);
}
