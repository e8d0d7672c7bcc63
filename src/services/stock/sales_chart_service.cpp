#include "services/stock/sales_chart_service.h"

#include "platform/money/money.h"
#include "services/stock/stock_time.h"

#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// A money figure folded from the store's per-segment sums: exact in cents while it fits, a
// double beyond, as the store sums it.
class MoneyFold {
public:
    void add(double amount) {
        if (!std::isfinite(amount))
            return;
        const std::optional<Money> cents = Money::tryFromAmount(amount);
        const std::optional<Money> sum = cents ? m_cents.checkedAdd(*cents) : std::nullopt;
        if (sum)
            m_cents = *sum;
        else
            m_beyond += amount;
    }
    double amount() const { return m_cents.amount() + m_beyond; }

private:
    Money m_cents;
    double m_beyond = 0;
};

// What the store summed over one segment.
struct Segment {
    qint64 sales = 0;
    qint64 units = 0;
    double revenue = 0;
    double profit = 0;
};

// Time segments to sum and the bucket each belongs to: segment i runs from starts[i] to the next
// start, the last one to `end`. Several segments may share a bucket (an hour that happens twice
// when the clock goes back).
struct Buckets {
    QList<QDateTime> starts;
    QList<int> keys;
    QDateTime end;

    void add(const QDateTime& start, int key) {
        // A segment of no length (an hour the clock skipped) sums nothing; leave it out.
        if (!starts.isEmpty() && starts.constLast() == start) {
            keys.last() = key;
            return;
        }
        starts.append(start);
        keys.append(key);
    }
};

[[noreturn]] void badAnswer(const QString& function) {
    throw std::runtime_error(QString(function + u": unexpected answer"_s).toStdString());
}

QCoro::Task<QList<Segment>> sumSegments(Client* client, Buckets buckets) {
    QJsonArray bounds;
    for (const QDateTime& start : std::as_const(buckets.starts))
        bounds.append(StockTime::bound(start));
    bounds.append(StockTime::bound(buckets.end));
    QJsonObject params;
    params.insert(u"bounds"_s, bounds);
    const QJsonValue answer = co_await client->rpc(u"sales_series"_s, params);
    const QJsonArray rows = answer.toArray();
    if (!answer.isArray() || rows.size() != buckets.starts.size())
        badAnswer(u"sales_series"_s);
    QList<Segment> segments;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        segments.append({row.value(u"sales"_s).toInteger(), row.value(u"units"_s).toInteger(),
                         row.value(u"revenue"_s).toDouble(), row.value(u"profit"_s).toDouble()});
    }
    co_return segments;
}

// Folds each segment into its bucket; `count` buckets, keyed 0 to count − 1.
struct Folded {
    QList<qint64> sales;
    QList<qint64> units;
    QList<MoneyFold> revenue;
    QList<MoneyFold> profit;
};

Folded fold(const Buckets& buckets, const QList<Segment>& segments, int count) {
    Folded folded{QList<qint64>(count, 0), QList<qint64>(count, 0), QList<MoneyFold>(count),
                  QList<MoneyFold>(count)};
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const int key = buckets.keys.at(i);
        const Segment& segment = segments.at(i);
        folded.sales[key] += segment.sales;
        folded.units[key] += segment.units;
        folded.revenue[key].add(segment.revenue);
        folded.profit[key].add(segment.profit);
    }
    return folded;
}

// Local calendar days from `first`, `count` of them; a day runs from one midnight to the next,
// so a clock change makes it 23 or 25 hours long and never costs a day.
Buckets dayBuckets(const QDate& first, int count, const QTimeZone& zone) {
    Buckets buckets;
    for (int i = 0; i < count; ++i)
        buckets.add(first.addDays(i).startOfDay(zone), i);
    buckets.end = first.addDays(count).startOfDay(zone);
    return buckets;
}

QDate firstOfMonth(const QDate& date) {
    return QDate(date.year(), date.month(), 1);
}

// The 12 months that end with `today`'s, from their first local midnights.
Buckets monthBuckets(const QDate& today, const QTimeZone& zone) {
    const QDate first = firstOfMonth(today).addMonths(-11);
    Buckets buckets;
    for (int i = 0; i < 12; ++i)
        buckets.add(first.addMonths(i).startOfDay(zone), i);
    buckets.end = first.addMonths(12).startOfDay(zone);
    return buckets;
}

