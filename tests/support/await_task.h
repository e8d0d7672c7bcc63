#pragma once

#include <exception>
#include <optional>
#include <type_traits>

#include <qcoro/qcorotask.h>

// QCoro::waitFor of QCoro 0.8 never returns when the task throws; these wait through a coroutine
// that catches, then rethrow here, so a failing call fails the test instead of hanging it.
namespace TestAwait {

template <class T>
QCoro::Task<void> settle(QCoro::Task<T> task, std::optional<T>& value, std::exception_ptr& error) {
    try {
        value.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
}

inline QCoro::Task<void> settle(QCoro::Task<void> task, std::exception_ptr& error) {
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
}

} // namespace TestAwait

template <class T>
T await(QCoro::Task<T> task) {
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(TestAwait::settle(std::move(task), error));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> value;
        QCoro::waitFor(TestAwait::settle(std::move(task), value, error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
}
