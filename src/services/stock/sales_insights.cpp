/*
 * Turns the figures behind each sales chart into finished text in the shown language. Each chart's
 * function first totals or averages its points, gives a fallback text (or nothing, for weekdays)
 * when they say too little, then tests fixed thresholds one after another and returns at the first
 * match. The order of those tests is part of the rules, and the early returns also protect later
 * divisions and pointer reads. No state is kept between calls; language and locale are read from
 * LangService on each call, so a text built before a language change stays in the old language.
 */
#include "services/stock/sales_insights.h"

#include "services/lang_service.h"

#include <algorithm>
#include <cmath>

#include <QLocale>
#include <QTime>

using namespace Qt::StringLiterals;

namespace {

// The answer to too few points for a comparison; completeMore() answers when there are points but
// no sales worth reading in them.
QString notEnough() {
    return LangService::t(u"sales_insight_not_enough"_s);
}

QString completeMore() {
    return LangService::t(u"sales_insight_complete_more"_s);
}

// "sales_weekday_full_1" (Monday) to "sales_weekday_full_7" (Sunday).
QString weekdayName(int weekday) {
    const QString key = u"sales_weekday_full_"_s + QString::number(weekday);
    return LangService::t(key);
}

} // namespace

double SalesInsights::_average(const QList<double>& values) {
    // Without this, an empty group would divide 0 by 0. revenueProfit() also relies on the 0: an
    // empty earlier group makes it skip the cost comparison.
    if (values.isEmpty())
        return 0;
    double sum = 0;
    for (double value : values)
        sum += value;
    return sum / double(values.size());
}

QString SalesInsights::_roundedPercent(double percent) {
    const double rounded = std::round(percent);
    // Infinity and NaN have no whole-number form, so they are written by the general number format
    // instead.
    const QString digits =
        std::isfinite(rounded) ? QString::number(rounded, 'f', 0) : QString::number(percent);
    // A small negative such as -0.4 rounds to negative zero, which prints as "-0"; the sign is
    // dropped before the digits are localized.
    return LangService::withDigitsOf(digits == u"-0"_s ? u"0"_s : digits, LangService::locale());
}

QString SalesInsights::_formatHour(int hour) {
    const QLocale locale = LangService::locale();
    // The double modulo brings any hour into 0..23, since QTime is invalid outside that range: 24
    // becomes 0 and -1 becomes 23.
    return LangService::withDigitsOf(locale.toString(QTime(((hour % 24) + 24) % 24, 0), u"h AP"_s), locale);
}

QString SalesInsights::_formatDate(const QDate& date, const QList<SalesTrendPoint>& points) {
    // The kind of label is read from the points themselves, as no range is passed in. Seven
    // consecutive days cannot all be firsts of a month, so they get weekday names.
    const bool months =
        points.size() <= 12 &&
        std::all_of(points.begin(), points.end(), [](const SalesTrendPoint& p) { return p.date.day() == 1; });
    const QLocale locale = LangService::locale();
    return months ? locale.monthName(date.month(), QLocale::ShortFormat)
                  : locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
}

QString SalesInsights::trend(const QList<SalesTrendPoint>& points) {
    const qsizetype n = points.size();
    if (n < 2)
        return notEnough();
    if (std::none_of(points.begin(), points.end(), [](const SalesTrendPoint& p) { return p.revenue > 0; }))
        return completeMore();
    QList<double> first;
    QList<double> second;
    QList<double> all;
    // Starts at the first point and moves only on a strictly greater revenue, so among equal peaks
    // the earliest is named.
    const SalesTrendPoint* peak = &points.first();
    for (qsizetype i = 0; i < n; ++i) {
        // An odd count puts the middle point in the second half: 7 days split into the first 3 and
        // the last 4.
        const double revenue = points.at(i).revenue;
        (i < n / 2 ? first : second).append(revenue);
        all.append(revenue);
        if (revenue > peak->revenue)
            peak = &points.at(i);
    }
    const double earlier = _average(first);
    const double later = _average(second);
    const double mean = _average(all);
    // Tested before the halves are compared, because one outlier would distort their averages.
    // With 7 days of 10, 10, 10, 100, 10, 10, 10 the mean is about 22.9 and the line about 57, so
    // the 100 is a spike. Thirty days are left out: the date would be a weekday name, which occurs
    // several times in that span.
    if (mean > 0 && peak->revenue > 2.5 * mean && n <= 12)
        return LangService::t(u"sales_insight_trend_spike"_s, {{u"date"_s, _formatDate(peak->date, points)}});
    if (earlier == 0 && later == 0)
        return completeMore();
    // Growth from nothing has no percentage; this return also keeps the division below from
    // dividing by zero.
    if (earlier == 0)
        return LangService::t(u"sales_insight_trend_picking_up"_s);
    // Averages are compared, not sums, so halves of unequal length stay comparable: 100 a day,
    // then 120 a day, is +20 and reads as an increase. Anything strictly between -15 and 15 is
    // steady.
    const double change = (later - earlier) / earlier * 100.0;
    if (change >= 15)
        return LangService::t(u"sales_insight_trend_increase"_s, {{u"percent"_s, _roundedPercent(change)}});
    if (change > -15)
        return LangService::t(u"sales_insight_trend_steady"_s);
    return LangService::t(u"sales_insight_trend_drop"_s,
                          {{u"percent"_s, _roundedPercent(std::fabs(change))}});
}

