/*
 * Builds the dashboard's wide panels and their narrow counterparts from figures made up in memory,
 * then checks what they show, how they lay out and what they paint. The helpers at the top make
 * numbered products and insights, compare colours and collect paragraph texts. Tests hand the data
 * to a constructor and then read accessors, look up children by object name, send mouse events or
 * render into an image. Two settings are shared by the whole run: the motion switch and the
 * currency preferences, both set in initTestCase. A test that turns motion on must turn it off
 * again, because others read a lift or scale right after the event that changes it.
 */
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/dashboard/dashboard_button.h"
#include "Pages/stock/dashboard/dashboard_fill_bar.h"
#include "Pages/stock/dashboard/dashboard_grid.h"
#include "Pages/stock/dashboard/dashboard_health_panel.h"
#include "Pages/stock/dashboard/dashboard_health_ring.h"
#include "Pages/stock/dashboard/dashboard_insights.h"
#include "Pages/stock/dashboard/dashboard_kpi_card.h"
#include "Pages/stock/dashboard/dashboard_kpi_grid.h"
#include "Pages/stock/dashboard/dashboard_low_stock_rows.h"
#include "Pages/stock/dashboard/dashboard_mobile_health.h"
#include "Pages/stock/dashboard/dashboard_mobile_insights.h"
#include "Pages/stock/dashboard/dashboard_mobile_quick_actions.h"
#include "Pages/stock/dashboard/dashboard_mobile_sections.h"
#include "Pages/stock/dashboard/dashboard_overview_card.h"
#include "Pages/stock/dashboard/dashboard_paragraph.h"
#include "Pages/stock/dashboard/dashboard_pill.h"
#include "Pages/stock/dashboard/dashboard_ranked_rows.h"
#include "Pages/stock/dashboard/dashboard_recent_sales.h"
#include "Pages/stock/dashboard/dashboard_rules.h"
#include "Pages/stock/dashboard/dashboard_sparkline.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Ranks count up from 1 while units and revenue fall with each product: the first has 20 units and
// 5000, the second 19 and 4000. The fifth still earns 1000, but a sixth would come to 0 and later
// ones would go negative.
QList<TopProduct> topProducts(int count) {
    QList<TopProduct> out;
    for (int i = 0; i < count; ++i) {
        TopProduct p;
        p.rank = i + 1;
        p.name = u"Product %1"_s.arg(i + 1);
        p.emoji = u"📦"_s;
        p.unitsSold = 20 - i;
        p.revenue = 1000.0 * (5 - i);
        out.append(p);
    }
    return out;
}

// The number makes each sentence different, so comparing lists also catches a wrong order. The
// tags are part of the text and must come through as literal characters.
QList<AiInsight> insights(int count) {
    QList<AiInsight> out;
    for (int i = 0; i < count; ++i) {
        out.append({u"💡"_s, u"Insight number %1 <b>stays plain</b>."_s.arg(i + 1)});
    }
    return out;
}

// Compares red, green and blue each on its own and ignores alpha. One channel further apart than
// the tolerance is enough to make the colours differ.
bool near(const QColor& a, const QColor& b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Keeps the order of the list it is given, so the result can be compared with an expected
// sequence.
QStringList texts(const QList<DashboardParagraph*>& paragraphs) {
    QStringList out;
    for (const DashboardParagraph* p : paragraphs) {
        out << p->text();
    }
    return out;
}

} // namespace

// The dashboard's panels and cards built with fake figures: what each row shows, the empty
// states, the links, the hover and press feedback, and the painters' output.
class TestDashboardPanels : public QObject {
    Q_OBJECT

private slots:
    // A long stock value in a narrow tile shrinks until it shows whole.
    void kpiValueShrinksToFit_data() {
        QTest::addColumn<int>("width");
        QTest::addRow("phone tile") << 130;
        QTest::addRow("tight") << 110;
    }
    void kpiValueShrinksToFit() {
        QFETCH(int, width);
        const QString value = u"₹11,70,22,919"_s;
        // The text has to be measured with the very font the card chose for this width, since the
        // advance depends on the pixel size.
        const QFont font = DashboardKpiCard::valueFontFor(value, width);
        QVERIFY(QFontMetrics(font).horizontalAdvance(value) <= width);
        // A short figure keeps the usual size.
        QCOMPARE(DashboardKpiCard::valueFontFor(u"42"_s, width).pixelSize(),
                 DashboardKpiCard::valueFontFor(u"4"_s, 1000).pixelSize());
    }

