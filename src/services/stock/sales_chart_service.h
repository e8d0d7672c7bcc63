#pragma once

#include "client/client.h"
#include "platform/device/clock.h"
#include "services/stock/sales_chart_data.h"
#include "services/stock/sales_trend_range.h"

#include <stdexcept>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <qcoro/qcorotask.h>

// The analytics' failure without a session; what() is "Bad state: " and the message.
class SalesChartStateError : public std::logic_error {
public:
    explicit SalesChartStateError(const QString& message);

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The read side of the sales analytics: the signed-in user's sales of their own products, summed
// by the store ("sales_series", "sales_best_sellers") per local day, month, hour and weekday. The
// service computes every bucket's bounds in its zone, so a day is a calendar day (23 or 25 hours
// across a clock change) and a week always has seven days. Nothing is cached; every call reads
// afresh, and backend failures reach the caller unchanged.
class SalesChartService {
public:
    static inline const QString notAuthenticatedMessage =
        QStringLiteral("SalesChartService: no authenticated user.");

    // `clock` and `zone` decide what "today" is; tests pass their own.
    explicit SalesChartService(Client& client = supabase(), Clock& clock = systemClock(),
                               QTimeZone zone = QTimeZone::systemTimeZone());

    // Today's figures, the trend of `range`, 12 months of revenue and profit, the ten best
    // sellers and today's sales per hour, read at once; fails as a whole when any read fails.
    QCoro::Task<SalesDashboardData> loadDashboard(SalesTrendRange range) const;
    // The trend alone: 7 or 30 days, or 12 months, oldest first, 0 where nothing was sold.
    QCoro::Task<QList<SalesTrendPoint>> loadTrend(SalesTrendRange range) const;
    // Revenue per weekday, Monday first, from this time 30 calendar days ago to the end of today.
    QCoro::Task<QList<SalesDayPoint>> loadSalesByWeekday() const;

    // The client the service reads through (the page listens to its change events).
    Client& client() const { return *m_client; }

    // "Jan" to "Dec" by the month number.
    static QString _monthLabel(int month);
    // Today's growth against yesterday, in percent.
    static double _growthPercent(double today, double yesterday);

private:
    Client* m_client;
    Clock* m_clock;
    QTimeZone m_zone;
};
