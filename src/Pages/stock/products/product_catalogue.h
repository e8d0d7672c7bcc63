#pragma once

#include "services/stock/product_list_query.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// The products page's rules over rows in memory: search, filters, sorting, counts and the texts of
// a delete. The page's lists and figures come from the store, which holds to the same rules.
namespace ProductCatalogue {

inline constexpr int filterCount = 4;
inline constexpr int sortColumnCount = 5;

// "products_all", "products_low_stock", "products_best_sellers", "products_dead_stock".
QString filterKey(ProductFilter filter);
// The sort choice's label in the shown language (in English "Name", "Stock", "Buying Price",
// "Selling Price", "Profit").
QString sortLabel(ProductSortColumn column);

// Whether the row's name or barcode contains `query` (already trimmed and lower-cased), ignoring
// case; an empty query matches every row.
bool matchesSearch(const QVariantMap& row, const QString& query);
// Whether the row passes `filter`, with `averageProfit` the mean profit of all rows.
bool passesFilter(const QVariantMap& row, ProductFilter filter, double averageProfit);

// A sorted copy of `rows`. Rows that compare equal keep their order (newest first, as loaded), so
// the result is the same on every run; values read from rows are always finite.
QList<QVariantMap> sortProducts(QList<QVariantMap> rows, ProductSortColumn column, bool ascending);

// `rows` after the search text (trimmed, compared ignoring case) and the filter, sorted.
QList<QVariantMap> applyFilters(const QList<QVariantMap>& rows, const QString& searchText,
                                ProductFilter filter, ProductSortColumn column, bool ascending);

// Rows whose status is low stock; rows out of stock (0, or a negative stock); the mean profit,
// 0 without rows.
int lowStockCount(const QList<QVariantMap>& rows);
int outOfStockCount(const QList<QVariantMap>& rows);
double averageProfit(const QList<QVariantMap>& rows);

// The name between double quotes, or "this product" when it is missing or empty.
QString deleteLabel(const QVariantMap& row);
// "Are you sure you want to delete <label>? This can't be undone."
QString deleteQuestion(const QVariantMap& row);
// "<name> deleted", or "Product deleted" when the name is missing or empty.
QString deletedMessage(const QVariantMap& row);

// The row's name as text, empty when missing.
QString nameOf(const QVariantMap& row);

} // namespace ProductCatalogue
