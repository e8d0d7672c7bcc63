#pragma once

#include "services/receipts/receipt_record.h"

#include <QList>

// One page of the receipt history; hasMore when the page came back full.
struct PaginatedReceipts {
    QList<ReceiptRecord> rows;
    bool hasMore = false;
};
