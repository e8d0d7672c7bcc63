/*
 * Puts known sales into a store, opens the analytics page on it and checks the figures, texts and
 * geometry that come out. The helpers write through the same client that the page's chart service
 * is given, so a test creates its store first, then signs up, adds rows and opens the page. Loads
 * are asynchronous, so checks on loaded results first wait on isLoading(), trendFinished or the
 * shown value. The fixed clock and zone let the expected numbers follow from the rows. Tests that
 * stop a load halfway or make it fail use HeldStore. The axis and ranked list tests need neither
 * store nor page.
 */
#include "Pages/stock/analytics/analytics_axis.h"
#include "Pages/stock/analytics/analytics_card.h"
#include "Pages/stock/analytics/analytics_chart.h"
#include "Pages/stock/analytics/analytics_kpi_card.h"
#include "Pages/stock/analytics/analytics_shimmer.h"
#include "Pages/stock/analytics/sales_analytics_page.h"
#include "Pages/stock/analytics/top_products_chart.h"
#include "client/client.h"
#include "platform/ui/pull_to_refresh.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "support/await_task.h"
#include "support/held_backend.h"
#include "support/manual_clock.h"
#include "support/test_backend.h"

#include <algorithm>
#include <memory>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Both the sale times and the chart service use this zone, so a sale falls on the day its test
// names. With a different zone on one side, sales near midnight would move to a neighbouring day.
const QTimeZone kZone(QByteArrayLiteral("Europe/Berlin"));

// Builds a moment from the shop's wall clock, not the machine's. In June the zone is two hours
// ahead of UTC, so at(2025, 6, 11, 9, 0) is 07:00 UTC.
QDateTime at(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), kZone);
}

// Needs a signed-in user, because the session is dereferenced without a check. The buying price is
// what the profit tests depend on: it is the cost that is taken off a sale's revenue.
qint64 addProduct(const QString& name, double buying) {
    const QJsonObject row{{u"user_id"_s, supabase().auth().currentSession()->user.id},
                          {u"name"_s, name},
                          {u"buying_price"_s, buying},
                          {u"selling_price"_s, buying * 2},
                          {u"stock_quantity"_s, 100}};
    // Asking for the id of the inserted row as a single object saves a second query; addSale needs
    // that id to tie a sale to its product.
    return await(supabase().from(u"products"_s).insert(row).select(u"id"_s).single().execute())
        .toObject()
        .value(u"id"_s)
        .toInteger();
}

// A sale in the checkout's row format.
void addSale(qint64 productId, qint64 quantity, double unitPrice, const QDateTime& createdAt) {
    // The total is worked out here and stored with the row: 4 at 10 gives 40, with no discount.
    // The time is written in UTC, so the page has to convert it back to the shop's zone to find
    // the day and hour.
    const QJsonObject row{{u"product_id"_s, productId},
                          {u"user_id"_s, supabase().auth().currentSession()->user.id},
                          {u"quantity"_s, quantity},
                          {u"unit_price"_s, unitPrice},
                          {u"discount_percent"_s, 0},
                          {u"total_amount"_s, double(quantity) * unitPrice},
                          {u"created_at"_s, createdAt.toUTC().toString(Qt::ISODateWithMs)}};
    // Waits until the insert is answered, so a page opened on the next line finds the sale already
    // stored.
    await(supabase().from(u"sales"_s).insert(row).execute());
}

// Opens the session that addProduct and addSale read their user id from. The same address is used
// each time, which works because every test that signs up makes its own store first.
void signUp() {
    await(
        supabase().auth().signUp(u"ada@example.com"_s, u"secret-123"_s, QJsonObject{{u"name"_s, u"Ada"_s}}));
}

// Finds a descendant at any depth by type and object name. Both must match: a widget with the
// right name but another type gives null too.
template <class T>
T* child(QWidget* page, const QString& name) {
    T* found = page->findChild<T*>(name);
    // Callers use the result at once, so this message is what tells a renamed child apart from any
    // other crash in the log.
    if (!found)
        qWarning() << "no child" << name;
    return found;
}

// The widths a widget is given, in order, each change once.
class WidthLog : public QObject {
public:
    // Records only what arrives after this point, so the log has to be created before the resize
    // it should see. Qt drops the filter when the log is destroyed.
    explicit WidthLog(QWidget* watched) { watched->installEventFilter(this); }
    QList<int> widths;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Resize)
            return false;
        const int width = static_cast<QResizeEvent*>(event)->size().width();
        // A resize that changes only the height adds nothing, while a width that comes back later
        // is listed again: 400, 400, 380, 400 becomes 400, 380, 400.
        if (widths.isEmpty() || widths.last() != width)
            widths.append(width);
        // False lets the event go on to the widget. Returning true would swallow the resize and
        // change the layout being measured.
        return false;
    }
};

