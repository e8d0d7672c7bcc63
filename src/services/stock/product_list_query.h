#pragma once

#include <optional>

#include <QString>
#include <QtGlobal>

// The catalogue's filters and sort columns, in their order (their position is their index).
enum class ProductFilter { all, lowStock, bestSeller, deadStock };
enum class ProductSortColumn { name, stock, buying, selling, profit };

// What a page of the catalogue is cut from: the search text (matched in name or barcode, ignoring
// case), a filter, an order and optionally one category. Equal rows keep the newest first.
struct ProductListQuery {
    QString search;
    ProductFilter filter = ProductFilter::all;
    ProductSortColumn column = ProductSortColumn::name;
    bool ascending = true;
    std::optional<qint64> categoryId;

    bool operator==(const ProductListQuery&) const = default;
};

// The catalogue's figures over all of the user's products, whatever the search or filter.
struct ProductCounts {
    qint64 total = 0;
    qint64 lowStock = 0;   // 0 < stock <= reorder level
    qint64 outOfStock = 0; // stock <= 0 (a missing stock counts as 0)
    double averageProfit = 0;

    bool operator==(const ProductCounts&) const = default;
};
