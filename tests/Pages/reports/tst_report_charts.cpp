/*
 * Feeds hand-worked inputs to the chart arithmetic and the small report figures, and compares the
 * results with literal numbers, without creating a widget or a store. Most checks are table
 * driven: a data function fills typed columns, and the test function of the same name then runs
 * once per row and fetches that row's values. The axis checks come first because the grid,
 * position and bar checks take a ready axis as input. The rows lean towards the edges: empty
 * lists, zeros, negative amounts, a pointer just inside or just outside a shape, and sums too
 * large to hold. No state passes from one test to the next, so rows can be added or reordered
 * freely.
 */
#include "Pages/reports/chart_scale.h"
#include "Pages/reports/report_figures.h"
#include "Pages/reports/reports_theme.h"
#include "providers/money_format.h"

#include <QTest>

using namespace Qt::StringLiterals;
using ChartScale::ValueAxis;

// Column types travel through Qt's meta-type system, so a type used in addColumn and QFETCH has to
// be known to it.
Q_DECLARE_METATYPE(ChartScale::ValueAxis)
Q_DECLARE_METATYPE(std::optional<int>)

// The reports' chart arithmetic, checked without drawing: axis tops and grid lines, money labels,
// where points and bars sit, which ring slice is under the pointer, and the page's small figures.
class TestReportCharts : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds tests through the private slots. A slot ending in _data is not a test itself;
    // it supplies the rows for the slot with the same stem, so the two names must change together.
    // Slots without such a partner run once.
    void lineAxis_data();
    void lineAxis();
    void barAxis_data();
    void barAxis();
    void gridValues_data();
    void gridValues();
    void gridStepThinsCrowdedLines_data();
    void gridStepThinsCrowdedLines();
    void axisLabels_data();
    void axisLabels();
    void positions();
    void bars_data();
    void bars();
    void tooltipPlacement_data();
    void tooltipPlacement();
    void ringSlices();
    void sliceAt_data();
    void sliceAt();
    void percentText_data();
    void percentText();
    void totals_data();
    void totals();
    void totalsThatDoNotFit();
    void ranks_data();
    void ranks();
    void sliceColours();
    void proportion_data();
    void proportion();
};

// The expected numbers follow from the largest value: the top is 1.25 times it plus 1, and the
// interval is a quarter of it. For 400 that gives 501 and 100. With nothing above zero the top is
// 1, and the interval is 1 instead of 0.
void TestReportCharts::lineAxis_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("interval");
    QTest::addRow("no records") << QList<double>{0, 0, 0, 0, 0, 0} << 1.0 << 1.0;
    QTest::addRow("no months") << QList<double>{} << 1.0 << 1.0;
    QTest::addRow("largest 400") << QList<double>{100, 0, 400, 250, 0, 30} << 501.0 << 100.0;
    QTest::addRow("largest is the current month") << QList<double>{0, 0, 0, 0, 0, 80} << 101.0 << 20.0;
    // Small amounts use the same rule without rounding: 0.4 × 1.25 + 1 is 1.5, and 0.4 ÷ 4 is 0.1.
    QTest::addRow("below one unit") << QList<double>{0.4, 0, 0, 0, 0, 0} << 1.5 << 0.1;
    // Refunds entered as negative amounts never pull the top below the start of the axis.
    QTest::addRow("only negative") << QList<double>{-5, -1, 0, 0, 0, 0} << 1.0 << 1.0;
}

void TestReportCharts::lineAxis() {
    QFETCH(QList<double>, values);
    QFETCH(double, top);
    QFETCH(double, interval);
    const ValueAxis axis = ChartScale::lineAxis(values);
    // QCOMPARE compares doubles with a relative tolerance, so a result that differs in the last
    // binary digits still passes.
    QCOMPARE(axis.top, top);
    QCOMPARE(axis.interval, interval);
}

