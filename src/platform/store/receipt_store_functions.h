#pragma once

class StoreFunctions;

// Defines "issue_receipt" on the embedded store: the receipt header and all its lines are written
// in the one transaction the store opens for the call, with the caller's rights, so a line that
// fails leaves no header behind.
//
// Parameters: {"customer_name", "date", "payment_method", "items": [{"name", "quantity", "price"}]}.
// Each unit price is rounded to cents and the total is the sum of the rounded prices times their
// quantities. Returns the new receipt's id.
void registerReceiptFunctions(StoreFunctions& functions);
