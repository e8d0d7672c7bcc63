#include "services/stock/sales_history_service.h"

#include "platform/work/off_thread.h"
#include "services/stock/stock_time.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

void requireSession(const Client* client) {
    const std::optional<AuthSession> session = client->auth().currentSession();
    if (!session || session->user.id.isEmpty())
        throw SalesHistoryStateError(SalesHistoryService::notAuthenticatedMessage);
}

QDateTime midnightOf(const QDateTime& now, const QTimeZone& zone) {
    return now.toTimeZone(zone).date().startOfDay(zone);
}

// The same wall-clock time `days` calendar days earlier, so a week across a clock change is still
// seven days.
QDateTime daysBefore(const QDateTime& now, const QTimeZone& zone, int days) {
    return now.toTimeZone(zone).addDays(-days);
}

SalesStats statsOf(const QJsonValue& value) {
    const QJsonObject sums = value.toObject();
    return {sums.value(u"revenue"_s).toDouble(), sums.value(u"profit"_s).toDouble(),
            sums.value(u"items"_s).toInteger()};
}

QCoro::Task<QJsonObject> statsRead(Client* client, QJsonObject params) {
    const QJsonValue answer = co_await client->rpc(u"sales_history_stats"_s, params);
    co_return answer.toObject();
}

} // namespace

SalesHistoryStateError::SalesHistoryStateError(const QString& message)
    : std::logic_error(QString(u"Bad state: "_s + message).toStdString())
    , m_message(message) {}

SalesHistoryService::SalesHistoryService(Client& client, Clock& clock, QTimeZone zone)
    : m_client(&client)
    , m_clock(&clock)
    , m_zone(std::move(zone)) {}

std::optional<QString> SalesHistoryService::sortKeyOf(int column) {
    static const QStringList keys = {u"name"_s,       u"barcode"_s,          u"quantity"_s,
                                     u"unit_price"_s, u"discount_percent"_s, u"total_amount"_s,
                                     u"profit"_s,     u"stock_quantity"_s,   u"created_at"_s};
    // The barcode column offers no sort.
    if (column < 0 || column >= keys.size() || column == 1)
        return std::nullopt;
    return keys.at(column);
}

// Every call copies what it needs before its first wait: the service may be gone by then.

QCoro::Task<QList<SaleRecord>> SalesHistoryService::getSalesHistory(SalesHistoryQuery query) const {
    Client* const client = m_client;
    const QTimeZone zone = m_zone;
    requireSession(client);
    const QDateTime now = m_clock->now();

    QJsonObject params{{u"offset"_s, std::max(0, query.offset)},
                       {u"limit"_s, std::clamp(query.limit, 1, kLargestPage)}};
    const QString search = query.search.trimmed();
    if (!search.isEmpty())
        params.insert(u"search"_s, search);
    QString order = u"created_at"_s;
    bool ascending = false;
    switch (query.filter) {
    case SaleFilter::Today:
        params.insert(u"after"_s, StockTime::bound(midnightOf(now, zone)));
        break;
    case SaleFilter::Week:
        params.insert(u"after"_s, StockTime::bound(daysBefore(now, zone, 7)));
        break;
    case SaleFilter::Month:
        params.insert(u"after"_s, StockTime::bound(daysBefore(now, zone, 30)));
        break;
    case SaleFilter::HighestRevenue:
        order = u"total_amount"_s;
        break;
    case SaleFilter::All:
    case SaleFilter::Newest:
        break;
    }
    // The column sort comes last, so it decides over the order of a filter.
    if (query.sortColumn)
        if (const std::optional<QString> key = sortKeyOf(*query.sortColumn)) {
            order = *key;
            ascending = query.ascending;
        }
    params.insert(u"order"_s, order);
    params.insert(u"ascending"_s, ascending);

    const QJsonValue answer = co_await client->rpc(u"sales_history_page"_s, params);
    const QJsonArray rows = answer.toArray();
    // One bad row fails the page.
    auto convert = [rows, zone] {
        QList<SaleRecord> records;
        records.reserve(rows.size());
        for (const QJsonValue& row : rows)
            records.append(SaleRecord::fromMap(row.toObject(), zone));
        return records;
    };
    // A page of the list's size converts here in far less than a frame, cheaper than the hop to a
    // pool thread and back; a longer page is read away from the window's thread.
    if (rows.size() <= rowsConvertedInPlace)
        co_return convert();
    QCoro::Task<QList<SaleRecord>> converting = offThread(std::move(convert));
    QList<SaleRecord> records = co_await std::move(converting);
    co_return records;
}

QCoro::Task<QMap<QString, SalesStats>> SalesHistoryService::getSalesStats() const {
    Client* const client = m_client;
    const QTimeZone zone = m_zone;
    requireSession(client);
    const QDateTime now = m_clock->now();
    const QDateTime midnight = midnightOf(now, zone);
    const QJsonObject params{
        {u"today_start"_s, StockTime::bound(midnight)},
        {u"today_end"_s, StockTime::bound(midnight.date().addDays(1).startOfDay(zone))},
        {u"week_after"_s, StockTime::bound(daysBefore(now, zone, 7))},
        {u"month_after"_s, StockTime::bound(daysBefore(now, zone, 30))},
    };
    const QJsonObject sums = co_await statsRead(client, params);
    QMap<QString, SalesStats> stats;
    for (const QString& key : {u"today"_s, u"week"_s, u"month"_s, u"allTime"_s})
        stats.insert(key, statsOf(sums.value(key)));
    co_return stats;
}

QCoro::Task<SalesStats> SalesHistoryService::getTodayRevenue() const {
    Client* const client = m_client;
    const QTimeZone zone = m_zone;
    requireSession(client);
    const QDateTime midnight = midnightOf(m_clock->now(), zone);
    // Only the day's bounds: the store then sums that day alone.
    const QJsonObject params{
        {u"today_start"_s, StockTime::bound(midnight)},
        {u"today_end"_s, StockTime::bound(midnight.date().addDays(1).startOfDay(zone))},
    };
    const QJsonObject sums = co_await statsRead(client, params);
    co_return statsOf(sums.value(u"today"_s));
}
