#include "services/stock/cart_totals.h"

#include "platform/money/money.h"

#include <stdexcept>

CartTotals CartTotals::of(const QList<CartItem>& cart, double discountPercent) {
    CartTotals totals;
    for (const CartItem& item : cart) {
        totals.totalItems += item.quantity;
        totals.hasStockIssue = totals.hasStockIssue || item.isShort();
    }
    try {
        Money subtotal;
        Money margin;
        for (const CartItem& item : cart) {
            const Money price = Money::fromAmount(item.product.sellingPrice);
            subtotal += price * item.quantity;
            margin += (price - Money::fromAmount(item.product.buyingPrice)) * item.quantity;
        }
        // The discount is a share of whole cents: it may end in a fraction of a cent, which only
        // the shown text rounds.
        const double discountCents = double(subtotal.cents()) * discountPercent / 100.0;
        totals.subtotal = subtotal.amount();
        totals.discountAmount = discountCents / 100.0;
        totals.finalTotal = (double(subtotal.cents()) - discountCents) / 100.0;
        totals.estimatedProfit = (double(margin.cents()) - discountCents) / 100.0;
    } catch (const std::exception&) {
        // Past the money range every figure is unknown rather than wrapped.
        totals.subtotal.reset();
        totals.discountAmount.reset();
        totals.finalTotal.reset();
        totals.estimatedProfit.reset();
    }
    return totals;
}