// Today's local hours. The day is walked in quarter hours of real time, since every zone's offset
// is a whole number of them: an hour the clock skips has no segment, and one it repeats has two.
Buckets hourBuckets(const QDate& today, const QTimeZone& zone) {
    const QDateTime start = today.startOfDay(zone);
    const QDateTime end = today.addDays(1).startOfDay(zone);
    Buckets buckets;
    int last = -1;
    for (QDateTime at = start; at < end; at = at.addSecs(15 * 60)) {
        const int hour = at.toTimeZone(zone).time().hour();
        if (hour != last)
            buckets.add(at, hour);
        last = hour;
    }
    buckets.end = end;
    return buckets;
}

SalesTrendPoint trendPoint(const QDate& date, double revenue) {
    return SalesTrendPoint{date, revenue};
}

QCoro::Task<QList<SalesTrendPoint>> trendOf(Client* client, QDate today, QTimeZone zone,
                                            SalesTrendRange range) {
    QList<SalesTrendPoint> points;
    if (range == SalesTrendRange::month12) {
        Buckets months = monthBuckets(today, zone);
        const QList<Segment> segments = co_await sumSegments(client, months);
        const Folded sums = fold(months, segments, 12);
        const QDate first = firstOfMonth(today).addMonths(-11);
        for (int i = 0; i < 12; ++i)
            points.append(trendPoint(first.addMonths(i), sums.revenue.at(i).amount()));
        co_return points;
    }
    const int days = range == SalesTrendRange::day30 ? 30 : 7;
    const QDate first = today.addDays(-(days - 1));
    Buckets buckets = dayBuckets(first, days, zone);
    const QList<Segment> segments = co_await sumSegments(client, buckets);
    const Folded sums = fold(buckets, segments, days);
    for (int i = 0; i < days; ++i)
        points.append(trendPoint(first.addDays(i), sums.revenue.at(i).amount()));
    co_return points;
}

struct TodayKpis {
    double revenue = 0;
    double profit = 0;
    qint64 itemsSold = 0;
    double growthPercent = 0;
};

QCoro::Task<TodayKpis> todayKpis(Client* client, QDate today, QTimeZone zone) {
    // Yesterday and today as two local calendar days.
    Buckets buckets = dayBuckets(today.addDays(-1), 2, zone);
    const QList<Segment> segments = co_await sumSegments(client, buckets);
    const Folded sums = fold(buckets, segments, 2);
    TodayKpis kpis;
    kpis.revenue = sums.revenue.at(1).amount();
    kpis.profit = sums.profit.at(1).amount();
    kpis.itemsSold = sums.units.at(1);
    kpis.growthPercent = SalesChartService::_growthPercent(kpis.revenue, sums.revenue.at(0).amount());
    co_return kpis;
}

QCoro::Task<QList<RevenueProfitPoint>> revenueProfit(Client* client, QDate today, QTimeZone zone) {
    Buckets months = monthBuckets(today, zone);
    const QList<Segment> segments = co_await sumSegments(client, months);
    const Folded sums = fold(months, segments, 12);
    const QDate first = firstOfMonth(today).addMonths(-11);
    QList<RevenueProfitPoint> points;
    for (int i = 0; i < 12; ++i) {
        const QDate month = first.addMonths(i);
        points.append({SalesChartService::_monthLabel(month.month()), sums.revenue.at(i).amount(),
                       sums.profit.at(i).amount(), month});
    }
    co_return points;
}

QCoro::Task<QList<TopSellingProduct>> topProducts(Client* client) {
    const QJsonValue answer = co_await client->rpc(u"sales_best_sellers"_s, QJsonObject());
    if (!answer.isArray())
        badAnswer(u"sales_best_sellers"_s);
    QList<TopSellingProduct> products;
    for (const QJsonValue& value : answer.toArray()) {
        const QJsonObject row = value.toObject();
        const QJsonValue name = row.value(u"name"_s);
        products.append({name.isString() ? name.toString() : u"Unknown"_s, row.value(u"units"_s).toInteger(),
                         row.value(u"revenue"_s).toDouble()});
    }
    co_return products;
}

QCoro::Task<QList<SalesHourPoint>> hourlySales(Client* client, QDate today, QTimeZone zone) {
    Buckets hours = hourBuckets(today, zone);
    const QList<Segment> segments = co_await sumSegments(client, hours);
    const Folded sums = fold(hours, segments, 24);
    QList<SalesHourPoint> points;
    for (int hour = 0; hour < 24; ++hour)
        points.append({hour, sums.sales.at(hour)});
    co_return points;
}

// Waits for a read that is already running and keeps its failure instead of throwing, so every
// read has finished before the call fails.
template <class T>
QCoro::Task<std::optional<T>> settled(QCoro::Task<T> task, std::exception_ptr* failure) {
    try {
        co_return co_await std::move(task);
    } catch (...) {
        if (!*failure)
            *failure = std::current_exception();
    }
    co_return std::nullopt;
}

} // namespace

