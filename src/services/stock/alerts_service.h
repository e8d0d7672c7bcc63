#pragma once

#include "client/client.h"
#include "platform/device/clock.h"
#include "services/stock/alert_item.h"
#include "services/stock/alert_page.h"
#include "services/stock/stock_movement_item.h"
#include "services/stock/stock_time.h"

#include <stdexcept>

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

// The alerts' failure without a session; what() is the message itself.
class AlertsStateError : public std::logic_error {
public:
    explicit AlertsStateError(const QString& message);

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The stock alerts of the signed-in user's products and the sales and stock movements of those
// products (the same in both workspaces), each list selected and ordered in the store
// ("stock_alerts", stock_store_functions.h). Each call reads afresh; the
// calls are independent and may run at the same time. Numbers are read leniently (_toInt), so no
// stored value makes an alert fail; backend failures reach the caller unchanged.
class AlertsService {
public:
    static inline const QString notAuthenticatedMessage =
        QStringLiteral("AlertsService: no authenticated user.");

    explicit AlertsService(Client& client = supabase(), Clock& clock = systemClock());

    // Low by product::stockStatus (stock from 1 to the reorder level), in product order.
    QCoro::Task<QList<AlertItem>> getLowStockAlerts() const;
    // Out by product::stockStatus (stock 0 or below), in product order.
    QCoro::Task<QList<AlertItem>> getOutOfStockAlerts() const;
    // 20 or more units sold in the 7 days before now, most units first.
    QCoro::Task<QList<AlertItem>> getFastSellingAlerts() const;
    // In stock and no sale in the 30 days before now, in product order.
    QCoro::Task<QList<AlertItem>> getDeadStockAlerts() const;
    // Sold in the last 7 days and at or below the reorder level, or below it after another such
    // week; four weeks at that pace suggested, largest suggestion first.
    QCoro::Task<QList<AlertItem>> getReorderSuggestions() const;
    // `limit` rows (1 to 1000) of one list after the first `offset`, in the list's order (reorder
    // suggestions largest first), with the whole list's count: a shop's lists run to tens of
    // thousands of rows, and a screen shows the first ones.
    QCoro::Task<AlertPage> getAlertPage(AlertList list, qint64 offset, int limit) const;
    // The first `limit` rows of the fast-selling and reorder lists with their counts, as
    // getAlertPage gives each, from one reading of the week's sales.
    QCoro::Task<SellingPages> getSellingPages(int limit) const;
    // The ten newest stock movements of the user's products. A creation time that does not parse
    // fails the call.
    QCoro::Task<QList<StockMovementItem>> getRecentActivity() const;

    // The lenient whole-number reading, public so it can be tested: 0 for a missing value, a
    // number cut toward zero (0 beyond ±2^53, where it is no longer exact), text read as a plain
    // whole number, 0 for anything else.
    static qint64 _toInt(const QJsonValue& value);
    // One `stock_movements` row and the user's product it names (an empty object when none).
    // Throws std::invalid_argument when `created_at` is not an ISO-8601 time.
    static StockMovementItem _movementOf(const QJsonObject& movement, const QJsonObject& product);

private:
    Client* m_client;
    Clock* m_clock;
};
