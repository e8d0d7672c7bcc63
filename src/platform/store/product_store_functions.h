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
void registerProductFunctions(StoreFunctions& functions);