// Bars use the same top as lines, but the interval is a quarter of 1.25 times the largest value,
// not of the value itself. For 1000 that is 1250 ÷ 4 = 312.5 with a top of 1251. An empty chart
// gets 101 and 25, the same axis as a largest value of 80.
void TestReportCharts::barAxis_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("interval");
    QTest::addRow("no records") << QList<double>(12, 0.0) << 101.0 << 25.0;
    QTest::addRow("nothing above zero") << QList<double>{0, -3, 0, 0} << 101.0 << 25.0;
    QTest::addRow("largest 80") << QList<double>{80, 40, 0, 0} << 101.0 << 25.0;
    QTest::addRow("largest 1000") << QList<double>{1000, 250, 0, 999} << 1251.0 << 312.5;
    // The largest value is 4, not the size of the refund: 4 × 1.25 + 1 is 6, and 5 ÷ 4 is 1.25.
    QTest::addRow("negatives left out") << QList<double>{-5000, 4} << 6.0 << 1.25;
}

void TestReportCharts::barAxis() {
    QFETCH(QList<double>, values);
    QFETCH(double, top);
    QFETCH(double, interval);
    const ValueAxis axis = ChartScale::barAxis(values);
    QCOMPARE(axis.top, top);
    QCOMPARE(axis.interval, interval);
}

// Lines start at 0 and follow at each multiple of the interval that does not pass the top, so a
// top of 101 with an interval of 25 ends at 100. The top itself gets a line just when it is a
// multiple.
void TestReportCharts::gridValues_data() {
    QTest::addColumn<ValueAxis>("axis");
    QTest::addColumn<QList<double>>("values");
    QTest::addRow("empty line chart") << ValueAxis{1, 1} << QList<double>{0, 1};
    QTest::addRow("empty bar chart") << ValueAxis{101, 25} << QList<double>{0, 25, 50, 75, 100};
    QTest::addRow("line of 400") << ValueAxis{501, 100} << QList<double>{0, 100, 200, 300, 400, 500};
    QTest::addRow("bars of 1000") << ValueAxis{1251, 312.5} << QList<double>{0, 312.5, 625, 937.5, 1250};
    // 0.3 ÷ 0.1 is a hair below 3 in binary: the top line still counts.
    QTest::addRow("binary fractions") << ValueAxis{0.3, 0.1} << QList<double>{0, 0.1, 0.2, 0.1 * 3};
    // An interval of 0 must not divide or loop without end; the baseline alone is returned. A top
    // of 0 gives the same single line.
    QTest::addRow("no interval") << ValueAxis{10, 0} << QList<double>{0};
    QTest::addRow("no room") << ValueAxis{0, 1} << QList<double>{0};
}

void TestReportCharts::gridValues() {
    QFETCH(ValueAxis, axis);
    QFETCH(QList<double>, values);
    QCOMPARE(ChartScale::gridValues(axis), values);
}

// The step says that every n-th grid line is drawn, so that drawn lines stay at least 16 apart.
// The spacing of neighbours is plotHeight × interval ÷ top, and the step is 16 divided by that
// spacing, rounded up.
void TestReportCharts::gridStepThinsCrowdedLines_data() {
    QTest::addColumn<ValueAxis>("axis");
    QTest::addColumn<double>("plotHeight");
    QTest::addColumn<int>("step");
    QTest::addRow("roomy") << ValueAxis{101, 25} << 170.0 << 1;
    // Here the spacing is 160 × 10 ÷ 100 = 16, exactly the minimum, so every line stays. At a
    // height of 100 it falls to 10, and 16 ÷ 10 rounds up to 2.
    QTest::addRow("just fits") << ValueAxis{100, 10} << 160.0 << 1;
    QTest::addRow("every second") << ValueAxis{100, 10} << 100.0 << 2;
    // A largest amount of 0.01 gives a line every 0.0025 up to 1.0125: over 400 lines.
    QTest::addRow("a cent") << ValueAxis{1.0125, 0.0025} << 170.0 << 39;
    // Without height the spacing is 0 and cannot be divided by; the step falls back to 1, so a
    // caller that loops by it still advances.
    QTest::addRow("no plot") << ValueAxis{101, 25} << 0.0 << 1;
}

void TestReportCharts::gridStepThinsCrowdedLines() {
    QFETCH(ValueAxis, axis);
    QFETCH(double, plotHeight);
    QFETCH(int, step);
    QCOMPARE(ChartScale::gridStep(axis, plotHeight, 16), step);
}

