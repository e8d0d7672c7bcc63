#pragma once

#include "services/stock/cart_item.h"

#include <optional>

#include <QList>
#include <QtGlobal>

// The checkout's summary figures of a cart and its discount percent (0 to 100). Prices are taken
// in whole cents, so the sums are exact; a figure that does not fit the money range is none.
struct CartTotals {
    qint64 totalItems = 0;
    std::optional<double> subtotal;
    std::optional<double> discountAmount;
    std::optional<double> finalTotal;
    // What the lines earn over their buying prices, less the discount given.
    std::optional<double> estimatedProfit;
    // Some line wants more than the stock it was loaded with.
    bool hasStockIssue = false;

    static CartTotals of(const QList<CartItem>& cart, double discountPercent);
};
