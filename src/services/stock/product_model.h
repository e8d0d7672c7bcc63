#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>
#include <QtGlobal>

// A product as the checkout sees it: the `products` columns it reads, as they were when loaded.
struct ProductModel {
    qint64 id = 0;
    std::optional<QString> barcode;
    QString name;
    double buyingPrice = 0;
    double sellingPrice = 0;
    qint64 stockQuantity = 0;
    qint64 reorderLevel = 0;

    // From a `products` row: a missing or null column gives its empty value (no barcode, "", 0);
    // counts are cut toward zero. A row without a numeric id, or a column of another kind, throws
    // std::invalid_argument naming the column.
    static ProductModel fromMap(const QJsonObject& row);

    friend bool operator==(const ProductModel&, const ProductModel&) = default;
};
