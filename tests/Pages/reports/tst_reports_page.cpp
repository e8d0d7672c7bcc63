/*
 * Drives the whole reports page as a user would, over a store filled through the real services. A
 * typical test signs a user up, writes records, opens the page, waits until its first load has
 * ended, and then finds widgets by object name to read what they show. Pointer events are sent
 * straight to the charts. Language and currency are shared by the whole process, so they are put
 * back around each test along with a new store. Two tests swap that store for one that can hold
 * answers back, which lets them decide the order in which loads finish.
 */
#include "Pages/reports/bar_chart.h"
#include "Pages/reports/best_seller_row.h"
#include "Pages/reports/best_seller_tab.h"
#include "Pages/reports/line_chart.h"
#include "Pages/reports/report_advice_tile.h"
#include "Pages/reports/report_advisor_card.h"
#include "Pages/reports/report_insight_tile.h"
#include "Pages/reports/report_kpi_tile.h"
#include "Pages/reports/reports_header.h"
#include "Pages/reports/reports_line.h"
#include "Pages/reports/reports_page.h"
#include "Pages/reports/reports_theme.h"
#include "Pages/reports/reports_workspace_delegate.h"
#include "Pages/reports/reports_workspace_picker.h"
#include "Pages/reports/ring_chart.h"
#include "Pages/reports/seller_proportion_bar.h"
#include "Pages/reports/seller_rank_badge.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "platform/ui/elided_label.h"
#include "platform/ui/error_view.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/pull_to_refresh.h"
#include "providers/currency_provider.h"
#include "services/auth_services.h"
#include "services/lang_service.h"
#include "services/records/records_service.h"
#include "services/reports/reports_service.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/held_backend.h"
#include "support/shown_texts.h"
#include "support/test_backend.h"

#include <memory>

#include <QFile>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The ids of the signed-up user's two workspaces. A type that is absent from the list leaves its
// id at 0, the default that QMap::value returns.
struct Workspaces {
    qint64 personal = 0;
    qint64 business = 0;
};

// Signs a new user up (which signs them in) and gives them their two workspaces.
Workspaces signUp(const QString& email) {
    // The order matters: the workspaces are made for the signed-in user, so the sign-up has to
    // finish first.
    await(supabase().auth().signUp(email, u"secret-123"_s, QJsonObject{{u"name"_s, u"Ada"_s}}));
    await(Auth_Services().ensureWorkspaces());
    const QMap<QString, qint64> ids =
        WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces()));
    return {ids.value(u"personal"_s), ids.value(u"business"_s)};
}

// Waits for the record to be written and returns it, so a page opened on the next line already
// counts it. The record falls in the current month.
Record sale(qint64 workspace, const QString& item, double amount) {
    return await(RecordsService().createSale(item, std::nullopt, workspace, amount));
}

Record expense(qint64 workspace, const QString& category, double amount) {
    return await(RecordsService().createExpense(category, std::nullopt, workspace, amount));
}

// Formats with the currency set at the time of the call, so expected texts follow a currency
// change. Call it after the change, not before.
QString money(double amount) {
    return CurrencyProvider::notifier().fmt().format(amount);
}

template <class W>
W* child(QWidget* page, const QString& name) {
    // The search goes through all descendants. It gives null when nothing has that name and type,
    // which tests use to check that a widget is absent. A rebuilt page has new widgets, so look
    // them up again instead of keeping old pointers.
    return page->findChild<W*>(name);
}

// Delivers a move without pressed buttons directly to the widget, in its own coordinates, and
// returns after it has been handled. QApplication drops such moves for a widget without mouse
// tracking, so the charts need tracking turned on for this to reach them.
void hover(QWidget* widget, const QPointF& at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

void leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// A point on the ring, `angle` degrees clockwise from twelve o'clock, `radius` from the centre.
QPointF onRing(const RingChart* ring, double angle, double radius = 41) {
    // Screen y grows downwards, hence the minus before the cosine: 0 degrees points up, and 90
    // degrees gives (41, 0), to the right. The default radius of 41 is halfway between the hole's
    // 36 and the slice's 46.
    const double rad = qDegreesToRadians(angle);
    return ring->centre() + QPointF(radius * std::sin(rad), -radius * std::cos(rad));
}

// Rows are collected by their numbered names, so the list comes out in rank order. It stops at the
// first missing number; a gap in the numbering would hide the rows after it.
QList<BestSellerRow*> sellerRows(QWidget* page) {
    QList<BestSellerRow*> rows;
    for (int i = 0;; ++i) {
        auto* row = child<BestSellerRow>(page, u"reportsSellerRow_%1"_s.arg(i));
        if (!row)
            return rows;
        rows.append(row);
    }
}

} // namespace

// The reports tab over a real store: the figures it shows, its empty states, the best-seller tabs,
// the ring's hover, its own picker against the shell's workspace, failures with retry, and loads
// that answer out of order.
class TestReportsPage : public QObject {
    Q_OBJECT

private:
    // Made anew for each test, so all tests can sign up the same address. The tests that need held
    // answers drop it and set up their own store.
    std::unique_ptr<TestBackend> m_store;

    // A shown page whose first load has ended.
    std::unique_ptr<ReportsPage> openPage(qint64 workspace, QSize size = {420, 900}) {
        auto page = std::make_unique<ReportsPage>(workspace);
        page->resize(size);
        page->show();
        // On a timeout QTRY_VERIFY leaves the enclosing function with a plain return, which does
        // not compile in a function that returns a page. The lambda takes that return, so the page
        // is handed back even after a failure; callers must check currentTestFailed() before they
        // use it.
        [&] { QTRY_VERIFY(!page->loadingWorkspaces() && !page->loading()); }();
        return page;
    }

private slots:
    void init() {
        LangService::reset(); // texts read as their keys
        // Default preferences undo whatever currency the previous test chose. Tests that compare
        // with literal rupee texts rely on this.
        CurrencyProvider::notifier().update(UserPreferences());
        m_store = std::make_unique<TestBackend>();
    }

