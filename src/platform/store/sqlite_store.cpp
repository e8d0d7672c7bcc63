#include "platform/store/sqlite_store.h"

#include "client/backend_error.h"
#include "platform/device/owner_only.h"
#include "platform/store/sqlite_ddl.h"
#include "platform/store/store_file_error.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

bool isFile(const QString& path) {
    return !path.isEmpty() && path != u":memory:"_s;
}

// What is plainly wrong with an existing store file before SQLite reads it: empty (a fresh store
// would silently replace it), or shorter than its own header says (cut short; SQLite would read
// the missing pages as empty ones).
QString plainDamage(const QString& path) {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    if (size == 0)
        return u"the file is empty"_s;
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return {}; // SQLite names that one.
    const auto word = [&header](int at) { return qFromBigEndian<quint32>(header.constData() + at); };
    const quint32 pageSizeField = qFromBigEndian<quint16>(header.constData() + 16);
    const qint64 pageSize = pageSizeField == 1 ? 65536 : pageSizeField;
    // The page count in the header counts only when it was written with the last change.
    const bool countValid = word(24) == word(92);
    if (countValid && pageSize >= 512 && qint64(word(28)) * pageSize > size)
        return u"the file is cut short (%1 of %2 bytes)"_s.arg(size).arg(qint64(word(28)) * pageSize);
    return {};
}

// A damaged file from the first read of each table, not from a later screen: one row of each.
void probeTables(StoreConnection& connection, const Schema& schema) {
    for (const TableDef& table : schema.tables)
        connection.query(u"SELECT 1 FROM \""_s + table.name + u"\" LIMIT 1"_s);
}

} // namespace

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
    if (!isFile(m_path)) {
        open(options.enforcePolicies);
        return;
    }
    if (const QString damage = plainDamage(m_path); !damage.isEmpty())
        throw StoreFileError(StoreFileError::Cause::Damaged, m_path, damage);
    try {
        // Owner-only before SQLite opens it: its WAL files take the store's mode.
        OwnerOnly::prepareFile(m_path);
        open(options.enforcePolicies);
        runBlocking([this](StoreConnection& connection) { probeTables(connection, m_schema); });
    } catch (const SqliteFailure& failure) {
        m_worker.reset();
        m_connection.reset();
        const auto cause =
            failure.isDamage() ? StoreFileError::Cause::Damaged : StoreFileError::Cause::Unusable;
        throw StoreFileError(cause, m_path, failure.message());
    } catch (const BackendError& error) {
        // A newer version's file: keeping it aside would hide what that version wrote.
        m_worker.reset();
        m_connection.reset();
        throw StoreFileError(StoreFileError::Cause::Unusable, m_path, error.message());
    }
}

void SqliteStore::open(bool enforcePolicies) {
    m_connection = std::make_unique<StoreConnection>(m_path, m_schema, enforcePolicies);
    m_worker = std::make_unique<Worker>();
    runBlocking([this](StoreConnection& connection) { migrate(connection, m_schema); });
}

QString SqliteStore::setAside(const QString& path, const QDateTime& now) {
    const QString stamp = now.toUTC().toString(u"yyyyMMdd-HHmmss"_s);
    // Never over another file: an earlier damaged one keeps its name.
    QString target = path + u".damaged-"_s + stamp;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo::exists(target + u"-wal"_s); ++n)
        target = path + u".damaged-"_s + stamp + u'-' + QString::number(n);
    QFile store(path);
    if (store.exists() && !store.rename(target))
        throw StoreFileError(StoreFileError::Cause::Unusable, path, store.errorString());
    // Its journal goes with it, named as SQLite expects beside the new name.
    for (const QString& suffix : {u"-wal"_s, u"-shm"_s}) {
        QFile companion(path + suffix);
        if (companion.exists() && !companion.rename(target + suffix))
            throw StoreFileError(StoreFileError::Cause::Unusable, path + suffix, companion.errorString());
    }
    return target;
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

bool SqliteStore::needsUpgrade(const QString& path, const Schema& schema) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return false;
    // The header's user version; a newer one in the write-ahead log only makes the upgrade a no-op.
    const auto version = qint64(qFromBigEndian<quint32>(header.constData() + 60));
    return version > 0 && version < schema.version;
}

void SqliteStore::upgrade(const QString& path, const Schema& schema) {
    try {
        if (!plainDamage(path).isEmpty())
            return;
        OwnerOnly::prepareFile(path);
        StoreConnection connection(path, schema, false);
        migrate(connection, schema);
    } catch (...) {
        // The opening tries again and names the problem.
    }
}

void SqliteStore::migrate(StoreConnection& connection, const Schema& schema) {
    const int current = int(connection.query(u"PRAGMA user_version"_s).value(0).value(0).toLongLong());
    if (current > schema.version)
        throw BackendError(u"XX000"_s,
                           u"The store file was written by a newer version of the application."_s);
    if (current == schema.version)
        return;
    // Tables are created where missing, and columns added since a file was written join its tables
    // (nullable, so the rows it holds read NULL there); later versions add their own steps here.
    StoreConnection::Transaction transaction(connection);
    QSet<QString> existing;
    for (const QVariantList& row : connection.query(u"SELECT name FROM sqlite_master WHERE type = 'table'"_s))
        existing.insert(row.value(0).toString());
    QList<const TableDef*> gained;
    for (const TableDef& table : schema.tables) {
        if (!existing.contains(table.name))
            gained.append(&table);
        connection.execScript(sqliteCreateTable(table));
        QSet<QString> present;
        for (const QVariantList& row :
             connection.query(u"SELECT name FROM pragma_table_info(?)"_s, {table.name}))
            present.insert(row.value(0).toString());
        for (const ColumnDef& column : table.columns) {
            if (!present.contains(column.name))
                connection.execScript(sqliteAddColumn(table, column));
        }
        for (const QString& index : sqliteCreateIndexes(table))
            connection.execScript(index);
        for (const QString& index : table.sqliteIndexes)
            connection.execScript(index);
    }
    // Derived tables are filled from the rows already held, then kept in step by their triggers.
    for (const TableDef& table : schema.tables)
        if (!table.fill.isEmpty() && !existing.contains(table.name))
            connection.execScript(table.fill);
    for (const TableDef& table : schema.tables)
        for (const QString& trigger : sqliteCreateTriggers(table))
            connection.execScript(trigger);
    // Triggers once every table they name exists; a table of totals is filled from the rows the file
    // already holds, in the same transaction, so no write falls between the fill and its triggers.
    for (const TableDef& table : schema.tables)
        for (const QString& trigger : table.sqliteTriggers)
            connection.execScript(trigger);
    for (const TableDef* table : std::as_const(gained))
        for (const QString& fill : table->sqliteFill)
            connection.execScript(fill);
    connection.execScript(u"PRAGMA user_version = "_s + QString::number(schema.version));
    transaction.commit();
}
