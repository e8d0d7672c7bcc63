#include "services/stock/stock_dashboard_service.h"

#include "platform/money/money.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/stock/product_values.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>

#include <QJsonObject>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// JSON numbers are doubles: beyond 2^53 a "whole number" is no longer exact.
constexpr double kLargestWhole = 9007199254740992.0;

[[noreturn]] void rowError(const QString& table, const QString& column, const QString& kind) {
    throw std::invalid_argument(
        QString(u"Invalid "_s + table + u" row: \""_s + column + u"\" is not "_s + kind).toStdString());
}

qint64 whole(const QJsonValue& value, const QString& table, const QString& column) {
    const double number = value.toDouble();
    if (!value.isDouble() || std::trunc(number) != number || std::fabs(number) > kLargestWhole)
        rowError(table, column, u"a whole number"_s);
    return qint64(number);
}

// A null or missing number counts as 0; a value of another kind fails the whole call.
qint64 wholeOr0(const QJsonObject& row, const QString& table, const QString& column) {
    const QJsonValue value = row.value(column);
    return value.isNull() || value.isUndefined() ? 0 : whole(value, table, column);
}

double numberOr0(const QJsonObject& row, const QString& table, const QString& column) {
    const QJsonValue value = row.value(column);
    if (value.isNull() || value.isUndefined())
        return 0;
    if (!value.isDouble())
        rowError(table, column, u"a number"_s);
    return value.toDouble();
}

qint64 requiredWhole(const QJsonObject& row, const QString& table, const QString& column) {
    const QJsonValue value = row.value(column);
    if (value.isNull() || value.isUndefined())
        rowError(table, column, u"present"_s);
    return whole(value, table, column);
}

QString textOr(const QJsonObject& row, const QString& table, const QString& column, const QString& fallback) {
    const QJsonValue value = row.value(column);
    if (value.isNull() || value.isUndefined())
        return fallback;
    if (!value.isString())
        rowError(table, column, u"a text"_s);
    return value.toString();
}

// The name shown for a product without one, in the shown language ("Unknown" without a table).
QString unknownName() {
    return LangService::t(u"stock_unknown_product"_s, {}, u"Unknown"_s);
}

// The name of a sale's product, unknownName() when the product row is gone.
QString productName(const QJsonObject& sale) {
    const QJsonValue product = sale.value(u"products"_s);
    if (product.isNull() || product.isUndefined())
        return unknownName();
    if (!product.isObject())
        rowError(u"sales"_s, u"products"_s, u"a row"_s);
    return textOr(product.toObject(), u"products"_s, u"name"_s, unknownName());
}

// Counts of units; money sums go through MoneySum. A count past qint64 stops at its end rather
// than wrap or fail the page.
qint64 add(qint64 sum, qint64 value) {
    qint64 result = 0;
    if (__builtin_add_overflow(sum, value, &result))
        return value > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return result;
}

// A money figure summed over many rows. It is exact in whole cents while that fits; a sum past
// the money unit's range goes on as a double, which cannot wrap, so a product the form accepts
// (a large stock at a large price) never breaks the dashboard. A value that is not finite is
// left out, so none reaches the money text.
class MoneySum {
public:
    void addAmount(double amount) {
        if (!std::isfinite(amount))
            return;
        const std::optional<Money> cents = Money::tryFromAmount(amount);
        if (!cents || !addCents(*cents))
            m_beyond += amount;
    }
    bool addCents(Money cents) {
        const std::optional<Money> sum = m_cents.checkedAdd(cents);
        if (!sum)
            return false;
        m_cents = *sum;
        return true;
    }
    double amount() const { return m_cents.amount() + m_beyond; }

private:
    Money m_cents;
    double m_beyond = 0;
};

// ---- The two reads -----------------------------------------------------------------------------

QCoro::Task<QJsonArray> rowsOf(QueryBuilder query) {
    const QJsonValue rows = co_await query;
    co_return rows.toArray();
}

// Every figure but the newest sales, counted, summed and ranked by the store (stock_dashboard).
QCoro::Task<QJsonObject> storeFigures(Client* client, QString start, QString end) {
    QJsonObject params;
    params.insert(u"start"_s, start);
    params.insert(u"end"_s, end);
    const QJsonValue answer = co_await client->rpc(u"stock_dashboard"_s, params);
    if (!answer.isObject())
        rowError(u"stock_dashboard"_s, u"answer"_s, u"an object"_s);
    co_return answer.toObject();
}

