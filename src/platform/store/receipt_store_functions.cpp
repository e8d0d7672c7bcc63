/*
 * Turns a list of items into one receipt, in two phases. The whole request is first checked and
 * totalled in memory; then the header and its lines are inserted through QueryExecutor with the
 * caller's rights. The lines go second because each of them carries the id that the header insert
 * returns.
 */
#include "platform/store/receipt_store_functions.h"

#include "client/backend_error.h"
#include "client/client.h"
#include "platform/money/money.h"
#include "platform/store/query_executor.h"
#include "platform/store/store_functions.h"

#include <optional>

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void badParameter(const QString& what) {
    throw BackendError(u"22023"_s, u"issue_receipt: "_s + what);
}

QJsonValue issueReceipt(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    const QJsonArray items = params.value(u"items"_s).toArray();
    // toArray() gives an empty array when "items" is missing or not an array, so those requests
    // end here too.
    if (items.isEmpty())
        badParameter(u"a receipt needs at least one line"_s);

    QJsonArray lines;
    Money total;
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        const QJsonValue quantity = item.value(u"quantity"_s);
        const QJsonValue price = item.value(u"price"_s);
        if (!quantity.isDouble() || !price.isDouble())
            badParameter(u"a line needs a numeric quantity and price"_s);
        const std::optional<Money> unitPrice = Money::tryFromAmount(price.toDouble());
        if (!unitPrice)
            badParameter(u"a line's price is out of range"_s);
        // A receipt line is at least one whole item at a price of zero or more.
        const qint64 count = quantity.toInteger(0);
        // toInteger(0) falls back to 0 for a fraction: a quantity of 2.5 gives 0, which differs
        // from 2.5 and is refused.
        if (double(count) != quantity.toDouble() || count < 1 || *unitPrice < Money())
            badParameter(u"a line needs a whole quantity of at least 1 and a price of 0 or more"_s);
        const std::optional<Money> line = unitPrice->checkedMultiply(count);
        // A product out of range leaves no sum either, so the one test below covers both the
        // multiplication and the addition.
        const std::optional<Money> sum = line ? total.checkedAdd(*line) : std::nullopt;
        if (!sum)
            badParameter(u"a receipt's total is out of range"_s);
        total = *sum;
        // The rounded price is kept, so the lines add up to the total: 3 at 1.999 are stored at
        // 2.00 and count 6.00.
        lines.append(QJsonObject{
            {u"name"_s, item.value(u"name"_s)}, {u"quantity"_s, count}, {u"price"_s, unitPrice->amount()}});
    }

    // The user id comes from the caller, not from the parameters. An absent parameter is
    // Undefined, and QJsonObject leaves such a key out.
    const QJsonObject header{{u"user_id"_s, caller.userId},
                             {u"customer_name"_s, params.value(u"customer_name"_s)},
                             {u"total"_s, total.amount()},
                             {u"date"_s, params.value(u"date"_s)},
                             {u"payment_method"_s, params.value(u"payment_method"_s)},
                             {u"company_name"_s, params.value(u"company_name"_s)}};
    const Query insertHeader =
        QueryBuilder(nullptr, u"receipts"_s).insert(header).select(u"id"_s).single().query();
    const QJsonValue id =
        QueryExecutor::execute(connection, insertHeader, caller).data.toObject().value(u"id"_s);

    for (qsizetype i = 0; i < lines.size(); ++i) {
        // at() returns a copy, so the changed line has to be put back with replace().
        QJsonObject line = lines.at(i).toObject();
        line.insert(u"receipt_id"_s, id);
        lines.replace(i, line);
    }
    // One list insert; the receipt_items policy still checks that the receipt is the caller's.
    QueryExecutor::execute(connection, QueryBuilder(nullptr, u"receipt_items"_s).insert(lines).query(),
                           caller);
    return id;
}

} // namespace

void registerReceiptFunctions(StoreFunctions& functions) {
    functions.define(u"issue_receipt"_s, &issueReceipt);
}
