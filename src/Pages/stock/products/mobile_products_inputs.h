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
    QList<QVariantMap> allProducts;
    QList<QVariantMap> filteredProducts;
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
    std::function<QCoro::Task<bool>(QVariantMap)> onConfirmDelete;
    std::function<QCoro::Task<void>(QVariantMap)> onDelete;
};
