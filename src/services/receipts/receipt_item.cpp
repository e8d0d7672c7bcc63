/*
 * Holds one receipt line and writes it as a row to insert.
 */
#include "services/receipts/receipt_item.h"

#include "platform/money/money.h"

using namespace Qt::StringLiterals;

ReceiptItem::ReceiptItem(QString name, int quantity, double price)
    : m_name(std::move(name))
    , m_quantity(quantity)
    , m_price(price) {}

// Only the written price is rounded: 19.999 goes out as 20, while price() still returns 19.999.
QJsonObject ReceiptItem::toInsertMap(qint64 receiptId) const {
    return QJsonObject{{u"receipt_id"_s, receiptId},
                       {u"name"_s, m_name},
                       {u"quantity"_s, m_quantity},
                       {u"price"_s, Money::fromAmount(m_price).amount()}};
}