QCoro::Task<QList<RecentSale>> recentSales(Client* client, QString uid, QDateTime now, QTimeZone zone,
                                           QLocale figures) {
    QueryBuilder query = client->from(u"sales"_s);
    // The id breaks ties between sales of the same instant, so the five are always the same five.
    query.select(u"id, product_id, quantity, total_amount, created_at, products(name)"_s)
        .eq(u"user_id"_s, uid)
        .order(u"created_at"_s, false)
        .order(u"id"_s, false)
        .limit(5);
    const QJsonArray rows = co_await rowsOf(std::move(query));
    QList<RecentSale> sales;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        requiredWhole(row, u"sales"_s, u"product_id"_s);
        const QJsonValue createdAt = row.value(u"created_at"_s);
        if (!createdAt.isString())
            rowError(u"sales"_s, u"created_at"_s, u"a text"_s);
        RecentSale sale;
        sale.timeLabel = StockDashboardService::_formatSaleTime(createdAt.toString(), now, zone, figures);
        sale.productName = productName(row);
        sale.quantity = wholeOr0(row, u"sales"_s, u"quantity"_s);
        sale.totalAmount = numberOr0(row, u"sales"_s, u"total_amount"_s);
        sales.append(sale);
    }
    co_return sales;
}

// Waits for a read that is already running and keeps its failure instead of throwing, so every
// read has finished before the call fails: none is left running after its caller is gone.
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

QString oneDecimal(double value, const QLocale& figures) {
    double rounded = std::round(value * 10.0) / 10.0;
    if (rounded == 0)
        rounded = 0; // no "-0.0"
    // No group separators: the figure reads as a plain decimal in millions.
    return LangService::withDigitsOf(QString::number(rounded, 'f', 1), figures);
}

} // namespace

StockDashboardService::StockDashboardService(Client& client, Clock& clock, QTimeZone zone)
    : m_client(&client)
    , m_clock(&clock)
    , m_zone(std::move(zone)) {}

QCoro::Task<DashboardData> StockDashboardService::getDashboard() const {
    return getDashboard(CurrencyProvider::notifier().prefs().currencyCode());
}

QCoro::Task<DashboardData> StockDashboardService::getDashboard(QString currencyCode) const {
    // Figures in the texts take the digits of the money they are shown beside.
    const QLocale digits = CurrencyProvider::notifier().fmt().locale();
    // Everything the call needs is copied before the first wait: the service may be gone by then.
    Client* const client = m_client;
    const QTimeZone zone = m_zone;
    const QDateTime now = m_clock->now();
    const std::optional<AuthSession> session = client->auth().currentSession();
    if (!session || session->user.id.isEmpty())
        co_return DashboardData::empty();
    const QString uid = session->user.id;

    // Today is the local calendar day, so a 23- or 25-hour day is still one day.
    const QDate today = now.toTimeZone(zone).date();
    const QString start = StockTime::bound(today.startOfDay(zone));
    const QString end = StockTime::bound(today.addDays(1).startOfDay(zone));

    QCoro::Task<QJsonObject> figuresRead = storeFigures(client, start, end);
    QCoro::Task<QList<RecentSale>> recentRead = recentSales(client, uid, now, zone, digits);

    std::exception_ptr failure;
    const std::optional<QJsonObject> figures = co_await settled(std::move(figuresRead), &failure);
    const std::optional<QList<RecentSale>> recent = co_await settled(std::move(recentRead), &failure);
    if (failure)
        std::rethrow_exception(failure);

    DashboardData data;
    data.revenueToday = figures->value(u"revenue_today"_s).toDouble();
    data.profitToday = figures->value(u"profit_today"_s).toDouble();
    data.productsSoldToday = figures->value(u"units_today"_s).toInteger();
    data.totalProducts = figures->value(u"products"_s).toInteger();
    data.inventoryValue = figures->value(u"stock_value"_s).toDouble();
    data.lowStockCount = figures->value(u"low"_s).toInteger();
    data.outOfStockCount = figures->value(u"out"_s).toInteger();
    for (const QJsonValue& value : figures->value(u"low_stock"_s).toArray()) {
        const QJsonObject row = value.toObject();
        data.lowStockItems.append({textOr(row, u"products"_s, u"name"_s, unknownName()),
                                   wholeOr0(row, u"products"_s, u"stock_quantity"_s),
                                   wholeOr0(row, u"products"_s, u"reorder_level"_s)});
    }
    const qint64 toReorder = data.lowStockCount + data.outOfStockCount;
    data.inventoryHealth = _calculateInventoryHealth(data.totalProducts, toReorder);
    for (const QJsonValue& value : figures->value(u"top_products"_s).toArray()) {
        const QJsonObject row = value.toObject();
        TopProduct product;
        product.rank = int(data.topProducts.size()) + 1;
        product.name = textOr(row, u"products"_s, u"name"_s, unknownName());
        product.emoji = _getEmojiForProduct(product.name);
        product.unitsSold = row.value(u"units"_s).toInteger();
        product.revenue = row.value(u"revenue"_s).toDouble();
        data.topProducts.append(product);
    }
    data.recentSales = *recent;
    data.insights = _generateAiInsights(data.lowStockItems, toReorder, data.topProducts,
                                        figures->value(u"unsold"_s).toInteger(), data.inventoryValue,
                                        data.inventoryHealth, currencyCode, digits);
    co_return data;
}