// Labels are whole amounts with the symbol in front, grouped by the locale: 125000 reads 1,25,000
// in en_IN, while en_US groups by threes.
void TestReportCharts::axisLabels_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("label");
    QTest::addRow("zero") << u"en_IN"_s << u"₹"_s << 0.0 << u"₹0"_s;
    QTest::addRow("Indian grouping") << u"en_IN"_s << u"₹"_s << 125000.0 << u"₹1,25,000"_s;
    // A half rounds up, so the 312.5 grid line of a chart of 1000 is labelled 313.
    QTest::addRow("a fraction of a line") << u"en_IN"_s << u"₹"_s << 312.5 << u"₹313"_s;
    QTest::addRow("US grouping") << u"en_US"_s << u"$"_s << 1234567.0 << u"$1,234,567"_s;
    QTest::addRow("quarter below a half") << u"en_US"_s << u"$"_s << 0.25 << u"$0"_s;
}

void TestReportCharts::axisLabels() {
    QFETCH(QString, locale);
    QFETCH(QString, symbol);
    QFETCH(double, value);
    QFETCH(QString, label);
    QCOMPARE(ChartScale::axisLabel(value, MoneyFormat(locale, symbol)), label);
}

// The plot spans y 10 to 110, and y grows downwards, so value 0 sits at 110 and the axis top at
// 10. Half of 101 lands in the middle, at 60.
void TestReportCharts::positions() {
    const QRectF plot(54, 10, 200, 100);
    const ValueAxis axis{101, 25};
    QCOMPARE(ChartScale::yOf(0, axis, plot), 110.0);
    QCOMPARE(ChartScale::yOf(101, axis, plot), 10.0);
    QCOMPARE(ChartScale::yOf(50.5, axis, plot), 60.0);
    // An axis without a range puts any value on the baseline instead of dividing by zero.
    QCOMPARE(ChartScale::yOf(5, ValueAxis{0, 1}, plot), 110.0);

    // The oldest month at the left end, the current one at the right.
    QCOMPARE(ChartScale::pointX(0, 6, 60, 260), 60.0);
    // Six points have five gaps: 200 ÷ 5 = 40 each, so index 2 is at 60 + 80 = 140. A single point
    // has no gap to divide by and sits in the middle, at 160.
    QCOMPARE(ChartScale::pointX(5, 6, 60, 260), 260.0);
    QCOMPARE(ChartScale::pointX(2, 6, 60, 260), 140.0);
    QCOMPARE(ChartScale::pointX(0, 1, 60, 260), 160.0);

    // The switch from one point to the next lies halfway. Points 1 and 2 are at 100 and 140, so
    // 119 belongs to the first and 121 to the second. Positions beyond either end go to the end
    // point, and -1 means that there are no points.
    QCOMPARE(ChartScale::nearestPoint(60, 6, 60, 260), 0);
    QCOMPARE(ChartScale::nearestPoint(119, 6, 60, 260), 1);
    QCOMPARE(ChartScale::nearestPoint(121, 6, 60, 260), 2);
    QCOMPARE(ChartScale::nearestPoint(999, 6, 60, 260), 5);
    QCOMPARE(ChartScale::nearestPoint(-50, 6, 60, 260), 0);
    QCOMPARE(ChartScale::nearestPoint(100, 0, 60, 260), -1);
}

// The hit test is not given the amounts, so a bar's whole column answers, however short the drawn
// bar is. A miss gives -1 for both group and rod.
void TestReportCharts::bars_data() {
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("rod");
    // Six slots of 50 across x 0..300: the first centred at 25, income 13..23, expense 27..37.
    QTest::addRow("first income") << QPointF(20, 50) << 0 << 0;
    QTest::addRow("first expense") << QPointF(30, 99) << 0 << 1;
    QTest::addRow("between two bars") << QPointF(25, 50) << -1 << -1;
    QTest::addRow("between groups") << QPointF(45, 50) << -1 << -1;
    // The sixth slot is centred at 275, which puts its expense column at 277 to 287.
    QTest::addRow("last expense") << QPointF(285, 1) << 5 << 1;
    QTest::addRow("below the plot") << QPointF(20, 101) << -1 << -1;
}

