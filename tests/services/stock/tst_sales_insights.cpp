/*
 * Feeds made-up figures to the SalesInsights functions and compares the sentence that comes back.
 * Small builders turn bare numbers into points with dates, months, hours or weekdays, so a case
 * shows just the figures that decide it. Several cases sit right on a threshold or satisfy two
 * rules at once, which pins down both the limits and which rule wins. The sentences depend on the
 * language loaded into LangService, a state shared by the process: it is set to English before the
 * cases run and put back by the one test that changes it.
 */
#include "services/lang_service.h"
#include "services/stock/sales_insights.h"
#include "support/await_task.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kNotEnough = u"Not enough sales data to generate insights yet."_s;
const QString kCompleteMore = u"Complete more sales to unlock analytics insights."_s;

// Days ending on Sunday 15 June 2025, oldest first.
QList<SalesTrendPoint> days(const QList<double>& revenues) {
    QList<SalesTrendPoint> points;
    const QDate last(2025, 6, 15);
    // The last figure falls on the fixed Sunday: with seven values, index 0 gives 0 - 7 + 1 = -6,
    // Monday 9 June, and index 6 gives 0.
    for (qsizetype i = 0; i < revenues.size(); ++i)
        points.append({last.addDays(i - revenues.size() + 1), revenues.at(i)});
    return points;
}

QList<SalesTrendPoint> months(const QList<double>& revenues) {
    QList<SalesTrendPoint> points;
    for (qsizetype i = 0; i < revenues.size(); ++i)
        points.append({QDate(2025, 1, 1).addMonths(int(i)), revenues.at(i)});
    return points;
}

// Twelve months from January; revenue and profit of each, in pairs.
QList<RevenueProfitPoint> monthFigures(const QList<std::pair<double, double>>& figures) {
    static const QStringList labels{u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s,
                                    u"Jul"_s, u"Aug"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s};
    QList<RevenueProfitPoint> points;
    // Months past the given pairs are filled with zeros, so the tested function gets a full year
    // and has to find out which months were active.
    for (int i = 0; i < 12; ++i) {
        const auto [revenue, profit] = i < figures.size() ? figures.at(i) : std::pair<double, double>{0, 0};
        points.append({labels.at(i), revenue, profit, QDate(2025, i + 1, 1)});
    }
    return points;
}

QList<TopSellingProduct> products(const QList<qint64>& units) {
    QList<TopSellingProduct> list;
    for (qsizetype i = 0; i < units.size(); ++i)
        list.append({u"Item %1"_s.arg(i + 1), units.at(i), double(units.at(i)) * 10});
    return list;
}

// Today's 24 hours with `sales` sales at each listed hour.
QList<SalesHourPoint> hours(const QList<std::pair<int, qint64>>& sales) {
    QList<SalesHourPoint> points;
    for (int hour = 0; hour < 24; ++hour)
        points.append({hour, 0});
    for (const auto& [hour, count] : sales)
        points[hour].salesCount += count;
    return points;
}

QList<SalesDayPoint> weekdays(const QList<double>& revenues) {
    QList<SalesDayPoint> points;
    for (qsizetype i = 0; i < revenues.size(); ++i)
        points.append({int(i) + 1, revenues.at(i)});
    return points;
}

} // namespace