QList<LowStockItem> StockDashboardService::_calculateLowStock(const QJsonArray& rows, qint64* lowCount,
                                                              qint64* outCount) {
    QList<LowStockItem> low;
    qint64 lows = 0;
    qint64 outs = 0;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        LowStockItem item;
        item.stockQuantity = wholeOr0(row, u"products"_s, u"stock_quantity"_s);
        item.reorderLevel = wholeOr0(row, u"products"_s, u"reorder_level"_s);
        item.name = textOr(row, u"products"_s, u"name"_s, unknownName());
        // One definition of low and out for every stock screen.
        const product::StockStatus status = product::stockStatus(item.stockQuantity, item.reorderLevel);
        if (status == product::StockStatus::InStock)
            continue;
        ++(status == product::StockStatus::LowStock ? lows : outs);
        low.append(item);
    }
    if (lowCount)
        *lowCount = lows;
    if (outCount)
        *outCount = outs;
    std::stable_sort(low.begin(), low.end(), [](const LowStockItem& a, const LowStockItem& b) {
        return a.stockQuantity < b.stockQuantity;
    });
    if (low.size() > 10)
        low.resize(10);
    return low;
}

double StockDashboardService::_calculateInventoryHealth(qint64 totalProducts, qint64 lowStockCount) {
    if (totalProducts <= 0)
        return 100;
    const double health = double(totalProducts - lowStockCount) / double(totalProducts) * 100.0;
    return std::clamp(health, 0.0, 100.0);
}

QList<AiInsight>
StockDashboardService::_generateAiInsights(const QList<LowStockItem>& lowStockItems, qint64 lowStockCount,
                                           const QList<TopProduct>& topProducts, qint64 unsoldProducts,
                                           double inventoryValue, double inventoryHealth,
                                           const QString& currencyCode, const QLocale& figures) {
    QList<AiInsight> insights;
    // The list is sorted by stock, so its first item has the lowest.
    if (!lowStockItems.isEmpty() && lowStockItems.first().stockQuantity < 4) {
        const LowStockItem& first = lowStockItems.first();
        insights.append(
            {u"🔥"_s, LangService::plural(u"stock_insight_runs_out"_s, _estimateDaysToRunOut(first), figures,
                                          {{u"name"_s, first.name}})});
    }
    if (!topProducts.isEmpty()) {
        const TopProduct& best = topProducts.first();
        // Nothing compares sales with an earlier period, so the insight claims no growth.
        insights.append({u"📈"_s, LangService::plural(u"stock_insight_best_seller"_s, best.unitsSold, figures,
                                                      {{u"name"_s, best.name}})});
    }
    if (unsoldProducts > 0) {
        insights.append(
            {u"\u26A0\uFE0F"_s, LangService::plural(u"stock_insight_unsold"_s, unsoldProducts, figures)});
    }
    if (inventoryHealth >= 90) {
        const QString code = currencyCode.isEmpty() ? QString() : currencyCode + u' ';
        insights.append(
            {u"💡"_s, LangService::t(
                          u"stock_insight_reorder_spend"_s,
                          {{u"amount"_s, code + oneDecimal(inventoryValue * 0.15 / 1'000'000.0, figures)}})});
    } else if (inventoryHealth < 75) {
        insights.append({u"⚡"_s, LangService::plural(u"stock_insight_critical"_s, lowStockCount, figures)});
    }
    return insights;
}

