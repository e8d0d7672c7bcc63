/*
 * Builds the two errors for trouble with the store's file, both under code XX000.
 */
#include "platform/store/store_file_error.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

SqliteFailure::SqliteFailure(int resultCode, QString message)
    : BackendError(u"XX000"_s, std::move(message))
    , m_resultCode(resultCode) {}

bool SqliteFailure::isDamage() const {
    // The low byte is the primary code: 267, SQLITE_CORRUPT_VTAB, gives 11, SQLITE_CORRUPT.
    const int primary = m_resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The base builds its message first, before path and reason are moved into the members.
StoreFileError::StoreFileError(Cause cause, QString path, QString reason)
    : BackendError(u"XX000"_s, u"The store "_s + path + u" cannot be used: "_s + reason)
    , m_cause(cause)
    , m_path(std::move(path))
    , m_reason(std::move(reason)) {}
