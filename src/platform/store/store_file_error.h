#pragma once

#include "client/backend_error.h"

#include <QString>

// A failure SQLite reported with its result code, for the few callers that must tell a damaged
// file from a refused request. Everyone else sees a BackendError.
class SqliteFailure : public BackendError {
public:
    SqliteFailure(int resultCode, QString message);

    // The extended result code; resultCode() & 0xff is the primary one.
    int resultCode() const { return m_resultCode; }
    // Whether the file itself is damaged: not a store, or malformed.
    bool isDamage() const;

private:
    int m_resultCode;
};

// The store's file cannot be used. Damaged: it is not a store, is malformed, cut short or empty;
// it can be kept aside and a fresh store started. Unusable: the file or its folder cannot be
// opened or written (no access, a full disk, a newer version's file); keeping it aside would not
// help.
class StoreFileError : public BackendError {
public:
    enum class Cause { Damaged, Unusable };

    StoreFileError(Cause cause, QString path, QString reason);

    Cause cause() const { return m_cause; }
    // The store file.
    const QString& path() const { return m_path; }
    // What is wrong, in SQLite's or the system's words.
    const QString& reason() const { return m_reason; }

private:
    Cause m_cause;
    QString m_path;
    QString m_reason;
};
