/*
 * Answers two questions about a user's own sales: how much was sold in each of a row of time
 * segments, and which products sold most. Both functions first refuse a caller that is not a
 * signed-in user, then read figures that are already summed rather than adding up sales here. The
 * series asks SalesTotals once per segment, while the ranking is a single query on the totals per
 * product.
 */
#include "platform/store/sales_chart_store_functions.h"

#include "client/backend_error.h"
#include "platform/money/money.h"
#include "platform/store/sales_totals.h"
#include "platform/store/store_connection.h"
#include "platform/store/store_functions.h"
#include "platform/store/value_codec.h"

#include <optional>

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// A year of days with room to spare; anything longer is no chart's window.
constexpr qsizetype kMostBounds = 400;

void requireUser(const Caller& caller, const QString& function) {
    // The rows rules of `products` and `sales`: a user sums only their own.
    if (caller.role != Caller::Role::User || caller.userId.isEmpty())
        throw BackendError(u"42501"_s, u"permission denied for function "_s + function);
}

QList<qint64> boundsOf(const QJsonObject& params) {
    const QJsonValue value = params.value(u"bounds"_s);
    // The size limit also bounds the work, since n times make n - 1 segments with one sum each:
    // 400 times cost 399 sums.
    if (!value.isArray() || value.toArray().size() < 2 || value.toArray().size() > kMostBounds)
        throw BackendError(u"22023"_s, u"sales_series: \"bounds\" is not a list of 2 to 400 times"_s);
    QList<qint64> bounds;
    for (const QJsonValue& bound : value.toArray()) {
        const std::optional<qint64> micros =
            bound.isString() ? ValueCodec::parseTimestamp(bound.toString()) : std::nullopt;
        // Each time is compared with the one before it. Equal neighbours pass and make an empty
        // segment; only a step back is refused.
        if (!micros || (!bounds.isEmpty() && *micros < bounds.constLast()))
            throw BackendError(u"22023"_s, u"sales_series: \"bounds\" are not ISO 8601 times in order"_s);
        bounds.append(*micros);
    }
    return bounds;
}

QJsonValue salesSeries(StoreConnection& connection, const QJsonObject& params, const Caller& caller) {
    requireUser(caller, u"sales_series"_s);
    const QList<qint64> bounds = boundsOf(params);
    QJsonArray segments;
    // Neighbouring segments share a bound, which ends one and starts the next, so a sale exactly
    // on it counts once, in the later segment. A segment without sales still gets its object,
    // which keeps position i in the answer equal to segment i.
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        const SalesTotals::Sums kept =
            SalesTotals::sum(connection, caller.userId, bounds.at(i), bounds.at(i + 1)).kept;
        segments.append(QJsonObject{{u"sales"_s, kept.sales},
                                    {u"units"_s, kept.units},
                                    {u"revenue"_s, kept.revenue},
                                    {u"profit"_s, kept.profit}});
    }
    return segments;
}

QJsonValue bestSellers(StoreConnection& connection, const QJsonObject&, const Caller& caller) {
    requireUser(caller, u"sales_best_sellers"_s);
    // Both uses of ?1 take the single bound id. The join runs before LIMIT, so a dropped product
    // does not use up one of the ten places.
    const QString& uid = caller.userId;
    // From the stored totals per product sold; a product that is gone or not the caller's drops out.
    const QList<QVariantList> rows = connection.query(
        u"SELECT t.product_id, p.name, t.units, t.revenue_cents, t.revenue_beyond FROM sales_seller_totals t"
        " JOIN products p ON p.id = t.product_id AND p.user_id = ?1 WHERE t.user_id = ?1"
        " ORDER BY t.units DESC, t.first_sale LIMIT 10"_s,
        {uid});
    QJsonArray list;
    for (const QVariantList& row : rows)
        list.append(
            QJsonObject{{u"product_id"_s, row.at(0).toLongLong()},
                        {u"name"_s, row.at(1).isNull() ? QJsonValue() : QJsonValue(row.at(1).toString())},
                        {u"units"_s, row.at(2).toLongLong()},
                        {u"revenue"_s, SalesTotals::moneyOf(row.at(3), row.at(4))}});
    return list;
}

} // namespace

void registerSalesChartFunctions(StoreFunctions& functions) {
    functions.define(u"sales_series"_s, &salesSeries);
    functions.define(u"sales_best_sellers"_s, &bestSellers);
}