    void cleanup() {
        // Widgets given to deleteLater are destroyed while the store still exists, so none
        // outlives what it reads from.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The pointer is already empty after the tests that use a held store; resetting it again
        // does nothing.
        m_store.reset();
        LangService::reset();
    }

    // In Hindi and Arabic nothing on the page is English: month names, counts and every label
    // come from the language; figures are written in the money format's digits.
    void readsInTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("locale"); // of the money format
        QTest::addColumn<QString>("twoSales");
        QTest::addColumn<QString>("oneSale");
        // The interface language and the money format vary separately. Both Arabic rows expect the
        // same words, while the digits follow the rupee or the riyal locale.
        QTest::addRow("Hindi, rupees") << u"hi"_s << u"en_IN"_s << u"2 बिक्रियाँ"_s << u"1 बिक्री"_s;
        QTest::addRow("Arabic, rupees") << u"ar"_s << u"en_IN"_s << u"عمليتا بيع"_s << u"عملية بيع واحدة"_s;
        QTest::addRow("Arabic, riyals") << u"ar"_s << u"ar_SA"_s << u"عمليتا بيع"_s << u"عملية بيع واحدة"_s;
    }
    void readsInTheLanguage() {
        QFETCH(QString, code);
        QFETCH(QString, locale);
        QFETCH(QString, twoSales);
        QFETCH(QString, oneSale);
        // Real translations are needed here, so the tables come from the source tree. The folder
        // must be set before load() reads from it.
        LangService::setTableFolder(QStringLiteral(TALLYROW_SOURCE_DIR) + u"/assets/lang"_s);
        await(LangService::load(code));
        // The symbol ¤ has no Latin letters, so amounts do not trip the search for English words
        // further down.
        CurrencyProvider::notifier().update(
            UserPreferences().withCurrencyCode(u"X"_s).withCurrencySymbol(u"¤"_s).withCurrencyLocale(locale));
        const QLocale figures(locale);
        const Workspaces ws = signUp(u"ada@example.com"_s);
        sale(ws.business, u"Bread"_s, 200);
        sale(ws.business, u"Bread"_s, 100);
        sale(ws.business, u"Milk"_s, 250);
        expense(ws.business, u"Food"_s, 30);
        auto page = openPage(ws.business);
        // Put back before the first check, because a failing check returns at once and would leave
        // the folder set. The table already loaded stays in use for the rest of the test.
        LangService::setTableFolder({});
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(page->showRevenue());

        // Item and category names are the test's own data and are allowed. Whatever else contains
        // Latin words is listed in the failure message.
        const QStringList english =
            ShownTexts::withLatinWords(ShownTexts::of(page.get()), {u"Bread"_s, u"Milk"_s, u"Food"_s});
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));
        // The picker paints its entries: the workspace's type pill is written in the language too.
        const QStringList types{ReportsWorkspaceDelegate::typeLabel(u"business"_s),
                                ReportsWorkspaceDelegate::typeLabel(u"personal"_s)};
        QVERIFY2(ShownTexts::withLatinWords(types, {}).isEmpty(), qPrintable(types.join(u" | "_s)));

        // By revenue Bread leads with 300 from two sales and Milk follows with 250 from one, which
        // gives one caption for two and one for a single sale. The Hindi caption for two holds a
        // numeral to convert; the Arabic one spells the count in words and is left as it is.
        const QList<BestSellerRow*> rows = sellerRows(page.get());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0)->content().caption, LangService::withDigitsOf(twoSales, figures));
        QCOMPARE(rows.at(1)->content().caption, oneSale);

        const QDate today = QDate::currentDate();
        const QString month = LangService::locale().monthName(today.month(), QLocale::ShortFormat);
        const QString year = LangService::withDigitsOf(QString::number(today.year()), figures);
        auto* header = child<ReportsHeader>(page.get(), u"reportsHeader"_s);
        QVERIFY2(header->subtitle().contains(month) && header->subtitle().contains(year),
                 qPrintable(header->subtitle()));
        auto* chart = child<LineChart>(page.get(), u"reportsIncomeChart"_s);
        QVERIFY(chart);
        QCOMPARE(chart->labels().size(), 6);
        // The last of the six labels is the current month, with the year cut to its last two
        // digits: 2026 % 100 gives 26. The month name follows the language and the digits follow
        // the money format.
        QCOMPARE(chart->labels().last(),
                 month + u' ' + LangService::withDigitsOf(QString::number(today.year() % 100), figures));

        // The ring's painted title is written in the money's digits too.
        auto* ring = child<RingChart>(page.get(), u"reportsCategoryRing"_s);
        QVERIFY(ring);
        // Food is the sole category, so any angle hits it and its share is 100.0. The comparison
        // covers the start of the title and leaves out the percent sign.
        hover(ring, onRing(ring, 10));
        const QString title = ring->shownTitle();
        QVERIFY2(title.startsWith(figures.toString(100.0, 'f', 1)), qPrintable(title));
    }

    void showsTheFigures() {
        const Workspaces ws = signUp(u"ada@example.com"_s);
        sale(ws.business, u"Tea"_s, 100);
        sale(ws.business, u"Cake"_s, 50);
        expense(ws.business, u"Food"_s, 30);
        // This sale belongs to the other workspace. If the page mixed workspaces, the income below
        // would not be 150.
        sale(ws.personal, u"Elsewhere"_s, 999);
        auto page = openPage(ws.business);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(!page->error());

        auto* header = child<ReportsHeader>(page.get(), u"reportsHeader"_s);
        QCOMPARE(header->title(), u"report_title"_s);
        QCOMPARE(header->subtitle(),
                 ReportsHeader::monthText(QDate::currentDate(), CurrencyProvider::notifier().fmt().locale()) +
                     u"  ·  report_appbar_sub"_s);

        auto* income = child<ReportKpiTile>(page.get(), u"reportsKpiIncome"_s);
        auto* spent = child<ReportKpiTile>(page.get(), u"reportsKpiExpense"_s);
        auto* net = child<ReportKpiTile>(page.get(), u"reportsKpiNet"_s);
        QVERIFY(income && spent && net);
        QCOMPARE(income->value(), money(150));
        QCOMPARE(income->label(), u"report_kpi_income"_s);
        QCOMPARE(spent->value(), money(30));
        QCOMPARE(net->value(), money(120));
        QCOMPARE(net->label(), u"report_kpi_profit"_s);
        QCOMPARE(net->colour(), QColor::fromRgba(ReportsTheme::Status::teal));

        auto* expenses = child<LineChart>(page.get(), u"reportsExpenseChart"_s);
        // The series has one value for each of six months, zeros included, with the current month
        // last.
        QCOMPARE(expenses->values().size(), 6);
        QCOMPARE(expenses->values().last(), 30.0);
        QCOMPARE(expenses->labels().last(), ReportsService::_monthKey(QDateTime::currentDateTime()));
        // The largest expense is 30: 30 × 1.25 + 1 is 38.5, and 30 ÷ 4 is 7.5. The bars share one
        // axis for both sides, so it follows the income of 150: a top of 188.5 and an interval of
        // 187.5 ÷ 4 = 46.875.
        QCOMPARE(expenses->axis(), (ChartScale::ValueAxis{38.5, 7.5}));
        QCOMPARE(expenses->colour(), QColor::fromRgba(ReportsTheme::Status::red));
        auto* sales = child<LineChart>(page.get(), u"reportsIncomeChart"_s);
        QCOMPARE(sales->values().last(), 150.0);
        QCOMPARE(sales->colour(), QColor::fromRgba(ReportsTheme::Status::green));
        auto* bars = child<BarChart>(page.get(), u"reportsBarChart"_s);
        QCOMPARE(bars->axis(), (ChartScale::ValueAxis{188.5, 46.875}));

        auto* ring = child<RingChart>(page.get(), u"reportsCategoryRing"_s);
        QVERIFY(ring);
        QCOMPARE(ring->amounts(), QList<double>{30});
        QCOMPARE(child<QWidget>(page.get(), u"reportsLegendEntry_0"_s)
                     ->findChild<ElidedLabel*>(u"legendName"_s)
                     ->text(),
                 u"Food"_s);
        QVERIFY(!child<QWidget>(page.get(), u"reportsNoCategoryData"_s));

        const QList<BestSellerRow*> rows = sellerRows(page.get());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0)->content().name, u"Tea"_s);
        QCOMPARE(rows.at(0)->content().figure, money(100));
        // Cake earned 50 against the leader's 100.
        QCOMPARE(rows.at(1)->content().fraction, 0.5);

        // Every chart card ends with its advice; the advisor card gathers all five.
        const ReportAdvice::Texts texts{[](const QString& key) { return LangService::t(key); },
                                        [](double amount) { return money(amount); }};
        // The expected advice is worked out from the page's own lists with the same functions, so
        // this checks that the right advice reaches the right tile, not how it is worded.
        QCOMPARE(child<ReportAdviceTile>(page.get(), u"reportsAdvice_expense"_s)->text(),
                 ReportAdvice::expenseAdvice(page->monthlyExpenses(), texts).text);
        QCOMPARE(child<ReportAdviceTile>(page.get(), u"reportsAdvice_sellers"_s)->advice(),
                 ReportAdvice::topSellersAdvice(page->topRevenue(), page->topVolume(), texts));
        auto* advisor = child<ReportAdvisorCard>(page.get(), u"reportsAdvisorCard"_s);
        QCOMPARE(advisor->tiles().size(), 5);
        // The advisor's tiles have a fixed order; the expense advice is the second.
        QCOMPARE(advisor->tiles().at(1)->text(),
                 ReportAdvice::expenseAdvice(page->monthlyExpenses(), texts).text);
    }

    // The painted figures are read as text: each tile its label and amount, each chart a summary
    // of the months it covers, its highest and its latest figures.
    void figuresAreReadAloud() {
        // Spoken texts are compared as full sentences, so the English table has to be loaded
        // before the page is built.
        await(LangService::load(u"en"_s));
        const Workspaces ws = signUp(u"ada@example.com"_s);
        sale(ws.business, u"Tea"_s, 166);
        expense(ws.business, u"Food"_s, 30);
        expense(ws.business, u"Rent"_s, 90);
        auto page = openPage(ws.business);
        QVERIFY(!QTest::currentTestFailed());

        QCOMPARE(child<ReportKpiTile>(page.get(), u"reportsKpiIncome"_s)->accessibleName(),
                 u"Income "_s + money(166));
        // 166 in sales less 30 + 90 in expenses leaves 46.
        QCOMPARE(child<ReportKpiTile>(page.get(), u"reportsKpiNet"_s)->accessibleName(),
                 u"Net Profit "_s + money(46));
        auto* sales = child<LineChart>(page.get(), u"reportsIncomeChart"_s);
        const QStringList months = sales->labels();
        // The figures all lie in the current month, so the highest month is also the last, and the
        // highest amount is also the latest. That is why the same placeholders appear twice.
        QCOMPARE(sales->accessibleName(),
                 u"%1 to %2: highest %2, %3; latest %3"_s.arg(months.first(), months.last(), money(166)));
        QCOMPARE(child<BarChart>(page.get(), u"reportsBarChart"_s)->accessibleName(),
                 u"%1 to %2. %2: income %3, expenses %4"_s.arg(months.first(), months.last(), money(166),
                                                               money(120)));
        // Rent is 90 of 120, which is 75%.
        QCOMPARE(child<RingChart>(page.get(), u"reportsCategoryRing"_s)->accessibleName(),
                 u"2 categories; the largest is 75% of spending"_s);
    }

    // Charts with nothing to draw say so instead of reading out zeros.
    void emptyChartsSayNothingWasRecorded() {
        await(LangService::load(u"en"_s));
        const Workspaces ws = signUp(u"ada@example.com"_s);
        auto page = openPage(ws.personal);
        QVERIFY(!QTest::currentTestFailed());
        // The new user's personal workspace has no records, so all three series hold nothing but
        // zeros.
        for (const QString& name : {u"reportsExpenseChart"_s, u"reportsIncomeChart"_s, u"reportsBarChart"_s})
            QCOMPARE(child<QWidget>(page.get(), name)->accessibleName(),
                     u"Nothing recorded in this period"_s);
    }

    void emptyWorkspace() {
        const Workspaces ws = signUp(u"ada@example.com"_s);
        auto page = openPage(ws.personal);
        QVERIFY(!QTest::currentTestFailed());

        auto* net = child<ReportKpiTile>(page.get(), u"reportsKpiNet"_s);
        QCOMPARE(child<ReportKpiTile>(page.get(), u"reportsKpiIncome"_s)->value(), money(0));
        QCOMPARE(net->value(), money(0));
        QCOMPARE(net->colour(), QColor::fromRgba(ReportsTheme::Status::teal));
        // An empty series still has six points, and its axis keeps a top of 1, so the zeros can be
        // placed without dividing by zero. The bars fall back to their own default axis.
        for (const QString& name : {u"reportsExpenseChart"_s, u"reportsIncomeChart"_s}) {
            auto* line = child<LineChart>(page.get(), name);
            QCOMPARE(line->values(), QList<double>(6, 0.0));
            QCOMPARE(line->axis(), (ChartScale::ValueAxis{1, 1}));
        }
        auto* bars = child<BarChart>(page.get(), u"reportsBarChart"_s);
        QCOMPARE(bars->axis(), (ChartScale::ValueAxis{101, 25}));
        for (int month = 0; month < 6; ++month)
            QCOMPARE(bars->barRect(month, 0).height(), 0.0);

        // With no expenses the ring is not created at all; a label stands in its place. Code that
        // looks the ring up has to expect null.
        QVERIFY(!child<RingChart>(page.get(), u"reportsCategoryRing"_s));
        QCOMPARE(child<PlainLabel>(page.get(), u"reportsNoCategoryData"_s)->text(),
                 u"report_no_category_data"_s);
        QCOMPARE(child<PlainLabel>(page.get(), u"reportsNoSalesData"_s)->text(), u"report_no_sales_data"_s);
        QVERIFY(sellerRows(page.get()).isEmpty());
        QCOMPARE(child<ReportAdviceTile>(page.get(), u"reportsAdvice_category"_s)->text(),
                 u"report_advice_category_empty"_s);
        // The empty category and best-seller advice stay out of the advisor card.
        QCOMPARE(child<ReportAdvisorCard>(page.get(), u"reportsAdvisorCard"_s)->tiles().size(), 3);
    }

    void onlyExpensesShowALoss() {
        const Workspaces ws = signUp(u"ada@example.com"_s);
        expense(ws.business, u"Rent"_s, 250);
        auto page = openPage(ws.business);
        QVERIFY(!QTest::currentTestFailed());
        auto* net = child<ReportKpiTile>(page.get(), u"reportsKpiNet"_s);
        QCOMPARE(net->value(), money(-250));
        // The minus sign comes before the currency symbol, not between the symbol and the digits.
        QVERIFY(net->value().startsWith(u'-'));
        QCOMPARE(net->colour(), QColor::fromRgba(ReportsTheme::Status::red));
    }

    // Records written on another screen show on the next look, without the spinner in between.
    void recordsChangedReloadQuietly() {
        const Workspaces ws = signUp(u"ada@example.com"_s);
        auto page = openPage(ws.business);
        QVERIFY(!QTest::currentTestFailed());
        auto* income = child<ReportKpiTile>(page.get(), u"reportsKpiIncome"_s);
        QCOMPARE(income->value(), money(0));

        page->hide();
        // Odd turns write a sale and even turns an expense: four sales of 100 and three expenses
        // of 10, hence 400 and 30 below.
        for (int i = 1; i <= 7; ++i)
            i % 2 ? sale(ws.business, u"Tea"_s, 100) : expense(ws.business, u"Rent"_s, 10);
        // Gives a reload wrongly started by the hidden page the chance to run, so that the next
        // check would notice it.
        QCoreApplication::processEvents();
        // Hidden: nothing is read until the page is seen again.
        QCOMPARE(child<ReportKpiTile>(page.get(), u"reportsKpiIncome"_s)->value(), money(0));

        // Set up before the page is shown, so the signal cannot come too early to be counted.
        QSignalSpy applied(page.get(), &ReportsPage::chartsApplied);
        page->show();
        // A reload started by changed records does not set loading(), so the old figures stay
        // visible until the new ones arrive. Waiting on loading() would prove nothing here; the
        // test waits for chartsApplied instead.
        QVERIFY(!page->loading());
        QVERIFY(!child<QWidget>(page.get(), u"reportsLoading"_s));
        // Seven changes while hidden lead to one reload, not seven.
        QTRY_COMPARE(applied.size(), 1);
        QCOMPARE(child<ReportKpiTile>(page.get(), u"reportsKpiIncome"_s)->value(), money(400));
        QCOMPARE(child<ReportKpiTile>(page.get(), u"reportsKpiExpense"_s)->value(), money(30));

        // Shown: a change reloads at once.
        sale(ws.business, u"Cake"_s, 50);
        QTRY_COMPARE(applied.size(), 2);
        QCOMPARE(child<ReportKpiTile>(page.get(), u"reportsKpiIncome"_s)->value(), money(450));
    }

    void currencyChangeRebuilds() {
        const Workspaces ws = signUp(u"ada@example.com"_s);
        sale(ws.business, u"Tea"_s, 1234567);
        auto page = openPage(ws.business);
        QVERIFY(!QTest::currentTestFailed());
        // The default format groups in the Indian way. The amount is large enough for the grouping
        // to differ once the currency becomes dollars.
        QCOMPARE(child<ReportKpiTile>(page.get(), u"reportsKpiIncome"_s)->value(), u"₹12,34,567"_s);
        QSignalSpy applied(page.get(), &ReportsPage::chartsApplied);
        // The page answers within this call: the checks below read the new texts without running
        // the event loop.
        CurrencyProvider::notifier().update(UserPreferences()
                                                .withCurrencyLocale(u"en_US"_s)
                                                .withCurrencySymbol(u"$"_s)
                                                .withCurrencyCode(u"USD"_s));
        // Built again from the lists it holds, without a new load.
        QVERIFY(!page->loading());
        QCOMPARE(applied.count(), 0);
        QCOMPARE(child<ReportKpiTile>(page.get(), u"reportsKpiIncome"_s)->value(), u"$1,234,567"_s);
        QCOMPARE(sellerRows(page.get()).at(0)->content().figure, u"$1,234,567"_s);
    }

    void bestSellerTabs() {
        const Workspaces ws = signUp(u"ada@example.com"_s);
        // By revenue the order is Bread 300, Milk 250, Eggs 30, Jam 20, Tea 5 and Salt 1. By count
        // Eggs lead with 3, then Bread with 2. The two tabs therefore start with different items,
        // and Salt, in sixth place, has to drop out.
        sale(ws.business, u"Bread"_s, 200);
        sale(ws.business, u"Bread"_s, 100);
        sale(ws.business, u"Milk"_s, 250);
        for (int i = 0; i < 3; ++i)
            sale(ws.business, u"Eggs"_s, 10);
        sale(ws.business, u"Jam"_s, 20);
        sale(ws.business, u"Tea"_s, 5);
        sale(ws.business, u"Salt"_s, 1);
        auto page = openPage(ws.business);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(page->showRevenue());

        QList<BestSellerRow*> rows = sellerRows(page.get());
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows.at(0)->content().name, u"Bread"_s);
        QCOMPARE(rows.at(0)->badge()->text(), u"🥇"_s);
        QCOMPARE(rows.at(0)->bar()->fraction(), 1.0);
        // No language table is loaded, so the key itself is shown. It tells which plural form was
        // picked: "other" for Bread's two sales and "one" for Milk's single sale.
        QCOMPARE(rows.at(0)->content().caption, u"report_sales_count_other"_s);
        QCOMPARE(rows.at(1)->content().name, u"Milk"_s);
        QCOMPARE(rows.at(1)->content().caption, u"report_sales_count_one"_s);
        // Bars are measured against the first row, so Milk fills 250 of Bread's 300.
        QCOMPARE(rows.at(1)->bar()->fraction(), 250.0 / 300.0);
        QCOMPARE(rows.at(2)->badge()->text(), u"🥉"_s);
        QCOMPARE(rows.at(3)->badge()->text(), u"4"_s);
        QCOMPARE(rows.at(4)->badge()->text(), u"5"_s);
        QCOMPARE(rows.at(4)->bar()->colour(), QColor::fromRgba(ReportsTheme::Sellers::rankColours[4]));

        auto* volumeTab = child<BestSellerTab>(page.get(), u"reportsTabVolume"_s);
        QTest::mouseClick(volumeTab, Qt::LeftButton);
        QVERIFY(!page->showRevenue());
        QVERIFY(volumeTab->isSelected());
        QVERIFY(!child<BestSellerTab>(page.get(), u"reportsTabRevenue"_s)->isSelected());
        // The rows are fetched again because switching tabs replaces the list. Only the first two
        // are checked by name; the others tie at one sale each.
        rows = sellerRows(page.get());
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows.at(0)->content().name, u"Eggs"_s);
        QCOMPARE(rows.at(0)->content().figure, u"×3"_s);
        QVERIFY(rows.at(0)->content().figureOnPill);
        // The tabs swap the two figures: here the count is the main figure, and the revenue, 3 ×
        // 10, moves to the caption.
        QCOMPARE(rows.at(0)->content().caption, money(30));
        QCOMPARE(rows.at(1)->content().name, u"Bread"_s);
        // On this tab the bar compares counts: Bread's 2 sales against the 3 of Eggs.
        QCOMPARE(rows.at(1)->bar()->fraction(), 2.0 / 3.0);

        // The chosen tab stays across a reload.
        QSignalSpy applied(page.get(), &ReportsPage::chartsApplied);
        page->reload();
        QTRY_COMPARE(applied.count(), 1);
        QVERIFY(!page->showRevenue());
        QVERIFY(child<BestSellerTab>(page.get(), u"reportsTabVolume"_s)->isSelected());
        QCOMPARE(sellerRows(page.get()).at(0)->content().figure, u"×3"_s);

        QTest::mouseClick(child<BestSellerTab>(page.get(), u"reportsTabRevenue"_s), Qt::LeftButton);
        QVERIFY(page->showRevenue());
        QCOMPARE(sellerRows(page.get()).at(0)->content().name, u"Bread"_s);
    }

    void ringHover() {
        const Workspaces ws = signUp(u"ada@example.com"_s);
        expense(ws.business, u"Food"_s, 70);
        expense(ws.business, u"Rent"_s, 30);
        auto page = openPage(ws.business);
        QVERIFY(!QTest::currentTestFailed());
        auto* ring = child<RingChart>(page.get(), u"reportsCategoryRing"_s);
        QVERIFY(ring);
        // The touch has three states: no value while the pointer is away from the chart, -1 while
        // it is over the chart but on no slice, and otherwise the slice's index.
        QCOMPARE(page->touchedIndex(), std::nullopt);

        // Food holds the first 252 degrees, Rent the rest.
        hover(ring, onRing(ring, 10));
        QCOMPARE(page->touchedIndex(), std::optional<int>(0));
        QCOMPARE(ring->radiusOf(0), ReportsTheme::Ring::touchedRadius);
        QCOMPARE(ring->radiusOf(1), ReportsTheme::Ring::sliceRadius);
        QCOMPARE(ring->shownTitle(), u"70.0%"_s);

        // The grown slice keeps the pointer out to its larger radius.
        hover(ring, onRing(ring, 100, 52));
        QCOMPARE(page->touchedIndex(), std::optional<int>(0));
        hover(ring, onRing(ring, 300, 52));
        QCOMPARE(page->touchedIndex(), std::optional<int>(-1));
        QCOMPARE(ring->shownTitle(), QString());
        hover(ring, onRing(ring, 300));
        QCOMPARE(page->touchedIndex(), std::optional<int>(1));
        QCOMPARE(ring->shownTitle(), u"30.0%"_s);

        // In the hole the pointer touches no slice; leaving the chart forgets the touch.
        hover(ring, ring->centre());
        QCOMPARE(page->touchedIndex(), std::optional<int>(-1));
        // A slice is touched again first, so that leaving has something to clear.
        hover(ring, onRing(ring, 10));
        leave(ring);
        QCOMPARE(page->touchedIndex(), std::nullopt);
        QCOMPARE(ring->radiusOf(0), ReportsTheme::Ring::sliceRadius);
        QCOMPARE(ring->shownTitle(), QString());
    }

    void lineAndBarTooltips() {
        const Workspaces ws = signUp(u"ada@example.com"_s);
        sale(ws.business, u"Tea"_s, 120);
        expense(ws.business, u"Food"_s, 45);
        auto page = openPage(ws.business);
        QVERIFY(!QTest::currentTestFailed());
        auto* line = child<LineChart>(page.get(), u"reportsIncomeChart"_s);
        // Three pixels beside the last point is still nearest to it, so the pointer need not hit
        // the point exactly.
        hover(line, line->pointAt(5) + QPointF(-3, 0));
        QCOMPARE(line->touchedIndex(), std::optional<int>(5));
        QCOMPARE(line->tooltipText(), money(120));
        leave(line);
        QCOMPARE(line->tooltipText(), QString());

        auto* bars = child<BarChart>(page.get(), u"reportsBarChart"_s);
        // Group 5 is the current month; rod 0 is its income and rod 1 its expense. The tooltip
        // puts the side's name on the first line and the amount on the second.
        hover(bars, bars->barRect(5, 1).center());
        QCOMPARE(bars->tooltipText(), u"report_legend_expense\n"_s + money(45));
        hover(bars, bars->barRect(5, 0).center());
        QCOMPARE(bars->tooltipText(), u"report_legend_income\n"_s + money(120));
        leave(bars);
        QCOMPARE(bars->tooltipText(), QString());
    }

    void pickerChangesOnlyThePage() {
        const Workspaces ws = signUp(u"ada@example.com"_s);
        sale(ws.business, u"Shop sale"_s, 80);
        sale(ws.personal, u"Garage sale"_s, 15);
        auto page = openPage(ws.business);
        QVERIFY(!QTest::currentTestFailed());
        auto* picker = child<ReportsWorkspacePicker>(page.get(), u"reportsWorkspacePicker"_s);
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->count(), 2);
        // Highest id first; the shell's workspace is selected.
        QCOMPARE(picker->itemText(0), u"Business"_s);
        QCOMPARE(picker->selectedId(), ws.business);

        picker->setFocus();
        // The down key moves from Business to the next entry, the personal workspace, and counts
        // as a choice by the user.
        QTest::keyClick(picker, Qt::Key_Down);
        QCOMPARE(page->workspaceId(), ws.personal);
        QVERIFY(page->loading());
        QTRY_VERIFY(!page->loading());
        QCOMPARE(picker->selectedId(), ws.personal);
        QCOMPARE(page->topRevenue().first().itemName, u"Garage sale"_s);

        // The shell handing the same workspace again is no change: the page keeps its choice.
        page->setWorkspaceId(ws.business);
        QVERIFY(!page->loading());
        QCOMPARE(page->workspaceId(), ws.personal);

        // The shell's next switch is followed, whichever workspace the page shows.
        page->setWorkspaceId(ws.personal);
        QVERIFY(page->loading());
        QTRY_VERIFY(!page->loading());
        QCOMPARE(page->workspaceId(), ws.personal);
        page->setWorkspaceId(ws.business);
        // The picker follows at once, before the load has ended.
        QCOMPARE(picker->selectedId(), ws.business);
        QTRY_VERIFY(!page->loading());
        QCOMPARE(page->workspaceId(), ws.business);
        QCOMPARE(page->topRevenue().first().itemName, u"Shop sale"_s);
    }

    void shellIdNotInTheList() {
        const Workspaces ws = signUp(u"ada@example.com"_s);
        sale(ws.business, u"Shop sale"_s, 80);
        // The shell passes 0 before its own workspaces have loaded.
        auto page = openPage(0);
        QVERIFY(!QTest::currentTestFailed());
        auto* picker = child<ReportsWorkspacePicker>(page.get(), u"reportsWorkspacePicker"_s);
        QCOMPARE(picker->selectedId(), ws.business);
        QCOMPARE(page->workspaceId(), 0);
        QVERIFY(page->topRevenue().isEmpty());

        page->setWorkspaceId(ws.business);
        QVERIFY(page->loading());
        QTRY_VERIFY(!page->loading());
        QCOMPARE(page->topRevenue().first().itemName, u"Shop sale"_s);
    }

    void failureAndRetry() {
        const Workspaces ws = signUp(u"ada@example.com"_s);
        sale(ws.business, u"Tea"_s, 40);
        // Signing out before the page is built makes its first load fail, both the figures and the
        // workspace list.
        m_store->signOut();
        auto page = openPage(ws.business);
        QVERIFY(!QTest::currentTestFailed());

        // The first of the six to fail names the figure; the workspace list failed silently.
        const QString signedOut =
            u"Exception: Failed to load monthly expenses: Exception: User not authenticated"_s;
        QCOMPARE(page->error(), std::optional<QString>(signedOut));
        auto* view = child<ErrorView>(page.get(), u"reportsErrorView"_s);
        QVERIFY(view && view->isVisible());
        QCOMPARE(view->message(), signedOut);
        // The figures are absent rather than covered by the error. The picker does exist but stays
        // hidden, as it has no list to offer.
        QVERIFY(!child<QWidget>(page.get(), u"reportsKpiRow"_s));
        QVERIFY(!child<ReportsWorkspacePicker>(page.get(), u"reportsWorkspacePicker"_s)->isVisible());

        // The same store is used again, so the sale written before signing out is still there for
        // the retry to find.
        m_store->signIn(u"ada@example.com"_s);
        auto* retry = child<QPushButton>(page.get(), u"reportsRetry"_s);
        QCOMPARE(retry->accessibleName(), u"common_retry"_s);
        QTest::mouseClick(retry, Qt::LeftButton);
        QVERIFY(page->loading());
        QTRY_VERIFY(!page->loading());
        QVERIFY(!page->error());
        QCOMPARE(child<ReportKpiTile>(page.get(), u"reportsKpiIncome"_s)->value(), money(40));
        // The workspace list is loaded once only: the picker stays hidden for the page's life.
        QVERIFY(!child<ReportsWorkspacePicker>(page.get(), u"reportsWorkspacePicker"_s)->isVisible());

        // A failure after a good load hides the old figures behind the error view, and keeps them.
        m_store->signOut();
        // An explicit reload sets loading(), unlike the quiet one after changed records, so the
        // test can wait for it to end.
        page->reload();
        QTRY_VERIFY(!page->loading());
        QCOMPARE(page->error(), std::optional<QString>(signedOut));
        QVERIFY(!child<QWidget>(page.get(), u"reportsKpiRow"_s));
        // The lists from the last good load stay in the page although its widgets are gone.
        QCOMPARE(page->topRevenue().first().itemName, u"Tea"_s);
    }

    void pullToRefreshReloads() {
        const Workspaces ws = signUp(u"ada@example.com"_s);
        auto page = openPage(ws.business);
        QVERIFY(!QTest::currentTestFailed());
        // Written after the page was opened, so the 60 cannot come from the first load.
        sale(ws.business, u"Late sale"_s, 60);
        auto* refresh = child<PullToRefresh>(page.get(), u"reportsRefresh"_s);
        // True means that the request was accepted. The indicator has to stop together with the
        // load, which the check after the wait covers.
        QVERIFY(refresh->requestRefresh());
        QVERIFY(page->loading());
        QTRY_VERIFY(!page->loading());
        QVERIFY(!refresh->isRefreshing());
        QCOMPARE(child<ReportKpiTile>(page.get(), u"reportsKpiIncome"_s)->value(), money(60));
    }

    void newestLoadWins_data() {
        // Both routes leave an older load for business waiting while a newer one for personal
        // finishes. They differ in who asks for the switch: the shell, or the user through the
        // picker.
        QTest::addColumn<bool>("viaPicker");
        QTest::addRow("the shell switches") << false;
        QTest::addRow("two quick picker choices") << true;
    }

    void newestLoadWins() {
        QFETCH(bool, viaPicker);
        // The ordinary store goes first, so that the services and the page below work on the held
        // one.
        m_store.reset();
        HeldStore store;
        const Workspaces ws = signUp(u"ada@example.com"_s);
        sale(ws.business, u"Shop sale"_s, 80);
        sale(ws.personal, u"Garage sale"_s, 15);

        std::unique_ptr<ReportsPage> page;
        if (viaPicker) {
            // Opened on personal before anything is held, so that its first load can finish.
            page = openPage(ws.personal);
            QVERIFY(!QTest::currentTestFailed());
            // Business, then back to personal before business has answered.
            store.backend().hold(HeldBackend::recordsOf(ws.business));
            auto* picker = child<ReportsWorkspacePicker>(page.get(), u"reportsWorkspacePicker"_s);
            // Sends the picker's signal directly. Entry 0 is business and entry 1 personal, as the
            // highest id comes first.
            emit picker->activated(0);
            QCOMPARE(page->workspaceId(), ws.business);
            // Makes sure that the business request is really on its way before the next switch;
            // otherwise there might be no older load to drop.
            QTRY_COMPARE(store.backend().waiting(), 1);
            emit picker->activated(1);
        } else {
            // The hold has to be in place before the page exists, since the page starts loading by
            // itself.
            store.backend().hold(HeldBackend::recordsOf(ws.business));
            page = std::make_unique<ReportsPage>(ws.business);
            page->show();
            QTRY_COMPARE(store.backend().waiting(), 1);
            page->setWorkspaceId(ws.personal);
        }
        // No events run between the switch and this line, so the spy is in time for the newer
        // load. The older one is held and cannot be counted by mistake.
        QSignalSpy applied(page.get(), &ReportsPage::chartsApplied);
        QTRY_VERIFY(!page->loading());
        QCOMPARE(applied.count(), 1);
        QCOMPARE(page->workspaceId(), ws.personal);
        QCOMPARE(page->topRevenue().first().itemName, u"Garage sale"_s);

        // The older load answers last and is dropped.
        store.backend().release();
        QTRY_COMPARE(store.backend().passed(), 1);
        // Lets an answer already queued for the page arrive. The checks that follow would then see
        // a second chartsApplied or the figures of the shop.
        QCoreApplication::processEvents();
        QCOMPARE(applied.count(), 1);
        QVERIFY(!page->loading());
        QCOMPARE(page->workspaceId(), ws.personal);
        QCOMPARE(page->topRevenue().first().itemName, u"Garage sale"_s);
        QCOMPARE(child<ReportKpiTile>(page.get(), u"reportsKpiIncome"_s)->value(), money(15));
        QCOMPARE(child<ReportsWorkspacePicker>(page.get(), u"reportsWorkspacePicker"_s)->selectedId(),
                 ws.personal);
        // The page and its pending deletions go while the held store is still alive. cleanup()
        // would be too late, because the store is a local of this function.
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The page reads all its charts in one request.
    void closedWhileLoading() {
        m_store.reset();
        HeldStore store;
        const Workspaces ws = signUp(u"ada@example.com"_s);
        store.backend().hold(HeldBackend::recordsOf(ws.business));
        auto page = std::make_unique<ReportsPage>(ws.business);
        page->show();
        // One waiting request is enough to show that the load has begun, and a second one would
        // break the count.
        QTRY_COMPARE(store.backend().waiting(), 1);
        // The answers arrive for a page that is gone; nothing touches it.
        page.reset();
        store.backend().release();
        // There is no page left to check. The test passes when the late answer is delivered
        // without a crash.
        QTRY_COMPARE(store.backend().passed(), 1);
        QCoreApplication::processEvents();
    }

    // Pictures to look at, not checks: set REPORTS_SCREENSHOT_DIR to write them.
    void screenshots();
};

