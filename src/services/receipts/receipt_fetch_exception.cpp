/*
 * Keeps a failure's text twice: as UTF-8 for what(), as QString for message().
 */
#include "services/receipts/receipt_fetch_exception.h"

ReceiptFetchException::ReceiptFetchException(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message) {}