    // Qt Test runs this once before the first test, wherever it is declared. With motion off,
    // lifts and scales reach their end value at once and can be compared without waiting. Default
    // preferences fix the currency, on which the expected ₹ amounts depend.
    void initTestCase() {
        ShopMotion::setEnabled(false);
        CurrencyProvider::notifier().update(UserPreferences());
    }

    // The rows 4 of 10 and 2 of 5 both fill 0.4 of the bar, yet only the second is critical, so
    // severity can't be worked out from the fill alone. The last two cover a reorder level of
    // zero, where no ratio exists: stock 0 gives a full bar, and stock -2 an empty one while the
    // text keeps the minus sign.
    void lowStockRows_data() {
        QTest::addColumn<qint64>("stock");
        QTest::addColumn<qint64>("reorder");
        QTest::addColumn<bool>("critical");
        QTest::addColumn<double>("fill");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("3 of 10") << qint64(3) << qint64(10) << true << 0.3 << u"3/10"_s;
        QTest::newRow("4 of 10") << qint64(4) << qint64(10) << false << 0.4 << u"4/10"_s;
        QTest::newRow("2 of 5") << qint64(2) << qint64(5) << true << 0.4 << u"2/5"_s;
        QTest::newRow("0 of 0") << qint64(0) << qint64(0) << true << 1.0 << u"0/0"_s;
        QTest::newRow("below zero") << qint64(-2) << qint64(0) << true << 0.0 << u"-2/0"_s;
    }
    // Feeds one item to both the table row and the narrow row, so the two must agree on severity
    // and fill. They differ in colour: the table row takes it from the palette, the narrow one
    // uses fixed values.
    void lowStockRows() {
        QFETCH(qint64, stock);
        QFETCH(qint64, reorder);
        QFETCH(bool, critical);
        QFETCH(double, fill);
        QFETCH(QString, quantity);
        const LowStockItem item{u"Soap"_s, stock, reorder};
        const Palette& palette = Palette::light();

        DashboardLowStockTableRow wide(item, palette);
        QCOMPARE(wide.isCritical(), critical);
        // The expected texts are translation keys, not words, here and in the other tests that
        // compare names beginning with stock_.
        QCOMPARE(wide.badgeText(), critical ? u"stock_critical"_s : u"stock_warning"_s);
        QCOMPARE(wide.quantityText(), quantity);
        // QCOMPARE allows doubles a small relative error, so 0.3 matches however the division was
        // rounded. That margin shrinks to nothing at zero, so the expected 0.0 of the last row
        // must be met exactly.
        QCOMPARE(wide.bar()->fraction(), fill);
        QCOMPARE(wide.bar()->colour(), critical ? palette.danger : palette.warning);

        DashboardMobileLowStockRow narrow(item);
        QCOMPARE(narrow.isCritical(), critical);
        QCOMPARE(narrow.colour(), critical ? QColor(0xF4, 0x3F, 0x5E) : QColor(0xF5, 0x9E, 0x0B));
        QCOMPARE(narrow.bar()->fraction(), fill);
        // Both expected texts go through the same plural lookup with the same count, so the check
        // holds whichever plural form applies. The count may be zero or negative here, as the last
        // two data rows have it.
        QCOMPARE(narrow.thresholdText(), LangService::plural(u"stock_threshold_units"_s, reorder));
        QCOMPARE(narrow.pillText(), LangService::plural(u"stock_units_left"_s, stock));
    }

    void lowStockTableLinksAndRestock() {
        int viewAll = 0;
        DashboardLowStockTable table({{u"A"_s, 0, 0}, {u"B"_s, 5, 10}}, Palette::light(),
                                     [&viewAll] { ++viewAll; });
        table.resize(600, 300);
        table.show();
        QCOMPARE(table.rows().size(), 2);
        // Dividers stand between rows and not after the last, so two rows give one.
        QCOMPARE(table.findChildren<QWidget*>(u"dashboardDivider"_s).size(), 1);
        // Restocking is not offered yet: the button takes the click and nothing follows.
        QTest::mouseClick(table.rows().first()->restockButton(), Qt::LeftButton);
        // Still zero after the restock click, which shows that a click inside a row does not also
        // count as a click on the table's link.
        QCOMPARE(viewAll, 0);
        QTest::mouseClick(table.link(), Qt::LeftButton);
        QCOMPARE(viewAll, 1);
        QCOMPARE(table.link()->text(), u"stock_view_all"_s);
    }

