/*
 * Gives runtime_error the prefixed text for what() and keeps the bare message and the cause for
 * callers.
 */
#include "services/receipts/receipt_service_exception.h"

using namespace Qt::StringLiterals;

ReceiptServiceException::ReceiptServiceException(const QString& message, std::exception_ptr cause)
    : std::runtime_error(QString(u"ReceiptServiceException: "_s + message).toStdString())
    , m_message(message)
    , m_cause(std::move(cause)) {}
