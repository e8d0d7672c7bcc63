#pragma once

class StoreFunctions;

// Defines "complete_sale" on the embedded store: every line of a checkout's cart is checked against
// the stock and written (its `sales` row, the product's lowered stock and its `stock_movements`
// row) in the one transaction the store opens for the call, with the caller's rights. A line that
// fails, for whatever reason, leaves no line written: completing the same cart again can never
// sell a line twice. The store's write lock is held from the first read, so a sale on another
// connection is either wholly before this one's check or wholly after its writes.
//
// Parameters: {"discount_percent": 0..100, "at": ISO 8601 time of the sale (local without an
// offset), "items": [{"product_id", "quantity" (whole, at least 1), "unit_price", "name"}]}.
// Each line, in order: the caller's product must exist (PGRST116 otherwise), and its stock (null
// counting 0) must hold the quantity, else P0001 with the text `Insufficient stock for "<name>":
// requested <r>, only <a> available.` and the details {"product_name", "available", "requested"}.
// Its stock falls by one guarded update, never below 0; the sale's total_amount is quantity ×
// unit_price × (1 − discount ÷ 100), unrounded; the movement is a "sale" of minus the quantity,
// noted "Sold <q> x <name>". Returns the new sales ids in line order.
void registerSalesFunctions(StoreFunctions& functions);
