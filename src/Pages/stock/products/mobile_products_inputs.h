#pragma once

#include "Pages/stock/products/product_catalogue.h"

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

// What the products page hands its narrow view on every change, in the page's order.
struct MobileProductsInputs {
    qint64 productCount = 0;             // all of the user's products
    QList<QVariantMap> filteredProducts; // the rows loaded so far, in order
    bool hasMore = false;                // the store may hold rows after them
    ProductFilter filter = ProductFilter::all;
    bool loading = true;
    std::optional<QString> error;
};

// The narrow view's actions. Refresh, the delete confirmation and the delete are awaited: the
// pull-to-refresh waits for the reload, a swipe waits for the confirmation.
struct MobileProductsActions {
    std::function<void(ProductFilter)> onFilter;
    std::function<void()> onAdd;
    std::function<void(const QVariantMap&)> onEdit;
    std::function<QCoro::Task<void>()> onRefresh;
    // The cards reached the end of the loaded rows: the next page, if there is one.
    std::function<void()> onMore;
    std::function<QCoro::Task<bool>(QVariantMap)> onConfirmDelete;
    std::function<QCoro::Task<void>(QVariantMap)> onDelete;
};