    void emptyPanels() {
        const Palette& palette = Palette::dark();
        const auto emptyText = [](QWidget& panel) {
            // A panel without the named paragraph yields a null string, so the comparison fails
            // with a readable message instead of dereferencing a null pointer.
            auto* text = panel.findChild<DashboardParagraph*>(u"dashboardEmptyText"_s);
            return text ? text->text() : QString();
        };
        DashboardLowStockTable low({}, palette, {});
        QCOMPARE(emptyText(low), u"stock_no_low_stock_items"_s);
        DashboardRecentSalesTable recent({}, palette, {});
        QCOMPARE(emptyText(recent), u"stock_no_recent_sales"_s);
        QVERIFY(recent.rows().isEmpty());
        DashboardTopProductsRanked top({}, palette, {});
        QCOMPARE(emptyText(top), u"stock_no_sales_data_yet"_s);

        DashboardMobileSection* lowCard = dashboardMobileLowStockSection({});
        DashboardMobileSection* topCard = dashboardMobileTopSellersSection({});
        DashboardMobileSection* recentCard = dashboardMobileRecentSalesSection({});
        QCOMPARE(lowCard->emptyText(), u"stock_no_low_stock_items"_s);
        QCOMPARE(topCard->emptyText(), u"stock_no_sales_data_yet"_s);
        QCOMPARE(recentCard->emptyText(), u"stock_no_recent_sales"_s);
        // The three sections come back as raw pointers and get no parent here, so the test has to
        // delete them itself.
        delete lowCard;
        delete topCard;
        delete recentCard;
    }

    // Checks the wide panel with four products and the narrow rows with five: ranks 1 to 3 show
    // medals, and from rank 4 on the number itself appears.
    void rankedRowsShowMedalsThenNumbers() {
        DashboardTopProductsRanked panel(topProducts(4), Palette::light(), {});
        const QList<DashboardRankedProductRow*> rows = panel.rows();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(0)->badgeText(), u"🥇"_s);
        QCOMPARE(rows.at(1)->badgeText(), u"🥈"_s);
        QCOMPARE(rows.at(2)->badgeText(), u"🥉"_s);
        QCOMPARE(rows.at(3)->badgeText(), u"4"_s);
        // Nothing compares sales with an earlier period: no growth badge.
        QVERIFY(!panel.findChild<QWidget*>(u"dashboardRankedGrowth"_s));
        // The first product has 20 - 0 = 20 units and 1000 * (5 - 0) = 5000 in revenue, which is
        // written with a thousands separator and no decimals.
        QCOMPARE(rows.at(0)->detail(), LangService::plural(u"stock_units_sold"_s, 20) + u" · ₹5,000"_s);