void TestReportCharts::bars() {
    QFETCH(QPointF, point);
    QFETCH(int, group);
    QFETCH(int, rod);
    const QRectF plot(0, 0, 300, 100);
    const ChartScale::BarLayout layout{10, 4};
    QCOMPARE(ChartScale::barAt(point, 6, plot, layout), (ChartScale::BarHit{group, rod}));

    // With a top of 200 on a plot 100 high, an amount of 100 is drawn 50 high from y 50, and 200
    // fills the plot. These checks do not depend on the row and repeat with each one.
    const ValueAxis axis{200, 50};
    QCOMPARE(ChartScale::barRect(0, 0, 6, 100, axis, plot, layout), QRectF(13, 50, 10, 50));
    QCOMPARE(ChartScale::barRect(0, 1, 6, 200, axis, plot, layout), QRectF(27, 0, 10, 100));
    // Nothing, or less than nothing, stays on the axis.
    QCOMPARE(ChartScale::barRect(1, 0, 6, 0, axis, plot, layout).height(), 0.0);
    QCOMPARE(ChartScale::barRect(1, 1, 6, -30, axis, plot, layout).height(), 0.0);
}

// A box of 60 by 20 is centred over the anchor with a gap of 10, so the anchor (100, 100) gives x
// 100 - 30 = 70 and y 100 - 10 - 20 = 70.
void TestReportCharts::tooltipPlacement_data() {
    QTest::addColumn<QPointF>("anchor");
    QTest::addColumn<QRectF>("box");
    const QSizeF size(60, 20);
    Q_UNUSED(size);
    QTest::addRow("above the point") << QPointF(100, 100) << QRectF(70, 70, 60, 20);
    // Above the anchor the box would start at 15 - 30 = -15, outside the bounds, so it goes below,
    // at 15 + 10 = 25. Sideways it is shifted instead: 169 becomes 200 - 60 = 140.
    QTest::addRow("below near the top") << QPointF(100, 15) << QRectF(70, 25, 60, 20);
    QTest::addRow("kept inside on the left") << QPointF(5, 100) << QRectF(0, 70, 60, 20);
    QTest::addRow("kept inside on the right") << QPointF(199, 100) << QRectF(140, 70, 60, 20);
}

void TestReportCharts::tooltipPlacement() {
    QFETCH(QPointF, anchor);
    QFETCH(QRectF, box);
    QCOMPARE(ChartScale::tooltipRect(QSizeF(60, 20), anchor, QRectF(0, 0, 200, 200), 10), box);
}

void TestReportCharts::ringSlices() {
    using ChartScale::RingSlice;
    // Each slice is a start angle and a sweep in degrees. Of the total 4, the value 1 takes 90
    // degrees and 3 takes 270.
    QCOMPARE(ChartScale::ringSlices({1, 3}), (QList<RingSlice>{{0, 90}, {90, 270}}));
    // A negative amount counts as nothing but keeps its place with a sweep of 0, so slice indexes
    // still match the caller's list. If all amounts are 0, all sweeps are 0 too.
    QCOMPARE(ChartScale::ringSlices({2, -5, 2}), (QList<RingSlice>{{0, 180}, {180, 0}, {180, 180}}));
    QCOMPARE(ChartScale::ringSlices({0, 0}), (QList<RingSlice>{{0, 0}, {0, 0}}));
    QVERIFY(ChartScale::ringSlices({}).isEmpty());
}

