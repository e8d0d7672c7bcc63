#pragma once

#include "platform/store/schema.h"
#include "platform/store/store_connection.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include <QDateTime>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QSemaphore>
#include <qcoro/qcorotask.h>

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

    // Opens (or creates) the file and brings its tables to the schema's version. A file that
    // cannot be used throws StoreFileError; an empty one counts as damaged, never as new.
    explicit SqliteStore(Options options);
    ~SqliteStore();

    const Schema& schema() const { return m_schema; }
    const QString& path() const { return m_path; }

    // Renames a damaged store file and its journal beside it (`<name>.damaged-<UTC time>`), so a
    // fresh store can start; never deletes or overwrites a file. The new name; throws
    // StoreFileError when a rename fails.
    static QString setAside(const QString& path, const QDateTime& now);
    // Whether the file at `path` was written by an earlier version, so that opening it first brings
    // it up to date (which can take seconds on a large store). Read from the file's header alone.
    static bool needsUpgrade(const QString& path, const Schema& schema);
    // Brings such a file up to date on the calling thread, so a start-up can show that it is busy
    // meanwhile. Any trouble is left for the opening, which meets it again and reports it.
    static void upgrade(const QString& path, const Schema& schema);

    // Called on the worker after each commit that changed rows.
    void setChangeSink(std::function<void(StoreConnection&, QList<ChangeRecord>)> sink);

    template <class F>
    using ResultOf = std::invoke_result_t<F&, StoreConnection&>;

    // Runs `fn(connection)` on the worker thread; the awaiting coroutine resumes on its own thread.
    template <class F>
    QCoro::Task<ResultOf<F>> run(F fn) {
        // A named awaiter, handed over as an rvalue: GCC 12 makes a temporary of its own from an
        // awaiter that the promise hands back by reference, and so needs to move it.
        Awaiter<F> awaiter(*this, std::move(fn));
        co_return co_await std::move(awaiter);
    }

    // Runs `fn(connection)` on the worker and waits for it: for tests, benchmarks and start-up code
    // that has no event loop yet. Never call it from a screen. Called from work already on the
    // worker, it runs `fn` there and then.
    template <class F>
    ResultOf<F> runBlocking(F fn) {
        if (t_running == this)
            return fn(*m_connection);
        auto handoff = std::make_shared<Handoff<ResultOf<F>>>();
        QSemaphore done;
        handoff->done = &done;
        post(std::make_unique<Job<F>>(this, std::move(fn), handoff));
        done.acquire();
        return handoff->take();
    }

private:
    // One request's work, run once on the worker thread.
    class Work {
    public:
        virtual ~Work() = default;
        virtual void run() = 0;
    };
    class Worker;

    void post(std::unique_ptr<Work> work);
    void open(bool enforcePolicies);
    static void migrate(StoreConnection& connection, const Schema& schema);

    // What the work gave, from the worker to whoever waits for it.
    template <class R>
    struct Handoff {
        std::optional<std::conditional_t<std::is_void_v<R>, std::monostate, R>> value;
        std::exception_ptr error;
        // run(): the waiting coroutine, and an object on its thread that receives the call resuming
        // it; the object is null once that call is delivered or the coroutine has gone.
        std::coroutine_handle<> waiting;
        QMutex mutex;
        QObject* context = nullptr;
        // runBlocking(): released when the work is done.
        QSemaphore* done = nullptr;

        R take() {
            if (error)
                std::rethrow_exception(error);
            if constexpr (!std::is_void_v<R>)
                return std::move(*value);
        }
        QObject* releaseContext() {
            QMutexLocker lock(&mutex);
            return std::exchange(context, nullptr);
        }
    };

    // The work as the worker runs it. One queued call wakes the waiting thread once: no future, no
    // watcher and no progress events.
    template <class F>
    class Job final : public Work {
    public:
        using R = ResultOf<F>;
        Job(const SqliteStore* store, F fn, std::shared_ptr<Handoff<R>> handoff)
            : m_store(store)
            , m_fn(std::move(fn))
            , m_handoff(std::move(handoff)) {}

        void run() override {
            Handoff<R>& handoff = *m_handoff;
            t_running = m_store;
            try {
                if constexpr (std::is_void_v<R>) {
                    (*m_fn)(*m_store->m_connection);
                    handoff.value.emplace();
                } else {
                    handoff.value.emplace((*m_fn)(*m_store->m_connection));
                }
            } catch (...) {
                handoff.error = std::current_exception();
            }
            // The work's captures end here, on the worker, before the waiting side goes on.
            m_fn.reset();
            t_running = nullptr;
            if (handoff.done) {
                handoff.done->release();
                return;
            }
            QMutexLocker lock(&handoff.mutex);
            if (handoff.context)
                QMetaObject::invokeMethod(
                    handoff.context, [target = m_handoff] { deliver(target); }, Qt::QueuedConnection);
        }

    private:
        static void deliver(const std::shared_ptr<Handoff<R>>& handoff) {
            QObject* context = handoff->releaseContext();
            if (!context)
                return;
            // It receives the call running now, so it goes once the call is over.
            context->deleteLater();
            handoff->waiting.resume();
        }

        const SqliteStore* m_store;
        std::optional<F> m_fn;
        std::shared_ptr<Handoff<R>> m_handoff;
    };

    template <class F>
    class Awaiter {
    public:
        using R = ResultOf<F>;
        Awaiter(SqliteStore& store, F fn)
            : m_store(store)
            , m_fn(std::move(fn))
            , m_handoff(std::make_shared<Handoff<R>>()) {}
        Awaiter(Awaiter&& other)
            : m_store(other.m_store)
            , m_fn(std::move(other.m_fn))
            , m_handoff(std::move(other.m_handoff)) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        Awaiter& operator=(Awaiter&&) = delete;
        // Deleting the context before its call is delivered drops the call: a coroutine destroyed
        // while it waits is never resumed.
        ~Awaiter() {
            if (m_handoff)
                delete m_handoff->releaseContext();
        }

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting) {
            m_handoff->waiting = waiting;
            m_handoff->context = new QObject; // lives on the awaiting thread
            m_store.post(std::make_unique<Job<F>>(&m_store, std::move(m_fn), m_handoff));
        }
        R await_resume() { return m_handoff->take(); }

    private:
        SqliteStore& m_store;
        F m_fn;
        std::shared_ptr<Handoff<R>> m_handoff;
    };

    // The store whose work runs on this thread now, if any.
    static inline thread_local const SqliteStore* t_running = nullptr;

    Schema m_schema;
    QString m_path;
    std::unique_ptr<StoreConnection> m_connection;
    std::unique_ptr<Worker> m_worker;
};
