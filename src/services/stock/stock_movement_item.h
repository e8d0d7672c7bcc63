#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// One of the newest `stock_movements` rows of the user's products.
struct StockMovementItem {
    QString productName;  // "Unknown product" when the product is not the user's or has no name
    QString movementType; // as stored ("sale", "restock"…); "" when missing
    qint64 quantity = 0;  // signed: negative for stock that left
    QDateTime createdAt;  // local time

    friend bool operator==(const StockMovementItem&, const StockMovementItem&) = default;
};
