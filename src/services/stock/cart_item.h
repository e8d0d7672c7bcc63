#pragma once

#include "services/stock/product_model.h"

#include <QtGlobal>

// One line of the checkout's cart: the product as it was loaded when the line was made (it is not
// refreshed while the line lives) and how many of it.
struct CartItem {
    ProductModel product;
    qint64 quantity = 1;

    // Selling price × quantity, before the cart's discount.
    double lineTotal() const { return product.sellingPrice * double(quantity); }
    double profitPerUnit() const { return product.sellingPrice - product.buyingPrice; }
    // The line wants more than the stock it was loaded with.
    bool isShort() const { return quantity > product.stockQuantity; }
};