// Angles run clockwise from twelve o'clock. The points sit slightly off the quarter lines, so no
// row depends on which neighbour owns a shared edge.
void TestReportCharts::sliceAt_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<std::optional<int>>("touched");
    QTest::addColumn<int>("index");
    const QList<double> quarters{1, 1, 1, 1};
    // The centre is (65, 65); the ring runs from 36 to 46, 56 for the touched slice.
    QTest::addRow("twelve o'clock") << quarters << QPointF(66, 25) << std::optional<int>() << 0;
    QTest::addRow("three o'clock, clockwise") << quarters << QPointF(105, 70) << std::optional<int>() << 1;
    QTest::addRow("six o'clock") << quarters << QPointF(60, 105) << std::optional<int>() << 2;
    QTest::addRow("nine o'clock") << quarters << QPointF(25, 60) << std::optional<int>() << 3;
    QTest::addRow("in the hole") << quarters << QPointF(65, 45) << std::optional<int>() << -1;
    // The distance is the root of 1² + 36², about 36.01, just past the hole. The next rows use y
    // 15, about 50 from the centre: outside a normal slice but inside a grown one.
    QTest::addRow("on the hole's edge") << quarters << QPointF(66, 29) << std::optional<int>() << 0;
    QTest::addRow("just outside") << quarters << QPointF(66, 15) << std::optional<int>() << -1;
    QTest::addRow("outside, slice grown") << quarters << QPointF(66, 15) << std::optional<int>(0) << 0;
    QTest::addRow("outside, another grown") << quarters << QPointF(66, 15) << std::optional<int>(1) << -1;
    QTest::addRow("beyond the grown slice") << quarters << QPointF(66, 5) << std::optional<int>(0) << -1;
    // The point lies at about 187 degrees. The empty slice starts and ends at 180, so it must be
    // passed over and the third slice found.
    QTest::addRow("past a slice of nothing")
        << QList<double>{1, 0, 1} << QPointF(60, 105) << std::optional<int>() << 2;
    QTest::addRow("one slice all round") << QList<double>{5} << QPointF(25, 64) << std::optional<int>() << 0;
    QTest::addRow("nothing to show") << QList<double>{0, 0} << QPointF(66, 25) << std::optional<int>() << -1;
    QTest::addRow("no slices") << QList<double>{} << QPointF(66, 25) << std::optional<int>() << -1;
}

void TestReportCharts::sliceAt() {
    QFETCH(QList<double>, values);
    QFETCH(QPointF, point);
    QFETCH(std::optional<int>, touched);
    QFETCH(int, index);
    const ChartScale::RingRadii radii{ReportsTheme::Ring::holeRadius, ReportsTheme::Ring::sliceRadius,
                                      ReportsTheme::Ring::touchedRadius};
    QCOMPARE(ChartScale::sliceAt(point, QPointF(65, 65), values, radii, touched), index);
}

// One decimal is kept even for whole numbers, and both the digits and the percent sign come from
// the locale given.
void TestReportCharts::percentText_data() {
    QTest::addColumn<double>("percentage");
    QTest::addColumn<QString>("figures");
    QTest::addColumn<QString>("text");
    QTest::addRow("one decimal") << 35.44 << u"C"_s << u"35.4%"_s;
    QTest::addRow("a whole share") << 100.0 << u"C"_s << u"100.0%"_s;
    QTest::addRow("a third") << 100.0 / 3 << u"C"_s << u"33.3%"_s;
    QTest::addRow("nothing") << 0.0 << u"C"_s << u"0.0%"_s;
    QTest::addRow("rupees' digits") << 35.44 << u"en_IN"_s << u"35.4%"_s;
    QTest::addRow("Arabic digits") << 35.44 << u"ar_EG"_s
                                   << u"\u0663\u0665\u066B\u0664"_s + QLocale(u"ar_EG"_s).percent();
}

void TestReportCharts::percentText() {
    QFETCH(double, percentage);
    QFETCH(QString, figures);
    QFETCH(QString, text);
    QCOMPARE(ChartScale::percentText(percentage, QLocale(figures)), text);
}

// The net is income minus expense. Its colour is teal from 0 upwards and red below, so an empty
// period does not look like a loss.
void TestReportCharts::totals_data() {
    QTest::addColumn<QList<IncomeVsExpense>>("months");
    QTest::addColumn<double>("income");
    QTest::addColumn<double>("expense");
    QTest::addColumn<double>("net");
    QTest::addColumn<QRgb>("netColour");
    const QRgb teal = ReportsTheme::Status::teal;
    const QRgb red = ReportsTheme::Status::red;
    QTest::addRow("no records") << QList<IncomeVsExpense>(6) << 0.0 << 0.0 << 0.0 << teal;
    QTest::addRow("profit") << QList<IncomeVsExpense>{{u"Jan 26"_s, 100, 30}, {u"Feb 26"_s, 50, 0}} << 150.0
                            << 30.0 << 120.0 << teal;
    QTest::addRow("only expenses") << QList<IncomeVsExpense>{{u"Jan 26"_s, 0, 30}, {u"Feb 26"_s, 0, 12.5}}
                                   << 0.0 << 42.5 << -42.5 << red;
    // Summed in cents: 0.1 + 0.2 is 0.3, and the net of equal sides is exactly 0.
    QTest::addRow("cents") << QList<IncomeVsExpense>{{u"Jan 26"_s, 0.1, 0.3}, {u"Feb 26"_s, 0.2, 0}} << 0.3
                           << 0.3 << 0.0 << teal;
}

