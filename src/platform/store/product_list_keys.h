#pragma once

#include "platform/store/schema.h"

// "product_list_keys": one row per product, kept in step with `products` and `sales` by triggers
// inside the transaction of every write, so the shop's long lists are read in their order from an
// index instead of sorting or probing every product: the products page's first page by name (the
// folded name, then the newest first) and the dead-stock alert (the product's newest dated sale by
// its owner, null while it has none). The user's own rows to read; only the triggers write them.
// The embedded store only: a hosted project runs its lists over the rows.
namespace ProductListKeys {

TableDef table();

} // namespace ProductListKeys
