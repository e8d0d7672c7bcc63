/*
 * Fetches the stock alert lists and the recent stock movements through one store function,
 * "stock_alerts", and turns the JSON rows into items. Each operation first requires a signed-in
 * user, then sends the list's name and, where the list depends on a period, a start time counted
 * back from the clock. Product rows are converted on another thread; movements are converted in
 * the coroutine itself. The store selects the rows, while the suggested reorder quantity is
 * computed here.
 */
#include "services/stock/alerts_service.h"

#include "platform/device/number_parser.h"
#include "platform/work/off_thread.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// Periods in seconds: 7 × 86,400 and 30 × 86,400. They are elapsed time, not calendar days, so a
// clock change in between shifts the local hour of the start.
constexpr qint64 kWeek = 604'800;
constexpr qint64 kThirtyDays = 2'592'000;

// Callers are coroutines, so the exception is kept in their task and reaches whoever awaits it. A
// session with an empty user id counts as signed out.
void requireSession(const Client* client) {
    const std::optional<AuthSession> session = client->auth().currentSession();
    if (!session || session->user.id.isEmpty())
        throw AlertsStateError(AlertsService::notAuthenticatedMessage);
}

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

// One list from the store function, selected and ordered where the rows are.
QCoro::Task<QJsonArray> fetchList(Client* client, QString list, std::optional<QDateTime> since) {
    // Lists without a period leave "since" out altogether instead of sending a null.
    QJsonObject params{{u"list"_s, list}};
    if (since)
        params.insert(u"since"_s, StockTime::bound(*since));
    const QJsonValue rows = co_await client->rpc(u"stock_alerts"_s, params);
    // An answer that is not an array becomes an empty list, not an error.
    co_return rows.toArray();
}

QList<AlertItem> itemsOf(const QJsonArray& rows) {
    QList<AlertItem> alerts;
    alerts.reserve(rows.size());
    for (const QJsonValue& value : rows)
        alerts.append(itemOf(value.toObject()));
    return alerts;
}

// A shop's lists run to thousands of rows: they become items away from the window's thread.
template <class Convert>
QCoro::Task<QList<AlertItem>> converted(QJsonArray rows, Convert convert) {
    // The rows move into the closure, which then owns them on the other thread. `convert` must
    // depend on nothing but those rows, as the converters here do.
    auto work = [rows = std::move(rows), convert] { return convert(rows); };
    // Named rather than a temporary inside the co_await: the compiler mishandles such temporaries.
    QCoro::Task<QList<AlertItem>> converting = offThread(std::move(work));
    QList<AlertItem> alerts = co_await std::move(converting);
    co_return alerts;
}

QList<AlertItem> fastItemsOf(const QJsonArray& rows) {
    QList<AlertItem> alerts;
    alerts.reserve(rows.size());
    for (const QJsonValue& value : rows) {
        AlertItem item = itemOf(value.toObject());
        // The units come in the same row as the product's own fields; a missing count reads as 0.
        item.unitsSold = AlertsService::_toInt(value.toObject().value(u"units"_s));
        alerts.append(item);
    }
    return alerts;
}

// Four weeks at the period's pace; the store gives them largest first.
QList<AlertItem> reorderItemsOf(const QJsonArray& rows) {
    QList<AlertItem> alerts;
    alerts.reserve(rows.size());
    for (const QJsonValue& value : rows) {
        AlertItem item = itemOf(value.toObject());
        const double weekly = double(AlertsService::_toInt(value.toObject().value(u"units"_s)));
        item.weeklySales = weekly;
        // 3 units sold last week suggest 12. The cap keeps the double below the qint64 limit of
        // about 9.22e18, beyond which the conversion would be undefined.
        item.suggestedQuantity = qint64(std::min(std::ceil(weekly * 4.0), 9.0e18));
        alerts.append(item);
    }
    // Stable, so products with equal suggestions keep the store's order. For a paged request this
    // orders only the rows of that page.
    std::stable_sort(alerts.begin(), alerts.end(), [](const AlertItem& a, const AlertItem& b) {
        return a.suggestedQuantity > b.suggestedQuantity;
    });
    return alerts;
}

QDateTime parsedTime(const QJsonValue& value) {
    // The system's time zone is handed to the parser along with the text. A value that is not a
    // text yields an invalid time and takes the same error path as an unreadable one.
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
        // Fractions are cut toward zero: 3.9 gives 3 and -3.9 gives -3. Up to 2^53 a double holds
        // every whole number exactly; anything larger, or not finite, becomes 0.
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
    // A missing, non-text or empty name gets the placeholder, unlike alert items, whose name then
    // stays empty.
    item.productName = name.isString() && !name.toString().isEmpty() ? name.toString() : u"Unknown product"_s;
    const QJsonValue type = movement.value(u"movement_type"_s);
    item.movementType = type.isString() ? type.toString() : QString();
    item.quantity = _toInt(movement.value(u"quantity"_s));
    // Throws on an unreadable time, so one bad row fails the whole getRecentActivity() call.
    item.createdAt = parsedTime(movement.value(u"created_at"_s));
    return item;
}

// Every operation copies what it needs before its first wait: the service may be gone by then.

QCoro::Task<QList<AlertItem>> AlertsService::getLowStockAlerts() const {
    Client* const client = m_client;
    requireSession(client);
    QJsonArray rows = co_await fetchList(client, u"low"_s, std::nullopt);
    // `itemsOf` is a free function passed by pointer, so the conversion needs nothing from the
    // service.
    QList<AlertItem> alerts = co_await converted(std::move(rows), &itemsOf);
    co_return alerts;
}

