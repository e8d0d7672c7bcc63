#include "platform/store/app_schema.h"

#include "platform/store/product_list_keys.h"
#include "platform/store/sales_totals.h"

using namespace Qt::StringLiterals;

// Every timestamp column holds an instant: times that a client writes without an offset are read as
// the device's local time on the way in, so they need no column kind of their own.

namespace {
ColumnDef column(const QString& name, ColumnType type, bool nullable = true) {
    ColumnDef c;
    c.name = name;
    c.type = type;
    c.nullable = nullable;
    return c;
}

ColumnDef required(const QString& name, ColumnType type) {
    return column(name, type, false);
}

ColumnDef withDefault(ColumnDef c, const QJsonValue& value) {
    c.defaultKind = DefaultKind::Literal;
    c.defaultValue = value;
    return c;
}

ColumnDef oneOf(ColumnDef c, const QStringList& values) {
    c.allowedValues = values;
    return c;
}

ColumnDef identityKey() {
    ColumnDef c = required(u"id"_s, ColumnType::BigInt);
    c.defaultKind = DefaultKind::Identity;
    return c;
}

ColumnDef uuidKey() {
    ColumnDef c = required(u"id"_s, ColumnType::Uuid);
    c.defaultKind = DefaultKind::RandomUuid;
    return c;
}

// A server-set instant.
ColumnDef now(const QString& name = u"created_at"_s, bool nullable = false) {
    ColumnDef c = column(name, ColumnType::Timestamptz, nullable);
    c.defaultKind = DefaultKind::Now;
    return c;
}

ColumnDef userRef(const QString& name = u"user_id"_s) {
    return required(name, ColumnType::Uuid);
}

// How long a text may be, by what it holds; a hosted project declares the same as varchar(n).
// Wide enough for anything a shop writes, and a 50 MB note is refused instead of filling the
// store's memory.
constexpr int kCodeLength = 100;        // kinds, codes, phone numbers, colours, locale tags
constexpr int kNameLength = 500;        // names, titles, labels, e-mail addresses, barcodes
constexpr int kLinkLength = 4096;       // web and file addresses, device tokens
constexpr int kNoteLength = 20'000;     // notes, descriptions, posts, comments
constexpr int kArticleLength = 100'000; // news articles

ColumnDef text(const QString& name, int maxLength) {
    ColumnDef c = column(name, ColumnType::Text);
    c.maxLength = maxLength;
    return c;
}

ColumnDef requiredText(const QString& name, int maxLength) {
    ColumnDef c = text(name, maxLength);
    c.nullable = false;
    return c;
}

QList<ColumnDef> texts(const QStringList& names, int maxLength) {
    QList<ColumnDef> out;
    for (const QString& name : names)
        out << text(name, maxLength);
    return out;
}

ForeignKey references(const QString& column, const QString& table, OnDelete onDelete = OnDelete::NoAction) {
    ForeignKey fk;
    fk.columns = {column};
    fk.refTable = table;
    fk.refColumns = {u"id"_s};
    fk.onDelete = onDelete;
    return fk;
}

// A relation that embeds follow but the store does not enforce: history outlives what it names.
ForeignKey historyOf(const QString& column, const QString& table) {
    ForeignKey fk = references(column, table);
    fk.enforced = false;
    return fk;
}

PolicyDef policy(PolicyKind kind) {
    PolicyDef p;
    p.kind = kind;
    return p;
}

PolicyDef writes(PolicyDef p, bool insert, bool update, bool remove) {
    p.allowInsert = insert;
    p.allowUpdate = update;
    p.allowDelete = remove;
    return p;
}

PolicyDef owned(const QList<OwnedReference>& references = {}) {
    PolicyDef p = policy(PolicyKind::Owned);
    p.ownedReferences = references;
    return p;
}

PolicyDef viaParent(const QString& column, const QString& parent) {
    PolicyDef p = policy(PolicyKind::OwnedViaParent);
    p.ownerColumn.clear();
    p.ownedReferences = {{column, parent}};
    return p;
}

PolicyDef community(const QString& ownerColumn = u"user_id"_s) {
    PolicyDef p = policy(PolicyKind::Community);
    p.ownerColumn = ownerColumn;
    return p;
}

// Money and planning tables that belong to one of the owner's workspaces.
PolicyDef inWorkspace() {
    return owned({{u"workspace_id"_s, u"workspaces"_s}});
}

TableDef table(const QString& name, const QList<ColumnDef>& columns, const PolicyDef& policy,
               const QStringList& primaryKey = {u"id"_s}) {
    TableDef t;
    t.name = name;
    t.columns = columns;
    t.primaryKey = primaryKey;
    t.policy = policy;
    return t;
}

TableDef users() {
    TableDef t = table(
        u"users"_s,
        {required(u"id"_s, ColumnType::Uuid), text(u"name"_s, kNameLength), text(u"email"_s, kNameLength),
         text(u"bio"_s, kNoteLength), text(u"instagram_link"_s, kLinkLength), text(u"phone"_s, kCodeLength),
         text(u"currency_code"_s, kCodeLength), text(u"currency_symbol"_s, kCodeLength),
         text(u"currency_locale"_s, kCodeLength), text(u"country"_s, kCodeLength),
         text(u"business_type"_s, kCodeLength),
         withDefault(column(u"setup_complete"_s, ColumnType::Boolean), false),
         text(u"language"_s, kCodeLength), withDefault(required(u"is_admin"_s, ColumnType::Boolean), false),
         text(u"fcm_token"_s, kLinkLength), column(u"fcm_token_updated_at"_s, ColumnType::Timestamptz),
         now()},
        policy(PolicyKind::Users));
    t.policy.ownerColumn = u"id"_s;
    t.policy.allowDelete = false;
    t.policy.publicColumns = {u"id"_s, u"name"_s, u"bio"_s, u"instagram_link"_s, u"country"_s};
    t.policy.adminColumns = {u"email"_s, u"created_at"_s, u"is_admin"_s};
    // The account sets these when it creates the row; only an operator changes them later.
    t.policy.protectedColumns = {u"is_admin"_s, u"email"_s, u"created_at"_s};
    return t;
}

// A user's request to have the account deleted; those who carry requests out read them with the
// service role. The user records one and cannot change or withdraw it from the application.
TableDef accountDeletionRequests() {
    TableDef t = table(
        u"account_deletion_requests"_s,
        {identityKey(), userRef(), now(u"requested_at"_s),
         // Set by those who carry the request out.
         withDefault(oneOf(requiredText(u"status"_s, kCodeLength), {u"pending"_s, u"done"_s}), u"pending"_s)},
        writes(owned(), true, false, false));
    t.indexes = {{u"user_id"_s}};
    return t;
}

TableDef workspaces() {
    TableDef t = table(u"workspaces"_s,
                       {identityKey(), userRef(), requiredText(u"name"_s, kNameLength),
                        oneOf(requiredText(u"type"_s, kCodeLength), {u"personal"_s, u"business"_s}), now()},
                       writes(owned(), true, true, false));
    t.unique = {{u"user_id"_s, u"type"_s}};
    return t;
}

TableDef records() {
    // `type` stays open: the coach also sums "investment" records that other tools may write.
    TableDef t = table(u"records"_s,
                       {uuidKey(), userRef(), required(u"workspace_id"_s, ColumnType::BigInt),
                        requiredText(u"type"_s, kCodeLength), text(u"item_name"_s, kNameLength),
                        text(u"category"_s, kNameLength), required(u"amount"_s, ColumnType::Numeric),
                        text(u"note"_s, kNoteLength), now(), column(u"budget_id"_s, ColumnType::Uuid),
                        text(u"budget_group"_s, kNameLength)},
                       inWorkspace());
    t.foreignKeys = {references(u"workspace_id"_s, u"workspaces"_s)};
    // The records page and reports filter by user, workspace and type and read newest first; the
    // amount and category ride along so the sums of a period are read from the index alone, and the
    // reports' sellers are grouped in the order of the names.
    t.indexes = {{u"user_id"_s, u"created_at"_s},
                 {u"workspace_id"_s, u"created_at"_s},
                 {u"budget_id"_s},
                 {u"user_id"_s, u"workspace_id"_s, u"type"_s, u"created_at"_s, u"amount"_s, u"category"_s},
                 {u"user_id"_s, u"workspace_id"_s, u"type"_s, u"item_name"_s, u"amount"_s}};
    return t;
}

ColumnDef addedIn(ColumnDef column, int version) {
    column.addedIn = version;
    return column;
}

TableDef receipts() {
    TableDef t =
        table(u"receipts"_s,
              {identityKey(), userRef(), requiredText(u"customer_name"_s, kNameLength),
               required(u"total"_s, ColumnType::Numeric), required(u"date"_s, ColumnType::Timestamptz), now(),
               oneOf(text(u"payment_method"_s, kCodeLength), {u"cash"_s, u"upi"_s, u"card"_s}),
               // The issuer as typed on the form; receipts issued before it was kept have none.
               addedIn(text(u"company_name"_s, kNameLength), 3)},
              writes(owned(), true, false, false));
    t.indexes = {{u"user_id"_s, u"created_at"_s}};
    return t;
}

TableDef receiptItems() {
    TableDef t = table(u"receipt_items"_s,
                       {identityKey(), required(u"receipt_id"_s, ColumnType::BigInt),
                        requiredText(u"name"_s, kNameLength), required(u"quantity"_s, ColumnType::Integer),
                        required(u"price"_s, ColumnType::Numeric)},
                       writes(viaParent(u"receipt_id"_s, u"receipts"_s), true, false, false));
    t.foreignKeys = {references(u"receipt_id"_s, u"receipts"_s, OnDelete::Cascade)};
    t.indexes = {{u"receipt_id"_s}};
    return t;
}

// The per-user lookup lists of the product sheet. Nothing in the application writes them.
// A user adds a category or supplier by naming it on a product; nothing renames or removes one yet.
TableDef lookupList(const QString& name) {
    TableDef t = table(name, {identityKey(), userRef(), text(u"name"_s, kNameLength), now()},
                       writes(owned(), true, false, false));
    t.indexes = {{u"user_id"_s, u"name"_s}};
    return t;
}

TableDef products() {
    TableDef t = table(
        u"products"_s,
        {identityKey(), userRef(), text(u"name"_s, kNameLength), text(u"description"_s, kNoteLength),
         column(u"category_id"_s, ColumnType::BigInt), column(u"supplier_id"_s, ColumnType::BigInt),
         column(u"stock_quantity"_s, ColumnType::Integer), column(u"buying_price"_s, ColumnType::Numeric),
         column(u"selling_price"_s, ColumnType::Numeric), column(u"discount_percent"_s, ColumnType::Numeric),
         column(u"reorder_level"_s, ColumnType::Integer), text(u"barcode"_s, kNameLength),
         text(u"image_url"_s, kLinkLength), now(), column(u"updated_at"_s, ColumnType::Timestamptz)},
        owned({{u"category_id"_s, u"categories"_s}, {u"supplier_id"_s, u"suppliers"_s}}));
    t.foreignKeys = {references(u"category_id"_s, u"categories"_s, OnDelete::SetNull),
                     references(u"supplier_id"_s, u"suppliers"_s, OnDelete::SetNull)};
    // The till finds a product by its code, so a user's barcodes are unique; products without one
    // (null or empty) are not counted. The plain index stays for lookups: a bound code may be
    // empty, so the planner cannot use the partial one for them.
    t.partialUnique = {{{u"user_id"_s, u"barcode"_s}, {{u"barcode"_s, RowCondition::Kind::Present, {}}}}};
    // The stock lists and figures read a user's products in id order; the till's browse and
    // search list them by name; the low and out-of-stock lists are counted from an index alone.
    t.indexes = {{u"user_id"_s, u"created_at"_s},
                 {u"user_id"_s, u"barcode"_s},
                 {u"user_id"_s},
                 {u"user_id"_s, u"name"_s},
                 {u"user_id"_s, u"stock_quantity"_s, u"reorder_level"_s}};
    return t;
}

// Every sale's share of its product's running totals; the same statements remove a sale's share and,
// for a changed sale, add it again under its new values. The first and last sale are found afresh
// from the product's own sales once one is gone.
const QString kAddSale =
    u"INSERT INTO product_sales_totals (user_id, product_id, units, sale_count, first_sale_id, last_sale_at)"
    " VALUES (NEW.user_id, NEW.product_id, tr_whole(NEW.quantity), 1, NEW.id, NEW.created_at)"
    " ON CONFLICT (user_id, product_id) DO UPDATE SET units = product_sales_totals.units + excluded.units,"
    " sale_count = product_sales_totals.sale_count + 1,"
    " first_sale_id = CASE WHEN excluded.first_sale_id < product_sales_totals.first_sale_id"
    " THEN excluded.first_sale_id ELSE product_sales_totals.first_sale_id END,"
    " last_sale_at = CASE WHEN product_sales_totals.last_sale_at IS NULL"
    " OR excluded.last_sale_at > product_sales_totals.last_sale_at"
    " THEN excluded.last_sale_at ELSE product_sales_totals.last_sale_at END"_s;
const QString kRemoveSale =
    u"UPDATE product_sales_totals SET units = units - tr_whole(OLD.quantity), sale_count = sale_count - 1,"
    " first_sale_id = (SELECT min(s.id) FROM sales s WHERE s.user_id = OLD.user_id"
    " AND s.product_id = OLD.product_id),"
    " last_sale_at = (SELECT max(s.created_at) FROM sales s WHERE s.product_id = OLD.product_id"
    " AND s.user_id = OLD.user_id)"
    " WHERE user_id = OLD.user_id AND product_id = OLD.product_id"_s;
const QString kDropEmpty = u"DELETE FROM product_sales_totals WHERE user_id = OLD.user_id"
                           " AND product_id = OLD.product_id AND sale_count <= 0"_s;

TableDef sales() {
    TableDef t =
        table(u"sales"_s,
              {identityKey(), required(u"product_id"_s, ColumnType::BigInt), userRef(),
               column(u"quantity"_s, ColumnType::Integer), column(u"unit_price"_s, ColumnType::Numeric),
               column(u"discount_percent"_s, ColumnType::Numeric),
               column(u"total_amount"_s, ColumnType::Numeric), now(u"created_at"_s, true)},
              writes(owned({{u"product_id"_s, u"products"_s}}), true, false, false));
    t.foreignKeys = {historyOf(u"product_id"_s, u"products"_s)};
    // The stock figures, each from an index alone: a period's units per product, whether a product
    // sold since a time, and every sale's units and total per product. The first index also holds
    // what the history's and the charts' period sums read, and its id right after the time lets
    // the newest-first history page walk it in order, ties included, without sorting.
    t.indexes = {{u"user_id"_s, u"created_at"_s, u"id"_s, u"product_id"_s, u"quantity"_s, u"total_amount"_s},
                 {u"product_id"_s}};
    t.indexes.append({u"product_id"_s, u"created_at"_s, u"user_id"_s});
    t.indexes.append({u"user_id"_s, u"product_id"_s, u"quantity"_s, u"total_amount"_s});
    t.triggers = {{u"sales_totals_insert"_s, TriggerDef::Event::Insert, {kAddSale}},
                  {u"sales_totals_update"_s, TriggerDef::Event::Update, {kRemoveSale, kDropEmpty, kAddSale}},
                  {u"sales_totals_delete"_s, TriggerDef::Event::Delete, {kRemoveSale, kDropEmpty}}};
    return t;
}

// What the stock screens read of a product's sales without reading them all: its units sold, how
// many sales, its first sale and its newest. Only the store writes it, from the writes of `sales`
// (one row per user and product that has a sale); a user reads their own rows.
TableDef productSalesTotals() {
    TableDef t = table(
        u"product_sales_totals"_s,
        {userRef(), required(u"product_id"_s, ColumnType::BigInt), required(u"units"_s, ColumnType::BigInt),
         required(u"sale_count"_s, ColumnType::BigInt), column(u"first_sale_id"_s, ColumnType::BigInt),
         column(u"last_sale_at"_s, ColumnType::Timestamptz)},
        writes(owned(), false, false, false), {u"user_id"_s, u"product_id"_s});
    // The best sellers, most units first; the products sold since a time, from the index alone.
    t.indexes = {{u"user_id"_s, u"units"_s}, {u"user_id"_s, u"last_sale_at"_s, u"product_id"_s}};
    t.fill = u"INSERT INTO product_sales_totals (user_id, product_id, units, sale_count, first_sale_id,"
             " last_sale_at) SELECT user_id, product_id, sum(tr_whole(quantity)), count(*), min(id),"
             " max(created_at) FROM sales WHERE true GROUP BY user_id, product_id ON CONFLICT DO NOTHING"_s;
    return t;
}

TableDef stockMovements() {
    TableDef t = table(u"stock_movements"_s,
                       {identityKey(), required(u"product_id"_s, ColumnType::BigInt),
                        oneOf(requiredText(u"movement_type"_s, kCodeLength),
                              {u"sale"_s, u"restock"_s, u"purchase"_s, u"adjustment"_s, u"return"_s}),
                        required(u"quantity"_s, ColumnType::Integer), text(u"notes"_s, kNoteLength),
                        now(u"created_at"_s, true)},
                       writes(viaParent(u"product_id"_s, u"products"_s), true, false, false));
    t.foreignKeys = {historyOf(u"product_id"_s, u"products"_s)};
    // A product's movements; and the newest of all, which the alerts' recent activity walks in order
    // until it has ten of the caller's.
    t.indexes = {{u"product_id"_s, u"created_at"_s}, {u"created_at"_s, u"id"_s}};
    return t;
}

TableDef budgets() {
    QList<ColumnDef> columns = {uuidKey(),
                                userRef(),
                                required(u"workspace_id"_s, ColumnType::BigInt),
                                text(u"name"_s, kNameLength),
                                required(u"start_date"_s, ColumnType::Date),
                                required(u"end_date"_s, ColumnType::Date),
                                required(u"income"_s, ColumnType::Numeric),
                                withDefault(text(u"status"_s, kCodeLength), u"active"_s)};
    for (const QString& bucket : {u"needs"_s, u"wants"_s, u"savings"_s, u"core"_s, u"growth"_s})
        columns << column(bucket + u"_amount"_s, ColumnType::Numeric);
    columns << withDefault(column(u"needs_spent"_s, ColumnType::Numeric), 0)
            << withDefault(column(u"growth_spent"_s, ColumnType::Numeric), 0) << now();
    TableDef t = table(u"budgets"_s, columns, inWorkspace());
    t.foreignKeys = {references(u"workspace_id"_s, u"workspaces"_s)};
    t.indexes = {{u"user_id"_s, u"workspace_id"_s, u"created_at"_s}};
    // One active budget per user and workspace, whoever writes. A store from before the key may hold
    // several: the newest stays active and the older ones become past budgets.
    PartialUniqueKey oneActive{{u"user_id"_s, u"workspace_id"_s},
                               {{u"status"_s, RowCondition::Kind::Equals, u"active"_s}}};
    oneActive.settle = u"UPDATE budgets SET status = 'completed' WHERE status = 'active' AND EXISTS ("
                       "SELECT 1 FROM budgets AS newer WHERE newer.user_id = budgets.user_id"
                       " AND newer.workspace_id = budgets.workspace_id AND newer.status = 'active'"
                       " AND (newer.created_at > budgets.created_at"
                       " OR (newer.created_at = budgets.created_at AND newer.id > budgets.id)))"_s;
    t.partialUnique = {oneActive};
    return t;
}

TableDef bills() {
    TableDef t = table(
        u"bills"_s,
        {identityKey(), userRef(), required(u"workspace_id"_s, ColumnType::BigInt),
         requiredText(u"name"_s, kNameLength), required(u"amount"_s, ColumnType::Numeric),
         oneOf(text(u"status"_s, kCodeLength), {u"paid"_s, u"pending"_s, u"they_returned"_s, u"lent"_s}),
         column(u"due_date"_s, ColumnType::Date),
         withDefault(column(u"is_recurring"_s, ColumnType::Boolean), false),
         oneOf(text(u"recurring_interval"_s, kCodeLength),
               {u"daily"_s, u"weekly"_s, u"monthly"_s, u"yearly"_s}),
         now()},
        inWorkspace());
    t.foreignKeys = {references(u"workspace_id"_s, u"workspaces"_s)};
    // The second holds every column the sums read, so they are taken from it alone.
    t.indexes = {{u"user_id"_s, u"workspace_id"_s, u"created_at"_s},
                 {u"user_id"_s, u"workspace_id"_s, u"status"_s, u"due_date"_s, u"amount"_s}};
    return t;
}

TableDef goals() {
    TableDef t =
        table(u"goals"_s,
              {uuidKey(), userRef(), required(u"workspace_id"_s, ColumnType::BigInt),
               requiredText(u"title"_s, kNameLength), required(u"target_amount"_s, ColumnType::Numeric),
               withDefault(column(u"current_amount"_s, ColumnType::Numeric), 0),
               column(u"deadline"_s, ColumnType::Date),
               oneOf(withDefault(text(u"status"_s, kCodeLength), u"active"_s), {u"active"_s, u"completed"_s}),
               now()},
              inWorkspace());
    t.foreignKeys = {references(u"workspace_id"_s, u"workspaces"_s)};
    t.indexes = {{u"user_id"_s, u"workspace_id"_s, u"created_at"_s}};
    return t;
}

TableDef tasks() {
    TableDef t = table(u"tasks"_s,
                       {uuidKey(), userRef(), required(u"workspace_id"_s, ColumnType::BigInt),
                        requiredText(u"title"_s, kNameLength), text(u"description"_s, kNoteLength),
                        column(u"due_date"_s, ColumnType::Timestamptz),
                        withDefault(column(u"is_completed"_s, ColumnType::Boolean), false), now()},
                       inWorkspace());
    t.foreignKeys = {references(u"workspace_id"_s, u"workspaces"_s)};
    // The list's sections' counts are read from the second index alone; its page is read in order
    // from the third, which holds the order's own terms, and only the page's rows from the table.
    t.indexes = {
        {u"user_id"_s, u"workspace_id"_s, u"created_at"_s},
        {u"user_id"_s, u"workspace_id"_s, u"is_completed"_s, u"due_date"_s, u"created_at"_s, u"id"_s}};
    t.sqliteIndexes = {
        u"CREATE INDEX IF NOT EXISTS \"idx_tasks_list_order\" ON \"tasks\" (\"user_id\", \"workspace_id\","
        " coalesce(\"is_completed\", 0), \"due_date\" IS NULL, \"due_date\", \"created_at\" DESC, \"id\")"_s};
    return t;
}

TableDef feed() {
    PolicyDef p = community();
    p.ownedReferences = {{u"poll_id"_s, u"polls"_s}};
    TableDef t = table(u"feed"_s,
                       {identityKey(), userRef(), text(u"content"_s, kNoteLength), now(),
                        oneOf(text(u"type"_s, kCodeLength), {u"discussion"_s, u"question"_s, u"tip"_s,
                                                             u"poll"_s, u"news"_s, u"challenge"_s}),
                        column(u"poll_id"_s, ColumnType::BigInt)},
                       p);
    t.foreignKeys = {references(u"user_id"_s, u"users"_s),
                     references(u"poll_id"_s, u"polls"_s, OnDelete::SetNull)};
    t.indexes = {{u"created_at"_s}, {u"user_id"_s, u"created_at"_s}};
    return t;
}

TableDef feedLikes() {
    TableDef t = table(u"feed_likes"_s, {required(u"feed_id"_s, ColumnType::BigInt), userRef(), now()},
                       writes(community(), true, false, true), {u"feed_id"_s, u"user_id"_s});
    t.foreignKeys = {references(u"feed_id"_s, u"feed"_s, OnDelete::Cascade)};
    t.indexes = {{u"user_id"_s}};
    return t;
}

TableDef feedComments() {
    TableDef t = table(u"feed_comments"_s,
                       {identityKey(), required(u"feed_id"_s, ColumnType::BigInt), userRef(),
                        requiredText(u"comment"_s, kNoteLength), now()},
                       writes(community(), true, false, true));
    t.foreignKeys = {references(u"feed_id"_s, u"feed"_s, OnDelete::Cascade)};
    t.indexes = {{u"feed_id"_s, u"created_at"_s}};
    return t;
}

TableDef followers() {
    PolicyDef p = writes(community(u"follower_id"_s), true, false, true);
    p.differentColumns = {{u"follower_id"_s, u"following_id"_s}};
    TableDef t = table(u"followers"_s, {userRef(u"follower_id"_s), userRef(u"following_id"_s), now()}, p,
                       {u"follower_id"_s, u"following_id"_s});
    t.indexes = {{u"following_id"_s}};
    return t;
}

TableDef polls() {
    return table(u"polls"_s, {identityKey(), userRef(), requiredText(u"question"_s, kNameLength), now()},
                 writes(community(), true, false, false));
}

TableDef pollOptions() {
    // Written by the poll's author: the author is the parent's.
    PolicyDef p = writes(community(QString()), true, false, false);
    p.ownedReferences = {{u"poll_id"_s, u"polls"_s}};
    // Identity ids grow in insertion order, which keeps the options in the order they were entered.
    TableDef t = table(u"poll_options"_s,
                       {identityKey(), required(u"poll_id"_s, ColumnType::BigInt),
                        requiredText(u"option_text"_s, kNameLength)},
                       p);
    t.unique = {{u"id"_s, u"poll_id"_s}};
    t.foreignKeys = {references(u"poll_id"_s, u"polls"_s, OnDelete::Cascade)};
    t.indexes = {{u"poll_id"_s}};
    return t;
}

TableDef pollVotes() {
    PolicyDef p = writes(community(), true, true, false);
    p.requiredRows = {{u"poll_options"_s, {{u"id"_s, u"option_id"_s}, {u"poll_id"_s, u"poll_id"_s}}, {}}};
    TableDef t = table(u"poll_votes"_s,
                       {required(u"poll_id"_s, ColumnType::BigInt),
                        required(u"option_id"_s, ColumnType::BigInt), userRef(), now()},
                       p, {u"poll_id"_s, u"user_id"_s});
    // The pair key keeps a moved vote inside its poll, whatever columns an update names.
    ForeignKey option;
    option.columns = {u"option_id"_s, u"poll_id"_s};
    option.refTable = u"poll_options"_s;
    option.refColumns = {u"id"_s, u"poll_id"_s};
    option.onDelete = OnDelete::Cascade;
    t.foreignKeys = {references(u"poll_id"_s, u"polls"_s, OnDelete::Cascade), option};
    t.indexes = {{u"option_id"_s}};
    return t;
}

TableDef challenges() {
    // The participant counter is raised by the join function, never by a client update.
    PolicyDef p = writes(policy(PolicyKind::CommunityAdminInsert), true, false, false);
    p.positiveColumns = {u"target_amount"_s, u"duration_days"_s};
    TableDef t = table(
        u"challenges"_s,
        {identityKey(), userRef(), requiredText(u"title"_s, kNameLength), text(u"description"_s, kNoteLength),
         required(u"target_amount"_s, ColumnType::Numeric), required(u"duration_days"_s, ColumnType::Integer),
         column(u"start_date"_s, ColumnType::Timestamptz), column(u"end_date"_s, ColumnType::Timestamptz),
         oneOf(withDefault(text(u"visibility"_s, kCodeLength), u"public"_s), {u"public"_s, u"private"_s}),
         oneOf(withDefault(text(u"status"_s, kCodeLength), u"active"_s),
               {u"active"_s, u"completed"_s, u"cancelled"_s}),
         withDefault(required(u"participants_count"_s, ColumnType::Integer), 0), now(),
         now(u"updated_at"_s, true)},
        p);
    t.indexes = {{u"start_date"_s}};
    return t;
}

TableDef challengeParticipants() {
    TableDef t = table(
        u"challenge_participants"_s,
        {identityKey(), required(u"challenge_id"_s, ColumnType::BigInt), userRef(), now(u"joined_at"_s)},
        writes(community(), true, false, false));
    t.unique = {{u"challenge_id"_s, u"user_id"_s}};
    t.foreignKeys = {references(u"challenge_id"_s, u"challenges"_s, OnDelete::Cascade),
                     references(u"user_id"_s, u"users"_s)};
    return t;
}

TableDef challengeUpdates() {
    PolicyDef p = writes(community(), true, false, false);
    p.requiredRows = {{u"challenge_participants"_s, {{u"challenge_id"_s, u"challenge_id"_s}}, u"user_id"_s}};
    p.positiveColumns = {u"amount"_s};
    TableDef t = table(u"challenge_updates"_s,
                       {identityKey(), required(u"challenge_id"_s, ColumnType::BigInt), userRef(),
                        required(u"amount"_s, ColumnType::Numeric), text(u"note"_s, kNoteLength), now()},
                       p);
    t.foreignKeys = {references(u"challenge_id"_s, u"challenges"_s, OnDelete::Cascade),
                     references(u"user_id"_s, u"users"_s)};
    t.indexes = {{u"challenge_id"_s, u"created_at"_s}};
    return t;
}

TableDef marketSuppliers() {
    QList<ColumnDef> columns = {identityKey(), requiredText(u"company_name"_s, kNameLength)};
    columns << texts({u"contact_person"_s}, kNameLength) << texts({u"phone"_s, u"whatsapp"_s}, kCodeLength)
            << texts({u"email"_s}, kNameLength) << texts({u"website"_s}, kLinkLength)
            << texts({u"address"_s, u"city"_s}, kNameLength) << texts({u"country"_s}, kCodeLength)
            << texts({u"description"_s}, kNoteLength) << texts({u"logo_url"_s}, kLinkLength);
    // New rows are listed at once: the profile save never writes is_active.
    columns << withDefault(required(u"verified"_s, ColumnType::Boolean), false)
            << withDefault(required(u"featured"_s, ColumnType::Boolean), false)
            << text(u"subscription_plan"_s, kCodeLength)
            << withDefault(column(u"rating"_s, ColumnType::Numeric), 0)
            << withDefault(column(u"total_reviews"_s, ColumnType::Integer), 0)
            << withDefault(required(u"is_active"_s, ColumnType::Boolean), true) << now(u"created_at"_s, true)
            << column(u"updated_at"_s, ColumnType::Timestamptz);
    TableDef t = table(u"market_suppliers"_s, columns,
                       writes(policy(PolicyKind::SharedAdminWrite), true, true, false));
    t.indexes = {{u"is_active"_s, u"featured"_s}};
    return t;
}

TableDef supplierAnalytics() {
    QList<ColumnDef> columns = {required(u"supplier_id"_s, ColumnType::BigInt)};
    for (const QString& counter : {u"profile_views"_s, u"product_views"_s, u"whatsapp_clicks"_s,
                                   u"phone_clicks"_s, u"orders_received"_s})
        columns << withDefault(required(counter, ColumnType::Integer), 0);
    columns << now(u"created_at"_s, true);
    // One row per supplier: two rows would split every count.
    TableDef t = table(u"supplier_analytics"_s, columns,
                       writes(policy(PolicyKind::SharedAdminWrite), true, true, false), {u"supplier_id"_s});
    t.foreignKeys = {references(u"supplier_id"_s, u"market_suppliers"_s, OnDelete::Cascade)};
    return t;
}

TableDef curated(const QString& name, const QList<ColumnDef>& content) {
    QList<ColumnDef> columns = {uuidKey()};
    columns << content;
    columns << withDefault(column(u"is_active"_s, ColumnType::Boolean), true)
            << column(u"sort_order"_s, ColumnType::Integer);
    TableDef t = table(name, columns, policy(PolicyKind::CuratedContent));
    t.indexes = {{u"is_active"_s, u"sort_order"_s}};
    return t;
}

QList<ColumnDef> offerColumns(const QString& terms) {
    QList<ColumnDef> columns;
    columns << texts({u"title"_s, u"subtitle"_s}, kNameLength) << texts({u"icon_name"_s}, kCodeLength)
            << texts({u"description"_s, u"how_it_works"_s, u"eligibility"_s}, kNoteLength)
            << texts({u"apply_url"_s}, kLinkLength) << texts({u"tag"_s}, kCodeLength)
            << texts({terms, u"branch_name"_s, u"location"_s, u"opening_hours"_s}, kNameLength)
            << texts({u"phone1"_s, u"phone2"_s, u"phone3"_s}, kCodeLength);
    return columns;
}

TableDef financeNews() {
    return curated(u"finance_news"_s, {text(u"label"_s, kNameLength), text(u"emoji"_s, kCodeLength)});
}

TableDef financeLearnTiles() {
    return curated(u"finance_learn_tiles"_s, {text(u"title"_s, kNameLength), text(u"subtitle"_s, kNameLength),
                                              text(u"url"_s, kLinkLength), text(u"icon_name"_s, kCodeLength),
                                              withDefault(text(u"bg_color"_s, kCodeLength), u"#E3F4F6"_s),
                                              withDefault(text(u"icon_color"_s, kCodeLength), u"#0284C7"_s)});
}

TableDef financeCourses() {
    return curated(u"finance_courses"_s, {text(u"title"_s, kNameLength), text(u"channel"_s, kNameLength),
                                          text(u"duration"_s, kCodeLength), text(u"thumb_url"_s, kLinkLength),
                                          text(u"url"_s, kLinkLength), text(u"tag"_s, kCodeLength),
                                          withDefault(text(u"tag_color"_s, kCodeLength), u"#D1ECF1"_s),
                                          withDefault(text(u"tag_text_color"_s, kCodeLength), u"#0C5460"_s)});
}

TableDef businessNews() {
    return table(u"business_news"_s,
                 {uuidKey(), text(u"title"_s, kNameLength), text(u"body"_s, kArticleLength),
                  withDefault(text(u"tag"_s, kCodeLength), u"General"_s),
                  withDefault(column(u"is_published"_s, ColumnType::Boolean), false),
                  now(u"created_at"_s, true)},
                 policy(PolicyKind::AdminOnly));
}

TableDef rules() {
    return table(u"rules"_s,
                 {uuidKey(), text(u"title"_s, kNameLength), text(u"description"_s, kNoteLength),
                  withDefault(column(u"is_active"_s, ColumnType::Boolean), true), now(u"created_at"_s, true)},
                 policy(PolicyKind::AdminOnly));
}

Schema buildSchema() {
    Schema schema;
    // 2: a user's barcodes became unique; opening a version-1 file adds the key.
    // 3: receipts keep their issuer's name; opening an older file adds the column.
    // 4: indexes for the stock figures the store computes; opening an older file adds them.
    // 5: indexes for the sales history, the sales charts and the till's product list.
    // 6: account deletion requests are kept; opening an older file adds their table.
    // 7: per-product running totals of sales, kept by the store; opening an older file fills them.
    // 8: stored sales sums for the history and the charts; opening an older file fills them.
    // 9: indexes for the stock alerts' counts: products by stock and reorder level, and the products
    //    sold since a time from the running totals.
    // 10: the best sellers' order over the stored sums per product; opening an older file adds it.
    // 11: one active budget per user and workspace; opening an older file keeps only the newest
    //     active one of each, the others completed.
    // 12: the products' list keys (folded name, newest sale) for the products page and the dead-stock
    //     alert; opening an older file fills them.
    // 13: an index for the tasks list's order and counts; opening an older file adds it.
    // 14: the tasks list's order as the terms of an index, so its page is read without a sort, and
    //     an index holding every column the bills' sums read; opening an older file adds both.
    schema.version = 14;
    schema.tables = {users(),
                     workspaces(),
                     records(),
                     receipts(),
                     receiptItems(),
                     products(),
                     lookupList(u"categories"_s),
                     lookupList(u"suppliers"_s),
                     sales(),
                     productSalesTotals(),
                     stockMovements(),
                     budgets(),
                     bills(),
                     goals(),
                     tasks(),
                     feed(),
                     feedLikes(),
                     feedComments(),
                     followers(),
                     polls(),
                     pollOptions(),
                     pollVotes(),
                     challenges(),
                     challengeParticipants(),
                     challengeUpdates(),
                     marketSuppliers(),
                     supplierAnalytics(),
                     financeNews(),
                     curated(u"finance_loans"_s, offerColumns(u"interest_rate"_s)),
                     curated(u"finance_insurance"_s, offerColumns(u"coverage"_s)),
                     financeLearnTiles(),
                     financeCourses(),
                     businessNews(),
                     rules(),
                     accountDeletionRequests()};
    schema.tables << SalesTotals::tables();
    schema.tables << ProductListKeys::table();
    return schema;
}
} // namespace

const Schema& appSchema() {
    static const Schema schema = buildSchema();
    return schema;
}
