/*
 * Turns the figures of the reports into advice, each an icon, a colour and a finished sentence. A
 * rule boils its list down to a few numbers, then goes through its cases in order and returns at
 * the first that fits, so a later case may count on the earlier ones having failed. Sentences are
 * looked up by key, and their {name} places are filled with texts formatted here or by the
 * caller's money function. The rules rely on the order of the lists: months oldest first,
 * categories and sellers largest first. Nothing is kept between calls.
 */
#include "services/reports/report_advice.h"

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace ReportAdvice {

namespace {

using Fill = QList<std::pair<QString, QString>>;

// Pairs are applied in list order to the text as it then stands. A {name} without a pair stays as
// it is, which lets a caller fill a sentence in two steps.
QString filled(QString text, const Fill& values) {
    for (const auto& [name, value] : values)
        text.replace(u'{' + name + u'}', value);
    return text;
}

QString sentence(const Texts& texts, const QString& key, const Fill& values) {
    return filled(texts.lookup(key), values);
}

template <class T>
QList<double> amountsOf(const QList<T>& months) {
    QList<double> amounts;
    for (const T& month : months)
        amounts.append(month.amount);
    return amounts;
}

// The oldest, the previous and the current month; a missing month counts as 0.
struct Trend {
    double first = 0;
    double prev = 0;
    double last = 0;
    double change() const { return last - prev; }
};

// Amounts 100, 80, 120 give first 100, prev 80, last 120 and a change of 40. A single month is
// both first and last with prev left at 0, so a positive one reads as a rise from nothing.
Trend trendOf(const QList<double>& amounts) {
    Trend trend;
    if (!amounts.isEmpty()) {
        trend.first = amounts.first();
        trend.last = amounts.last();
    }
    if (amounts.size() >= 2)
        trend.prev = amounts.at(amounts.size() - 2);
    return trend;
}

// The size of the change without its sign, as the chosen sentence tells the direction: 80 to 120
// gives "50". The check on prev keeps the division away from zero.
QString pctOf(const Trend& trend) {
    const double change = trend.change();
    return trend.prev > 0 && change != 0 ? whole(std::abs(change) / trend.prev * 100.0) : u"0"_s;
}

QString plural(const Texts& texts, qint64 count) {
    return count == 1 ? QString() : texts.lookup(u"common_plural_s"_s);
}

} // namespace

QString whole(double x) {
    // Rounding -0.4 gives a negative zero, which would print as "-0"; it compares equal to 0, so a
    // plain 0.0 is printed in its place.
    const double rounded = std::round(x);
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0);
}

QString one(double x) {
    return QString::number(x, 'f', 1);
}

// Growth since the oldest month outranks the latest step: 100, 200, 140 is 40% up overall and gets
// the strong sentence although the last month fell.
Advice incomeAdvice(const QList<MonthlyIncome>& months, const Texts& texts) {
    const Trend trend = trendOf(amountsOf(months));
    // An oldest month of 0 gives no percentage, so overall stays 0 and the month-to-month cases
    // decide.
    const double overall = trend.first > 0 ? (trend.last - trend.first) / trend.first * 100.0 : 0.0;
    const QString lastAmount = texts.money(trend.last);
    if (overall > 30)
        return {Icon::RisingTrend, Colors::green,
                sentence(texts, u"report_advice_income_strong"_s,
                         {{u"overall"_s, whole(overall)}, {u"lastAmount"_s, lastAmount}})};
    // A rise from nothing has no percentage: it says where it rose to instead of "0%".
    if (trend.change() > 0 && !(trend.prev > 0))
        return {Icon::RisingTrend, Colors::green,
                sentence(texts, u"report_advice_income_up_from_zero"_s, {{u"lastAmount"_s, lastAmount}})};
    if (trend.change() > 0)
        return {Icon::RisingTrend, Colors::green,
                sentence(texts, u"report_advice_income_up"_s,
                         {{u"pct"_s, pctOf(trend)}, {u"lastAmount"_s, lastAmount}})};
    if (trend.change() == 0)
        return {Icon::Information, Colors::teal,
                sentence(texts, u"report_advice_income_stable"_s, {{u"lastAmount"_s, lastAmount}})};
    return {Icon::Warning, Colors::orange,
            sentence(texts, u"report_advice_income_down"_s,
                     {{u"pct"_s, pctOf(trend)}, {u"lastAmount"_s, lastAmount}})};
}

