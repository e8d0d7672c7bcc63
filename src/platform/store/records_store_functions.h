#pragma once

class StoreFunctions;

// Defines "records_totals" on the embedded store: the count and the sum in whole cents of the
// caller's sales and expenses in one workspace, by one aggregate over the records index, so a
// page shows its figures without reading every record.
//
// Parameters: {"workspace_id", "from"?, "to"?}; "from" is inclusive, "to" exclusive, both ISO 8601
// (text without an offset is local time); without them, all time. Returns
// {"sale": {"count", "cents"}, "expense": {"count", "cents"}}. A sum past 64-bit cents fails.
void registerRecordsFunctions(StoreFunctions& functions);
