/*
 * Builds a history row from the header columns alone, without the receipt's lines.
 */
#include "services/receipts/receipt_record.h"

ReceiptRecord::ReceiptRecord(qint64 id, QString customerName, double total, QDateTime date,
                             QString paymentMethod)
    : m_id(id)
    , m_customerName(std::move(customerName))
    , m_total(total)
    , m_date(std::move(date))
    , m_paymentMethod(std::move(paymentMethod)) {}

ReceiptRecord ReceiptRecord::fromMap(const QJsonObject& row) {
    // Shares its reader with ReceiptModel::fromMap, so a change there affects both; the company
    // name it also reads is not kept here.
    ReceiptTexts::Header header = ReceiptTexts::readHeader(row);
    return ReceiptRecord(header.id, std::move(header.customerName), header.total, std::move(header.date),
                         std::move(header.paymentMethod));
}
