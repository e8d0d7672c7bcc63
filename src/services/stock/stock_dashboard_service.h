#pragma once

#include "client/client.h"
#include "platform/device/clock.h"
#include "services/stock/dashboard_data.h"
#include "services/stock/stock_time.h"

#include <QJsonArray>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QTimeZone>
#include <qcoro/qcorotask.h>

// Every figure of the stock dashboard from the signed-in user's `products` and `sales` rows (the
// same in both workspaces): counted, summed and ranked by the store's "stock_dashboard", so the
// page reads only what it shows. Nothing is cached and nothing is written.
class StockDashboardService {
public:
    // `clock` and `zone` decide what "today" is and how sale times read; tests pass their own.
    explicit StockDashboardService(Client& client = supabase(), Clock& clock = systemClock(),
                                   QTimeZone zone = QTimeZone::systemTimeZone());

    // Two reads at once (the store's figures and the newest sales); any failure, or a row value of
    // the wrong kind, fails the whole call.
    // Without a session: DashboardData::empty(), without a request. The reorder-spend insight
    // names the currency code of CurrencyProvider's preferences.
    QCoro::Task<DashboardData> getDashboard() const;
    // The same with the currency code given.
    QCoro::Task<DashboardData> getDashboard(QString currencyCode) const;

    // The rules below are public so they can be tested one by one; _calculateLowStock and
    // _topProducts compute in code what the store answers, and tests hold the two equal.

    // Products low or out of stock by product::stockStatus (null counting 0), lowest stock first
    // (equal stocks keep their row order), at most ten; `lowCount` and `outCount` get how many of
    // each there are in all.
    static QList<LowStockItem> _calculateLowStock(const QJsonArray& rows, qint64* lowCount = nullptr,
                                                  qint64* outCount = nullptr);
    // 100 without products, else the share of products that need no reorder, as a percentage.
    static double _calculateInventoryHealth(qint64 totalProducts, qint64 lowStockCount);
    // The four insight rules in order, in the shown language with the digits of `figures`;
    // `unsoldProducts` counts the products without any sale.
    static QList<AiInsight> _generateAiInsights(const QList<LowStockItem>& lowStockItems,
                                                qint64 lowStockCount, const QList<TopProduct>& topProducts,
                                                qint64 unsoldProducts, double inventoryValue,
                                                double inventoryHealth, const QString& currencyCode,
                                                const QLocale& figures = QLocale::c());
    // 0 below one unit, else stock ÷ 4 rounded up, within 1..30.
    static qint64 _estimateDaysToRunOut(const LowStockItem& item);
    // "Just now", "<n> min ago", "<n> h ago", from one day the clock time ("3:07 PM" in `zone`);
    // "Unknown" for a text that does not parse. In the shown language, with the digits of `figures`.
    static QString _formatSaleTime(const QString& createdAt, const QDateTime& now, const QTimeZone& zone,
                                   const QLocale& figures = QLocale::c());
    // The first keyword rule the lower-cased name contains gives the emoji; "📦" otherwise.
    static QString _getEmojiForProduct(const QString& name);
    // All-time sales grouped by product, most units first (ties keep first-sale order), at most
    // five; `soldIds` gets every product id that has a sale.
    static QList<TopProduct> _topProducts(const QJsonArray& rows, QSet<qint64>* soldIds = nullptr);

private:
    Client* m_client;
    Clock* m_clock;
    QTimeZone m_zone;
};
