#pragma once

#include "services/receipts/receipt_fetch_exception.h"
#include "services/receipts/receipt_model.h"

#include <qcoro/qcorotask.h>

// Reads one of the signed-in user's receipts with its lines, for the receipt view.
class ReceiptRepository {
public:
    static inline const QString databaseErrorPrefix = QStringLiteral("Database error: ");
    static inline const QString loadFailedMessage =
        QStringLiteral("Could not load receipt. Please try again.");

    static ReceiptRepository& instance();

    // Lines in the order they were issued. Another user's receipt or no such receipt is a
    // "Database error: " failure.
    QCoro::Task<ReceiptModel> fetchReceipt(qint64 receiptId);

private:
    ReceiptRepository() = default;
};
