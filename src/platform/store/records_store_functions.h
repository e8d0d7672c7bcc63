#pragma once

class StoreFunctions;

// Defines "records_totals" on the embedded store: the count and the sum in whole cents of the
// caller's sales and expenses in one workspace, by one aggregate over the records index, so a
// page shows its figures without reading every record.
//
// Parameters: {"workspace_id", "from"?, "to"?}; "from" is inclusive, "to" exclusive, both ISO 8601
// (text without an offset is local time); without them, all time. Returns
// {"sale": {"count", "cents"}, "expense": {"count", "cents"}}. A sum past 64-bit cents fails.
//
// Also, for the reports, all over the caller's rows of {"workspace_id"}:
// - "records_months" {"bounds": [t0 … tn], "type"?}: [{"type", "month", "cents"}], month i for
//   rows from bound i to bound i+1; the caller's bounds carry the zone.
// - "records_categories" {"from"?, "to"?}: the expenses' [{"category", "cents"}] per category, in
//   the order each was first written.
// - "records_sellers" {"by": "revenue" | "count", "limit"}: [{"item_name", "count", "cents"}] per
//   trimmed item name, blank names left out, highest first, the first written first among equals.
// - "records_report" {"bounds", "limit"}: the page's figures in one request,
//   {"months": as records_months of both types, "categories": as records_categories between the
//   last two bounds, "revenue" and "volume": as records_sellers by revenue and by count}.
void registerRecordsFunctions(StoreFunctions& functions);
