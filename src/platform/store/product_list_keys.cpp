#include "platform/store/product_list_keys.h"

using namespace Qt::StringLiterals;

namespace ProductListKeys {

namespace {

const QString kTable = u"product_list_keys"_s;

ColumnDef column(const QString& name, ColumnType type, bool nullable = true) {
    ColumnDef c;
    c.name = name;
    c.type = type;
    c.nullable = nullable;
    return c;
}

// The newest dated sale of product `id` by its owner `user`; the index sales(product_id,
// created_at, user_id) holds it.
ColumnDef nameKey() {
    ColumnDef c = column(u"name_key"_s, ColumnType::Text, false);
    c.maxLength = 500;
    return c;
}

QString lastSaleOf(const QString& id, const QString& user) {
    return u"(SELECT max(s.created_at) FROM sales s WHERE s.product_id = "_s + id + u" AND s.user_id = "_s +
           user + u')';
}

// In stock as the stock screens read it (product::stockStatus: a missing count is 0).
QString inStockOf(const QString& row) {
    return u"(tr_whole("_s + row + u"stock_quantity) > 0)"_s;
}

// The row of a product (NEW. or OLD. of products), as the products page orders it.
QString addProduct(const QString& row) {
    return u"INSERT INTO "_s + kTable +
           u" (product_id, user_id, name_key, created_at, in_stock, last_sale_at) VALUES ("_s + row +
           u"id, "_s + row + u"user_id, coalesce(tr_lower("_s + row + u"name), ''), "_s + row +
           u"created_at, "_s + inStockOf(row) + u", "_s + lastSaleOf(row + u"id"_s, row + u"user_id"_s) +
           u") ON CONFLICT (product_id) DO UPDATE SET user_id = excluded.user_id, name_key = "
           u"excluded.name_key,"
           " created_at = excluded.created_at, in_stock = excluded.in_stock, last_sale_at = excluded.last_sale_at"_s;
}

QString removeProduct(const QString& row) {
    return u"DELETE FROM "_s + kTable + u" WHERE product_id = "_s + row + u"id"_s;
}

// A dated sale (NEW.) makes its product's newest sale no older than it.
QString addSale() {
    return u"UPDATE "_s + kTable +
           u" SET last_sale_at = NEW.created_at WHERE product_id = NEW.product_id AND user_id = NEW.user_id"
           " AND NEW.created_at IS NOT NULL AND (last_sale_at IS NULL OR last_sale_at < NEW.created_at)"_s;
}

// A sale gone (OLD.): only when it may have been the newest is the newest found again.
QString removeSale() {
    return u"UPDATE "_s + kTable + u" SET last_sale_at = "_s +
           lastSaleOf(u"OLD.product_id"_s, u"OLD.user_id"_s) +
           u" WHERE product_id = OLD.product_id AND user_id = OLD.user_id AND last_sale_at <= OLD.created_at"_s;
}

QString trigger(const QString& name, const QString& event, const QStringList& steps,
                const QString& when = {}) {
    // Made anew on every upgrade, so a file always carries the current statements.
    return u"DROP TRIGGER IF EXISTS "_s + name + u";\nCREATE TRIGGER "_s + name + u" AFTER "_s + event +
           (when.isEmpty() ? QString() : u" WHEN "_s + when) + u" BEGIN\n  "_s + steps.join(u";\n  "_s) +
           u";\nEND"_s;
}

QStringList triggers() {
    return {
        trigger(u"product_keys_product_added"_s, u"INSERT ON products"_s, {addProduct(u"NEW."_s)}),
        trigger(u"product_keys_product_removed"_s, u"DELETE ON products"_s, {removeProduct(u"OLD."_s)}),
        // A price change touches none of the keys, and a stock change only when it crosses zero, so
        // most of the till's writes cost one test here.
        trigger(u"product_keys_product_changed"_s,
                u"UPDATE OF id, user_id, name, created_at, stock_quantity ON products"_s,
                {removeProduct(u"OLD."_s), addProduct(u"NEW."_s)},
                u"OLD.id IS NOT NEW.id OR OLD.user_id IS NOT NEW.user_id OR OLD.name IS NOT NEW.name"
                " OR OLD.created_at IS NOT NEW.created_at OR "_s +
                    inStockOf(u"OLD."_s) + u" IS NOT "_s + inStockOf(u"NEW."_s)),
        trigger(u"product_keys_sale_added"_s, u"INSERT ON sales"_s, {addSale()}),
        trigger(u"product_keys_sale_removed"_s, u"DELETE ON sales"_s, {removeSale()}),
        trigger(u"product_keys_sale_changed"_s, u"UPDATE OF product_id, user_id, created_at ON sales"_s,
                {removeSale(), addSale()},
                u"OLD.product_id IS NOT NEW.product_id OR OLD.user_id IS NOT NEW.user_id"
                " OR OLD.created_at IS NOT NEW.created_at"_s),
    };
}

} // namespace

TableDef table() {
    TableDef t;
    t.name = kTable;
    // The folded name is as long as the name (one code point for one), so it has the name's limit.
    t.columns = {column(u"product_id"_s, ColumnType::BigInt, false),
                 column(u"user_id"_s, ColumnType::Uuid, false),
                 nameKey(),
                 column(u"created_at"_s, ColumnType::Timestamptz),
                 column(u"in_stock"_s, ColumnType::Boolean, false),
                 column(u"last_sale_at"_s, ColumnType::Timestamptz)};
    t.primaryKey = {u"product_id"_s};
    // The products page's order by name (equal names newest first), and the products with no sale
    // since a time counted from the index alone (null first: never sold).
    t.indexes = {{u"user_id"_s, u"name_key"_s, u"created_at DESC"_s, u"product_id DESC"_s},
                 {u"user_id"_s, u"in_stock"_s, u"last_sale_at"_s}};
    t.policy.kind = PolicyKind::Owned;
    t.policy.allowInsert = t.policy.allowUpdate = t.policy.allowDelete = false;
    t.sqliteTriggers = triggers();
    t.sqliteFill = {
        u"INSERT INTO "_s + kTable +
        u" (product_id, user_id, name_key, created_at, in_stock, last_sale_at) SELECT p.id, p.user_id,"
        " coalesce(tr_lower(p.name), ''), p.created_at, "_s +
        inStockOf(u"p."_s) + u", "_s + lastSaleOf(u"p.id"_s, u"p.user_id"_s) +
        u" FROM products p WHERE true ON CONFLICT DO NOTHING"_s};
    t.embeddedOnly = true;
    return t;
}

} // namespace ProductListKeys