// The same steps as for income with the meaning turned round: a rise warns, a fall is good news.
// There is no case for growth over the whole period.
Advice expenseAdvice(const QList<MonthlyExpense>& months, const Texts& texts) {
    const Trend trend = trendOf(amountsOf(months));
    double max = 0;
    QString maxMonth;
    // Strictly greater, so the oldest of equal maxima stays.
    for (qsizetype i = 0; i < months.size(); ++i) {
        // The first month is taken whatever its amount, so months of 0 still name one. An empty
        // list leaves maxMonth empty, but its change is 0 and the stable sentence below doesn't
        // use it.
        if (i == 0 || months.at(i).amount > max) {
            max = months.at(i).amount;
            maxMonth = months.at(i).month;
        }
    }
    if (trend.change() > 0 && !(trend.prev > 0))
        return {Icon::Warning, Colors::orange,
                sentence(texts, u"report_advice_expense_up_from_zero"_s,
                         {{u"lastAmount"_s, texts.money(trend.last)},
                          {u"maxMonth"_s, maxMonth},
                          {u"maxAmount"_s, texts.money(max)}})};
    if (trend.change() > 0)
        return {
            Icon::Warning, Colors::orange,
            sentence(
                texts, u"report_advice_expense_up"_s,
                {{u"pct"_s, pctOf(trend)}, {u"maxMonth"_s, maxMonth}, {u"maxAmount"_s, texts.money(max)}})};
    if (trend.change() == 0)
        return {
            Icon::Information, Colors::teal,
            sentence(texts, u"report_advice_expense_stable"_s, {{u"lastAmount"_s, texts.money(trend.last)}})};
    return {Icon::FallingTrend, Colors::green,
            sentence(texts, u"report_advice_expense_down"_s,
                     {{u"pct"_s, pctOf(trend)}, {u"prevAmount"_s, texts.money(trend.prev)}})};
}

// The first entry is read as the largest share. The limits 40 and 30 are exclusive, so exactly 40
// gets the medium sentence and exactly 30 the good one.
Advice categoryAdvice(const QList<CategoryBreakdown>& categories, const Texts& texts) {
    if (categories.isEmpty())
        return {Icon::Information, Colors::teal, texts.lookup(u"report_advice_category_empty"_s)};
    const CategoryBreakdown& top = categories.first();
    const double p = top.percentage;
    if (p > 40)
        return {Icon::Warning, Colors::orange,
                sentence(texts, u"report_advice_category_high"_s,
                         {{u"category"_s, top.category}, {u"pct"_s, whole(p)}})};
    if (p > 30) {
        // Without a second category there is nothing to compare with.
        QString secondPart;
        if (categories.size() >= 2) {
            const CategoryBreakdown& second = categories.at(1);
            // The combined share is rounded after adding, so it can differ from the sum of the two
            // shown: 33.4 and 20.4 show as 33 and 20, but together as 54.
            secondPart = sentence(texts, u"report_advice_category_second_part"_s,
                                  {{u"category"_s, second.category},
                                   {u"secondPct"_s, whole(second.percentage)},
                                   {u"combinedPct"_s, whole(p + second.percentage)}});
        }
        const QString main = sentence(
            texts, u"report_advice_category_medium"_s,
            {{u"category"_s, top.category}, {u"pct"_s, whole(p)}, {u"amount"_s, texts.money(top.amount)}});
        // Filled in last, so the ready second part isn't searched again for {category} or {pct},
        // which stand for other values there.
        return {Icon::LightBulb, Colors::amber, filled(main, {{u"secondPart"_s, secondPart}})};
    }
    return {Icon::Tick, Colors::green,
            sentence(texts, u"report_advice_category_good"_s, {{u"pct"_s, whole(p)}})};
}

Advice incomeVsExpenseAdvice(const QList<IncomeVsExpense>& months, const Texts& texts) {
    double totalIncome = 0;
    double totalExpense = 0;
    qint64 lossMonths = 0;
    for (const IncomeVsExpense& month : months) {
        totalIncome += month.income;
        totalExpense += month.expense;
        // Breaking even is no loss. The count looks at single months, so it can be above 0 while
        // the totals show a profit.
        if (month.income < month.expense)
            ++lossMonths;
    }
    // Income 200 and expense 150 give 25; more expense than income gives a negative margin, as 100
    // and 150 give -50.
    const double margin = totalIncome > 0 ? (totalIncome - totalExpense) / totalIncome * 100.0 : 0.0;
    // Three or more loss months win over everything else, even a high overall margin.
    if (lossMonths > 2)
        return {Icon::Warning, Colors::red,
                sentence(texts, u"report_advice_ivse_critical"_s,
                         {{u"lossMonths"_s, QString::number(lossMonths)}})};
    // Without income the margin is no number; the sentence says so instead of "0.0%".
    if (lossMonths > 0 && !(totalIncome > 0))
        return {Icon::Warning, Colors::orange,
                sentence(texts, u"report_advice_ivse_warning_no_income"_s,
                         {{u"lossMonths"_s, QString::number(lossMonths)},
                          {u"plural"_s, plural(texts, lossMonths)}})};
    if (lossMonths > 0)
        return {Icon::Warning, Colors::orange,
                sentence(texts, u"report_advice_ivse_warning"_s,
                         {{u"lossMonths"_s, QString::number(lossMonths)},
                          {u"plural"_s, plural(texts, lossMonths)},
                          {u"margin"_s, one(margin)}})};
    // No month made a loss from here on. An empty list also ends below, with a margin of "0.0".
    if (margin > 50)
        return {Icon::RisingTrend, Colors::green,
                sentence(texts, u"report_advice_ivse_excellent"_s, {{u"margin"_s, one(margin)}})};
    return {Icon::Information, Colors::teal,
            sentence(texts, u"report_advice_ivse_good"_s, {{u"margin"_s, one(margin)}})};
}