QCoro::Task<QList<AlertItem>> AlertsService::getOutOfStockAlerts() const {
    Client* const client = m_client;
    requireSession(client);
    // A negative stock (more sold than counted) is out too, as on the products page.
    QJsonArray rows = co_await fetchList(client, u"out"_s, std::nullopt);
    QList<AlertItem> alerts = co_await converted(std::move(rows), &itemsOf);
    co_return alerts;
}

QCoro::Task<QList<AlertItem>> AlertsService::getFastSellingAlerts() const {
    Client* const client = m_client;
    requireSession(client);
    // The clock is read while the arguments are built, before anything can suspend. At 10:00 on
    // the 15th the start is 10:00 on the 8th, unless the clocks changed between.
    QJsonArray rows = co_await fetchList(client, u"fast"_s, m_clock->now().addSecs(-kWeek));
    QList<AlertItem> alerts = co_await converted(std::move(rows), &fastItemsOf);
    co_return alerts;
}

QCoro::Task<QList<AlertItem>> AlertsService::getDeadStockAlerts() const {
    Client* const client = m_client;
    requireSession(client);
    QJsonArray rows = co_await fetchList(client, u"dead"_s, m_clock->now().addSecs(-kThirtyDays));
    QList<AlertItem> alerts = co_await converted(std::move(rows), &itemsOf);
    co_return alerts;
}

QCoro::Task<QList<AlertItem>> AlertsService::getReorderSuggestions() const {
    Client* const client = m_client;
    requireSession(client);
    // The store selects the products that need it; the suggestion is made here.
    QJsonArray rows = co_await fetchList(client, u"reorder"_s, m_clock->now().addSecs(-kWeek));
    QList<AlertItem> alerts = co_await converted(std::move(rows), &reorderItemsOf);
    co_return alerts;
}

QCoro::Task<AlertPage> AlertsService::getAlertPage(AlertList list, qint64 offset, int limit) const {
    Client* const client = m_client;
    requireSession(client);
    // Ties each list's name to its period and converter. The pairs must match those of the unpaged
    // operations above, or a page would differ from the full list.
    struct Kind {
        QString name;
        std::optional<qint64> period; // seconds before now
        QList<AlertItem> (*convert)(const QJsonArray&);
    };
    const Kind kind = [list]() -> Kind {
        switch (list) {
        case AlertList::Low:
            return {u"low"_s, std::nullopt, &itemsOf};
        case AlertList::Out:
            return {u"out"_s, std::nullopt, &itemsOf};
        case AlertList::Fast:
            return {u"fast"_s, kWeek, &fastItemsOf};
        case AlertList::Dead:
            return {u"dead"_s, kThirtyDays, &itemsOf};
        case AlertList::Reorder:
            return {u"reorder"_s, kWeek, &reorderItemsOf};
        }
        // Reached only by a value outside the enumerators, which is then served as the low-stock
        // list.
        return {u"low"_s, std::nullopt, &itemsOf};
    }();
    // `limit` and `offset` are passed on unchecked; the offset travels as a double, exact up to
    // 2^53.
    QJsonObject params{{u"list"_s, kind.name}, {u"limit"_s, limit}, {u"offset"_s, double(offset)}};
    if (kind.period)
        params.insert(u"since"_s, StockTime::bound(m_clock->now().addSecs(-*kind.period)));
    const QJsonValue answer = co_await client->rpc(u"stock_alerts"_s, params);
    AlertPage page;
    // With a limit the answer is an object, not a bare array: "total" is the size of the whole
    // list and "rows" the requested page. A missing part reads as 0 or as an empty page.
    page.total = _toInt(answer.toObject().value(u"total"_s));
    QCoro::Task<QList<AlertItem>> converting =
        converted(answer.toObject().value(u"rows"_s).toArray(), kind.convert);
    page.items = co_await std::move(converting);
    co_return page;
}

QCoro::Task<SellingPages> AlertsService::getSellingPages(int limit) const {
    Client* const client = m_client;
    requireSession(client);
    const QJsonObject params{{u"list"_s, u"sellers"_s},
                             {u"limit"_s, limit},
                             {u"since"_s, StockTime::bound(m_clock->now().addSecs(-kWeek))}};
    // One request returns both lists, each an object with its own "total" and "rows", so both
    // figures rest on the same start time.
    const QJsonObject answer = (co_await client->rpc(u"stock_alerts"_s, params)).toObject();
    const QJsonObject fast = answer.value(u"fast"_s).toObject();
    const QJsonObject reorder = answer.value(u"reorder"_s).toObject();
    SellingPages pages;
    pages.fast.total = _toInt(fast.value(u"total"_s));
    pages.reorder.total = _toInt(reorder.value(u"total"_s));
    QCoro::Task<QList<AlertItem>> fastItems = converted(fast.value(u"rows"_s).toArray(), &fastItemsOf);
    pages.fast.items = co_await std::move(fastItems);
    // Started only after the fast-selling rows are done, so the two conversions run one after the
    // other.
    QCoro::Task<QList<AlertItem>> reorderItems =
        converted(reorder.value(u"rows"_s).toArray(), &reorderItemsOf);
    pages.reorder.items = co_await std::move(reorderItems);
    co_return pages;
}

QCoro::Task<QList<StockMovementItem>> AlertsService::getRecentActivity() const {
    Client* const client = m_client;
    requireSession(client);
    const QJsonArray rows = co_await fetchList(client, u"activity"_s, std::nullopt);
    QList<StockMovementItem> activity;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        // The row carries the movement's fields and the product's name side by side, so the name
        // is wrapped in an object of its own to fit what _movementOf() expects.
        activity.append(_movementOf(row, QJsonObject{{u"name"_s, row.value(u"name"_s)}}));
    }
    co_return activity;
}