QString SalesInsights::revenueProfit(const QList<RevenueProfitPoint>& points) {
    // Months without revenue or profit are dropped, so a new shop is not measured against its
    // empty past. A month with a loss stays as long as it had revenue.
    QList<RevenueProfitPoint> active;
    for (const RevenueProfitPoint& point : points)
        if (point.revenue > 0 || point.profit > 0)
            active.append(point);
    const qsizetype count = active.size();
    if (count < 2)
        return notEnough();
    double totalRevenue = 0;
    double totalProfit = 0;
    for (const RevenueProfitPoint& point : std::as_const(active)) {
        totalRevenue += point.revenue;
        totalProfit += point.profit;
    }
    // The margin at the end divides by this total.
    if (totalRevenue <= 0)
        return completeMore();

    const QList<RevenueProfitPoint> recent = active.mid(std::max<qsizetype>(0, count - 4));
    // With fewer than 4 months the earlier group is the first half (at least one month), which
    // overlaps the recent one.
    const QList<RevenueProfitPoint> earlier =
        count >= 4 ? active.mid(0, count - 4) : active.mid(0, std::max<qsizetype>(1, count / 2));

    // Ties keep the earlier month, so the latest month is named best only when it strictly beats
    // those before it.
    const RevenueProfitPoint* best = &active.first();
    for (const RevenueProfitPoint& point : std::as_const(active))
        if (point.profit > best->profit)
            best = &point;
    // Months are matched by label, so labels must be unique within the list. A best month at zero
    // or a loss is not praised and falls through to the next rules.
    if (active.last().label == best->label && best->profit > 0) {
        const QString month = best->month.isValid()
                                  ? LangService::locale().monthName(best->month.month(), QLocale::ShortFormat)
                                  : best->label;
        return LangService::t(u"sales_insight_profit_best_month"_s, {{u"month"_s, month}});
    }

    const auto averageOf = [](const QList<RevenueProfitPoint>& group, bool profit) {
        QList<double> values;
        for (const RevenueProfitPoint& point : group)
            values.append(profit ? point.profit : point.revenue);
        return _average(values);
    };
    const double recentRevenue = averageOf(recent, false);
    const double earlierRevenue = averageOf(earlier, false);
    const double recentProfit = averageOf(recent, true);
    const double earlierProfit = averageOf(earlier, true);
    // Both values are divisors below, so the growth comparison needs them to be other than zero.
    if (earlierRevenue > 0 && earlierProfit != 0) {
        const double revenueGrowth = (recentRevenue - earlierRevenue) / earlierRevenue * 100.0;
        if (revenueGrowth > 10) {
            // Dividing by the absolute value keeps the sign meaningful after a loss: from -100 to
            // -50 is +50, an improvement.
            const double profitGrowth = (recentProfit - earlierProfit) / std::fabs(earlierProfit) * 100.0;
            // The gap is in percentage points. Revenue from 1000 to 1300 is +30 and profit from
            // 200 to 210 is +5; the gap of 25 exceeds 15, so costs are named.
            if (revenueGrowth - profitGrowth > 15)
                return LangService::t(u"sales_insight_profit_costs"_s);
        }
    }

    const double margin = totalProfit / totalRevenue * 100.0;
    if (margin >= 25)
        return LangService::t(u"sales_insight_profit_healthy"_s, {{u"percent"_s, _roundedPercent(margin)}});
    if (margin > 5)
        return LangService::t(u"sales_insight_profit_stable"_s);
    return LangService::t(u"sales_insight_profit_thin"_s);
}

