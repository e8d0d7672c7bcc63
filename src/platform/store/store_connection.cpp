/*
 * Wraps one SQLite handle: statements are prepared once, kept by their SQL text and lent out, and
 * SQLite's failures are thrown as BackendErrors. query() and exec() borrow a Statement, bind the
 * values, step it, and give it back through its destructor, also when a step throws. Transactions
 * share one depth counter: the outermost is a real transaction and inner ones are savepoints, so
 * they must end in the reverse order of their start. Change events recorded meanwhile gather in
 * one list, which goes to the sink after the outermost commit.
 */
#include "platform/store/store_connection.h"

#include "client/backend_error.h"
#include "platform/store/policy_engine.h"
#include "platform/store/sql_functions.h"
#include "platform/store/store_file_error.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {
QString sqliteMessage(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}
} // namespace

StoreConnection::StoreConnection(const QString& path, const Schema& schema, bool enforcePolicies)
    : m_schema(schema)
    , m_policies(new PolicyEngine(schema))
    , m_enforcePolicies(enforcePolicies) {
    const QByteArray file = path.toUtf8();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    const int rc = sqlite3_open_v2(file.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails, and the message lives in it, so
        // it is copied before the handle is closed. Without a handle there was no memory for one.
        const QString message = m_db ? sqliteMessage(m_db) : u"out of memory"_s;
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        delete m_policies;
        throw SqliteFailure(rc, u"Could not open the store: "_s + message);
    }
    // A file that opens but is not a store fails here; no destructor runs for a half-made
    // connection, so it lets go of what it holds itself.
    try {
        // throwLastError() tells the constraints apart by extended codes, such as 2067 for UNIQUE;
        // without this line each would arrive as plain 19, SQLITE_CONSTRAINT, and fall to its
        // default case.
        sqlite3_extended_result_codes(m_db, 1);
        // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(m_db, 5000);
        registerSqlFunctions(m_db);
        execScript(u"PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON; PRAGMA synchronous = NORMAL;"_s);
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        delete m_policies;
        m_policies = nullptr;
        throw;
    }
}

StoreConnection::~StoreConnection() {
    // Kept statements go first: sqlite3_close_v2() would otherwise leave the handle half alive
    // until the last of them is finalized.
    for (auto& list : m_cache)
        for (sqlite3_stmt* stmt : list)
            sqlite3_finalize(stmt);
    sqlite3_close_v2(m_db);
    delete m_policies;
}

// Expects an extended code and maps it to the matching PostgreSQL error code. What has no match
// keeps its SQLite code in a SqliteFailure, so a damaged file can still be recognised.
void StoreConnection::throwLastError(int rc) const {
    const QString message = sqliteMessage(m_db);
    switch (rc) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        throw BackendError(u"23505"_s, u"duplicate key value violates unique constraint"_s, message);
    case SQLITE_CONSTRAINT_NOTNULL:
        throw BackendError(u"23502"_s, u"null value violates not-null constraint"_s, message);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        throw BackendError(u"23503"_s, u"insert or update violates foreign key constraint"_s, message);
    case SQLITE_CONSTRAINT_CHECK:
        throw BackendError(u"23514"_s, u"new row violates check constraint"_s, message);
    case SQLITE_CONSTRAINT_DATATYPE:
    case SQLITE_MISMATCH:
        throw BackendError(u"22P02"_s, u"invalid input syntax for the column's type"_s, message);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw BackendError(u"55P03"_s, u"The store is busy; try again."_s, message);
    default:
        throw SqliteFailure(rc, message);
    }
}

sqlite3_stmt* StoreConnection::acquire(const QString& sql) {
    auto it = m_cache.find(sql);
    // The statement leaves the list while in use, so the same SQL run again inside a loop over its
    // rows gets a second statement instead of resetting the first.
    if (it != m_cache.end() && !it->isEmpty())
        return it->takeLast();
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                      &stmt, nullptr);
    if (rc != SQLITE_OK)
        throwLastError(rc);
    return stmt;
}

void StoreConnection::release(const QString& sql, sqlite3_stmt* stmt) {
    // The reset ends the statement's read or write, so a kept statement holds no lock; clearing
    // the bindings keeps old values out of the next use.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    auto& list = m_cache[sql];
    // At most four idle statements are kept for one SQL text; a fifth given back at that point is
    // finalized.
    if (list.size() < 4)
        list.append(stmt);
    else
        sqlite3_finalize(stmt);
}

StoreConnection::Statement::Statement(StoreConnection& connection, const QString& sql)
    : m_connection(connection)
    , m_stmt(connection.acquire(sql))
    , m_sql(sql) {}

StoreConnection::Statement::~Statement() {
    m_connection.release(m_sql, m_stmt);
}

void StoreConnection::Statement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Long:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy, since the byte array is gone at the
            // end of this block, before the statement is stepped.
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, index, text.constData(), sqlite3_uint64(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        m_connection.throwLastError(rc);
}

