#pragma once

#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QTimeZone>

// One `sales` row with the product it sold, as the sales history shows it. The product columns are
// the product's values now (the sale keeps no buying price of its own); a sale whose product is
// gone reads as "Unknown product" (in the shown language) with zeros.
struct SaleRecord {
    // The name shown for a sale whose product is gone.
    static QString unknownProduct();

    qint64 id = 0;
    qint64 productId = 0;
    QString name;
    std::optional<QString> barcode;
    qint64 quantity = 0;
    double unitPrice = 0;
    double discountPercent = 0;
    double totalAmount = 0;
    double buyingPrice = 0;
    qint64 stockQuantity = 0;
    qint64 reorderLevel = 0;
    QDateTime createdAt; // in the zone it was read in

    // A row of "*, products(name, barcode, buying_price, stock_quantity, reorder_level)". A null
    // or mistyped id, product_id or created_at, a number column holding another kind, or
    // "products" that is not a row throws std::invalid_argument naming the column. Counts are cut
    // toward zero; a time without an offset is a wall-clock time of `zone`.
    static SaleRecord fromMap(const QJsonObject& row, const QTimeZone& zone = QTimeZone::systemTimeZone());

    // What the customer paid minus the goods at today's buying price (sale_profit.h).
    double profit() const;
    // The barcode, or an empty text when there is none.
    QString barcodeText() const { return barcode.value_or(QString()); }
    bool isLowStock() const { return stockQuantity >= 1 && stockQuantity <= reorderLevel; }
    bool isOutOfStock() const { return stockQuantity == 0; }

    friend bool operator==(const SaleRecord&, const SaleRecord&) = default;
};
