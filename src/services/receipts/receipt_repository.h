#pragma once

#include "client/client.h"
#include "services/receipts/receipt_fetch_exception.h"
#include "services/receipts/receipt_model.h"

#include <qcoro/qcorotask.h>

// Reads one of the signed-in user's receipts with its lines, for the receipt view. A call may
// outlive the repository object.
class ReceiptRepository {
public:
    static inline const QString databaseErrorPrefix = QStringLiteral("Database error: ");
    static inline const QString loadFailedMessage =
        QStringLiteral("Could not load receipt. Please try again.");

    explicit ReceiptRepository(Client& client = supabase());

    // Lines in the order they were issued. Another user's receipt or no such receipt is a
    // "Database error: " failure.
    QCoro::Task<ReceiptModel> fetchReceipt(qint64 receiptId) const;

private:
    Client* m_client;
};