void StoreConnection::Statement::bindAll(const QVariantList& values) {
    // SQLite counts parameters from 1, so the value at 0 goes to ?1.
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
}

bool StoreConnection::Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_connection.throwLastError(sqlite3_extended_errcode(m_connection.m_db));
}

int StoreConnection::Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QVariant StoreConnection::Statement::value(int column) const {
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT: {
        // The text is asked for before its length: this call may convert the value to UTF-8, and
        // the byte count must be that of the converted text. Both are copied, as SQLite's pointer
        // lasts only until the next step.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, column)));
    }
    default:
        return QVariant();
    }
}

QList<QVariantList> StoreConnection::query(const QString& sql, const QVariantList& binds) {
    Statement statement(*this, sql);
    statement.bindAll(binds);
    QList<QVariantList> rows;
    // Counted after the first step: a kept statement whose tables changed since it was made is
    // prepared again by that step, and only then has the columns it now reads.
    int columns = -1;
    while (statement.step()) {
        if (columns < 0)
            columns = statement.columnCount();
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(statement.value(c));
        rows.append(std::move(row));
    }
    return rows;
}

qint64 StoreConnection::exec(const QString& sql, const QVariantList& binds) {
    Statement statement(*this, sql);
    statement.bindAll(binds);
    // Rows the statement may return are dropped, but it has to be stepped to its end to be
    // complete.
    while (statement.step()) {
    }
    // Counts the rows changed directly, without those changed by triggers or foreign key actions.
    return sqlite3_changes64(m_db);
}

void StoreConnection::execScript(const QString& sql) {
    char* error = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : sqliteMessage(m_db);
        // The message was allocated by SQLite, and is already copied at this point.
        sqlite3_free(error);
        throw SqliteFailure(sqlite3_extended_errcode(m_db), message);
    }
}

// Throws SqliteFailure with the result code instead of going through throwLastError(), so a busy
// BEGIN is reported here as a SqliteFailure too.
void StoreConnection::control(const QString& sql) {
    Statement statement(*this, sql);
    const int rc = sqlite3_step(statement.raw());
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw SqliteFailure(sqlite3_extended_errcode(m_db), sqliteMessage(m_db));
}

qint64 StoreConnection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(m_db);
}

StoreConnection::Transaction::Transaction(StoreConnection& connection)
    : m_connection(connection)
    , m_depth(connection.m_transactionDepth)
    , m_changesBefore(connection.m_pendingChanges.size()) {
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not at the first write in the middle of the work.
    if (m_depth == 0)
        m_connection.control(u"BEGIN IMMEDIATE"_s);
    else
        m_connection.control(u"SAVEPOINT sp"_s + QString::number(m_depth));
    // Raised only after the statement succeeded: if it throws, no destructor runs to lower it
    // again.
    ++m_connection.m_transactionDepth;
}

StoreConnection::Transaction::~Transaction() {
    if (m_done)
        return;
    --m_connection.m_transactionDepth;
    try {
        if (m_depth == 0) {
            m_connection.control(u"ROLLBACK"_s);
            m_connection.m_pendingChanges.clear();
        } else {
            // Drops only this savepoint's events: with 3 recorded before it and 2 within, the list
            // is cut from 5 back to 3.
            m_connection.m_pendingChanges.resize(m_changesBefore);
            const QString name = u"sp"_s + QString::number(m_depth);
            m_connection.control(u"ROLLBACK TO "_s + name);
            // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE removes it.
            m_connection.control(u"RELEASE "_s + name);
        }
    } catch (const BackendError&) {
        // Nothing more can be done in a destructor; SQLite has already ended the transaction.
    }
}

void StoreConnection::Transaction::commit() {
    if (m_done)
        return;
    if (m_depth == 0)
        m_connection.control(u"COMMIT"_s);
    else
        m_connection.control(u"RELEASE sp"_s + QString::number(m_depth));
    // Set only after the statement succeeded, so a failed commit is still rolled back by the
    // destructor.
    m_done = true;
    --m_connection.m_transactionDepth;
    if (m_depth == 0 && !m_connection.m_pendingChanges.isEmpty()) {
        // The list is emptied and the depth is back at 0 before the sink runs, so a sink that
        // writes through this connection starts afresh and doesn't get these events twice.
        QList<ChangeRecord> changes = std::move(m_connection.m_pendingChanges);
        m_connection.m_pendingChanges.clear();
        if (m_connection.m_changeSink)
            m_connection.m_changeSink(m_connection, std::move(changes));
    }
}

void StoreConnection::recordChange(ChangeRecord record) {
    if (m_transactionDepth == 0) {
        // A write outside a transaction is committed already.
        if (m_changeSink)
            m_changeSink(*this, {std::move(record)});
        return;
    }
    m_pendingChanges.append(std::move(record));
}
