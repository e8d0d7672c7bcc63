#include "platform/store/product_store_functions.h"

#include "client/backend_error.h"
#include "client/client.h"
#include "platform/store/query_executor.h"
#include "platform/store/store_functions.h"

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

} // namespace

void registerProductFunctions(StoreFunctions& functions) {
    functions.define(u"save_product"_s, &saveProduct);
}
