#include "platform/store/records_store_functions.h"

#include "client/backend_error.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"
#include "platform/store/value_codec.h"

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void badParameter(const QString& what) {
    throw BackendError(u"22023"_s, u"records_totals: "_s + what);
}

std::optional<qint64> bound(const QJsonObject& params, const QString& name) {
    const QJsonValue value = params.value(name);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const std::optional<qint64> micros =
        value.isString() ? ValueCodec::parseTimestamp(value.toString()) : std::nullopt;
    if (!micros)
        badParameter(u"\""_s + name + u"\" is not an ISO 8601 time"_s);
    return micros;
}

QJsonValue recordsTotals(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    // The rows rule of `records`: a user sums only their own rows.
    if (caller.role != Caller::Role::User || caller.userId.isEmpty())
        throw BackendError(u"42501"_s, u"permission denied for function records_totals"_s);
    const QJsonValue workspace = params.value(u"workspace_id"_s);
    if (!workspace.isDouble())
        badParameter(u"\"workspace_id\" is not a number"_s);
    const std::optional<qint64> from = bound(params, u"from"_s);
    const std::optional<qint64> to = bound(params, u"to"_s);

    QString sql = u"SELECT type, count(*), sum(tr_cents(amount)) FROM records"
                  " WHERE user_id = ? AND workspace_id = ? AND type IN ('sale', 'expense')"_s;
    QVariantList binds{caller.userId, workspace.toInteger()};
    if (from) {
        sql += u" AND created_at >= ?"_s;
        binds.append(*from);
    }
    if (to) {
        sql += u" AND created_at < ?"_s;
        binds.append(*to);
    }
    sql += u" GROUP BY type"_s;

    QJsonObject totals{{u"sale"_s, QJsonObject{{u"count"_s, 0}, {u"cents"_s, 0}}},
                       {u"expense"_s, QJsonObject{{u"count"_s, 0}, {u"cents"_s, 0}}}};
    QList<QVariantList> rows;
    try {
        rows = connection.query(sql, binds);
    } catch (const std::exception& error) {
        // SQLite's sum of integers stops at 64 bits, as the money unit's checked sums do.
        if (QString::fromUtf8(error.what()).contains(u"integer overflow"_s))
            throw std::overflow_error("A sum of money is out of range");
        throw;
    }
    for (const QVariantList& row : rows)
        totals.insert(row.at(0).toString(), QJsonObject{{u"count"_s, row.at(1).toLongLong()},
                                                        {u"cents"_s, row.at(2).toLongLong()}});
    return totals;
}

} // namespace

void registerRecordsFunctions(StoreFunctions& functions) {
    functions.define(u"records_totals"_s, &recordsTotals);
}
