/*
 * Sums a user's bills in one workspace with a single SQL statement, after checking the caller and
 * parameters, and makes that callable by name once registerBillsFunctions() has run.
 */
#include "platform/store/bills_store_functions.h"

#include "client/backend_error.h"
#include "client/client.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"

#include <stdexcept>

#include <QDate>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// Service callers are refused too, because the rows are filtered by a user id and there must be
// one to filter by.
QJsonValue billsSummary(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    if (caller.role != Caller::Role::User || caller.userId.isEmpty())
        throw BackendError(u"42501"_s, u"permission denied for function bills_summary"_s);
    const QJsonValue workspace = params.value(u"workspace_id"_s);
    // A missing key fails here as well, and so does a number sent as text, such as "5".
    if (!workspace.isDouble())
        throw BackendError(u"22023"_s, u"bills_summary: \"workspace_id\" is not a number"_s);
    const QDate today = QDate::fromString(params.value(u"today"_s).toString(), Qt::ISODate);
    if (!today.isValid())
        throw BackendError(u"22023"_s, u"bills_summary: \"today\" is not a yyyy-MM-dd date"_s);
    // The month is a half-open range: for 2024-12-15 it runs from 2024-12-01 up to, but not
    // including, 2025-01-01.
    const QDate monthStart(today.year(), today.month(), 1);

    // The rows rule of `bills`: a user sums only their own rows.
    const QString day = today.toString(Qt::ISODate);
    // A CASE with no match yields null, which sum() skips; the outer coalesce turns a sum over
    // nothing into 0. The sums overlap: a pending bill due later this month counts in both the
    // first and the third.
    const QString sql =
        u"SELECT"
        " coalesce(sum(CASE WHEN coalesce(status, 'pending') = 'pending'"
        "   AND (due_date IS NULL OR due_date >= ?) THEN tr_cents(amount) END), 0),"
        " coalesce(sum(CASE WHEN coalesce(status, 'pending') = 'pending'"
        "   AND due_date < ? THEN tr_cents(amount) END), 0),"
        " coalesce(sum(CASE WHEN due_date >= ? AND due_date < ? THEN tr_cents(amount) END), 0),"
        " count(*)"
        " FROM bills WHERE user_id = ? AND workspace_id = ?"_s;
    // The order must follow the question marks in the SQL.
    const QVariantList binds{day,
                             day,
                             monthStart.toString(Qt::ISODate),
                             monthStart.addMonths(1).toString(Qt::ISODate),
                             caller.userId,
                             workspace.toInteger()};
    QList<QVariantList> rows;
    try {
        rows = connection.query(sql, binds);
    } catch (const std::exception& error) {
        // The overflow can be told from other failures only by its message text; the rest pass
        // through unchanged.
        if (QString::fromUtf8(error.what()).contains(u"integer overflow"_s))
            throw std::overflow_error("A sum of money is out of range");
        throw;
    }
    const QVariantList sums = rows.value(0);
    return QJsonObject{{u"pending_cents"_s, sums.value(0).toLongLong()},
                       {u"overdue_cents"_s, sums.value(1).toLongLong()},
                       {u"this_month_cents"_s, sums.value(2).toLongLong()},
                       {u"bill_count"_s, sums.value(3).toLongLong()}};
}

} // namespace

void registerBillsFunctions(StoreFunctions& functions) {
    functions.define(u"bills_summary"_s, &billsSummary);
}
