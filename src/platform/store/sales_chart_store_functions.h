#pragma once

class StoreFunctions;

// Defines "sales_series" on the embedded store: the caller's sales summed per time segment, for
// the sales analytics. The caller computes the segments' bounds in its own zone (a local day,
// month or hour), so the store needs no zone and a day of 23 or 25 hours is still one day.
//
// Parameters: {"bounds": [b0, b1, ..., bn]}, ISO 8601 instants in ascending order, at most 400;
// segment i holds the sales with b(i) <= created_at < b(i+1).
// Returns one object per segment, in order: {"sales" (rows), "units", "revenue", "profit"}.
// Only sales of the caller whose product is still the caller's count (an inner join), so a sale of
// a deleted product counts nowhere. Revenue is the paid total (tr_money), profit the paid total
// minus the current buying price times the quantity (tr_profit), units are summed by tr_units;
// each segment is read from the stored totals (sales_totals.h) and the rows at its edges.
//
// Defines "sales_best_sellers" as well: at most ten of the caller's products by all-time units
// sold, most first, equal units by the first sale: [{"product_id", "name", "units", "revenue"}].
void registerSalesChartFunctions(StoreFunctions& functions);
