#include "platform/store/sqlite_store.h"

#include "client/backend_error.h"
#include "platform/store/sqlite_ddl.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

SqliteStore::SqliteStore(Options options)
    : m_schema(std::move(options.schema))
    , m_path(options.path) {
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_connection = std::make_unique<StoreConnection>(m_path, m_schema, options.enforcePolicies);
    runBlocking([this](StoreConnection& connection) { migrate(connection); });
}

SqliteStore::~SqliteStore() {
    m_pool.waitForDone();
    m_connection.reset();
}

void SqliteStore::setChangeSink(std::function<void(StoreConnection&, QList<ChangeRecord>)> sink) {
    runBlocking([sink = std::move(sink)](StoreConnection& connection) mutable {
        connection.setChangeSink(std::move(sink));
    });
}

void SqliteStore::migrate(StoreConnection& connection) {
    const int current = int(connection.query(u"PRAGMA user_version"_s).value(0).value(0).toLongLong());
    if (current > m_schema.version)
        throw BackendError(u"XX000"_s, u"The store file was written by a newer version of the application."_s);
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