QString SalesInsights::topProducts(const QList<TopSellingProduct>& products) {
    const qsizetype count = products.size();
    if (count == 0)
        return notEnough();
    double total = 0;
    for (const TopSellingProduct& product : products)
        total += double(product.quantity);
    // Every share below divides by this total.
    if (total == 0)
        return completeMore();
    const TopSellingProduct& leader = products.first();
    // The list must arrive with most units first: the first three entries are taken as the leaders
    // without sorting.
    if (count >= 3) {
        const double three = double(products.at(0).quantity) + double(products.at(1).quantity) +
                             double(products.at(2).quantity);
        const double share = three / total * 100.0;
        if (share >= 60)
            return LangService::t(u"sales_insight_top_three"_s, {{u"percent"_s, _roundedPercent(share)}});
    }
    if (double(leader.quantity) / total * 100.0 >= 40)
        return LangService::t(u"sales_insight_top_leader"_s, {{u"name"_s, leader.name}});
    const double lowLine = total / double(count) * 0.25;
    const qsizetype low =
        std::count_if(products.begin(), products.end(),
                      [lowLine](const TopSellingProduct& p) { return double(p.quantity) <= lowLine; });
    // The half is rounded up, so 5 of 10 or 3 of 5 low sellers are needed for the last text, and
    // lists under four products do not get it.
    if (low < (count + 1) / 2 || count < 4)
        return LangService::t(u"sales_insight_top_spread"_s, {{u"name"_s, leader.name}});
    return LangService::t(u"sales_insight_top_low_sellers"_s);
}

QString SalesInsights::hourly(const QList<SalesHourPoint>& points) {
    qint64 total = 0;
    const SalesHourPoint* peak = nullptr;
    qint64 morning = 0;
    qint64 afternoon = 0;
    qint64 evening = 0;
    for (const SalesHourPoint& point : points) {
        total += point.salesCount;
        if (!peak || point.salesCount > peak->salesCount)
            peak = &point;
        // Sales from 21:00 to 5:59 belong to no part of the day; they count only towards the total
        // and the peak.
        if (point.hour >= 6 && point.hour <= 11)
            morning += point.salesCount;
        else if (point.hour >= 12 && point.hour <= 16)
            afternoon += point.salesCount;
        else if (point.hour >= 17 && point.hour <= 20)
            evening += point.salesCount;
    }
    // An empty list ends here too, which is what keeps the null peak from being read below.
    if (total == 0)
        return completeMore();
    if (total < 3)
        return LangService::t(u"sales_insight_hourly_not_enough"_s);
    const LangArgs hour{{u"hour"_s, _formatHour(peak->hour)}};
    if (evening > morning && evening > afternoon && evening > 0)
        return LangService::t(u"sales_insight_hourly_evening"_s, hour);
    if (afternoon > morning && afternoon > evening)
        return LangService::t(u"sales_insight_hourly_afternoon"_s, hour);
    if (morning > afternoon && morning > evening)
        return LangService::t(u"sales_insight_hourly_morning"_s, hour);
    // Reached when no part of the day leads alone, as with a tie, so only the peak hour is named.
    return LangService::t(u"sales_insight_hourly_peak"_s, hour);
}

std::optional<QString> SalesInsights::weekday(const QList<SalesDayPoint>& points) {
    if (points.isEmpty())
        return std::nullopt;
    double total = 0;
    double weekend = 0;
    for (const SalesDayPoint& point : points) {
        total += point.revenue;
        if (point.weekday == 6 || point.weekday == 7)
            weekend += point.revenue;
    }
    if (total <= 0)
        return std::nullopt;
    // The input order is not trusted: sorting by weekday first and then stably by revenue settles
    // ties. Equal best days name the one nearest Monday, equal worst days the one nearest Sunday.
    QList<SalesDayPoint> sorted = points;
    std::sort(sorted.begin(), sorted.end(),
              [](const SalesDayPoint& a, const SalesDayPoint& b) { return a.weekday < b.weekday; });
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SalesDayPoint& a, const SalesDayPoint& b) { return a.revenue > b.revenue; });
    return LangService::t(u"sales_insight_weekday_best"_s,
                          {{u"day"_s, weekdayName(sorted.first().weekday)}}) +
           u' ' +
           LangService::t(u"sales_insight_weekend_contribution"_s,
                          {{u"percent"_s, _roundedPercent(weekend / total * 100.0)}}) +
           u' ' +
           LangService::t(u"sales_insight_weekday_worst"_s, {{u"day"_s, weekdayName(sorted.last().weekday)}});
}
