#include "services/stock/alerts_service.h"

#include "platform/device/number_parser.h"
#include "services/stock/product_values.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kWeek = 604'800;
constexpr qint64 kThirtyDays = 2'592'000;
constexpr qint64 kFastSelling = 20;

// Lenient sums never fail, so they stop at the largest value instead of overflowing.
qint64 saturatingAdd(qint64 sum, qint64 value) {
    qint64 result = 0;
    if (__builtin_add_overflow(sum, value, &result))
        return value > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return result;
}

QString uidOf(const Client* client) {
    const std::optional<AuthSession> session = client->auth().currentSession();
    if (!session || session->user.id.isEmpty())
        throw AlertsStateError(AlertsService::notAuthenticatedMessage);
    return session->user.id;
}

// The user's products by id, in row order; a later row with the same id replaces the earlier one
// and keeps its place.
struct ProductMap {
    QList<qint64> ids;
    QHash<qint64, QJsonObject> rows;

    explicit ProductMap(const QJsonArray& products) {
        for (const QJsonValue& value : products) {
            const QJsonObject row = value.toObject();
            const qint64 id = AlertsService::_toInt(row.value(u"id"_s));
            if (!rows.contains(id))
                ids.append(id);
            rows.insert(id, row);
        }
    }

    QJsonArray idList() const {
        QJsonArray list;
        for (const qint64 id : ids)
            list.append(id);
        return list;
    }
};

qint64 stockOf(const QJsonObject& product) {
    return AlertsService::_toInt(product.value(u"stock_quantity"_s));
}

AlertItem itemOf(const QJsonObject& product) {
    AlertItem item;
    const QJsonValue name = product.value(u"name"_s);
    item.name = name.isString() ? name.toString() : QString();
    item.stockQuantity = stockOf(product);
    item.reorderLevel = AlertsService::_toInt(product.value(u"reorder_level"_s));
    return item;
}

QCoro::Task<QJsonArray> fetchProducts(Client* client, QString uid) {
    // Ordered by id, so "product order" is the same on every backend.
    const QJsonValue rows =
        co_await client->from(u"products"_s).select(u"*"_s).eq(u"user_id"_s, uid).order(u"id"_s, true);
    co_return rows.toArray();
}

// Every product id travels in one membership filter; the store binds the list as one value, so
// no number of products meets a parameter limit. The ids are the user's, so no user filter.
QCoro::Task<QJsonArray> fetchSales(Client* client, QDateTime since, QJsonArray productIds) {
    if (productIds.isEmpty())
        co_return QJsonArray();
    const QJsonValue rows = co_await client->from(u"sales"_s)
                                .select(u"*"_s)
                                .in(u"product_id"_s, productIds)
                                .gte(u"created_at"_s, StockTime::bound(since));
    co_return rows.toArray();
}

// Units sold per product id.
QHash<qint64, qint64> unitsByProduct(const QJsonArray& sales) {
    QHash<qint64, qint64> units;
    for (const QJsonValue& value : sales) {
        const QJsonObject sale = value.toObject();
        qint64& sum = units[AlertsService::_toInt(sale.value(u"product_id"_s))];
        sum = saturatingAdd(sum, AlertsService::_toInt(sale.value(u"quantity"_s)));
    }
    return units;
}

QDateTime parsedTime(const QJsonValue& value) {
    const QDateTime at =
        value.isString() ? StockTime::parse(value.toString(), QTimeZone::systemTimeZone()) : QDateTime();
    if (!at.isValid())
        throw std::invalid_argument(
            QString(u"Invalid stock_movements row: \"created_at\" is not an ISO-8601 time: "_s +
                    (value.isString() ? value.toString() : u"not a text"_s))
                .toStdString());
    return at.toLocalTime();
}

} // namespace

AlertsStateError::AlertsStateError(const QString& message)
    : std::logic_error(message.toStdString())
    , m_message(message) {}

AlertsService::AlertsService(Client& client, Clock& clock)
    : m_client(&client)
    , m_clock(&clock) {}

qint64 AlertsService::_toInt(const QJsonValue& value) {
    if (value.isDouble()) {
        const double number = std::trunc(value.toDouble());
        return std::isfinite(number) && std::fabs(number) <= 9007199254740992.0 ? qint64(number) : 0;
    }
    if (value.isString())
        return NumberParser::parseInt(value.toString(), NumberParseOptions().withNegative()).value_or(0);
    return 0;
}

StockMovementItem AlertsService::_movementOf(const QJsonObject& movement, const QJsonObject& product) {
    StockMovementItem item;
    const QJsonValue name = product.value(u"name"_s);
    item.productName = name.isString() && !name.toString().isEmpty() ? name.toString() : u"Unknown product"_s;
    const QJsonValue type = movement.value(u"movement_type"_s);
    item.movementType = type.isString() ? type.toString() : QString();
    item.quantity = _toInt(movement.value(u"quantity"_s));
    item.createdAt = parsedTime(movement.value(u"created_at"_s));
    return item;
}

// Every operation copies what it needs before its first wait: the service may be gone by then.

