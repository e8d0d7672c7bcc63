#pragma once

#include "services/stock/sales_chart_data.h"

#include <optional>

#include <QList>
#include <QString>

// The sentence under each analytics chart, read from that chart's own figures by fixed rules,
// tried in order; the first that applies speaks. Texts come from the language tables, so month
// and weekday names and digits follow the shown language. Nothing is sent anywhere.
class SalesInsights {
public:
    // The revenue trend (7 or 30 days, or 12 months): a spike, growth, a steady pace or a drop
    // between the first and the second half.
    static QString trend(const QList<SalesTrendPoint>& points);
    // Twelve months of revenue and profit: the best month, costs outgrowing revenue, or the margin.
    static QString revenueProfit(const QList<RevenueProfitPoint>& points);
    // The best sellers, most units first: how much the leaders carry.
    static QString topProducts(const QList<TopSellingProduct>& products);
    // Today's sales per hour: the busiest part of the day and its peak hour.
    static QString hourly(const QList<SalesHourPoint>& points);
    // Revenue per weekday: the best and worst day and the weekend's share; none without revenue.
    static std::optional<QString> weekday(const QList<SalesDayPoint>& points);

    // 0 for no values, else their mean.
    static double _average(const QList<double>& values);
    // A percentage rounded to a whole number, halves away from zero, in the shown language's digits.
    static QString _roundedPercent(double percent);
    // "12 AM", "9 AM", "12 PM", "5 PM" as the shown language writes the hour.
    static QString _formatHour(int hour);
    // The month's short name when every one of at most 12 points is a first of the month, else the
    // weekday's short name.
    static QString _formatDate(const QDate& date, const QList<SalesTrendPoint>& points);
};
