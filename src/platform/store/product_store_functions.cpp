#include "platform/store/product_store_functions.h"

#include "client/backend_error.h"
#include "client/client.h"
#include "platform/store/like_text.h"
#include "platform/store/query_executor.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"

#include <algorithm>
#include <limits>

#include <QHash>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// The id of the caller's row of `table` named `typed` (trimmed, ignoring case), inserted when none
// carries that name; none for a blank name. A user's lists are short, so they are read whole and
// compared here, with the same case folding as the sheet.
QJsonValue lookupId(StoreConnection& connection, const Caller& caller, const QString& table,
                    const QJsonValue& typed) {
    const QString name = typed.toString().trimmed();
    if (name.isEmpty())
        return QJsonValue::Undefined;
    const Query existing =
        QueryBuilder(nullptr, table).select(u"id, name"_s).eq(u"user_id"_s, caller.userId).query();
    for (const QJsonValue& row : QueryExecutor::execute(connection, existing, caller).data.toArray()) {
        const QJsonObject entry = row.toObject();
        if (entry.value(u"name"_s).toString().trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return entry.value(u"id"_s);
    }
    const Query insert = QueryBuilder(nullptr, table)
                             .insert(QJsonObject{{u"user_id"_s, caller.userId}, {u"name"_s, name}})
                             .select(u"id"_s)
                             .single()
                             .query();
    return QueryExecutor::execute(connection, insert, caller).data.toObject().value(u"id"_s);
}

QJsonValue saveProduct(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    QJsonObject product = params.value(u"product"_s).toObject();
    for (const auto& [column, table, key] :
         {std::tuple{u"category_id"_s, u"categories"_s, u"category_name"_s},
          std::tuple{u"supplier_id"_s, u"suppliers"_s, u"supplier_name"_s}}) {
        const QJsonValue id = lookupId(connection, caller, table, params.value(key));
        if (!id.isUndefined())
            product.insert(column, id);
    }
    product.remove(u"id"_s);
    const QJsonValue id = params.value(u"id"_s);
    QJsonObject saved;
    if (id.isUndefined() || id.isNull()) {
        product.insert(u"user_id"_s, caller.userId);
        const Query insert = QueryBuilder(nullptr, u"products"_s)
                                 .insert(product)
                                 .select(u"id, category_id, supplier_id"_s)
                                 .single()
                                 .query();
        saved = QueryExecutor::execute(connection, insert, caller).data.toObject();
    } else {
        product.remove(u"created_at"_s);
        const Query update = QueryBuilder(nullptr, u"products"_s)
                                 .update(product)
                                 .eq(u"id"_s, id)
                                 .eq(u"user_id"_s, caller.userId)
                                 .select(u"id, category_id, supplier_id"_s)
                                 .query();
        const QJsonArray rows = QueryExecutor::execute(connection, update, caller).data.toArray();
        // Thrown, not answered: the new category or supplier must not outlive a product that was
        // not saved.
        if (rows.isEmpty())
            throw BackendError(u"P0002"_s, u"No such product."_s);
        saved = rows.first().toObject();
    }
    return saved;
}

void requireUser(const Caller& caller, const QString& function) {
    // The rows rule of `products`: a user lists and counts only their own.
    if (caller.role != Caller::Role::User || caller.userId.isEmpty())
        throw BackendError(u"42501"_s, u"permission denied for function "_s + function);
}

[[noreturn]] void badParameter(const QString& function, const QString& what) {
    throw BackendError(u"22023"_s, function + u": "_s + what);
}

// Counts read as the stock screens read them (product::stockStatus, a missing count is 0) and a
// profit in whole cents, so the mean of equal profits is that profit exactly.
const QString kStock = u"tr_whole(p.stock_quantity)"_s;
const QString kReorder = u"tr_whole(p.reorder_level)"_s;
const QString kProfitCents =
    u"(round(coalesce(p.selling_price, 0) * 100) - round(coalesce(p.buying_price, 0) * 100))"_s;

qint64 wholeParameter(const QJsonObject& params, const QString& name, qint64 fallback, qint64 low,
                      qint64 high) {
    const QJsonValue value = params.value(name);
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isDouble() || value.toDouble() != double(value.toInteger()) || value.toInteger() < low ||
        value.toInteger() > high)
        badParameter(u"product_page"_s, u"\""_s + name + u"\" is out of range"_s);
    return value.toInteger();
}

