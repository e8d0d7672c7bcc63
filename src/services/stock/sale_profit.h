#pragma once

#include <QJsonObject>
#include <QtGlobal>

// The profit of one sale line: what the customer paid (`total_amount`, after any discount) minus
// the goods at the product's current buying price. Sales rows keep no buying price of their own,
// so today's is the best there is. Computed in whole cents (Money), so sums over many lines stay
// exact.
//
// Amounts beyond ±10^15 currency units throw std::out_of_range: no shop figure is that large, and
// past it a double no longer holds whole cents.
qint64 saleProfitCents(double totalAmount, double buyingPrice, double quantity);
double saleProfit(double totalAmount, double buyingPrice, double quantity);

// The same for one `sales` row read with "total_amount, quantity, products(buying_price)": a
// missing or null number counts as 0, and so does the buying price of a sale whose product is gone.
// A value of another kind throws std::invalid_argument naming the column.
qint64 saleRowProfitCents(const QJsonObject& row);
