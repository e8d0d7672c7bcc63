#pragma once

#include <exception>
#include <stdexcept>

#include <QString>

// A failed backend request. `code` follows the hosted service: "23505" unique violation, "23502" not
// null, "23503" foreign key, "22P02" bad value for a column's type, "42501" refused by an access
// policy, "PGRST116" single row expected, "PGRST103" range past the end, "42P01"/"42703" unknown
// table/column, "auth" for sign-in and session failures.
class BackendError : public std::runtime_error {
public:
    BackendError(QString code, QString message, QString details = {});

    const QString& code() const { return m_code; }
    const QString& message() const { return m_message; }
    const QString& details() const { return m_details; }

private:
    QString m_code;
    QString m_message;
    QString m_details;
};

// The text to show for a caught failure: the backend's message, else the exception's own text, else
// unknownErrorMessage().
QString describeError(std::exception_ptr error);
QString unknownErrorMessage();