// Past what whole cents hold a sum is no figure: never wrapped, never a double sum instead.
void TestReportCharts::totalsThatDoNotFit() {
    // One amount of 6e16 is 6e18 cents and fits a signed 64-bit number, whose limit is about
    // 9.22e18; two of them do not. The expense side still has its sum, but without an income there
    // is no net.
    const QList<IncomeVsExpense> months{{u"Jan 26"_s, 6e16, 0}, {u"Feb 26"_s, 6e16, 5}};
    const ReportFigures::Totals totals = ReportFigures::totals(months);
    QCOMPARE(totals.income, std::nullopt);
    QCOMPARE(totals.expense, std::optional<double>(5));
    QCOMPARE(totals.net, std::nullopt);
}

void TestReportCharts::totals() {
    QFETCH(QList<IncomeVsExpense>, months);
    QFETCH(double, income);
    QFETCH(double, expense);
    QFETCH(double, net);
    QFETCH(QRgb, netColour);
    const ReportFigures::Totals totals = ReportFigures::totals(months);
    QCOMPARE(totals, (ReportFigures::Totals{income, expense, net}));
    // Reading through the optional is sound here because QCOMPARE returns from the test on a
    // mismatch, so this line is reached when a net is held.
    QCOMPARE(ReportFigures::netColour(*totals.net), netColour);
}

// Ranks start at 1. The first three read as medals and later ones as plain numbers; the five
// colours repeat, so rank 6 takes entry (6 - 1) mod 5 = 0.
void TestReportCharts::ranks_data() {
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRgb>("colour");
    const auto& colours = ReportsTheme::Sellers::rankColours;
    QTest::addRow("first") << 1 << u"🥇"_s << colours[0];
    QTest::addRow("second") << 2 << u"🥈"_s << colours[1];
    QTest::addRow("third") << 3 << u"🥉"_s << colours[2];
    QTest::addRow("fourth") << 4 << u"4"_s << colours[3];
    QTest::addRow("fifth") << 5 << u"5"_s << colours[4];
    QTest::addRow("sixth wraps") << 6 << u"6"_s << colours[0];
}

void TestReportCharts::ranks() {
    QFETCH(int, rank);
    QFETCH(QString, text);
    QFETCH(QRgb, colour);
    QCOMPARE(ReportFigures::rankText(rank), text);
    QCOMPARE(ReportFigures::rankColour(rank), colour);
}

// Slice indexes start at 0, unlike ranks. The two literal colours pin both ends of the palette, so
// reordering it shows up here.
void TestReportCharts::sliceColours() {
    const auto& palette = ReportsTheme::Ring::palette;
    QCOMPARE(ReportFigures::sliceColour(0), QRgb(0xFF5146A8));
    QCOMPARE(ReportFigures::sliceColour(7), QRgb(0xFF885199));
    // The ninth category takes the first colour again.
    QCOMPARE(ReportFigures::sliceColour(8), palette[0]);
    QCOMPARE(ReportFigures::sliceColour(9), palette[1]);
}

// The result stays between 0 and 1. A leader of 0 or less gives 0, which also avoids dividing by
// zero.
void TestReportCharts::proportion_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("leader");
    QTest::addColumn<double>("fraction");
    QTest::addRow("the leader fills its bar") << 500.0 << 500.0 << 1.0;
    QTest::addRow("half") << 250.0 << 500.0 << 0.5;
    QTest::addRow("a leader of nothing") << 0.0 << 0.0 << 0.0;
    QTest::addRow("a negative leader") << 5.0 << -10.0 << 0.0;
    QTest::addRow("a negative value") << -5.0 << 100.0 << 0.0;
    QTest::addRow("more than the leader") << 150.0 << 100.0 << 1.0;
}

void TestReportCharts::proportion() {
    QFETCH(double, value);
    QFETCH(double, leader);
    QFETCH(double, fraction);
    QCOMPARE(ReportFigures::proportion(value, leader), fraction);
}

// The guiless main creates a QCoreApplication, so these checks run without a display. The class is
// declared in a source file, so its moc output has to be included below it.
QTEST_GUILESS_MAIN(TestReportCharts)
#include "tst_report_charts.moc"