class TestSalesInsights : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        LangService::reset();
        await(LangService::load(u"en"_s));
    }
    void cleanupTestCase() { LangService::reset(); }

    void trend_data() {
        QTest::addColumn<QList<SalesTrendPoint>>("points");
        QTest::addColumn<QString>("insight");
        QTest::newRow("one point") << days({500}) << kNotEnough;
        QTest::newRow("no revenue") << days({0, 0, 0, 0, 0, 0, 0}) << kCompleteMore;
        QTest::newRow("a spike names the weekday")
            << days({0, 0, 0, 0, 0, 0, 700})
            << u"Sales spiked on Sun, well above the usual pace. Worth checking what drove that day."_s;
        // Eleven months at 10 and one at 200 average about 26, so September stands far out. With
        // twelve points the month is named, where seven points gave the weekday.
        QTest::newRow("a spike in twelve months names the month")
            << months({10, 10, 10, 10, 10, 10, 10, 10, 200, 10, 10, 10})
            << u"Sales spiked on Sep, well above the usual pace. Worth checking what drove that day."_s;
        QList<double> quietStart(30, 0);
        quietStart[20] = 900;
        // 900 against an average of 30 would be a clear spike in a shorter series, yet thirty
        // points skip that rule. The early days are zero and the revenue comes at index 20, which
        // reads as business picking up.
        QTest::newRow("thirty days never spike")
            << days(quietStart) << u"Sales activity started picking up recently after a quiet stretch."_s;
        // Averages are compared, not sums: three days at 100 against four at 115 is 15 percent
        // more, whereas the sums 300 and 460 would give 53.
        QTest::newRow("growth of 15")
            << days({100, 100, 100, 115, 115, 115, 115})
            << u"Sales increased by 15% compared to the earlier part of this period. Your "
               "business is showing steady growth."_s;
        QTest::newRow("a fall of 14") << days({100, 100, 100, 86, 86, 86, 86})
                                      << u"Revenue has remained fairly consistent across this period."_s;
        QTest::newRow("a fall of 15")
            << days({100, 100, 100, 85, 85, 85, 85})
            << u"Sales dropped by 15% recently. Consider running a promotion to bring "
               "numbers back up."_s;
    }
    void trend() {
        QFETCH(QList<SalesTrendPoint>, points);
        QFETCH(QString, insight);
        QCOMPARE(SalesInsights::trend(points), insight);
    }

    void revenueProfit_data() {
        QTest::addColumn<QList<RevenueProfitPoint>>("points");
        QTest::addColumn<QString>("insight");
        QTest::newRow("one active month") << monthFigures({{1000, 900}}) << kNotEnough;
        // Two months carry profit, but the revenue is zero in total, so there is nothing to divide
        // a margin by.
        QTest::newRow("profit without revenue") << monthFigures({{0, 10}, {0, 20}}) << kCompleteMore;
        QTest::newRow("the latest month is the best")
            << monthFigures({{100, 10}, {100, 20}, {100, 30}})
            << u"Mar is your highest profit month in the selected period. Keep doing what's working."_s;
        // Three rules could speak here. The last month's 45 is below the best of 50, so the
        // highest-month sentence is out. The overall margin is 265 of 1000, 26.5 percent, enough
        // for the healthy sentence, yet the rule on growth wins: revenue doubles from 100 to 200
        // while profit falls.
        QTest::newRow("revenue outgrows profit")
            << monthFigures({{100, 50}, {100, 50}, {200, 40}, {200, 40}, {200, 40}, {200, 45}})
            << u"Revenue is increasing faster than profit, which may indicate higher operating or product costs."_s;
        // 50 of 200 is 25 percent, and the limit itself counts as healthy. The first month is the
        // better one, which keeps the highest-month sentence away; the next two cases do the same.
        QTest::newRow("a margin of exactly 25")
            << monthFigures({{100, 30}, {100, 20}})
            << u"Profit margins have remained healthy across this period, around 25%."_s;
        QTest::newRow("a middling margin")
            << monthFigures({{100, 20}, {100, 0}})
            << u"Although some months dipped, profit has stayed relatively stable "
               "overall."_s;
        // 10 of 200 is 5 percent, and this limit still counts as thin.
        QTest::newRow("a margin of exactly 5")
            << monthFigures({{100, 8}, {100, 2}})
            << u"Profit margins are thin right now. It may be worth reviewing pricing or buying costs."_s;
    }
    void revenueProfit() {
        QFETCH(QList<RevenueProfitPoint>, points);
        QFETCH(QString, insight);
        QCOMPARE(SalesInsights::revenueProfit(points), insight);
    }

    void topProducts_data() {
        QTest::addColumn<QList<TopSellingProduct>>("list");
        QTest::addColumn<QString>("insight");
        QTest::newRow("none") << QList<TopSellingProduct>{} << kNotEnough;
        QTest::newRow("no units") << products({0, 0}) << kCompleteMore;
        // The leader holds half of the units, yet the sentence about the top three goes before the
        // one about a single leader.
        QTest::newRow("three hold all")
            << products({50, 30, 20})
            << u"Your top three products generate 100% of total sales volume. They are the backbone of your business."_s;
        QTest::newRow("three hold 90")
            << products({40, 30, 20, 5, 1, 1, 1, 1, 1})
            << u"Your top three products generate 90% of total sales volume. They are the backbone of your business."_s;
        QTest::newRow("a leader of two") << products({60, 40})
                                         << u"\"Item 1\" accounts for most of your sales and is your "
                                            u"best-performing product. Consider keeping it "
                                            "well stocked."_s;
        QTest::newRow("evenly spread")
            << products({5, 5, 5, 5, 5, 5})
            << u"Sales are fairly spread across your product range, with \"Item 1\" slightly ahead."_s;
        // 65 units in total: the first three have 36, about 55 percent, and the first alone about
        // 18 percent. Half of the ten products sold a single unit.
        QTest::newRow("a long tail")
            << products({12, 12, 12, 12, 12, 1, 1, 1, 1, 1})
            << u"Several products have very low sales compared to the rest and may need promotion or bundling."_s;
    }
    void topProducts() {
        QFETCH(QList<TopSellingProduct>, list);
        QFETCH(QString, insight);
        QCOMPARE(SalesInsights::topProducts(list), insight);
    }

    void hourly_data() {
        QTest::addColumn<QList<SalesHourPoint>>("points");
        QTest::addColumn<QString>("insight");
        QTest::newRow("no sales") << hours({}) << kCompleteMore;
        QTest::newRow("two sales") << hours({{9, 1}, {14, 1}})
                                   << u"Not enough sales data today to spot a pattern yet."_s;
        // Three hours tie with one sale each, and the earliest, 18, is named.
        QTest::newRow("evening, the first busiest hour")
            << hours({{18, 1}, {19, 1}, {23, 1}})
            << u"Most sales are happening in the evening, especially around 6 PM. Consider extra staffing "
               u"during this "
               "window."_s;
        QTest::newRow("afternoon")
            << hours({{13, 2}, {15, 1}, {9, 1}})
            << u"Your busiest selling hour is 1 PM, with customer activity staying steady "
               "through the afternoon."_s;
        // Morning has 2 sales and hour 22 has 3, but that hour does not count towards the evening,
        // so morning wins. The peak is taken over the whole day and is named even though it lies
        // outside the morning.
        QTest::newRow("morning, peak outside it")
            << hours({{7, 1}, {8, 1}, {22, 3}})
            << u"Morning is your strongest sales period today, peaking around 10 PM."_s;
        // Morning and afternoon have 2 sales each, so neither leads and the sentence just names
        // the busiest hour. Midnight's 3 sales count for none of the three parts of the day.
        QTest::newRow("morning and afternoon tie")
            << hours({{0, 3}, {9, 2}, {13, 2}, {18, 1}}) << u"Your busiest selling hour today is 12 AM."_s;
    }
    void hourly() {
        QFETCH(QList<SalesHourPoint>, points);
        QFETCH(QString, insight);
        QCOMPARE(SalesInsights::hourly(points), insight);
    }

    void weekday_data() {
        QTest::addColumn<QList<SalesDayPoint>>("points");
        QTest::addColumn<QString>("insight");
        QTest::newRow("none") << QList<SalesDayPoint>{} << QString();
        QTest::newRow("no revenue") << weekdays({0, 0, 0, 0, 0, 0, 0}) << QString();
        // Six days tie at zero, and the last of them, Sunday, is named as the slowest.
        QTest::newRow("only a Wednesday") << weekdays({0, 0, 300, 0, 0, 0, 0})
                                          << u"Wednesday is your strongest day. Weekends bring in 0% of your "
                                             u"revenue. Sunday is your slowest "
                                             "day."_s;
        // Saturday and Sunday bring 350 of 500, which is 70 percent.
        QTest::newRow("weekend heavy") << weekdays({10, 20, 30, 40, 50, 250, 100})
                                       << u"Saturday is your strongest day. Weekends bring in 70% of your "
                                          u"revenue. Monday is your slowest "
                                          "day."_s;
    }
    void weekday() {
        QFETCH(QList<SalesDayPoint>, points);
        QFETCH(QString, insight);
        // weekday gives no value when there is nothing to say; the cases write that as an empty
        // text.
        QCOMPARE(SalesInsights::weekday(points).value_or(QString()), insight);
    }

    // The sentences follow the shown language: a Hindi month name, Arabic-Indic digits.
    void insightsFollowTheLanguage() {
        await(LangService::load(u"ar"_s));
        const QString arabic = SalesInsights::trend(days({100, 100, 100, 115, 115, 115, 115}));
        QVERIFY2(arabic.contains(u"١٥"_s), qPrintable(arabic));
        await(LangService::load(u"hi"_s));
        const QString hindi = SalesInsights::trend(months({10, 10, 10, 10, 10, 10, 10, 10, 200, 10, 10, 10}));
        QVERIFY2(hindi.contains(QLocale(QLocale::Hindi, QLocale::India).monthName(9, QLocale::ShortFormat)),
                 qPrintable(hindi));
        await(LangService::load(u"en"_s));
    }
};

QTEST_GUILESS_MAIN(TestSalesInsights)
#include "tst_sales_insights.moc"
