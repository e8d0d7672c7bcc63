#pragma once

#include "platform/store/schema.h"
#include "platform/store/store_connection.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

// The embedded store: one SQLite file, worked on by one worker thread of its own so the UI thread
// never waits on a query. Callers hand it a function of the connection and co_await the result;
// exceptions thrown on the worker arrive at the awaiting coroutine unchanged.
class SqliteStore {
public:
    struct Options {
        QString path;
        Schema schema;
        // Off only for fixtures that read across users, as the hosted service-role key does.
        bool enforcePolicies = true;
    };

    // Opens (or creates) the file and brings its tables to the schema's version.
    // Throws BackendError.
    explicit SqliteStore(Options options);
    ~SqliteStore();

    const Schema& schema() const { return m_schema; }
    const QString& path() const { return m_path; }

    // Called on the worker after each commit that changed rows.
    void setChangeSink(std::function<void(StoreConnection&, QList<ChangeRecord>)> sink);

    template<class F>
    using ResultOf = std::invoke_result_t<F&, StoreConnection&>;

    // Runs `fn(connection)` on the worker thread.
    template<class F>
    QCoro::Task<ResultOf<F>> run(F fn) {
        using R = ResultOf<F>;
        using Value = std::conditional_t<std::is_void_v<R>, std::monostate, R>;
        struct Outcome {
            std::optional<Value> value;
            std::exception_ptr error;
        };
        StoreConnection* connection = m_connection.get();
        QFuture<Outcome> future = QtConcurrent::run(&m_pool, [connection, fn = std::move(fn)]() mutable {
            Outcome outcome;
            try {
                if constexpr (std::is_void_v<R>) {
                    fn(*connection);
                    outcome.value.emplace();
                } else {
                    outcome.value.emplace(fn(*connection));
                }
            } catch (...) {
                outcome.error = std::current_exception();
            }
            return outcome;
        });
        Outcome outcome = co_await future;
        if (outcome.error)
            std::rethrow_exception(outcome.error);
        if constexpr (!std::is_void_v<R>)
            co_return std::move(*outcome.value);
    }

    // Runs `fn(connection)` on the worker and waits for it: for tests, benchmarks and start-up code
    // that has no event loop yet. Never call it from a screen.
    template<class F>
    ResultOf<F> runBlocking(F fn) {
        using R = ResultOf<F>;
        StoreConnection* connection = m_connection.get();
        std::exception_ptr error;
        if constexpr (std::is_void_v<R>) {
            QtConcurrent::run(&m_pool, [&]() {
                try {
                    fn(*connection);
                } catch (...) {
                    error = std::current_exception();
                }
            }).waitForFinished();
            if (error)
                std::rethrow_exception(error);
        } else {
            std::optional<R> value;
            QtConcurrent::run(&m_pool, [&]() {
                try {
                    value.emplace(fn(*connection));
                } catch (...) {
                    error = std::current_exception();
                }
            }).waitForFinished();
            if (error)
                std::rethrow_exception(error);
            return std::move(*value);
        }
    }

private:
    void migrate(StoreConnection& connection);

    Schema m_schema;
    QString m_path;
    QThreadPool m_pool;
    std::unique_ptr<StoreConnection> m_connection;
};
