/*
 * Loads one receipt in two requests, first the header row and then its item rows, and joins both
 * into one model. A failure in the user lookup, in either request or in the parsing leaves as a
 * ReceiptFetchException, so callers have one type to handle.
 */
#include "services/receipts/receipt_repository.h"

#include "client/backend_error.h"
#include "client/client.h"
#include "services/receipts/receipt_service.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

ReceiptRepository::ReceiptRepository(Client& client)
    : m_client(&client) {}

QCoro::Task<ReceiptModel> ReceiptRepository::fetchReceipt(qint64 receiptId) const {
    // Kept in the frame: the repository may be gone by the second request.
    const Client& client = *m_client;
    try {
        // Signed out, _uid() throws a ReceiptServiceException, which is no BackendError and so
        // ends in the catch-all as loadFailedMessage.
        const QString uid = ReceiptService(*m_client)._uid();
        // This request must come first: it ties the receipt to the user, while the item request
        // filters by receipt id alone.
        const QJsonValue header = co_await client.from(u"receipts"_s)
                                      .select(u"id, customer_name, total, date, created_at, payment_method, "
                                              "company_name"_s)
                                      .eq(u"id"_s, receiptId)
                                      .eq(u"user_id"_s, uid)
                                      .single();
        // Ids grow with each insert, so ascending id is the order the lines were issued in.
        const QJsonValue rows = co_await client.from(u"receipt_items"_s)
                                    .select(u"id, name, price, quantity"_s)
                                    .eq(u"receipt_id"_s, receiptId)
                                    .order(u"id"_s, true);
        QList<ReceiptItemModel> items;
        for (const QJsonValue& row : rows.toArray())
            items.append(ReceiptItemModel::fromMap(row.toObject()));
        co_return ReceiptModel::fromMap(header.toObject(), std::move(items));
    } catch (const BackendError& error) {
        throw ReceiptFetchException(databaseErrorPrefix + error.message());
    } catch (...) {
        throw ReceiptFetchException(loadFailedMessage);
    }
}
