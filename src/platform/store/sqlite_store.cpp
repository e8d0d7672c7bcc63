#include "platform/store/sqlite_store.h"

#include "client/backend_error.h"
#include "platform/device/owner_only.h"
#include "platform/store/sqlite_ddl.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <QDir>
#include <QFileInfo>
#include <QThread>

using namespace Qt::StringLiterals;

// The store's one thread. Work comes in bursts (a screen asks for its rows, then its totals, then
// the next page): after each request the thread stays awake for half a millisecond and picks the
// next one up without being woken, which spares the caller the wake-up (tens of microseconds on a
// virtual machine). Then it sleeps until work comes.
class SqliteStore::Worker {
public:
    static constexpr std::chrono::microseconds stayAwake{500};

    Worker()
        : m_thread(QThread::create([this] { loop(); })) {
        m_thread->setObjectName(u"tallyrow store"_s);
        m_thread->start();
    }

    // Runs what is queued, then ends the thread.
    ~Worker() {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread->wait();
    }

    void post(std::unique_ptr<Work> work) {
        {
            const std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(work));
            m_queued.store(true, std::memory_order_release);
        }
        // Costs nothing while the thread is awake: nobody waits on the condition then.
        m_wake.notify_one();
    }

private:
    void loop() {
        while (std::unique_ptr<Work> work = next())
            work->run();
    }

    std::unique_ptr<Work> next() {
        const auto until = std::chrono::steady_clock::now() + stayAwake;
        while (!m_queued.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
        if (m_queue.empty())
            return nullptr;
        std::unique_ptr<Work> work = std::move(m_queue.front());
        m_queue.pop_front();
        m_queued.store(!m_queue.empty(), std::memory_order_relaxed);
        return work;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::unique_ptr<Work>> m_queue;
    std::atomic<bool> m_queued{false};
    bool m_stopping = false;
    std::unique_ptr<QThread> m_thread;
};

SqliteStore::SqliteStore(Options options)
    : m_schema(std::move(options.schema))
    , m_path(options.path) {
    // Owner-only before SQLite opens it: its WAL files take the store's mode.
    OwnerOnly::prepareFile(m_path);
    m_connection = std::make_unique<StoreConnection>(m_path, m_schema, options.enforcePolicies);
    m_worker = std::make_unique<Worker>();
    runBlocking([this](StoreConnection& connection) { migrate(connection); });
}

SqliteStore::~SqliteStore() {
    // Work still queued runs first, on the connection it was given.
    m_worker.reset();
    m_connection.reset();
}

void SqliteStore::post(std::unique_ptr<Work> work) {
    m_worker->post(std::move(work));
}

void SqliteStore::setChangeSink(std::function<void(StoreConnection&, QList<ChangeRecord>)> sink) {
    runBlocking([sink = std::move(sink)](StoreConnection& connection) mutable {
        connection.setChangeSink(std::move(sink));
    });
}

void SqliteStore::migrate(StoreConnection& connection) {
    const int current = int(connection.query(u"PRAGMA user_version"_s).value(0).value(0).toLongLong());
    if (current > m_schema.version)
        throw BackendError(u"XX000"_s,
                           u"The store file was written by a newer version of the application."_s);
    if (current == m_schema.version)
        return;
    // Tables are created where missing; later versions add their own steps here.
    StoreConnection::Transaction transaction(connection);
    for (const TableDef& table : m_schema.tables) {
        connection.execScript(sqliteCreateTable(table));
        for (const QString& index : sqliteCreateIndexes(table))
            connection.execScript(index);
    }
    connection.execScript(u"PRAGMA user_version = "_s + QString::number(m_schema.version));
    transaction.commit();
}