QJsonValue productPage(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    const QString function = u"product_page"_s;
    requireUser(caller, function);
    QString where = u" WHERE p.user_id = ?"_s;
    QVariantList binds{caller.userId};

    const QString search = params.value(u"search"_s).toString().trimmed();
    if (!search.isEmpty()) {
        // A bound pattern through the store's linear matcher, folding case beyond ASCII.
        where += u" AND (tr_ilike(p.name, ?) OR tr_ilike(p.barcode, ?))"_s;
        const QString pattern = LikeText::containing(search);
        binds << pattern << pattern;
    }
    const QJsonValue category = params.value(u"category_id"_s);
    if (!category.isUndefined() && !category.isNull()) {
        if (!category.isDouble())
            badParameter(function, u"\"category_id\" is not a number"_s);
        where += u" AND p.category_id = ?"_s;
        binds << category.toInteger();
    }
    const QString filter = params.value(u"filter"_s).toString(u"all"_s);
    if (filter == u"low"_s) {
        where += u" AND "_s + kStock + u" > 0 AND "_s + kStock + u" <= "_s + kReorder;
    } else if (filter == u"out"_s) {
        where += u" AND "_s + kStock + u" <= 0"_s;
    } else if (filter == u"best"_s) {
        // In stock with a profit at or above the mean of all the user's products.
        where += u" AND "_s + kStock + u" > 0 AND "_s + kProfitCents + u" >= (SELECT avg("_s + kProfitCents +
                 u") FROM products p WHERE p.user_id = ?)"_s;
        binds << caller.userId;
    } else if (filter != u"all"_s) {
        badParameter(function, u"\"filter\" is none of all, low, out, best"_s);
    }

    static const QHash<QString, QString> orders{
        {u"name"_s, u"coalesce(tr_lower(p.name), '')"_s},
        {u"stock"_s, kStock},
        {u"buying"_s, u"coalesce(p.buying_price, 0)"_s},
        {u"selling"_s, u"coalesce(p.selling_price, 0)"_s},
        {u"profit"_s, u"coalesce(p.selling_price, 0) - coalesce(p.buying_price, 0)"_s},
    };
    const QString sort = params.value(u"sort"_s).toString(u"name"_s);
    if (!orders.contains(sort))
        badParameter(function, u"\"sort\" is none of name, stock, buying, selling, profit"_s);
    const bool ascending = params.value(u"ascending"_s).toBool(true);
    const qint64 from = wholeParameter(params, u"from"_s, 0, 0, std::numeric_limits<int>::max());
    const qint64 count = wholeParameter(params, u"count"_s, 50, 0, 1000);

    // Equal keys keep the newest first, in either direction. By name without a search or a
    // category, the page is read in order from the list keys' index (the same folded name, time and
    // id), so it stops after its rows instead of folding and sorting every product; a search or a
    // category may match few products, and is cheaper found by one pass over them.
    const bool byKeys =
        sort == u"name"_s && search.isEmpty() && (category.isUndefined() || category.isNull());
    const QString direction = ascending ? u" ASC"_s : u" DESC"_s;
    const QString statement =
        byKeys
            ? QString(u"SELECT p.id FROM product_list_keys k CROSS JOIN products p ON p.id = k.product_id"_s +
                      where + u" AND k.user_id = ? ORDER BY k.name_key"_s + direction +
                      u", k.created_at DESC, k.product_id DESC LIMIT ? OFFSET ?"_s)
            : QString(u"SELECT p.id FROM products p"_s + where + u" ORDER BY "_s + orders.value(sort) +
                      direction + u", p.created_at DESC, p.id DESC LIMIT ? OFFSET ?"_s);
    const QList<QVariantList> ids =
        connection.query(statement, binds + (byKeys ? QVariantList{caller.userId} : QVariantList()) +
                                        QVariantList{count, from});
    if (ids.isEmpty())
        return QJsonArray();

    // The page's rows as a select of the client gives them, embeds included, in the order found.
    QJsonArray wanted;
    for (const QVariantList& row : ids)
        wanted.append(row.at(0).toLongLong());
    const Query rows = QueryBuilder(nullptr, u"products"_s)
                           .select(u"*, categories(name), suppliers(name)"_s)
                           .eq(u"user_id"_s, caller.userId)
                           .in(u"id"_s, wanted)
                           .query();
    QHash<qint64, QJsonObject> byId;
    for (const QJsonValue& row : QueryExecutor::execute(connection, rows, caller).data.toArray())
        byId.insert(row.toObject().value(u"id"_s).toInteger(), row.toObject());
    QJsonArray page;
    for (const QJsonValue& id : std::as_const(wanted)) {
        const auto it = byId.constFind(id.toInteger());
        if (it != byId.constEnd())
            page.append(*it);
    }
    return page;
}

QJsonValue productCounts(StoreConnection& connection, const QJsonObject&, const Caller& caller) {
    requireUser(caller, u"product_counts"_s);
    const QVariantList counts =
        connection
            .query(u"SELECT count(*), coalesce(sum(st > 0 AND st <= lv), 0), coalesce(sum(st <= 0), 0),"
                   " coalesce(avg(pc), 0) FROM (SELECT "_s +
                       kStock + u" AS st, "_s + kReorder + u" AS lv, "_s + kProfitCents +
                       u" AS pc FROM products p WHERE p.user_id = ?)"_s,
                   {caller.userId})
            .constFirst();
    return QJsonObject{{u"total"_s, counts.at(0).toLongLong()},
                       {u"low"_s, counts.at(1).toLongLong()},
                       {u"out"_s, counts.at(2).toLongLong()},
                       {u"average_profit"_s, counts.at(3).toDouble() / 100.0}};
}

} // namespace

void registerProductFunctions(StoreFunctions& functions) {
    functions.define(u"save_product"_s, &saveProduct);
    functions.define(u"product_page"_s, &productPage);
    functions.define(u"product_counts"_s, &productCounts);
}
