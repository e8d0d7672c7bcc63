#pragma once

class StoreFunctions;

// Defines the sales history's reads on the embedded store, each one statement over the caller's
// own sales (through sales(user_id, created_at)) and, for the product columns, the caller's own
// product of each sale (none when it is gone).
//
// "sales_history_page" {"order", "ascending", "offset", "limit", "search"?, "after"?}: one page of
// [{"id", "product_id", "quantity", "unit_price", "discount_percent", "total_amount",
// "created_at", "products": {"name", "barcode", "buying_price", "stock_quantity",
// "reorder_level"} | null}].
// - "order": created_at, total_amount, name, quantity, unit_price, discount_percent, profit
//   (total_amount - buying_price * quantity) or stock_quantity; equal values by id in the same
//   direction. "limit" is 1 to 500.
// - "search": contained in the product's name or barcode, ignoring case beyond ASCII; "%", "_"
//   and "\" are matched as themselves.
// - "after": ISO 8601; only sales strictly after it.
//
// "sales_history_stats" {"today_start", "today_end", "week_after"?, "month_after"?}: the sums
// {"revenue", "profit", "items"} of "today" [today_start, today_end), and, when the two others are
// given, of "week" and "month" (strictly after their bound, no upper bound) and "allTime". Revenue
// and profit (sale_profit.h) are the figures tr_money and tr_profit give, items tr_units'; they
// are read from the stored totals (sales_totals.h) and the rows at each period's edges.
void registerSalesHistoryFunctions(StoreFunctions& functions);