        QList<TopProduct> five = topProducts(5);
        QStringList badges;
        for (const TopProduct& p : five) {
            // The row is a temporary that is destroyed at the end of this statement, so its text
            // is taken at once.
            badges << DashboardMobileTopProductRow(p).badgeText();
        }
        QCOMPARE(badges, (QStringList{u"🥇"_s, u"🥈"_s, u"🥉"_s, u"4"_s, u"5"_s}));
        QVERIFY(!DashboardMobileTopProductRow(five.at(1)).findChild<QWidget*>(u"dashboardMobileTopGrowth"_s));
    }

    void recentSalesRows() {
        // The fields run time, name, quantity, amount, while the table's cells run name, quantity,
        // time, amount. The second sale has a negative amount, whose minus sign must stand before
        // the currency sign.
        const QList<RecentSale> sales{{u"Just now"_s, u"Water <i>500ml</i>"_s, 3, 1500},
                                      {u"3:07 PM"_s, u"Unknown"_s, 1, -250}};
        DashboardRecentSalesTable table(sales, Palette::light(), {});
        QCOMPARE(table.rows().size(), 2);
        QCOMPARE(table.rows().at(0),
                 (QStringList{u"Water <i>500ml</i>"_s, u"3"_s, u"Just now"_s, u"₹1,500"_s}));
        QCOMPARE(table.rows().at(1).at(3), u"-₹250"_s);
        // Names from the store are shown as typed.
        auto* name = table.findChild<QLabel*>(u"dashboardRecentSaleName"_s);
        // Returns from the test when no label was found, so the next line never reads through a
        // null pointer.
        QVERIFY(name);
        // A QLabel left on its default format guesses from the text and would render the <i> tags
        // as italics.
        QCOMPARE(name->textFormat(), Qt::PlainText);

        DashboardMobileRecentSaleRow row(sales.first());
        QCOMPARE(row.detail(), u"Just now · stock_qty 3"_s);
        QCOMPARE(row.amount(), u"₹1,500"_s);
    }

    // The first row expects 0 columns because a panel without insights has no grid at all. The
    // next two hold the count at three, so only the width decides between two columns and one.
    void insightsPanel_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("none") << 0 << 1000 << 0;
        QTest::newRow("three, wide: two columns") << 3 << 1000 << 2;
        QTest::newRow("three at 900: one column") << 3 << 900 << 1;
        QTest::newRow("four, narrow") << 4 << 500 << 1;
    }
    void insightsPanel() {
        QFETCH(int, count);
        QFETCH(int, width);
        QFETCH(int, columns);
        int opened = 0;
        DashboardAiInsightsPanel panel(
            insights(count), [&opened] { ++opened; }, Palette::light());
        // heightForWidth returns a negative value for a widget whose height does not depend on its
        // width; 400 then stands in as a usable height.
        panel.resize(width, panel.heightForWidth(width) > 0 ? panel.heightForWidth(width) : 400);
        panel.show();
        QCOMPARE(panel.badgeText(), LangService::plural(u"stock_new_count"_s, count));
        if (count == 0) {
            // The grid pointer is null in this case, so the column and tile checks belong in the
            // other branch only.
            QVERIFY(!panel.grid());
            QCOMPARE(panel.findChild<DashboardParagraph*>(u"dashboardEmptyText"_s)->text(),
                     u"stock_no_data_available"_s);
        } else {
            // The column count may settle only once layout events have been processed, so this
            // keeps retrying while the event loop runs.
            QTRY_COMPARE(panel.grid()->columnCount(), columns);
            QCOMPARE(panel.grid()->tiles().size(), count);
        }
        // Clicked for every data row, including the one without insights: the button must work on
        // an empty panel too.
        QTest::mouseClick(panel.button(), Qt::LeftButton);
        QCOMPARE(opened, 1);
    }

    void narrowInsights() {
        int opened = 0;
        DashboardMobileInsightsCard none({}, [&opened] { ++opened; });
        QCOMPARE(none.badgeText(), LangService::plural(u"stock_new_count"_s, 0));
        QVERIFY(none.sentences().isEmpty());
        // The narrow card adds no paragraph when it has nothing to say, unlike the wide panel,
        // which shows an empty text.
        QVERIFY(none.findChildren<DashboardParagraph*>().isEmpty());
        none.show();
        QTest::mouseClick(none.button(), Qt::LeftButton);
        QCOMPARE(opened, 1);

        DashboardMobileInsightsCard two(insights(2), {});
        QCOMPARE(two.badgeText(), LangService::plural(u"stock_new_count"_s, 2));
        // Compares the paragraphs actually built with the sentences the card reports, in order, so
        // a missing, doubled or swapped one fails.
        QCOMPARE(texts(two.findChildren<DashboardParagraph*>(u"dashboardMobileInsightText"_s)),
                 two.sentences());
    }

    void overviewCard() {
        DashboardData data;
        data.revenueToday = 12500;
        data.profitToday = 2300;
        data.totalProducts = 14;
        data.inventoryValue = 340000;
        data.productsSoldToday = 9;
        data.lowStockCount = 3;
        data.inventoryHealth = 78.6;
        // The date is passed in, so the date line does not depend on the day the test runs.
        DashboardOverviewCard card(data, QDate(2026, 3, 3));
        QCOMPARE(card.dateLine(), u"stock_today · 2026-03-03"_s);
        QCOMPARE(card.revenue(), u"₹12,500"_s);
        const QList<DashboardKpiChip*> chips = card.chips();
        QCOMPARE(chips.size(), 6);
        QStringList values;
        QStringList labels;
        for (const DashboardKpiChip* chip : chips) {
            values << chip->value();
            labels << chip->label();
            // Only the fifth chip, the low stock count, may be highlighted; the comparison is true
            // for index 4 and false for the other five.
            QCOMPARE(chip->isHighlighted(), chip == chips.at(4));
        }
        // The inventory value 340000 is grouped the Indian way as 3,40,000, and the health of 78.6
        // is rounded to 79%. The order of this list is the order of the chips.
        QCOMPARE(values, (QStringList{u"14"_s, u"₹3,40,000"_s, u"₹2,300"_s, u"9"_s, u"3"_s, u"79%"_s}));
        QCOMPARE(labels.last(), u"stock_fill_rate"_s);
        // The fill-rate chip reads what the health card's ring shows.
        DashboardMobileHealthCard health(data.inventoryHealth);
        QCOMPARE(health.ring()->centreText(), values.last());
        QCOMPARE(health.pill()->text(), u"stock_excellent"_s);
        // Nothing compares today with yesterday, so no badge claims it.
        QVERIFY(!card.findChild<DashboardPill*>(u"dashboardOverviewVersus"_s));
        QCOMPARE(card.findChild<DashboardPill*>(u"dashboardOverviewLive"_s)->text(), u"stock_live"_s);
    }

    void healthPillIsFixed_data() {
        QTest::addColumn<double>("health");
        QTest::newRow("0") << 0.0;
        QTest::newRow("50") << 50.0;
        QTest::newRow("100") << 100.0;
    }
    // The pill reads the same at 0, 50 and 100, while the ring and its centre text do follow the
    // value. Health is a percentage and the ring takes a fraction, so 50 becomes 0.5.
    void healthPillIsFixed() {
        QFETCH(double, health);
        DashboardInventoryHealthPanel panel(health, Palette::light());
        QCOMPARE(panel.pill()->text(), u"stock_excellent"_s);
        QCOMPARE(panel.ring()->fraction(), health / 100);
        QCOMPARE(panel.ring()->centreText(), DashboardRules::percentText(health));
    }

    void ringPaintsTrackAndArc() {
        const QColor track(0xE8, 0xED, 0xF3);
        const QColor from(0x0D, 0x94, 0x88);
        const QColor to(0x10, 0xB9, 0x81);
        // Paints on a fresh white image each time, so no arc from an earlier fraction can remain
        // under the next one.
        const auto paint = [&](double fraction) {
            QImage image(78, 78, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            DashboardRing::paint(painter, QRectF(0, 0, 78, 78), fraction, track, from, to, Qt::LeftToRight);
            return image;
        };
        // Radius 78 / 2 - 6 = 33 around (39, 39): the top of the ring is (39, 6).
        const QPoint top(39, 6);
        // The sides follow from the same centre and radius: 39 + 33 = 72 on the right and 39 - 33
        // = 6 on the left.
        const QPoint right(72, 39);
        const QPoint left(6, 39);
        const QImage none = paint(0);
        QVERIFY(near(none.pixelColor(top), track));
        QVERIFY(near(none.pixelColor(right), track));
        // The arc runs clockwise from the top, so half of it passes the right side and ends at the
        // bottom, leaving the left side in the track colour.
        const QImage half = paint(0.5);
        QVERIFY(!near(half.pixelColor(right), track));
        QVERIFY(near(half.pixelColor(left), track));
        const QImage full = paint(1.0);
        QVERIFY(!near(full.pixelColor(top), track));
        QVERIFY(!near(full.pixelColor(left), track));
        QVERIFY(!near(full.pixelColor(right), track));
        // Left to right: the left side is near the first colour, the right near the second.
        QVERIFY(near(full.pixelColor(left), from, 30));
        // The two end colours differ most in green, 0x94 = 148 against 0xB9 = 185, which is 37
        // apart. A tolerance of 30 allows for blending along the arc but still rejects the
        // opposite end colour.
        QVERIFY(near(full.pixelColor(right), to, 30));
    }

    // The line is drawn from the values alone: without two of them the strip stays empty.
    void sparklineOnlyFromValues() {
        const QColor green(0x10, 0xB9, 0x81);
        DashboardSparklineView none(green, {});
        DashboardSparklineView one(green, {5});
        DashboardSparklineView line(green, {1, 4, 2});
        for (DashboardSparklineView* view : {&none, &one, &line})
            view->resize(160, 22);
        // Image equality covers size and format as well as pixels, so this blank has to match what
        // the painted helper creates.
        QImage empty(160, 22, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        // Rendering with DrawChildren alone leaves out the window background, so a view that draws
        // nothing leaves the image fully transparent.
        const auto painted = [](DashboardSparklineView& view) {
            QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            view.render(&image, {}, {}, QWidget::DrawChildren);
            return image;
        };
        QCOMPARE(painted(none), empty);
        QCOMPARE(painted(one), empty);
        QVERIFY(painted(line) != empty);
    }

    // No tile of the dashboard carries a series it was not given, and none paints a line: the
    // strip under the label is the card's surface.
    void noTileDrawsAnInventedLine() {
        DashboardData data;
        data.revenueToday = 12500;
        data.profitToday = 2300;
        data.totalProducts = 14;
        data.inventoryValue = 340000;
        data.productsSoldToday = 9;
        data.lowStockCount = 3;
        const Palette palette = Palette::light();
        DashboardKpiGrid grid(data, palette);
        // The added shadow room on both sides leaves 1201 for the cells, the width at which the
        // six tiles stand in one row.
        const int width = 1201 + 2 * DashboardTheme::shadowRoom;
        grid.resize(width, grid.heightForWidth(width));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Cuts out the part of the card where a sparkline would lie, measured from the body so
        // that the shadow stays outside. The area is drawn in by 2 pixels left and right and
        // starts 4 lower than the strip, which keeps neighbouring edges out of the sample.
        const auto strip = [](DashboardKpiCard* card) {
            const QRect body = card->bodyRect().toRect();
            const QImage image = card->grab().toImage();
            const QRect area(body.left() + DashboardTheme::Kpi::padding + 2,
                             body.bottom() - DashboardTheme::Kpi::padding -
                                 DashboardTheme::Kpi::sparklineHeight + 4,
                             body.width() - 2 * DashboardTheme::Kpi::padding - 4,
                             DashboardTheme::Kpi::sparklineHeight - 4);
            // The grabbed image is in device pixels while the area is in widget coordinates;
            // without the scaling, a high density screen would yield the wrong piece.
            return image.copy(
                QRect(area.topLeft() * image.devicePixelRatio(), area.size() * image.devicePixelRatio()));
        };
        // A single pixel of another colour makes the strip count as drawn on. Alpha plays no part,
        // since QColor::rgb() reports every colour as opaque.
        const auto plain = [&palette](const QImage& image) {
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y).rgb() != palette.surface.rgb())
                        return false;
            return true;
        };
        QCOMPARE(grid.cards().size(), 6);
        for (DashboardKpiCard* card : grid.cards()) {
            QVERIFY(card->look().series.isEmpty());
            // Passes the label as the message, so a failure names the tile that drew something.
            QVERIFY2(plain(strip(card)), qPrintable(card->look().label));
        }
        // The same look with a series of its own does draw there.
        KpiSpec withSeries = grid.cards().first()->look();
        // This is the counter-check: if the strip were cut from the wrong place, the loop above
        // would pass for any card, but this card would then look plain as well and fail.
        withSeries.series = {1, 3, 2, 5};
        DashboardKpiCard drawn(withSeries, palette);
        // The same size puts the strip in the same place as on the grid's card. The card need not
        // be shown, because grab() renders a hidden widget too.
        drawn.resize(grid.cards().first()->size());
        QVERIFY(!plain(strip(&drawn)));
    }

    // The tile is painted: a screen reader reads its label and figure from its name.
    void kpiCardIsReadAsItsFigure() {
        KpiSpec look;
        look.label = u"Today's revenue"_s;
        look.value = u"€166"_s;
        DashboardKpiCard card(look, Palette::light());
        // The interface belongs to Qt's accessibility cache and must not be deleted here.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&card);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), u"Today's revenue €166"_s);
    }

    void kpiCardHoverLifts() {
        KpiSpec look;
        look.label = u"stock_low_stock"_s;
        look.value = u"7"_s;
        look.colors = {Palette::light().danger, QColor(0xFB, 0x71, 0x85)};
        // A fall of 5 is expected to read as 5%, so the change text carries no sign.
        look.change = -5;
        DashboardKpiCard card(look, Palette::light());
        card.resize(260, card.heightForWidth(260));
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QCOMPARE(card.changeText(), u"5%"_s);
        QCOMPARE(card.lift(), 0.0);

        // The shadow's room around the body is not part of the card.
        QTest::mouseMove(&card, QPoint(2, 2));
        QVERIFY(!card.isHovered());
        QTest::mouseMove(&card, card.bodyRect().center().toPoint());
        QVERIFY(card.isHovered());
        QCOMPARE(card.lift(), 3.0);
        // sendEvent runs the handler before it returns, so the state can be checked on the next
        // line. The real pointer does not move.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&card, &leave);
        QVERIFY(!card.isHovered());
        QCOMPARE(card.lift(), 0.0);

        // With motion the lift is animated and still ends 3 pixels up.
        ShopMotion::setEnabled(true);
        // The leave event was only simulated, so the pointer still stands at the centre; going one
        // pixel aside makes this a real move.
        QTest::mouseMove(&card, card.bodyRect().center().toPoint() + QPoint(1, 0));
        QTRY_COMPARE(card.lift(), 3.0);
        // The switch is global. Left on, it would break mobileTilePress, which expects the final
        // scale straight after the press.
        ShopMotion::setEnabled(false);
    }

    void mobileTilePress() {
        int taps = 0;
        DashboardMobileQuickActionTile tile({DashboardTheme::Icon::calculator, u"stock_calculator"_s,
                                             QColor(0x0D, 0x94, 0x88), [&taps] { ++taps; }});
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        const QPoint inside = tile.bodyRect().center().toPoint();
        QTest::mousePress(&tile, Qt::LeftButton, {}, inside);
        // The target is where the scale is heading and the scale is what is drawn now; with motion
        // off the two agree at once.
        QCOMPARE(tile.targetScale(), 0.92);
        QCOMPARE(tile.scale(), 0.92);
        // The action belongs to the release: a press alone shrinks the tile and runs nothing.
        QCOMPARE(taps, 0);
        QTest::mouseRelease(&tile, Qt::LeftButton, {}, inside);
        QCOMPARE(tile.scale(), 1.0);
        QCOMPARE(taps, 1);

        // A press that ends off the tile grows back without running the action.
        QTest::mousePress(&tile, Qt::LeftButton, {}, inside);
        QTest::mouseMove(&tile, QPoint(-40, -40));
        QTest::mouseRelease(&tile, Qt::LeftButton, {}, QPoint(-40, -40));
        QCOMPARE(tile.scale(), 1.0);
        // The count stays at 1 from the first tap, so releasing outside added none.
        QCOMPARE(taps, 1);
    }

    void kpiGridColumnsFollowItsWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The grid keeps room for shadows on both sides: its cells share the width less that room.
        QTest::newRow("720 wide: 2") << 720 + 2 * DashboardTheme::shadowRoom << 2;
        QTest::newRow("900 wide: 3") << 900 + 2 * DashboardTheme::shadowRoom << 3;
        QTest::newRow("1201 wide: 6") << 1201 + 2 * DashboardTheme::shadowRoom << 6;
    }
    void kpiGridColumnsFollowItsWidth() {
        QFETCH(int, width);
        QFETCH(int, columns);
        // Empty data still gives all six tiles, so the layout can be tested without figures.
        DashboardKpiGrid grid(DashboardData::empty(), Palette::light());
        grid.resize(width, grid.heightForWidth(width));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // The column count also picks the card for the check of the first row: with 3 columns,
        // card 2 must have the same top as card 0. Six cards then fill 3, 2 or 1 rows for 2, 3 or
        // 6 columns.
        QCOMPARE(grid.columnCount(), columns);
        const QList<DashboardKpiCard*> cards = grid.cards();
        QCOMPARE(cards.size(), 6);
        // One row of tiles shares one top; the grid's height holds every row.
        QCOMPARE(cards.at(columns - 1)->y(), cards.at(0)->y());
        QVERIFY(cards.last()->geometry().bottom() <= grid.heightForWidth(width));
    }
};

// Supplies main() with an application object and runs the private slots. The class is declared in
// a source file, so the generated moc code has to be included below it.
QTEST_MAIN(TestDashboardPanels)
#include "tst_dashboard_panels.moc"
