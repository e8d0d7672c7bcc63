#pragma once

#include "platform/store/change_record.h"
#include "platform/store/schema.h"

#include <functional>

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

class PolicyEngine;

// One SQLite connection of the embedded store. Used only from the store's worker thread (one user
// at a time). Statements are prepared once and cached; every value is bound, never spliced.
class StoreConnection {
public:
    StoreConnection(const QString& path, const Schema& schema, bool enforcePolicies);
    ~StoreConnection();
    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;

    sqlite3* handle() const { return m_db; }
    const Schema& schema() const { return m_schema; }
    const PolicyEngine& policies() const { return *m_policies; }
    bool enforcesPolicies() const { return m_enforcePolicies; }

    // A prepared statement from the cache, reset and with bindings cleared when released.
    class Statement {
    public:
        Statement(StoreConnection& connection, const QString& sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        void bind(int index, const QVariant& value); // 1-based
        void bindAll(const QVariantList& values);
        // Steps once; false when done. Throws BackendError on failure.
        bool step();
        int columnCount() const;
        QVariant value(int column) const; // qint64, double, QString, QByteArray or null
        sqlite3_stmt* raw() const { return m_stmt; }

    private:
        StoreConnection& m_connection;
        sqlite3_stmt* m_stmt = nullptr;
        QString m_sql;
    };

    // Runs `sql` and returns every row. Throws BackendError.
    QList<QVariantList> query(const QString& sql, const QVariantList& binds = {});
    // Runs `sql`; returns the number of rows it changed. Throws BackendError.
    qint64 exec(const QString& sql, const QVariantList& binds = {});
    // Runs several statements without parameters (schema set-up only).
    void execScript(const QString& sql);
    qint64 lastInsertRowId() const;

    // All or nothing: commits when commit() is called, rolls back otherwise. Nests as savepoints.
    class Transaction {
    public:
        explicit Transaction(StoreConnection& connection);
        ~Transaction();
        void commit();

    private:
        StoreConnection& m_connection;
        int m_depth;
        // Events recorded before this transaction began; a rolled-back savepoint drops the rest.
        qsizetype m_changesBefore;
        bool m_done = false;
    };

    // Change events of the current transaction; handed to the sink when the outermost one commits.
    void recordChange(ChangeRecord record);
    void setChangeSink(std::function<void(StoreConnection&, QList<ChangeRecord>)> sink) {
        m_changeSink = std::move(sink);
    }

    // Throws the BackendError that matches SQLite's last failure (unique → 23505, and so on).
    [[noreturn]] void throwLastError(int rc) const;

private:
    // One transaction-control statement from the cache (every request of a store function begins and
    // ends one); fails as execScript() does.
    void control(const QString& sql);
    sqlite3_stmt* acquire(const QString& sql);
    void release(const QString& sql, sqlite3_stmt* stmt);

    sqlite3* m_db = nullptr;
    const Schema& m_schema;
    PolicyEngine* m_policies;
    bool m_enforcePolicies;
    QHash<QString, QList<sqlite3_stmt*>> m_cache;
    int m_transactionDepth = 0;
    QList<ChangeRecord> m_pendingChanges;
    std::function<void(StoreConnection&, QList<ChangeRecord>)> m_changeSink;
};