qint64 StockDashboardService::_estimateDaysToRunOut(const LowStockItem& item) {
    if (item.stockQuantity < 1)
        return 0;
    const qint64 days = item.stockQuantity / 4 + (item.stockQuantity % 4 != 0 ? 1 : 0);
    return std::clamp<qint64>(days, 1, 30);
}

QString StockDashboardService::_formatSaleTime(const QString& createdAt, const QDateTime& now,
                                               const QTimeZone& zone, const QLocale& figures) {
    const QDateTime at = StockTime::parse(createdAt, zone);
    if (!at.isValid())
        return LangService::t(u"stock_unknown_time"_s, {}, u"Unknown"_s);
    const qint64 minutes = at.msecsTo(now) / 60'000; // cut toward zero
    if (minutes < 1)
        return LangService::t(u"stock_just_now"_s, {}, u"Just now"_s);
    if (minutes < 60)
        return LangService::plural(u"stock_minutes_ago"_s, minutes, figures);
    if (minutes < 24 * 60)
        return LangService::plural(u"stock_hours_ago"_s, minutes / 60, figures);
    return StockTime::clockText(at.time(), figures);
}

QString StockDashboardService::_getEmojiForProduct(const QString& name) {
    struct Rule {
        QStringList words;
        QString emoji;
    };
    // The order matters: "headphone" must meet the audio rule before the phone rule.
    static const QList<Rule> rules = {
        {{u"jersey"_s, u"sport"_s}, u"⚽"_s},
        {{u"charger"_s, u"cable"_s, u"power"_s}, u"🔌"_s},
        {{u"bag"_s, u"backpack"_s}, u"🎒"_s},
        {{u"water"_s, u"bottle"_s, u"drink"_s}, u"💧"_s},
        {{u"earbud"_s, u"headphone"_s, u"audio"_s}, u"🎧"_s},
        {{u"phone"_s, u"mobile"_s}, u"📱"_s},
        {{u"book"_s, u"stationery"_s}, u"📚"_s},
        {{u"watch"_s, u"clock"_s}, u"⌚"_s},
        {{u"shoe"_s, u"sneaker"_s}, u"👟"_s},
        {{u"hat"_s, u"cap"_s}, u"🎩"_s},
        {{u"laptop"_s, u"computer"_s}, u"💻"_s},
        {{u"camera"_s}, u"📷"_s},
        {{u"light"_s}, u"💡"_s},
        {{u"tool"_s}, u"🔧"_s},
    };
    const QString lower = name.toLower();
    for (const Rule& rule : rules)
        for (const QString& word : rule.words)
            if (lower.contains(word))
                return rule.emoji;
    return u"📦"_s;
}

QList<TopProduct> StockDashboardService::_topProducts(const QJsonArray& rows, QSet<qint64>* soldIds) {
    struct Group {
        QString name;
        qint64 units = 0;
        MoneySum revenue;
    };
    QList<Group> groups;
    QHash<qint64, qsizetype> index;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const qint64 productId = requiredWhole(row, u"sales"_s, u"product_id"_s);
        const qint64 quantity = wholeOr0(row, u"sales"_s, u"quantity"_s);
        const double amount = numberOr0(row, u"sales"_s, u"total_amount"_s);
        auto found = index.constFind(productId);
        if (found == index.constEnd()) {
            found = index.insert(productId, groups.size());
            Group group;
            group.name = productName(row);
            groups.append(group);
        }
        Group& group = groups[*found];
        group.units = add(group.units, quantity);
        group.revenue.addAmount(amount);
    }
    if (soldIds)
        *soldIds = QSet<qint64>(index.keyBegin(), index.keyEnd());
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.units > b.units; });
    QList<TopProduct> top;
    for (qsizetype i = 0; i < std::min<qsizetype>(5, groups.size()); ++i) {
        const Group& group = groups.at(i);
        TopProduct product;
        product.rank = int(i) + 1;
        product.name = group.name;
        product.emoji = _getEmojiForProduct(group.name);
        product.unitsSold = group.units;
        product.revenue = group.revenue.amount();
        top.append(product);
    }
    return top;
}
