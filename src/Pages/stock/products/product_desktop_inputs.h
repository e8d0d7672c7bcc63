#pragma once

#include "Pages/stock/products/product_catalogue.h"

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QVariantMap>

class ProductSearchText;

// What the products page hands its wide view on every change, in the page's order. The view
// keeps none of it: it shows what it was last given.
struct ProductDesktopInputs {
    bool compact = false;                // the page is narrower than 1200 px: the sidebar is 208 px wide
    qint64 productCount = 0;             // all of the user's products
    QList<QVariantMap> filteredProducts; // the rows loaded so far, in order
    bool hasMore = false;                // the store may hold rows after them
    ProductFilter filter = ProductFilter::all;
    bool loading = true;
    std::optional<QString> error;
    ProductSortColumn sortColumn = ProductSortColumn::name;
    bool ascending = true;
    qint64 lowStockCount = 0;
    qint64 outOfStockCount = 0;
    double avgProfit = 0;
};

// The wide view's actions, each run by the products page.
struct ProductDesktopActions {
    std::function<void(ProductFilter)> onFilter;
    std::function<void(ProductSortColumn)> onSort;
    std::function<void()> onAdd;
    std::function<void(const QVariantMap&)> onEdit;
    std::function<void(const QVariantMap&)> onDelete;
    std::function<void()> onRefresh;
    // The list was scrolled to its end: the next page, if there is one.
    std::function<void()> onMore;
};
