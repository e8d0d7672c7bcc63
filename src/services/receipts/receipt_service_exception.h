#pragma once

#include <exception>
#include <stdexcept>

#include <QString>

// A failure of listing or issuing receipts; what() is "ReceiptServiceException: " + message().
class ReceiptServiceException : public std::runtime_error {
public:
    explicit ReceiptServiceException(const QString& message, std::exception_ptr cause = {});

    const QString& message() const { return m_message; }
    // The error that was wrapped, if any.
    std::exception_ptr cause() const { return m_cause; }

private:
    QString m_message;
    std::exception_ptr m_cause;
};