void TestReportsPage::screenshots() {
    // Without the variable the function ends here, so an ordinary run writes no pictures.
    const QString folder = qEnvironmentVariable("REPORTS_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("REPORTS_SCREENSHOT_DIR is not set");

    // The English table with the reports' keys, as the lead will merge them.
    QTemporaryDir tables;
    // Later files win: insert() replaces a key that an earlier file has already set.
    QJsonObject english;
    for (const QString& file : {u"assets/lang/en.json"_s, u"docs/lang-keys/reports.json"_s,
                                u"docs/lang-keys/reports_page.json"_s}) {
        QFile in(QStringLiteral(TALLYROW_SOURCE_DIR) + u'/' + file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QJsonObject part = QJsonDocument::fromJson(in.readAll()).object();
        for (auto it = part.begin(); it != part.end(); ++it)
            english.insert(it.key(), it.value());
    }
    QFile out(tables.filePath(u"en.json"_s));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(english).toJson());
    // Closing writes out what is still buffered, so that load() reads a complete table.
    out.close();
    LangService::setTableFolder(tables.path());
    await(LangService::load(u"en"_s));

    const Workspaces ws = signUp(u"ada@example.com"_s);
    // Moves a stored record back by whole months, since new records are dated now. The column
    // holds microseconds, hence milliseconds × 1000. addMonths keeps to valid dates: one month
    // before 31 March is the last day of February.
    const auto monthsAgo = [&](const Record& record, int months) {
        const QDateTime at = QDateTime::currentDateTime().addMonths(-months);
        const qint64 micros = at.toMSecsSinceEpoch() * 1000;
        const QString id = record.id();
        // The call waits until the update is done, so the references captured by the lambda stay
        // valid.
        m_store->backend().store().runBlocking([&](StoreConnection& c) {
            c.exec(u"UPDATE records SET created_at = ? WHERE id = ?"_s, {micros, id});
        });
    };
    const QList<double> income{42000, 51000, 38000, 64000, 72000, 69500};
    const QList<double> spent{30000, 28000, 41000, 35500, 39000, 31000};
    const QStringList items{u"Espresso"_s, u"Croissant"_s, u"Chai latte"_s, u"Sourdough loaf"_s,
                            u"Carrot cake"_s};
    // Month 0 is the oldest and is moved back by five; month 5 stays in the present. The five
    // items take 5, 4, 3, 2 and 1 fifteenths, which add up to the whole: 42000 becomes 14000,
    // 11200, 8400, 5600 and 2800.
    for (int m = 0; m < 6; ++m) {
        for (int i = 0; i < 5; ++i)
            monthsAgo(sale(ws.business, items.at(i), income.at(m) * (5 - i) / 15), 5 - m);
        // The current month gets no rent here because the separate categories below make up its
        // 31000.
        if (m < 5)
            monthsAgo(expense(ws.business, u"Rent"_s, spent.at(m)), 5 - m);
    }
    // Espresso then has twelve sales against six for each other item, so the volume tab has a
    // clear leader.
    for (int i = 0; i < 6; ++i)
        sale(ws.business, u"Espresso"_s, 150);
    expense(ws.business, u"Rent"_s, 12000);
    expense(ws.business, u"Stock"_s, 9000);
    expense(ws.business, u"Wages"_s, 6500);
    expense(ws.business, u"Transport"_s, 2200);
    expense(ws.business, u"Electricity and water bills"_s, 1300);

    // One narrow and one wide window, to picture both layouts. The width goes into the file names,
    // so the two rounds do not overwrite each other.
    for (const QSize size : {QSize(420, 900), QSize(1280, 860)}) {
        auto page = openPage(ws.business, size);
        QVERIFY(!QTest::currentTestFailed());
        auto* scroll = child<QScrollArea>(page.get(), u"reportsScroll"_s);
        QWidget* content = scroll->widget();
        // Let the new cards' layout settle (the scroll area resizes its content in steps).
        QTest::qWait(50);
        const QString tag = QString::number(size.width());
        page->grab().save(folder + u"/reports_"_s + tag + u"_top.png"_s);

        auto* ring = child<RingChart>(page.get(), u"reportsCategoryRing"_s);
        scroll->ensureWidgetVisible(ring, 0, 200);
        // Rent makes up the largest part of the spending and starts at twelve o'clock, so 60
        // degrees falls inside the first slice.
        hover(ring, onRing(ring, 60));
        QCOMPARE(page->touchedIndex(), std::optional<int>(0));
        auto* line = child<LineChart>(page.get(), u"reportsExpenseChart"_s);
        hover(line, line->pointAt(3));
        auto* bars = child<BarChart>(page.get(), u"reportsBarChart"_s);
        hover(bars, bars->barRect(4, 0).center());
        // Grabs the scrolled content itself, so the picture also holds what lies outside the
        // visible part. The hovers above leave a touched slice and two tooltips in it.
        content->grab().save(folder + u"/reports_"_s + tag + u"_full.png"_s);
        child<QWidget>(page.get(), u"reportsCategoryCard"_s)
            ->grab()
            .save(folder + u"/reports_"_s + tag + u"_ring.png"_s);
        QTest::mouseClick(child<BestSellerTab>(page.get(), u"reportsTabVolume"_s), Qt::LeftButton);
        // Gives the switched list time to settle before the picture is taken.
        QTest::qWait(250);
        child<QWidget>(page.get(), u"reportsSellersCard"_s)
            ->grab()
            .save(folder + u"/reports_"_s + tag + u"_volume.png"_s);
    }
    // The empty and failed states.
    auto empty = openPage(ws.personal, QSize(420, 900));
    QTest::qWait(50);
    child<QScrollArea>(empty.get(), u"reportsScroll"_s)
        ->widget()
        ->grab()
        .save(folder + u"/reports_empty.png"_s);
    // With the user signed out the reload fails, which brings up the error view for the last
    // picture.
    m_store->signOut();
    empty->reload();
    QTRY_VERIFY(!empty->loading());
    QTest::qWait(50);
    empty->grab().save(folder + u"/reports_error.png"_s);
}

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(TestReportsPage)
#include "tst_reports_page.moc"
