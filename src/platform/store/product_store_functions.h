#pragma once

class StoreFunctions;

// Defines "save_product" on the embedded store: a product together with the category and the
// supplier the user typed by a new name, in the one transaction the store opens for the call and
// with the caller's rights, so a product that fails leaves no new category or supplier behind.
//
// Parameters: {"product": columns, "id": the product to update (absent to add one),
// "category_name", "supplier_name"}. A name is trimmed and matched against the caller's own rows
// ignoring case; only a name none of them carries is inserted, and its id replaces the product's
// category_id (supplier_id). Returns {"id", "category_id", "supplier_id"} of the saved product. An
// update that reaches none of the caller's products fails with P0002 "No such product.".
//
// Defines "product_page" and "product_counts" as well, over the caller's own products.
//
// "product_page": one page of the catalogue, searched, filtered and ordered by one statement.
// Parameters: {"search"?, "filter"?, "sort"?, "ascending"?, "from"?, "count"?, "category_id"?}.
// - "search": trimmed; a product whose name or barcode contains it, ignoring case (every character
//   of it taken as it is).
// - "filter": "all" (the default), "low" (0 < stock <= reorder level), "out" (stock <= 0) or "best"
//   (in stock, with a profit in cents at or above the mean of all the caller's products); a
//   missing count is 0 (product::stockStatus).
// - "sort": "name" (ignoring case, the default), "stock", "buying", "selling" or "profit";
//   "ascending" defaults to true. Equal keys keep the newest first, then the highest id.
// - "from" (0) and "count" (50, at most 1000): the rows to skip and to return.
// Returns the rows as the select "*, categories(name), suppliers(name)" gives them, in order.
//
// "product_counts": {"total", "low", "out", "average_profit"}: the figures of the catalogue's stat
// cards, from one aggregate; the mean profit is taken in whole cents, 0 without products.
void registerProductFunctions(StoreFunctions& functions);