QCoro::Task<QList<AlertItem>> AlertsService::getLowStockAlerts() const {
    Client* const client = m_client;
    const QJsonArray products = co_await fetchProducts(client, uidOf(client));
    QList<AlertItem> alerts;
    for (const QJsonValue& value : products) {
        const AlertItem item = itemOf(value.toObject());
        if (product::stockStatus(item.stockQuantity, item.reorderLevel) == product::StockStatus::LowStock)
            alerts.append(item);
    }
    co_return alerts;
}

QCoro::Task<QList<AlertItem>> AlertsService::getOutOfStockAlerts() const {
    Client* const client = m_client;
    const QJsonArray products = co_await fetchProducts(client, uidOf(client));
    QList<AlertItem> alerts;
    for (const QJsonValue& value : products) {
        const AlertItem item = itemOf(value.toObject());
        // A negative stock (more sold than counted) is out too, as on the products page.
        if (product::stockStatus(item.stockQuantity, item.reorderLevel) == product::StockStatus::OutOfStock)
            alerts.append(item);
    }
    co_return alerts;
}

QCoro::Task<QList<AlertItem>> AlertsService::getFastSellingAlerts() const {
    Client* const client = m_client;
    const QDateTime since = m_clock->now().addSecs(-kWeek);
    const QJsonArray products = co_await fetchProducts(client, uidOf(client));
    if (products.isEmpty())
        co_return QList<AlertItem>();
    const ProductMap map(products);
    const QHash<qint64, qint64> sold = unitsByProduct(co_await fetchSales(client, since, map.idList()));
    QList<AlertItem> alerts;
    for (const qint64 id : map.ids) {
        const qint64 units = sold.value(id);
        if (units < kFastSelling)
            continue;
        AlertItem item = itemOf(map.rows.value(id));
        item.unitsSold = units;
        alerts.append(item);
    }
    std::stable_sort(alerts.begin(), alerts.end(),
                     [](const AlertItem& a, const AlertItem& b) { return a.unitsSold > b.unitsSold; });
    co_return alerts;
}

QCoro::Task<QList<AlertItem>> AlertsService::getDeadStockAlerts() const {
    Client* const client = m_client;
    const QDateTime since = m_clock->now().addSecs(-kThirtyDays);
    const QJsonArray products = co_await fetchProducts(client, uidOf(client));
    if (products.isEmpty())
        co_return QList<AlertItem>();
    const ProductMap map(products);
    QJsonArray candidates;
    for (const qint64 id : map.ids)
        if (stockOf(map.rows.value(id)) > 0)
            candidates.append(id);
    if (candidates.isEmpty())
        co_return QList<AlertItem>();
    const QHash<qint64, qint64> sold = unitsByProduct(co_await fetchSales(client, since, candidates));
    QList<AlertItem> alerts;
    for (const QJsonValue& candidate : std::as_const(candidates)) {
        const qint64 id = candidate.toInteger();
        if (!sold.contains(id))
            alerts.append(itemOf(map.rows.value(id)));
    }
    co_return alerts;
}

QCoro::Task<QList<AlertItem>> AlertsService::getReorderSuggestions() const {
    Client* const client = m_client;
    const QDateTime since = m_clock->now().addSecs(-kWeek);
    const QJsonArray products = co_await fetchProducts(client, uidOf(client));
    if (products.isEmpty())
        co_return QList<AlertItem>();
    const ProductMap map(products);
    const QHash<qint64, qint64> sold = unitsByProduct(co_await fetchSales(client, since, map.idList()));
    QList<AlertItem> alerts;
    for (const qint64 id : map.ids) {
        const qint64 units = sold.value(id);
        if (units <= 0)
            continue;
        AlertItem item = itemOf(map.rows.value(id));
        const double weekly = double(units);
        // Compared as reals, so no stored extreme can overflow.
        const bool low = item.stockQuantity <= item.reorderLevel ||
                         double(item.stockQuantity) - weekly < double(item.reorderLevel);
        if (!low)
            continue;
        item.weeklySales = weekly;
        item.suggestedQuantity = qint64(std::min(std::ceil(weekly * 4.0), 9.0e18));
        alerts.append(item);
    }
    std::stable_sort(alerts.begin(), alerts.end(), [](const AlertItem& a, const AlertItem& b) {
        return a.suggestedQuantity > b.suggestedQuantity;
    });
    co_return alerts;
}

QCoro::Task<QList<StockMovementItem>> AlertsService::getRecentActivity() const {
    Client* const client = m_client;
    const QJsonArray products = co_await fetchProducts(client, uidOf(client));
    if (products.isEmpty())
        co_return QList<StockMovementItem>();
    const ProductMap map(products);
    // The id breaks ties between movements of the same instant (one sale writes several).
    const QJsonValue rows = co_await client->from(u"stock_movements"_s)
                                .select(u"*"_s)
                                .in(u"product_id"_s, map.idList())
                                .order(u"created_at"_s, false)
                                .order(u"id"_s, false)
                                .limit(10);
    QList<StockMovementItem> activity;
    for (const QJsonValue& value : rows.toArray()) {
        const QJsonObject row = value.toObject();
        activity.append(_movementOf(row, map.rows.value(_toInt(row.value(u"product_id"_s)))));
    }
    co_return activity;
}
