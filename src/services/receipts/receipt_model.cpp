/*
 * Joins a receipt's header row with lines that were already read, leaving the column checks to
 * ReceiptTexts::readHeader.
 */
#include "services/receipts/receipt_model.h"

ReceiptModel::ReceiptModel(qint64 id, QString customerName, double total, QDateTime date,
                           QString paymentMethod, QList<ReceiptItemModel> items,
                           std::optional<QString> companyName)
    : m_id(id)
    , m_customerName(std::move(customerName))
    , m_total(total)
    , m_date(std::move(date))
    , m_paymentMethod(std::move(paymentMethod))
    , m_items(std::move(items))
    , m_companyName(std::move(companyName)) {}

// The lines are taken as given, with no check that they belong to this header or add up to its
// total.
ReceiptModel ReceiptModel::fromMap(const QJsonObject& header, QList<ReceiptItemModel> items) {
    ReceiptTexts::Header read = ReceiptTexts::readHeader(header);
    // `read` is a local copy, so its texts can be moved out; each field is used once.
    return ReceiptModel(read.id, std::move(read.customerName), read.total, std::move(read.date),
                        std::move(read.paymentMethod), std::move(items), std::move(read.companyName));
}
