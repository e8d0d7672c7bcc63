/*
 * Reads one stored receipt line, refusing a row whose columns do not have the expected types.
 */
#include "services/receipts/receipt_item_model.h"

#include "services/receipts/receipt_texts.h"

#include <limits>
#include <stdexcept>

using namespace Qt::StringLiterals;

ReceiptItemModel::ReceiptItemModel(QString name, double price, int quantity)
    : m_name(std::move(name))
    , m_price(price)
    , m_quantity(quantity) {}

ReceiptItemModel ReceiptItemModel::fromMap(const QJsonObject& row) {
    // The result is dropped: the call only makes a row without an integer id throw.
    ReceiptTexts::requiredInteger(row, u"id"_s);
    const qint64 quantity = ReceiptTexts::requiredInteger(row, u"quantity"_s);
    // Checked while still 64 bits wide, since the narrowing to int below would silently change a
    // larger value.
    if (quantity < std::numeric_limits<int>::min() || quantity > std::numeric_limits<int>::max())
        throw std::invalid_argument("Unreadable receipt column \"quantity\"");
    return ReceiptItemModel(ReceiptTexts::requiredText(row, u"name"_s),
                            ReceiptTexts::requiredNumber(row, u"price"_s), int(quantity));
}