SalesChartStateError::SalesChartStateError(const QString& message)
    : std::logic_error(QString(u"Bad state: "_s + message).toStdString())
    , m_message(message) {}

SalesChartService::SalesChartService(Client& client, Clock& clock, QTimeZone zone)
    : m_client(&client)
    , m_clock(&clock)
    , m_zone(std::move(zone)) {}

namespace {

// The signed-in user is the store's caller; without one no request is made.
void requireSession(Client* client) {
    const std::optional<AuthSession> session = client->auth().currentSession();
    if (!session || session->user.id.isEmpty())
        throw SalesChartStateError(SalesChartService::notAuthenticatedMessage);
}

} // namespace

QCoro::Task<SalesDashboardData> SalesChartService::loadDashboard(SalesTrendRange range) const {
    // Everything the call needs is copied before the first wait: the service may be gone by then.
    Client* const client = m_client;
    const QTimeZone zone = m_zone;
    const QDate today = m_clock->now().toTimeZone(zone).date();
    requireSession(client);

    QCoro::Task<TodayKpis> kpisRead = todayKpis(client, today, zone);
    QCoro::Task<QList<SalesTrendPoint>> trendRead = trendOf(client, today, zone, range);
    QCoro::Task<QList<RevenueProfitPoint>> monthsRead = revenueProfit(client, today, zone);
    QCoro::Task<QList<TopSellingProduct>> topRead = topProducts(client);
    QCoro::Task<QList<SalesHourPoint>> hoursRead = hourlySales(client, today, zone);
    std::exception_ptr failure;
    const std::optional<TodayKpis> kpis = co_await settled(std::move(kpisRead), &failure);
    std::optional<QList<SalesTrendPoint>> trend = co_await settled(std::move(trendRead), &failure);
    std::optional<QList<RevenueProfitPoint>> months = co_await settled(std::move(monthsRead), &failure);
    std::optional<QList<TopSellingProduct>> top = co_await settled(std::move(topRead), &failure);
    std::optional<QList<SalesHourPoint>> hours = co_await settled(std::move(hoursRead), &failure);
    if (failure)
        std::rethrow_exception(failure);

    SalesDashboardData data;
    data.todayRevenue = kpis->revenue;
    data.todayProfit = kpis->profit;
    data.todayItemsSold = kpis->itemsSold;
    data.growthPercent = kpis->growthPercent;
    data.trendPoints = std::move(*trend);
    data.revenueProfitPoints = std::move(*months);
    data.topSellingProducts = std::move(*top);
    data.hourPoints = std::move(*hours);
    co_return data;
}

QCoro::Task<QList<SalesTrendPoint>> SalesChartService::loadTrend(SalesTrendRange range) const {
    Client* const client = m_client;
    const QTimeZone zone = m_zone;
    const QDate today = m_clock->now().toTimeZone(zone).date();
    requireSession(client);
    QList<SalesTrendPoint> points = co_await trendOf(client, today, zone, range);
    co_return points;
}

QCoro::Task<QList<SalesDayPoint>> SalesChartService::loadSalesByWeekday() const {
    Client* const client = m_client;
    const QTimeZone zone = m_zone;
    const QDateTime now = m_clock->now().toTimeZone(zone);
    requireSession(client);
    // From this time of day 30 calendar days ago, then each local day up to the end of today.
    const QDateTime from = now.addDays(-30);
    const QDate today = now.date();
    Buckets buckets;
    buckets.add(from, from.date().dayOfWeek() - 1);
    for (QDate day = from.date().addDays(1); day <= today; day = day.addDays(1))
        buckets.add(day.startOfDay(zone), day.dayOfWeek() - 1);
    buckets.end = today.addDays(1).startOfDay(zone);
    const QList<Segment> segments = co_await sumSegments(client, buckets);
    const Folded sums = fold(buckets, segments, 7);
    QList<SalesDayPoint> points;
    for (int weekday = 1; weekday <= 7; ++weekday)
        points.append({weekday, sums.revenue.at(weekday - 1).amount()});
    co_return points;
}

QString SalesChartService::_monthLabel(int month) {
    static const QStringList labels{u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s,
                                    u"Jul"_s, u"Aug"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s};
    return month >= 1 && month <= 12 ? labels.at(month - 1) : QString();
}

double SalesChartService::_growthPercent(double today, double yesterday) {
    if (yesterday != 0)
        return (today - yesterday) / yesterday * 100.0;
    return today > 0 ? 100.0 : 0.0;
}
