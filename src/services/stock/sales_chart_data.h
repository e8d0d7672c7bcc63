#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The figures of the sales analytics, built only by SalesChartService. Money is in currency units
// as the store sums it (exact cents while they fit); revenue is what customers paid, after the
// sale's discount.

// One point of the revenue trend: a local day, or a month (its first day).
struct SalesTrendPoint {
    QDate date;
    double revenue = 0;

    friend bool operator==(const SalesTrendPoint&, const SalesTrendPoint&) = default;
};

// One month of the revenue and profit chart; `label` is "Jan" to "Dec", `month` its first day.
struct RevenueProfitPoint {
    QString label;
    double revenue = 0;
    double profit = 0;
    QDate month;

    friend bool operator==(const RevenueProfitPoint&, const RevenueProfitPoint&) = default;
};

// One best seller: all-time units and revenue of one product.
struct TopSellingProduct {
    QString name;
    qint64 quantity = 0;
    double revenue = 0;

    friend bool operator==(const TopSellingProduct&, const TopSellingProduct&) = default;
};

// Today's number of sales rows in one local hour, 0 to 23.
struct SalesHourPoint {
    int hour = 0;
    qint64 salesCount = 0;

    friend bool operator==(const SalesHourPoint&, const SalesHourPoint&) = default;
};

// Revenue of one local weekday, 1 (Monday) to 7 (Sunday), over the last 30 days.
struct SalesDayPoint {
    int weekday = 1;
    double revenue = 0;

    friend bool operator==(const SalesDayPoint&, const SalesDayPoint&) = default;
};

struct SalesDashboardData {
    double todayRevenue = 0;
    double todayProfit = 0;
    qint64 todayItemsSold = 0;
    // Today's revenue against yesterday's, in percent: 100 from nothing, 0 when both are nothing.
    double growthPercent = 0;
    QList<SalesTrendPoint> trendPoints;
    QList<RevenueProfitPoint> revenueProfitPoints;
    QList<TopSellingProduct> topSellingProducts;
    QList<SalesHourPoint> hourPoints;
};