// Counts the paint events a widget gets.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* watched) { watched->installEventFilter(this); }
    int paints = 0;

protected:
    // Qt sends no paint events to a widget whose updates are disabled, so a count that stands
    // still also reveals a page left with its updates switched off.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// The analytics page over a real store on the offscreen platform, in Berlin's time whatever the
// machine's zone: today's figures, the charts and their insights, the range selector (also when
// its load fails or two overlap), the two layouts and the mirrored charts in Arabic.
class TestSalesAnalyticsPage : public QObject {
    Q_OBJECT

private:
    // The expected dates hang on this moment: the seven-day trend runs from 5 to 11 June, and the
    // twelve months from July 2024 to June 2025. No test moves the clock, so the tests can share
    // it.
    ManualClock m_clock{at(2025, 6, 11, 18, 0)}; // a Wednesday

    // Returns while the first load may still be running, so callers wait for isLoading() to turn
    // false before reading figures. They declare the page after the store, so it is destroyed
    // first and never outlives its backend.
    std::unique_ptr<SalesAnalyticsPage> openPage(int width = 1200) {
        auto page = std::make_unique<SalesAnalyticsPage>(ShopTabContext{},
                                                         SalesChartService(supabase(), m_clock, kZone));
        page->resize(width, 900);
        page->show();
        return page;
    }

private slots:
    // Runs before each test and each data row. The expected texts are the English ones, so English
    // has to be loaded before a page is built; tests in other languages load theirs on top.
    void init() {
        LangService::reset();
        await(LangService::load(u"en"_s));
        // Fixes the symbol and number format behind values such as TSh45. Without it the texts
        // would depend on the default preferences.
        CurrencyProvider::notifier().update(
            UserPreferences().withCurrencyCode(u"TZS"_s).withCurrencySymbol(u"TSh"_s).withCurrencyLocale(
                u"en_US"_s));
    }
    // Language and currency are global state, so they are put back here even when a check has
    // ended the test early.
    void cleanup() {
        LangService::reset();
        CurrencyProvider::notifier().update(UserPreferences());
        // Objects given to deleteLater() wait for an event loop to delete them. Sending those
        // events now makes them go before the next test sets up its own store.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The expected steps are 1, 2 or 5 times a power of ten, and the top is the first multiple of
    // the step that reaches the largest value. For 7 the step is 2 and the top 8; for 123,456 they
    // are 50,000 and 150,000.
    void axisSteps_data() {
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("top");
        QTest::newRow("1,000") << 1000.0 << 500.0 << 1000.0;
        QTest::newRow("7") << 7.0 << 2.0 << 8.0;
        QTest::newRow("2,500") << 2500.0 << 1000.0 << 3000.0;
        QTest::newRow("123,456") << 123456.0 << 50000.0 << 150000.0;
        QTest::newRow("1") << 1.0 << 0.5 << 1.0;
        // A largest value that is itself a multiple of the step gets no extra step above it: 4
        // stays at 4.
        QTest::newRow("4") << 4.0 << 1.0 << 4.0;
        // With nothing sold the axis still has a height of 0.5, so a chart that divides by the top
        // does not divide by zero.
        QTest::newRow("nothing") << 0.0 << 0.5 << 0.5;
    }
    void axisSteps() {
        QFETCH(double, largest);
        QFETCH(double, step);
        QFETCH(double, top);
        // The half value is there to show that the axis follows the largest of several values: for
        // 7 it gets 3.5 and 7 and must still end at 8.
        const AnalyticsAxis::Axis axis = AnalyticsAxis::of({largest / 2, largest});
        QCOMPARE(axis.step, step);
        QCOMPARE(axis.top, top);
    }

    // Today's figures follow from the first two sales: revenue 4 × 10 + 1 × 5 = 45, cost 4 × 2 + 1
    // × 1 = 9, so profit 36, and 4 + 1 = 5 items. The product's stored selling price plays no
    // part; the sale's own unit price counts.
    void showsTodaysFiguresChartsAndInsights() {
        TestBackend store;
        signUp();
        const qint64 tea = addProduct(u"Tea"_s, 2);
        const qint64 soap = addProduct(u"<b>Soap</b>"_s, 1);
        addSale(tea, 4, 10, at(2025, 6, 11, 9, 0));
        // This sale is later than the clock's 18:00, yet the expected 45 includes it: today means
        // the whole calendar day, not the hours up to now.
        addSale(soap, 1, 5, at(2025, 6, 11, 19, 30));
        // Yesterday's revenue of 20 is the base for the growth: (45 - 20) / 20 = 1.25, shown as
        // +125.0%.
        addSale(tea, 1, 20, at(2025, 6, 10, 12, 0));

        auto page = openPage();
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(!page->errorText());
        QCOMPARE(child<AnalyticsKpiCard>(page.get(), u"analyticsKpiRevenue"_s)->value(), u"TSh45"_s);
        QCOMPARE(child<AnalyticsKpiCard>(page.get(), u"analyticsKpiProfit"_s)->value(), u"TSh36"_s);
        QCOMPARE(child<AnalyticsKpiCard>(page.get(), u"analyticsKpiItems"_s)->value(), u"5"_s);
        auto* growth = child<AnalyticsKpiCard>(page.get(), u"analyticsKpiGrowth"_s);
        QCOMPARE(growth->value(), u"+125.0%"_s);
        QCOMPARE(growth->label(), u"Growth vs Yesterday"_s);

        auto* trend = child<AnalyticsCard>(page.get(), u"analyticsTrendCard"_s);
        QCOMPARE(trend->state(), AnalyticsCard::State::Chart);
        QCOMPARE(page->trendPoints().size(), 7);
        // Points run from the oldest day to the newest, so the last one is today and has to agree
        // with the revenue card.
        QCOMPARE(page->trendPoints().last().revenue, 45.0);
        QVERIFY(trend->insight().has_value());
        // A product name is text, not markup, in the ranked list and its insight.
        auto* top = child<TopProductsChart>(page.get(), u"analyticsTopChart"_s);
        QCOMPARE(top->shownName(1), u"<b>Soap</b>"_s);
        QCOMPARE(top->fractionOf(0), 1.0);
        // Bars are scaled to the best seller by units, and over more days than today: tea has 4 +
        // 1 = 5 units with yesterday's sale, soap has 1, so 1 / 5 = 0.2. Today alone would give
        // 0.25.
        QCOMPARE(top->fractionOf(1), 0.2);
        QCOMPARE(child<AnalyticsCard>(page.get(), u"analyticsTopCard"_s)->insight(),
                 u"\"Tea\" accounts for most of your sales and is your best-performing product. Consider "
                 u"keeping it "
                 "well stocked."_s);
        QCOMPARE(child<AnalyticsCard>(page.get(), u"analyticsHourCard"_s)->insight(),
                 u"Not enough sales data today to spot a pattern yet."_s);
        QCOMPARE(child<AnalyticsCard>(page.get(), u"analyticsWeekdayCard"_s)->state(),
                 AnalyticsCard::State::Chart);

        // The month chart names its two bars under the plot, revenue first.
        auto* months = child<AnalyticsChart>(page.get(), u"analyticsRevenueProfitChart"_s);
        QCOMPARE(months->legendTexts(), (QStringList{u"Revenue"_s, u"Profit"_s}));
        QVERIFY(months->legendDotAt(0).x() < months->legendDotAt(1).x());
        QVERIFY(months->legendDotAt(0).top() >= 220);

        // Pointing at today's point shows its revenue.
        auto* chart = child<AnalyticsChart>(page.get(), u"analyticsTrendChart"_s);
        // Index 6 is the last of the seven days. The tooltip is waited for because the move is
        // handled as an event and need not show its text at once.
        QTest::mouseMove(chart, chart->pointAt(6).toPoint());
        QTRY_COMPARE(chart->tooltipText(), u"TSh45"_s);

        // A screen reader hears each painted chart by its title and its points.
        QCOMPARE(chart->accessibleName(), LangService::t(u"sales_chart_trend_title"_s));
        QVERIFY2(chart->accessibleDescription().endsWith(u"TSh45"_s),
                 qPrintable(chart->accessibleDescription()));
        // Seven points joined by a separator give six separators, so this proves that each day is
        // read out without fixing the wording of the dates.
        QCOMPARE(chart->accessibleDescription().count(u"; "_s), 6);
        QVERIFY2(months->accessibleDescription().contains(u"Revenue TSh"_s),
                 qPrintable(months->accessibleDescription()));
        // Takes the first entry and then its first word, so only the order is checked: the best
        // seller is read first, whatever follows its name.
        QCOMPARE(top->accessibleDescription().section(u"; "_s, 0, 0).section(u' ', 0, 0), u"Tea"_s);
        QVERIFY(top->accessibleDescription().contains(u"<b>Soap</b>"_s));
    }

    void aShopWithoutSalesShowsEmptyCards() {
        TestBackend store;
        signUp();
        auto page = openPage(600);
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(child<AnalyticsKpiCard>(page.get(), u"analyticsKpiRevenue"_s)->value(), u"TSh0"_s);
        // Today and yesterday are both zero here. The growth must come out as a plain zero instead
        // of the result of a division by zero.
        QCOMPARE(child<AnalyticsKpiCard>(page.get(), u"analyticsKpiGrowth"_s)->value(), u"+0.0%"_s);
        const QString completeMore = u"Complete more sales to unlock analytics insights."_s;
        const QString notEnough = u"Not enough sales data to generate insights yet."_s;
        for (const auto& [name, insight] :
             QList<std::pair<QString, QString>>{{u"analyticsTrendCard"_s, completeMore},
                                                {u"analyticsRevenueProfitCard"_s, notEnough},
                                                {u"analyticsTopCard"_s, notEnough},
                                                {u"analyticsHourCard"_s, completeMore}}) {
            auto* card = child<AnalyticsCard>(page.get(), name);
            QCOMPARE(card->state(), AnalyticsCard::State::Empty);
            QCOMPARE(card->insight(), insight);
        }
        auto* weekdays = child<AnalyticsCard>(page.get(), u"analyticsWeekdayCard"_s);
        QCOMPARE(weekdays->state(), AnalyticsCard::State::Empty);
        // Unlike the four cards above, the weekday card gives no hint at all when it is empty, so
        // it is checked apart from the loop.
        QVERIFY(!weekdays->insight());
    }

    void theRangeSelectorLoadsOnlyTheTrend() {
        TestBackend store;
        signUp();
        addSale(addProduct(u"Tea"_s, 2), 1, 10, at(2025, 3, 3, 10, 0));
        auto page = openPage();
        QTRY_VERIFY(!page->isLoading());
        // Created after the first load has ended, so it counts range loads only.
        QSignalSpy trend(page.get(), &SalesAnalyticsPage::trendFinished);
        child<QAbstractButton>(page.get(), u"salesRange12m"_s)->click();
        // Checked straight after the click, with no event loop in between: the page has to mark
        // the trend as loading within the click itself.
        QVERIFY(page->isTrendLoading());
        QTRY_COMPARE(trend.count(), 1);
        QCOMPARE(toString(page->range()), toString(SalesTrendRange::month12));
        QCOMPARE(page->trendPoints().size(), 12);
        // The points start at July 2024 with index 0, which puts January at 6 and March at 8.
        QCOMPARE(page->trendPoints().at(8).revenue, 10.0); // March of twelve months ending in June
        // Picking it again asks for nothing.
        child<QAbstractButton>(page.get(), u"salesRange12m"_s)->click();
        QVERIFY(!page->isTrendLoading());
    }

    // A failed range load puts the selector back on the range whose points are shown; of two
    // overlapping range loads the newer one decides, whichever answers last.
    void theSelectorFollowsTheShownPoints() {
        HeldStore store;
        signUp();
        addSale(addProduct(u"Tea"_s, 2), 1, 10, at(2025, 6, 11, 10, 0));
        auto page = openPage();
        QTRY_VERIFY(!page->isLoading());
        QSignalSpy trend(page.get(), &SalesAnalyticsPage::trendFinished);

        // Requests to this table now wait until the test answers them. They are numbered in the
        // order they arrive, and the numbers go on counting: the 30 day load is 0, the two later
        // ones are 1 and 2.
        store.backend().hold(HeldBackend::table(u"sales_series"_s));
        child<QAbstractButton>(page.get(), u"salesRange30d"_s)->click();
        QTRY_COMPARE(store.backend().caught(), 1);
        store.backend().failCaught(0, u"connection lost"_s);
        // The signal also comes after a failed load, so waiting for it works for both outcomes.
        QTRY_COMPARE(trend.count(), 1);
        QCOMPARE(toString(page->range()), toString(SalesTrendRange::day7));
        QVERIFY(child<QAbstractButton>(page.get(), u"salesRange7d"_s)->isChecked());
        QCOMPARE(page->trendPoints().size(), 7);
        QCOMPARE(child<AnalyticsCard>(page.get(), u"analyticsTrendCard"_s)->state(),
                 AnalyticsCard::State::Chart);
        QVERIFY(!page->errorText());

        child<QAbstractButton>(page.get(), u"salesRange30d"_s)->click();
        child<QAbstractButton>(page.get(), u"salesRange12m"_s)->click();
        QTRY_COMPARE(store.backend().caught(), 3);
        // The newer request, twelve months, is answered first. Its points have to appear although
        // the older one is still open.
        store.backend().releaseCaught(2);
        QTRY_COMPARE(trend.count(), 2);
        QCOMPARE(page->trendPoints().size(), 12);
        store.backend().releaseCaught(1);
        QTRY_COMPARE(store.backend().inFlight(), 0);
        // The late answer may have left the backend without having reached the page. This turn of
        // the event loop gives the page the chance to react wrongly, so the unchanged count below
        // means something.
        QCoreApplication::processEvents();
        QCOMPARE(trend.count(), 2);
        QCOMPARE(toString(page->range()), toString(SalesTrendRange::month12));
        QCOMPARE(page->trendPoints().size(), 12);
        store.backend().release();
    }

    void aFailedLoadShowsTheErrorAndRetries() {
        HeldStore store;
        signUp();
        store.backend().fail(u"disk I/O error"_s);
        auto page = openPage();
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->errorText(), u"Could not load sales analytics. Pull down to try again."_s);
        store.backend().heal();
        child<QAbstractButton>(page.get(), u"analyticsRetry"_s)->click();
        // The condition is tested once before any waiting, so this only waits for the retry if the
        // click itself has already set the page loading.
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(!page->errorText());
    }

