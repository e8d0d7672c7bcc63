/*
 * Feeds plain numbers to the functions behind the dashboard and compares their answers, with no
 * store, page or event loop involved. QTest runs each slot once for every row of the slot that has
 * its name plus "_data", and QFETCH then reads the row's columns by name. Many rows sit directly
 * on either side of a limit, so moving a limit by one makes a row fail. The action lists are
 * tested by calling their callbacks and recording what arrives. The slots share no state, so they
 * can run singly or in any order.
 */
#include "Pages/stock/dashboard/dashboard_health_ring.h"
#include "Pages/stock/dashboard/dashboard_kpi_grid.h"
#include "Pages/stock/dashboard/dashboard_mobile_quick_actions.h"
#include "Pages/stock/dashboard/dashboard_quick_actions.h"
#include "Pages/stock/dashboard/dashboard_rules.h"
#include "Pages/stock/dashboard/dashboard_sparkline.h"

#include <cmath>
#include <limits>

#include <QPainterPath>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QColor kTeal(0x0D, 0x94, 0x88);
const QColor kIndigo(0x63, 0x66, 0xF1);
const QColor kRose(0xF4, 0x3F, 0x5E);
} // namespace

// The dashboard's rules without any widget: layout widths, grid columns, bar fills, the figures'
// texts, the sparkline's walk, the ring's span and the tiles' specs.
class TestDashboardRules : public QObject {
    Q_OBJECT

private slots:
    // The limit is inclusive: 352 is already wide and 351 is the last narrow width. Width 0 must
    // count as narrow too.
    void wideFromItsOwnWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("352 is wide") << 352 << true;
        QTest::newRow("351 is narrow") << 351 << false;
        QTest::newRow("nothing yet") << 0 << false;
        QTest::newRow("a desktop") << 1280 << true;
    }
    void wideFromItsOwnWidth() {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QCOMPARE(DashboardRules::isWide(width), wide);
    }

    // The two grids step at different widths, each one pixel past a round number. The figures go
    // from 2 to 3 columns at 761 and to 6 at 1201, the actions from 1 to 2 at 701 and to 3 at
    // 1101. At 730 the actions have already stepped while the figures have not.
    void gridColumns_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("kpi");
        QTest::addColumn<int>("actions");
        QTest::newRow("699") << 699 << 2 << 1;
        QTest::newRow("700") << 700 << 2 << 1;
        QTest::newRow("701") << 701 << 2 << 2;
        QTest::newRow("730, between 700 and 760") << 730 << 2 << 2;
        QTest::newRow("760") << 760 << 2 << 2;
        QTest::newRow("761") << 761 << 3 << 2;
        QTest::newRow("1100") << 1100 << 3 << 2;
        QTest::newRow("1101") << 1101 << 3 << 3;
        QTest::newRow("1200") << 1200 << 3 << 3;
        QTest::newRow("1201") << 1201 << 6 << 3;
        // 304 lies below the 352 that isWide() asks for, so the column functions must not rely on
        // that limit and answer with their smallest counts.
        QTest::newRow("narrowest wide") << 304 << 2 << 1;
    }
    void gridColumns() {
        QFETCH(int, width);
        QFETCH(int, kpi);
        QFETCH(int, actions);
        QCOMPARE(DashboardRules::kpiColumns(width), kpi);
        QCOMPARE(DashboardRules::quickActionColumns(width), actions);
    }

    // A single step, again one pixel past the round number: 900 still gives one column.
    void insightColumns_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("900") << 900 << 1;
        QTest::newRow("901") << 901 << 2;
    }
    void insightColumns() {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(DashboardRules::insightColumns(width), columns);
    }

    // The fill is stock divided by reorder level, held between 0 and 1, while critical depends on
    // the stock alone. 4 of 10 and 2 of 5 both fill 0.4, yet only the stock of 2 is critical; the
    // change lies between 3 and 4.
    void lowStockBar_data() {
        QTest::addColumn<qint64>("stock");
        QTest::addColumn<qint64>("reorder");
        QTest::addColumn<double>("fill");
        QTest::addColumn<bool>("critical");
        QTest::newRow("3 of 10: critical, 30 %") << qint64(3) << qint64(10) << 0.3 << true;
        QTest::newRow("4 of 10: warning, 40 %") << qint64(4) << qint64(10) << 0.4 << false;
        QTest::newRow("2 of 5") << qint64(2) << qint64(5) << 0.4 << true;
        // A reorder level of 0 cannot be divided by, so the stock's sign decides: 0 of 0 counts as
        // full, -2 of 0 as empty.
        QTest::newRow("0 of 0 is full") << qint64(0) << qint64(0) << 1.0 << true;
        QTest::newRow("negative without reorder level is empty") << qint64(-2) << qint64(0) << 0.0 << true;
        QTest::newRow("negative against a level is empty") << qint64(-5) << qint64(10) << 0.0 << true;
        QTest::newRow("over the level is clamped") << qint64(12) << qint64(10) << 1.0 << false;
        QTest::newRow("none of 10") << qint64(0) << qint64(10) << 0.0 << true;
        // The largest qint64 must end at a full bar like any stock above its level, without
        // overflowing on the way.
        QTest::newRow("huge stock") << std::numeric_limits<qint64>::max() << qint64(1) << 1.0 << false;
    }
    void lowStockBar() {
        QFETCH(qint64, stock);
        QFETCH(qint64, reorder);
        QFETCH(double, fill);
        QFETCH(bool, critical);
        const double got = DashboardRules::stockFill(stock, reorder);
        // An infinite or NaN quotient stops the row here, before it is compared with the expected
        // fill.
        QVERIFY(std::isfinite(got));
        QCOMPARE(got, fill);
        QCOMPARE(DashboardRules::isCritical(stock), critical);
    }

    void figureTexts_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("percent");
        QTest::newRow("whole") << 100.0 << u"100%"_s;
        // The number is rounded to a whole before the sign is added, so 99.5 gives 100%. In the
        // same way -0.2 rounds to zero and must print without a minus, and NaN falls back to 0%.
        QTest::newRow("half away from zero") << 99.5 << u"100%"_s;
        QTest::newRow("rank 2") << 85.0 << u"85%"_s;
        QTest::newRow("no minus zero") << -0.2 << u"0%"_s;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << u"0%"_s;
    }
    void figureTexts() {
        QFETCH(double, value);
        QFETCH(QString, percent);
        QCOMPARE(DashboardRules::percentText(value), percent);
    }

    // Ranks count from 1, and a rank past 3 gives an empty text. The two dates check that month
    // and day are padded to two digits: 3 March becomes 03-03.
    void medalsAndDate() {
        QCOMPARE(DashboardRules::medal(1), u"🥇"_s);
        QCOMPARE(DashboardRules::medal(2), u"🥈"_s);
        QCOMPARE(DashboardRules::medal(3), u"🥉"_s);
        QCOMPARE(DashboardRules::medal(4), QString());
        QCOMPARE(DashboardRules::overviewDate(QDate(2026, 3, 3)), u"2026-03-03"_s);
        QCOMPARE(DashboardRules::overviewDate(QDate(2026, 12, 31)), u"2026-12-31"_s);
    }

    void sparklineFollowsItsValues_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<double>>("ys");
        // In a 90 × 22 strip: the highest value at 2, the lowest at 20.
        QTest::newRow("rising") << QList<double>{1, 2, 3} << QList<double>{20, 11, 2};
        QTest::newRow("falling and back") << QList<double>{5, 0, 5} << QList<double>{2, 20, 2};
        // Equal values have a range of zero, which cannot scale anything, so each point goes to
        // half the height, 11.
        QTest::newRow("flat lies in the middle")
            << QList<double>{7, 7, 7, 7} << QList<double>{11, 11, 11, 11};
        // The NaN is left out before the points are spread: two points remain, and they take the
        // whole width at x 0 and 90.
        QTest::newRow("not a number is no figure")
            << QList<double>{1, std::numeric_limits<double>::quiet_NaN(), 3} << QList<double>{20, 2};
        QTest::newRow("one value draws no line") << QList<double>{4} << QList<double>{};
        QTest::newRow("no values draw no line") << QList<double>{} << QList<double>{};
    }
    void sparklineFollowsItsValues() {
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, ys);
        const QList<QPointF> points = DashboardSparkline::points(values, QSizeF(90, 22));
        // A wrong count ends the test here, so ys.at(i) below stays in range.
        QCOMPARE(points.size(), ys.size());
        for (qsizetype i = 0; i < points.size(); ++i) {
            QCOMPARE(points.at(i).y(), ys.at(i));
            // The points are spaced evenly over the full width: three of them lie at 0, 45 and 90.
            // The division cannot be by zero, because the rows give either no points or at least
            // two.
            QCOMPARE(points.at(i).x(), double(i) * 90 / double(points.size() - 1));
        }
        // A strip too low for the 2-pixel margins still gives finite points.
        for (const QPointF& p : DashboardSparkline::points(values, QSizeF(44, 3)))
            QVERIFY(std::isfinite(p.y()) && p.y() >= 0 && p.y() <= 3);
    }

    void sparklineLineShape() {
        const QList<QPointF> points =
            DashboardSparkline::points({3, 1, 4, 1, 5, 9, 2, 6, 5, 3}, QSizeF(90, 22));
        const QPainterPath path = DashboardSparkline::line(points);
        // The line must begin exactly on the first point and end exactly on the last. For ten
        // values the element count below comes to 1 + 27 + 1 = 29.
        QCOMPARE(path.elementAt(0).x, points.first().x());
        QCOMPARE(path.currentPosition(), points.last());
        // A move, nine curves (QPainterPath keeps each as a cubic of three elements) and the line.
        QCOMPARE(path.elementCount(), 1 + 9 * 3 + 1);
    }

    // QPainter measures arcs in sixteenths of a degree and draws negative spans clockwise, so a
    // full turn is -360 × 16 = -5760 and half of it -2880. Fractions outside 0 to 1 are held to
    // those ends, and NaN draws nothing.
    void ringSpan_data() {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("span");
        QTest::newRow("nothing draws no arc") << 0.0 << 0;
        QTest::newRow("half, clockwise") << 0.5 << -2880;
        QTest::newRow("whole ring") << 1.0 << -5760;
        QTest::newRow("above one") << 1.5 << -5760;
        QTest::newRow("below zero") << -0.3 << 0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
    }
    void ringSpan() {
        QFETCH(double, fraction);
        QFETCH(int, span);
        QCOMPARE(DashboardRing::spanSixteenths(fraction), span);
    }

    void kpiSpecsShowOnlyFiguresFromTheData() {
        DashboardData data;
        data.revenueToday = 1500;
        data.profitToday = 300;
        data.totalProducts = 12;
        data.inventoryValue = 45000;
        data.productsSoldToday = 7;
        data.lowStockCount = 13;
        const auto money = [](double amount) -> QString { return u"M"_s + QString::number(amount); };
        const QList<KpiSpec> specs = dashboardKpiSpecs(data, Palette::light(), money);
        // The count is checked first because the loop below indexes up to 5.
        QCOMPARE(specs.size(), 6);
        // No language is set in this test, so the labels are expected as bare keys. Both lists
        // follow the order of the tiles, which other tests also index by number.
        const QStringList labels{u"stock_revenue_today"_s,  u"stock_profit_today"_s,
                                 u"stock_total_products"_s, u"stock_stock_value"_s,
                                 u"stock_products_sold"_s,  u"stock_low_stock"_s};
        const QStringList values{u"M1500"_s, u"M300"_s, u"12"_s, u"M45000"_s, u"7"_s, u"13"_s};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(specs.at(i).label, labels.at(i));
            QCOMPARE(specs.at(i).value, values.at(i));
            // Nothing is compared with an earlier day, so no tile claims a change.
            QVERIFY(!specs.at(i).change);
        }
        QCOMPARE(specs.at(0).colors[0], Palette::light().primary);
        QCOMPARE(specs.at(0).colors[1], Palette::light().accent);
        QCOMPARE(specs.at(5).colors[0], Palette::light().danger);
        // A day without sales shows zeros and no change.
        const QList<KpiSpec> empty = dashboardKpiSpecs(DashboardData::empty(), Palette::dark(), money);
        QCOMPARE(empty.at(0).value, u"M0"_s);
        QCOMPARE(empty.at(4).value, u"0"_s);
        QVERIFY(!empty.at(2).change);
    }

    // The callbacks capture the locals by reference, so the links and the specs made from them
    // must not be used after this slot.
    void quickActionsSelectTheirTabs() {
        QList<int> tabs;
        int suppliers = 0;
        DashboardLinks links;
        links.onNav = [&tabs](int index) { tabs.append(index); };
        links.openSuppliers = [&suppliers] { ++suppliers; };

        const QList<QuickActionSpec> wide = dashboardQuickActions(links, Palette::light());
        QCOMPARE(wide.size(), 6);
        for (const QuickActionSpec& action : wide) {
            // onTap is called directly, with no button involved. Six actions leave only five tabs,
            // because the suppliers action goes to openSuppliers instead of onNav.
            action.onTap();
        }
        QCOMPARE(tabs, (QList<int>{2, 1, 5, 6, 4}));
        QCOMPARE(suppliers, 1);
        QCOMPARE(wide.at(0).shortcut, u"Ctrl+N"_s);
        QCOMPARE(wide.at(5).shortcut, u"Ctrl+S"_s);

        // Only the tabs start afresh; the supplier count runs on, which is why it is 2 at the end.
        tabs.clear();
        const QList<MobileQuickActionSpec> narrow = dashboardMobileQuickActions(links);
        QCOMPARE(narrow.size(), 6);
        for (const MobileQuickActionSpec& action : narrow) {
            action.onTap();
        }
        // The narrow list has its own order: the calculator's tab 5 comes first, and suppliers, at
        // index 1, leaves no entry between 5 and 2.
        QCOMPARE(tabs, (QList<int>{5, 2, 1, 6, 4}));
        QCOMPARE(suppliers, 2);
        QCOMPARE(narrow.at(1).label, u"stock_suppliers"_s);
    }
};

// This main creates a QCoreApplication only, so constructing a QWidget in these tests would abort
// the run. QColor and QPainterPath work without a GUI application.
QTEST_GUILESS_MAIN(TestDashboardRules)
#include "tst_dashboard_rules.moc"
