#pragma once

class StoreFunctions;

// Defines "stock_alerts" on the embedded store: one list of the stock alerts, selected and ordered
// by one statement over the caller's own products (and their sales or stock movements), so the
// alerts page reads only the rows it lists.
//
// Parameters: {"list", "since"?}; "since" is ISO 8601, the start of the sales that count.
// - "low": products with 0 < stock <= reorder level, by id.
// - "out": products with stock <= 0, by id.
// - "fast": products with 20 or more units sold since "since", most units first, then by id.
// - "dead": products in stock without a sale since "since", by id.
// - "reorder": products sold since "since" (units > 0) whose stock is at or below the reorder
//   level, or would fall below it after another such week, by id.
// Each returns [{"id", "name", "stock_quantity", "reorder_level", "units"}] with the stored values;
// counts are read as the alerts read them (tr_whole), units summed leniently (tr_units).
// - "activity": the ten newest stock movements of the caller's products, newest first, then the
//   highest id: [{"product_id", "name", "movement_type", "quantity", "created_at"}].
//
// Defines "stock_dashboard" as well: every figure of the stock dashboard but the newest sales, from
// aggregates with limits over the caller's own products and sales.
//
// Parameters: {"start", "end"}, ISO 8601: today's sales are those in [start, end).
// Returns {"products", "low", "out", "unsold" (products without any sale), "stock_value",
// "revenue_today", "profit_today", "units_today", "low_stock", "top_products"}:
// - "low_stock": at most ten products low or out of stock (product::stockStatus, null counting 0),
//   lowest stock first, then by id: [{"name", "stock_quantity", "reorder_level"}].
// - "top_products": at most five products by all-time units sold, most first, equal units in the
//   order of their first sale: [{"product_id", "name", "units", "revenue"}]; "name" is null for a
//   product that is gone.
// Money figures are summed by tr_money and tr_profit (exact cents while they fit, a double past
// the money range), rows in id order; units by tr_units.
void registerStockFunctions(StoreFunctions& functions);
