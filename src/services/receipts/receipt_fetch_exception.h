#pragma once

#include <stdexcept>

#include <QString>

// A failure of reading one receipt for the receipt view.
class ReceiptFetchException : public std::runtime_error {
public:
    explicit ReceiptFetchException(const QString& message);

    const QString& message() const { return m_message; }

private:
    QString m_message;
};