Advice topSellersAdvice(const QList<TopRevenueItem>& revenue, const QList<TopVolumeItem>& volume,
                        const Texts& texts) {
    if (revenue.isEmpty())
        return {Icon::Information, Colors::teal, texts.lookup(u"report_advice_sellers_empty"_s)};
    const TopRevenueItem& leader = revenue.first();
    // Items that sold as many units as the first have no volume leader among them.
    const bool volumeTie = volume.size() >= 2 && volume.at(0).salesCount == volume.at(1).salesCount;
    // The lists are sorted, so a tie for first place shows in the first two entries alone.
    const bool revenueTie = revenue.size() >= 2 && revenue.at(0).revenue == revenue.at(1).revenue;
    // The star sentence needs one clear winner in both lists. Names are compared without regard to
    // case; a single item can win too, since a tie takes two.
    if (!volume.isEmpty() && !volumeTie && !revenueTie &&
        volume.first().itemName.toLower() == leader.itemName.toLower())
        return {Icon::Trophy, Colors::orange,
                sentence(texts, u"report_advice_sellers_star"_s, {{u"item"_s, leader.itemName}})};
    if (revenue.size() < 2)
        return {Icon::LightBulb, Colors::teal,
                sentence(texts, u"report_advice_sellers_single"_s,
                         {{u"item"_s, leader.itemName},
                          {u"revenue"_s, texts.money(leader.revenue)},
                          {u"count"_s, QString::number(leader.salesCount)},
                          {u"plural"_s, plural(texts, leader.salesCount)}})};
    const TopRevenueItem& runnerUp = revenue.at(1);
    // With equal revenue no item "earns the most", so only the pair part fits.
    const QString volPart =
        volume.isEmpty() || revenueTie ? texts.lookup(u"report_advice_sellers_pair_part"_s)
        : volumeTie
            ? sentence(texts, u"report_advice_sellers_vol_tie_part"_s, {{u"topItem"_s, leader.itemName}})
            : sentence(texts, u"report_advice_sellers_vol_part"_s,
                       {{u"volItem"_s, volume.first().itemName}, {u"topItem"_s, leader.itemName}});
    // Equal revenue has no leader: "earns nothing more" would name one.
    const QString main =
        revenueTie ? sentence(texts, u"report_advice_sellers_revenue_tie"_s,
                              {{u"topItem"_s, leader.itemName}, {u"secondItem"_s, runnerUp.itemName}})
                   : sentence(texts, u"report_advice_sellers_gap"_s,
                              {{u"topItem"_s, leader.itemName},
                               {u"gap"_s, texts.money(leader.revenue - runnerUp.revenue)},
                               {u"secondItem"_s, runnerUp.itemName}});
    return {Icon::LightBulb, Colors::purple, filled(main, {{u"volPart"_s, volPart}})};
}

QList<Advice> advisorAdvices(const QList<MonthlyIncome>& income, const QList<MonthlyExpense>& expenses,
                             const QList<CategoryBreakdown>& categories, const QList<IncomeVsExpense>& versus,
                             const QList<TopRevenueItem>& revenue, const QList<TopVolumeItem>& volume,
                             const Texts& texts) {
    // Income, expenses and their comparison speak even for empty lists, so the result has three to
    // five entries.
    QList<Advice> advices{incomeAdvice(income, texts), expenseAdvice(expenses, texts)};
    if (!categories.isEmpty())
        advices.append(categoryAdvice(categories, texts));
    advices.append(incomeVsExpenseAdvice(versus, texts));
    if (!revenue.isEmpty())
        advices.append(topSellersAdvice(revenue, volume, texts));
    return advices;
}

} // namespace ReportAdvice