    // The failure itself can be pulled down to try again, as the content can.
    void theFailureCanBePulledToRetry() {
        HeldStore store;
        signUp();
        store.backend().fail(u"disk I/O error"_s);
        auto page = openPage();
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(page->errorText());
        store.backend().heal();
        auto* pull = child<PullToRefresh>(page.get(), u"analyticsErrorPull"_s);
        QWidget* viewport = pull->area()->viewport();
        QVERIFY(viewport->isVisible());
        // The drag is kept in global points and mapped back for each event. If the viewport shifts
        // while it is pulled, the pointer still travels 60 and then 120 pixels on the screen.
        const QPoint start = viewport->mapToGlobal(QPoint(viewport->width() / 2, 20));
        QTest::mousePress(viewport, Qt::LeftButton, {}, viewport->mapFromGlobal(start));
        QTest::mouseMove(viewport, viewport->mapFromGlobal(start + QPoint(0, 60)));
        QTest::mouseMove(viewport, viewport->mapFromGlobal(start + QPoint(0, 120)));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, viewport->mapFromGlobal(start + QPoint(0, 120)));
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(!page->errorText());
        QCOMPARE(child<QStackedWidget>(page.get(), u"analyticsBody"_s)->currentWidget(),
                 child<PullToRefresh>(page.get(), u"analyticsPull"_s));
    }

    // A sale made on the checkout reaches the figures by itself: at once while the page is shown,
    // else when it is shown again; the figures stay on screen while the new ones load.
    void aSaleReloadsTheFiguresQuietly() {
        TestBackend store;
        signUp();
        const qint64 tea = addProduct(u"Tea"_s, 2);
        auto page = openPage();
        QTRY_VERIFY(!page->isLoading());
        auto* revenue = child<AnalyticsKpiCard>(page.get(), u"analyticsKpiRevenue"_s);
        QCOMPARE(revenue->value(), u"TSh0"_s);
        // Set up once the content is showing, so any switch to the placeholder or the error during
        // the two reloads below would be counted, even one that is quickly undone.
        QSignalSpy bodyChanges(child<QStackedWidget>(page.get(), u"analyticsBody"_s),
                               &QStackedWidget::currentChanged);

        addSale(tea, 2, 10, at(2025, 6, 11, 9, 0));
        QTRY_COMPARE(revenue->value(), u"TSh20"_s);
        QCOMPARE(child<AnalyticsCard>(page.get(), u"analyticsHourCard"_s)->state(),
                 AnalyticsCard::State::Chart);

        page->hide();
        // Sold while the page is hidden. After show() the total has to be 2 × 10 + 1 × 5 = 25,
        // with 2 + 1 = 3 items.
        addSale(tea, 1, 5, at(2025, 6, 11, 10, 0));
        page->show();
        QTRY_COMPARE(revenue->value(), u"TSh25"_s);
        QCOMPARE(child<AnalyticsKpiCard>(page.get(), u"analyticsKpiItems"_s)->value(), u"3"_s);
        // Never back to the placeholder, never an error.
        QCOMPARE(bodyChanges.count(), 0);
        QVERIFY(!page->errorText());
    }

    // The figures are painted a turn after they are laid out; the page never stays unpainted,
    // neither after the first load nor after a quiet reload.
    void theFiguresArePaintedOnceIn() {
        TestBackend store;
        signUp();
        const qint64 tea = addProduct(u"Tea"_s, 2);
        auto page = openPage();
        // Looks inside one card because the value label has the same object name in each figure
        // card; a search from the page could return another card's label.
        auto* value = child<AnalyticsKpiCard>(page.get(), u"analyticsKpiRevenue"_s)
                          ->findChild<QWidget*>(u"analyticsKpiValue"_s);
        PaintLog log(value);
        QTRY_VERIFY(!page->isLoading());
        QTRY_VERIFY(log.paints > 0);
        QVERIFY(page->updatesEnabled());
        // The first load has painted the label already, so only paints beyond this count can show
        // that the reload was painted too.
        const int before = log.paints;
        addSale(tea, 2, 10, at(2025, 6, 11, 9, 0));
        QTRY_COMPARE(child<AnalyticsKpiCard>(page.get(), u"analyticsKpiRevenue"_s)->value(), u"TSh20"_s);
        QTRY_VERIFY(log.paints > before);
        QVERIFY(page->updatesEnabled());
    }

    // The placeholders move while they are shown; a changed card fades in and settles.
    void placeholdersMoveAndChangesFade() {
        HeldStore store;
        signUp();
        addSale(addProduct(u"Tea"_s, 2), 1, 10, at(2025, 6, 11, 10, 0));
        // Held before the page is opened, so the first load cannot finish and the placeholder
        // stays up long enough to be checked.
        store.backend().hold(HeldBackend::table(u"sales_series"_s));
        auto page = openPage();
        auto* skeleton = child<AnalyticsShimmer>(page.get(), u"analyticsSkeleton"_s);
        QVERIFY(skeleton->isVisible());
        QVERIFY(skeleton->isMoving());
        QTRY_VERIFY(store.backend().caught() > 0);
        store.backend().release();
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(!skeleton->isMoving());

        auto* trend = child<AnalyticsCard>(page.get(), u"analyticsTrendCard"_s);
        // The card may still be fading in from the first load. Unless that has ended, the
        // isFading() check after the click could pass without a new fade.
        QTRY_VERIFY(!trend->isFading());
        store.backend().hold(HeldBackend::table(u"sales_series"_s));
        child<QAbstractButton>(page.get(), u"salesRange30d"_s)->click();
        QCOMPARE(trend->state(), AnalyticsCard::State::Loading);
        QVERIFY(trend->isFading());
        auto* block = trend->findChild<AnalyticsShimmer*>();
        QVERIFY(block && block->isVisible());
        QVERIFY(block->isMoving());
        QTRY_VERIFY(store.backend().caught() > 0);
        store.backend().release();
        QTRY_COMPARE(trend->state(), AnalyticsCard::State::Chart);
        QVERIFY(!block->isMoving());
        QTRY_VERIFY(!trend->isFading());
    }

    // However narrow the window and long the language's words, every card stands inside the
    // page: nothing is cut at the end side.
    void everyCardFitsTheWidth_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        QTest::newRow("English 420") << u"en"_s << 420;
        QTest::newRow("Hindi 420") << u"hi"_s << 420;
        QTest::newRow("Hindi 1100") << u"hi"_s << 1100;
    }
    void everyCardFitsTheWidth() {
        QFETCH(QString, language);
        QFETCH(int, width);
        TestBackend store;
        signUp();
        addSale(addProduct(u"Tea"_s, 2), 1, 10, at(2025, 6, 11, 10, 0));
        // Loaded before the page is built, over the English from init(), so the cards are measured
        // with this language's words from the start.
        await(LangService::load(language));
        auto page = openPage(width);
        QTRY_VERIFY(!page->isLoading());
        auto* scroll = child<QScrollArea>(page.get(), u"analyticsScroll"_s);
        QWidget* viewport = scroll->viewport();
        QTRY_VERIFY(viewport->width() > 0);
        QCoreApplication::processEvents();
        // The pattern has no end anchor, so it also finds labels such as analyticsKpiValue. Four
        // figure cards and five chart cards make the nine that must at least be there; without
        // that count an empty list would pass.
        const QList<QWidget*> cards =
            page->findChildren<QWidget*>(QRegularExpression(u"^analytics.*(Card|Kpi)"_s));
        QVERIFY(cards.size() >= 9);
        for (QWidget* card : cards) {
            if (!card->isVisible())
                continue;
            // Positions are mapped to the viewport because cards may be nested in other widgets.
            // QRect::right() is the last pixel inside, so a card from 0 with width 400 ends at 399
            // and just fits a viewport of 400.
            const QRect shown(card->mapTo(viewport, QPoint(0, 0)), card->size());
            QVERIFY2(shown.left() >= 0 && shown.right() < viewport->width(), qPrintable(card->objectName()));
        }
    }

    // The figures are laid out once, at the width they keep: the scroll bar that a long page needs
    // takes no width from the content after it arrived, wide and narrow, in either direction.
    void theFiguresArriveAtTheirFinalWidth_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        QTest::newRow("English 1100") << u"en"_s << 1100;
        QTest::newRow("English 420") << u"en"_s << 420;
        QTest::newRow("Arabic 1100") << u"ar"_s << 1100;
        QTest::newRow("Arabic 420") << u"ar"_s << 420;
    }
    void theFiguresArriveAtTheirFinalWidth() {
        QFETCH(QString, language);
        QFETCH(int, width);
        TestBackend store;
        signUp();
        addSale(addProduct(u"Tea"_s, 2), 1, 10, at(2025, 6, 11, 10, 0));
        await(LangService::load(language));
        if (language == u"ar"_s)
            QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        // A failing check returns from the function at once, so the direction is restored by a
        // guard. Otherwise the tests that follow would run mirrored.
        const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
        // Built here rather than with openPage() because the width log has to be in place before
        // the page is first shown. The lower height of 720 also makes the content need its scroll
        // bar.
        auto page = std::make_unique<SalesAnalyticsPage>(ShopTabContext{},
                                                         SalesChartService(supabase(), m_clock, kZone));
        page->resize(width, 720);
        auto* holder = child<QWidget>(page.get(), u"analyticsHolder"_s);
        WidthLog log(holder);
        page->show();
        QTRY_VERIFY(!page->isLoading());
        auto* scroll = child<QScrollArea>(page.get(), u"analyticsScroll"_s);
        QTRY_VERIFY(holder->isVisible() && scroll->verticalScrollBar()->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(!log.widths.isEmpty());
        // Exactly one entry is allowed, and it must be the final width. A layout that took the
        // full width first and gave way to the scroll bar afterwards would leave two.
        QCOMPARE(log.widths, QList<int>{scroll->viewport()->width()});
        // In Arabic the bar stands at the left, the content beside it.
        const int bar = scroll->verticalScrollBar()->mapTo(scroll, QPoint(0, 0)).x();
        const int viewport = scroll->viewport()->mapTo(scroll, QPoint(0, 0)).x();
        if (language == u"ar"_s)
            QVERIFY(bar < viewport);
        else
            QVERIFY(bar > viewport);
    }

    // A shop's day runs to ten-digit figures: the four figures sit in a row only while each has the
    // room for all of its digits, else in two rows of two, never cut.
    void theFiguresAreNeverCut_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("beside the shop's sidebar at 1100") << 560;
        QTest::newRow("wide") << 1300;
    }
    void theFiguresAreNeverCut() {
        QFETCH(int, width);
        TestBackend store;
        signUp();
        // Gives a revenue of 3 × 4,886,423.5 = 14,659,270.5, long enough to need more room than
        // the small amounts in the other tests.
        addSale(addProduct(u"Gold"_s, 2), 3, 4886423.5, at(2025, 6, 11, 10, 0));
        auto page = openPage(width);
        QTRY_VERIFY(!page->isLoading());
        const QList<AnalyticsKpiCard*> cards = page->findChildren<AnalyticsKpiCard*>();
        QCOMPARE(cards.size(), 4);
        // Makes sure the long text has arrived. Measured against a short or empty value, the
        // widths below would prove nothing.
        QTRY_VERIFY(cards.first()->value().size() > 10);
        for (AnalyticsKpiCard* card : cards) {
            const auto* value = card->findChild<QLabel*>(u"analyticsKpiValue"_s);
            // Compares the label's width with the width of its whole text in its own font. It is
            // retried because the layout may settle only after the text was set.
            QTRY_VERIFY2(value->width() >= value->fontMetrics().horizontalAdvance(value->text()),
                         qPrintable(card->objectName() + u": "_s + value->text()));
        }
    }

    void theLayoutFollowsTheContentWidth() {
        TestBackend store;
        signUp();
        auto page = openPage(899);
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(!page->isWide());
        auto* trend = child<AnalyticsCard>(page.get(), u"analyticsTrendCard"_s);
        auto* months = child<AnalyticsCard>(page.get(), u"analyticsRevenueProfitCard"_s);
        // y() is relative to the parent, so these comparisons hold only while both cards have the
        // same parent widget.
        QTRY_VERIFY(months->y() > trend->y());
        page->resize(1300, 900);
        QTRY_VERIFY(page->isWide());
        // The same cards, side by side.
        QTRY_COMPARE(months->y(), trend->y());
        QVERIFY(months->x() > trend->x());
    }

    // Mirrored, the ranked list reads from the right: the name beside the rank at the right, the
    // units sold at the left end.
    void theRankedListMirrors() {
        // The whole window mirrors in Arabic, and a painter follows the application's direction.
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
        TopProductsChart chart;
        // Strong, distinct colours let the test find each part in the picture by its ink instead
        // of asking the chart where it drew it.
        chart.setColours(Qt::red, Qt::blue, Qt::green, Qt::white);
        chart.setProducts(
            {TopSellingProduct{u"Tea"_s, 4, 40}}, [](qint64 n) { return QString::number(n); },
            [](double) { return QString(); });
        chart.resize(400, chart.sizeHint().height());
        const QImage picture = chart.grab().toImage();
        // Where the red ink (the name) and the blue ink (rank and units) stand on the first line.
        const auto inkOf = [&picture](auto dominant) {
            QList<int> xs;
            for (int y = 0; y < 18; ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (dominant(picture.pixelColor(x, y)))
                        xs.append(x);
            return xs;
        };
        // Text edges are blended with the background, so a pixel counts when its colour leads by
        // more than 60. Red at half strength on white, about (255, 128, 128), leads by 127 and
        // counts; a faint edge of (255, 204, 204) leads by 51 and does not.
        const QList<int> name =
            inkOf([](const QColor& c) { return c.red() - std::max(c.green(), c.blue()) > 60; });
        const QList<int> muted =
            inkOf([](const QColor& c) { return c.blue() - std::max(c.red(), c.green()) > 60; });
        QVERIFY(!name.isEmpty());
        QVERIFY(!muted.isEmpty());
        // The leftmost red pixel lies in the right half, so the whole name does.
        QVERIFY(*std::min_element(name.begin(), name.end()) > picture.width() / 2);
        // The rank is blue as well and stands at the right. Only the leftmost blue pixel is
        // tested, which belongs to the units.
        QVERIFY(*std::min_element(muted.begin(), muted.end()) < picture.width() / 4);
    }

    void chartsMirrorInArabic() {
        TestBackend store;
        signUp();
        const qint64 tea = addProduct(u"Tea"_s, 2);
        addSale(tea, 1, 10, at(2025, 6, 9, 10, 0));
        addSale(tea, 1, 30, at(2025, 6, 11, 10, 0));
        await(LangService::load(u"ar"_s));
        auto page = openPage();
        // Set on the page alone, and its children inherit it. The application's direction stays as
        // it was, so nothing has to be restored afterwards.
        page->setLayoutDirection(Qt::RightToLeft);
        QTRY_VERIFY(!page->isLoading());
        auto* chart = child<AnalyticsChart>(page.get(), u"analyticsTrendChart"_s);
        // The oldest day stands at the right, today at the left.
        QVERIFY(chart->pointAt(0).x() > chart->pointAt(6).x());
        QCOMPARE(child<AnalyticsKpiCard>(page.get(), u"analyticsKpiItems"_s)->label(),
                 LangService::t(u"sales_kpi_items_sold"_s));
        // The legend reads from the right.
        auto* months = child<AnalyticsChart>(page.get(), u"analyticsRevenueProfitChart"_s);
        // The order of the legend's entries stays revenue first in both directions; only their
        // places on the screen are swapped, which the dots show.
        QCOMPARE(months->legendTexts(), (QStringList{LangService::t(u"sales_legend_revenue"_s),
                                                     LangService::t(u"sales_legend_profit"_s)}));
        QVERIFY(months->legendDotAt(0).x() > months->legendDotAt(1).x());
    }
};

// Creates the application and runs the private slots as tests. The class is declared in a source
// file instead of a header, so its moc output has to be included after it.
QTEST_MAIN(TestSalesAnalyticsPage)
#include "tst_sales_analytics_page.moc"
