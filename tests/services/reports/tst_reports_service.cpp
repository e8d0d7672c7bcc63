/*
 * Checks how a workspace's records become report figures: six-month series of income and expenses,
 * category shares and best-seller rankings. Part of the tests hand JSON rows straight to the
 * static helpers of ReportsService, with a fixed moment as now, so no store is involved. Others
 * sign a user up on a TestBackend, create workspaces and records, and await the service's calls.
 * The last test joins both paths by comparing the service's answers with the helpers' answers for
 * the same rows. Months are cut in local time, so the process time zone is state that the tests
 * share.
 */
#include "client/client.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "services/auth_services.h"
#include "services/records/records_service.h"
#include "services/reports/reports_service.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/manual_clock.h"
#include "support/test_backend.h"

#include <ctime>
#include <functional>

#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Without a zone argument QDateTime means local time, so the instant returned depends on the TZ
// value in force when a test calls this.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

// The time is passed on as raw text, so a test can choose its form: UTC, with an offset, without
// one, or unreadable.
QJsonObject dated(const QString& type, double amount, const QString& createdAt) {
    return QJsonObject{{u"type"_s, type}, {u"amount"_s, amount}, {u"created_at"_s, createdAt}};
}

// The category is a QJsonValue and not a QString so that a test can pass JSON null, which is
// distinct from an empty name.
QJsonObject spent(const QJsonValue& category, double amount) {
    return QJsonObject{{u"category"_s, category}, {u"amount"_s, amount}};
}

QJsonObject sold(const QString& name, double amount) {
    return QJsonObject{{u"item_name"_s, name}, {u"amount"_s, amount}};
}

// Turns a thrown std::exception into its text, and a call that returns normally into an empty
// string. Tests for failure therefore check that the result is not empty, or compare the whole
// text. Anything not derived from std::exception passes through.
QString failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

} // namespace

// Qt Test runs the private slots in the order declared here, with initTestCase before the others.
// A slot ending in _data is not a test itself but supplies the rows for the slot it is named
// after.
class TestReportsService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void monthKeys_data();
    void monthKeys();
    void windows();
    void windowsWhereMidnightIsSkipped();
    void monthlyAmountsBucketLocally();
    void incomeVsExpense();
    void categoryBreakdown();
    void categoryBreakdownOfZeroTotal();
    void bestSellers();
    void bestSellersCutAtFive();
    void badRowsFail();
    void workspaceInfoFromMap();

    void signedOutMessages();
    void emptyWorkspace();
    void readsTheStore();
    void storeFiguresFollowTheRules();

private:
    // Not a slot, so Qt Test does not run it by itself. A QCOMPARE that fails in here returns from
    // this helper only and not from the calling test, which is why the callers have it as their
    // last step.
    void sameAsTheSixCalls(const ReportsService& service, qint64 ws);
};

void TestReportsService::initTestCase() {
    // One hour ahead of UTC in winter.
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library read TZ again. Changing the variable alone may leave a zone that was
    // read earlier in use.
    tzset();
}

// Each row gives a moment and the six keys expected for it, oldest first, ending with the month of
// that moment. From February 2026 the window reaches back five months to September 2025, so the
// year has to change between the fourth and the fifth key.
void TestReportsService::monthKeys_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("February 2026") << local(2026, 2, 14, 12)
                                   << QStringList{u"Sep 25"_s, u"Oct 25"_s, u"Nov 25"_s,
                                                  u"Dec 25"_s, u"Jan 26"_s, u"Feb 26"_s};
    // The last minute of a 31-day month. Stepping back from the 31st must still give February,
    // which has no such day, exactly once.
    QTest::newRow("March 2026") << local(2026, 3, 31, 23, 59)
                                << QStringList{u"Oct 25"_s, u"Nov 25"_s, u"Dec 25"_s,
                                               u"Jan 26"_s, u"Feb 26"_s, u"Mar 26"_s};
    // Two things are pinned here: the two-digit year keeps its leading zero, as in "04", and
    // midnight on the first already belongs to the new month.
    QTest::newRow("year 2005") << local(2005, 1, 1) << QStringList{u"Aug 04"_s, u"Sep 04"_s, u"Oct 04"_s,
                                                                   u"Nov 04"_s, u"Dec 04"_s, u"Jan 05"_s};
}

void TestReportsService::monthKeys() {
    QFETCH(QDateTime, now);
    QFETCH(QStringList, keys);
    QCOMPARE(ReportsService::_sixMonthKeys(now), keys);
}

// _monthStart takes a month offset from the given moment, and _localBound writes the result as
// local time with milliseconds and no offset. Going back 5 from March 2026 passes the turn of the
// year and gives October 2025.
void TestReportsService::windows() {
    const QDateTime march = local(2026, 3, 17, 15, 30);
    QCOMPARE(ReportsService::_localBound(ReportsService::_monthStart(march, -5)),
             u"2025-10-01T00:00:00.000"_s);
    // Offset 0 drops the day and the time: 17 March 15:30 becomes 1 March 00:00.
    QCOMPARE(ReportsService::_localBound(ReportsService::_monthStart(march, 0)),
             u"2026-03-01T00:00:00.000"_s);
    // Across the clock change, still local midnight.
    QCOMPARE(ReportsService::_localBound(ReportsService::_monthStart(march, 1)),
             u"2026-04-01T00:00:00.000"_s);
    // The other direction over the turn of the year: one month after December 2026 is January
    // 2027, even from the last minute of the 31st.
    const QDateTime december = local(2026, 12, 31, 23, 59);
    QCOMPARE(ReportsService::_localBound(ReportsService::_monthStart(december, 1)),
             u"2027-01-01T00:00:00.000"_s);
}

// In America/Asuncion the clock jumped from 00:00 to 01:00 on 2023-10-01: October starts at 01:00,
// and the month's figures still load.
void TestReportsService::windowsWhereMidnightIsSkipped() {
    qputenv("TZ", "America/Asuncion");
    tzset();
    // A failed QCOMPARE leaves the test early, so the zone is put back by a scope guard and not by
    // a last statement. Tests that run later count on Berlin time.
    const auto restore = qScopeGuard([] {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    });
    const QDateTime october = local(2023, 10, 15, 12, 0);
    // startOfDay gives the first moment that exists on that day, which is 01:00 here. A start
    // built from the date and a fixed 00:00 would name a time that never occurred.
    QCOMPARE(ReportsService::_monthStart(october, 0), QDate(2023, 10, 1).startOfDay());
    QCOMPARE(ReportsService::_localBound(ReportsService::_monthStart(october, 0)),
             u"2023-10-01T01:00:00.000"_s);
    // The same October start must come out when it is reached by stepping back from November.
    QCOMPARE(ReportsService::_localBound(ReportsService::_monthStart(local(2023, 11, 2, 8, 0), -1)),
             u"2023-10-01T01:00:00.000"_s);

    TestBackend store;
    // Pins the service's idea of now to October 2023, so that the month with the missing midnight
    // is the current one.
    ManualClock clock(october);
    const ReportsService service(store.client(), clock);
    store.signUp(u"ada@example.com"_s);
    // The workspaces must exist before a record can be put in one. This needs the user that signUp
    // has just signed in.
    await(Auth_Services().ensureWorkspaces());
    const qint64 ws = await(service.getWorkspaces()).at(0).id;
    const Record rent = await(RecordsService(store.client()).createExpense(u"Rent"_s, std::nullopt, ws, 80));
    // The store keeps created_at in microseconds since the epoch, hence milliseconds times 1000.
    // At 01:30 the expense lies half an hour after the month began.
    const qint64 micros = QDateTime(QDate(2023, 10, 1), QTime(1, 30)).toMSecsSinceEpoch() * 1000;
    // The timestamp is set by SQL because createExpense is given no creation time.
    store.backend().store().runBlocking([&](StoreConnection& c) {
        c.exec(u"UPDATE records SET created_at = ? WHERE id = ?"_s, {micros, rent.id()});
    });
    const QList<CategoryBreakdown> categories = await(service.getCategoryBreakdown(ws));
    QCOMPARE(categories.size(), 1);
    QCOMPARE(categories.first().amount, 80.0);
    // The series runs from oldest to newest, so last() is October itself.
    QCOMPARE(await(service.getMonthlyExpenses(ws)).last().amount, 80.0);
}

void TestReportsService::monthlyAmountsBucketLocally() {
    // Berlin is at +01:00 in January, so 23:30 UTC is 00:30 on 1 February. The September row,
    // written with the summer offset +02:00, falls on the very first instant of the six-month
    // window and has to count.
    const QJsonArray rows{
        // 23:30 UTC on the last day of January is February in Berlin.
        dated(u"sale"_s, 10.1, u"2026-01-31T23:30:00.000Z"_s),
        dated(u"sale"_s, 0.2, u"2026-02-01T00:00:00+00:00"_s),
        // Without an offset: local as written.
        dated(u"sale"_s, 5, u"2026-01-31T23:30:00"_s),
        dated(u"sale"_s, 1000, u"2026-03-01T00:00:00+01:00"_s), // a later month counts nowhere
        dated(u"sale"_s, 7, u"2025-09-01T00:00:00+02:00"_s),
    };
    const QList<std::pair<QString, double>> months =
        ReportsService::_monthlyAmounts(rows, local(2026, 2, 10));
    // February gets 10.1 + 0.2. Added as plain doubles these give 10.299999999999999, and the
    // pairs are compared with ==, so the total must come out as exactly 10.3. Months without rows
    // stay in the list with 0.
    const QList<std::pair<QString, double>> expected{{u"Sep 25"_s, 7}, {u"Oct 25"_s, 0}, {u"Nov 25"_s, 0},
                                                     {u"Dec 25"_s, 0}, {u"Jan 26"_s, 5}, {u"Feb 26"_s, 10.3}};
    QCOMPARE(months, expected);
}

// Rows of a type other than sale or expense go to neither side. January holds nothing but an
// investment and must still read 0 and 0.
void TestReportsService::incomeVsExpense() {
    const QJsonArray rows{dated(u"sale"_s, 100, u"2026-02-02T10:00:00Z"_s),
                          dated(u"expense"_s, 40.4, u"2026-02-03T10:00:00Z"_s),
                          dated(u"investment"_s, 999, u"2026-02-03T10:00:00Z"_s),
                          dated(u"investment"_s, 999, u"2026-01-03T10:00:00Z"_s)};
    const QList<IncomeVsExpense> months = ReportsService::_incomeVsExpense(rows, local(2026, 2, 10));
    QCOMPARE(months.size(), 6);
    QCOMPARE(months.at(5), (IncomeVsExpense{u"Feb 26"_s, 100, 40.4}));
    QCOMPARE(months.at(4), (IncomeVsExpense{u"Jan 26"_s, 0, 0}));
    QCOMPARE(months.at(0), (IncomeVsExpense{u"Sep 25"_s, 0, 0}));
}

void TestReportsService::categoryBreakdown() {
    // Category names are compared exactly, without trimming or folding case: "Food", "food", "
    // Food" and the empty name are four groups. Null goes to "Other", giving 10 + 20 = 30.
    const QJsonArray rows{spent(QJsonValue(), 10), spent(u"Other"_s, 20), spent(u"Food"_s, 50),
                          spent(u"food"_s, 15),    spent(u""_s, 5),       spent(u"Food"_s, 0.1),
                          spent(u" Food"_s, 0.2)};
    const QList<CategoryBreakdown> breakdown = ReportsService::_categoryBreakdown(rows);
    QCOMPARE(breakdown.size(), 5);
    // Groups come out by falling amount: 50.1, 30, 15, 5 and 0.2.
    QCOMPARE(breakdown.at(0).category, u"Food"_s);
    QCOMPARE(breakdown.at(0).amount, 50.1);
    QCOMPARE(breakdown.at(1).category, u"Other"_s);
    QCOMPARE(breakdown.at(1).amount, 30.0);
    QCOMPARE(breakdown.at(2).category, u"food"_s);
    QCOMPARE(breakdown.at(3).category, u""_s);
    QCOMPARE(breakdown.at(4).category, u" Food"_s);
    // The amounts add up to 100.3, or 10030 hundredths, of which "Other" has 3000. The share is
    // about 29.91 and must not be rounded to that.
    QCOMPARE(breakdown.at(1).percentage, 3000.0 / 10030.0 * 100.0); // all its decimals
    double total = 0;
    for (const CategoryBreakdown& entry : breakdown)
        total += entry.percentage;
    // Five unrounded shares added as doubles may miss 100 by a tiny amount, so the sum is compared
    // loosely.
    QVERIFY(qFuzzyCompare(total, 100.0));
    QVERIFY(ReportsService::_categoryBreakdown({}).isEmpty());
}

// When the amounts add up to zero, a share would be 0 divided by 0, which is NaN. The groups must
// still be listed, each with a share of 0.
void TestReportsService::categoryBreakdownOfZeroTotal() {
    const QList<CategoryBreakdown> breakdown =
        ReportsService::_categoryBreakdown({spent(u"Food"_s, 0), spent(u"Rent"_s, 0)});
    QCOMPARE(breakdown.size(), 2);
    for (const CategoryBreakdown& entry : breakdown)
        QCOMPARE(entry.percentage, 0.0);
}

void TestReportsService::bestSellers() {
    // Item names, unlike categories, are trimmed before grouping: three spellings of Coffee join
    // to 1 + 2 + 3 = 6 over three sales. Case still separates "coffee". The blank name is dropped,
    // although its 500 would lead the revenue list.
    QJsonArray rows{sold(u" Coffee"_s, 1), sold(u"Coffee "_s, 2), sold(u"Coffee"_s, 3),
                    sold(u"coffee"_s, 4),  sold(u"   "_s, 500),   sold(u"Cake"_s, 100)};
    const QList<TopRevenueItem> revenue = ReportsService::_topRevenue(rows);
    const QList<TopVolumeItem> volume = ReportsService::_topVolume(rows);
    // The two item types order their numbers differently: TopRevenueItem has the amount and then
    // the count, TopVolumeItem the count and then the amount.
    QCOMPARE(revenue, (QList<TopRevenueItem>{{u"Cake"_s, 100, 1}, {u"Coffee"_s, 6, 3}, {u"coffee"_s, 4, 1}}));
    QCOMPARE(volume.size(), 3);
    QCOMPARE(volume.at(0), (TopVolumeItem{u"Coffee"_s, 3, 6}));

    // Three sales of 10 against one of 100.
    const QJsonArray pair{sold(u"Tea"_s, 10), sold(u"Tea"_s, 10), sold(u"Tea"_s, 10), sold(u"Cake"_s, 100)};
    // By revenue Cake leads with 100 against 30; by volume Tea leads with three sales against one.
    // The same rows must give a different first item.
    QCOMPARE(ReportsService::_topRevenue(pair).first().itemName, u"Cake"_s);
    QCOMPARE(ReportsService::_topVolume(pair).first().itemName, u"Tea"_s);
}

void TestReportsService::bestSellersCutAtFive() {
    QJsonArray rows;
    // Item i is sold i + 1 times at 1 each, so Item 0 has one sale and Item 6 has seven. Both
    // rankings then agree, and the cut at five keeps Items 6 down to 2.
    for (int i = 0; i < 7; ++i)
        for (int n = 0; n <= i; ++n)
            rows.append(sold(u"Item %1"_s.arg(i), 1));
    const QList<TopRevenueItem> revenue = ReportsService::_topRevenue(rows);
    const QList<TopVolumeItem> volume = ReportsService::_topVolume(rows);
    QCOMPARE(revenue.size(), 5);
    QCOMPARE(volume.size(), 5);
    QCOMPARE(revenue.first().itemName, u"Item 6"_s);
    QCOMPARE(volume.last().itemName, u"Item 2"_s);
}

// A row that cannot be read must make the whole call throw. Skipping it would give a total that
// looks right but lacks an amount.
void TestReportsService::badRowsFail() {
    const QDateTime now = local(2026, 2, 10);
    QVERIFY(!failureOf([&] {
                 ReportsService::_monthlyAmounts({dated(u"sale"_s, 1, u"not a time"_s)}, now);
             }).isEmpty());
    // An amount sent as the text "1" is refused and not converted to a number.
    QVERIFY(!failureOf([&] {
                 ReportsService::_monthlyAmounts(
                     {QJsonObject{{u"amount"_s, u"1"_s}, {u"created_at"_s, u"2026-02-01T00:00:00Z"_s}}}, now);
             }).isEmpty());
    // A numeric item name is refused as well, where a lenient conversion to text could turn it
    // into a blank name that drops out of the ranking.
    QVERIFY(!failureOf([&] {
                 ReportsService::_topRevenue({QJsonObject{{u"item_name"_s, 3}, {u"amount"_s, 1}}});
             }).isEmpty());
}

void TestReportsService::workspaceInfoFromMap() {
    QCOMPARE(WorkspaceInfo::fromMap({{u"id"_s, 7}, {u"name"_s, u"Shop"_s}, {u"type"_s, u"business"_s}}),
             (WorkspaceInfo{7, u"Shop"_s, u"business"_s}));
    QVERIFY(!failureOf([] {
                 WorkspaceInfo::fromMap({{u"id"_s, u"7"_s}, {u"name"_s, u"A"_s}, {u"type"_s, u"b"_s}});
             }).isEmpty());
    // A fractional id must fail. Cutting 7.5 down to 7 would point at another workspace.
    QVERIFY(!failureOf([] {
                 WorkspaceInfo::fromMap({{u"id"_s, 7.5}, {u"name"_s, u"A"_s}, {u"type"_s, u"b"_s}});
             }).isEmpty());
    QVERIFY(!failureOf([] {
                 WorkspaceInfo::fromMap({{u"id"_s, 7}, {u"name"_s, 1}, {u"type"_s, u"b"_s}});
             }).isEmpty());
}

// With no sign-up each call must fail, and each puts its own text before the cause. The cause
// keeps its "Exception: " prefix, so that word appears twice in the full text.
void TestReportsService::signedOutMessages() {
    TestBackend store;
    const ReportsService service(store.client());
    const QString tail = u"Exception: User not authenticated"_s;
    QCOMPARE(failureOf([&] { await(service.getMonthlyIncome(1)); }),
             u"Exception: Failed to load monthly income: "_s + tail);
    QCOMPARE(failureOf([&] { await(service.getMonthlyExpenses(1)); }),
             u"Exception: Failed to load monthly expenses: "_s + tail);
    QCOMPARE(failureOf([&] { await(service.getIncomeVsExpense(1)); }),
             u"Exception: Failed to load income vs expense: "_s + tail);
    QCOMPARE(failureOf([&] { await(service.getCategoryBreakdown(1)); }),
             u"Exception: Failed to load category breakdown: "_s + tail);
    QCOMPARE(failureOf([&] { await(service.getTopRevenueItems(1)); }),
             u"Exception: Failed to load top revenue items: "_s + tail);
    QCOMPARE(failureOf([&] { await(service.getTopVolumeItems(1)); }),
             u"Exception: Failed to load top volume items: "_s + tail);
    // The combined report has no message of its own here: it fails with the text of
    // getMonthlyExpenses.
    QCOMPARE(failureOf([&] { await(service.getReport(1)); }),
             u"Exception: Failed to load monthly expenses: "_s + tail);
    QCOMPARE(failureOf([&] { await(service.getWorkspaces()); }),
             u"Exception: Failed to load workspaces: "_s + tail);
    // message() lacks the leading "Exception: " that what() has in the checks above, while the
    // prefix inside the nested cause remains.
    try {
        await(service.getWorkspaces());
    } catch (const ReportsException& error) {
        QCOMPARE(error.message(), u"Failed to load workspaces: "_s + tail);
    }
}

void TestReportsService::emptyWorkspace() {
    TestBackend store;
    // The months are the clock's: the last one is the clock's month, also late on its last day.
    ManualClock clock(QDateTime(QDate(2027, 3, 31), QTime(23, 30)));
    const ReportsService service(store.client(), clock);
    store.signUp(u"ada@example.com"_s);
    await(Auth_Services().ensureWorkspaces());
    const QList<WorkspaceInfo> workspaces = await(service.getWorkspaces());
    QCOMPARE(workspaces.size(), 2);
    // The newest workspace, the one with the highest id, comes first. Other tests that take at(0)
    // pick that one.
    QVERIFY(workspaces.at(0).id > workspaces.at(1).id);
    const qint64 ws = workspaces.at(0).id;
    const QList<MonthlyIncome> income = await(service.getMonthlyIncome(ws));
    QCOMPARE(income.size(), 6);
    QCOMPARE(income.last().month, ReportsService::_monthKey(clock.now()));
    // Five months back from March 2027 is October 2026.
    QCOMPARE(income.first().month, ReportsService::_monthKey(QDateTime(QDate(2026, 10, 1), QTime(0, 0))));
    for (const MonthlyIncome& month : income)
        QCOMPARE(month.amount, 0.0);
    QCOMPARE(await(service.getMonthlyExpenses(ws)).size(), 6);
    QCOMPARE(await(service.getIncomeVsExpense(ws)).size(), 6);
    // The monthly series are filled up with zeros, but the breakdown and the rankings have no
    // fixed length: without records they are empty lists.
    QVERIFY(await(service.getCategoryBreakdown(ws)).isEmpty());
    QVERIFY(await(service.getTopRevenueItems(ws)).isEmpty());
    QVERIFY(await(service.getTopVolumeItems(ws)).isEmpty());
    sameAsTheSixCalls(service, ws);
}

void TestReportsService::readsTheStore() {
    TestBackend store;
    const ReportsService service(store.client());
    store.signUp(u"ada@example.com"_s);
    await(Auth_Services().ensureWorkspaces());
    // Maps each workspace type to its id, so that the test can address "personal" and "business"
    // without relying on the order of the list.
    const QMap<QString, qint64> ids =
        WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces()));
    const qint64 ws = ids.value(u"personal"_s);
    // Overwrites the stored creation time of one record. The id is bound as a parameter, and the
    // time is converted to the store's microseconds.
    const auto setCreatedAt = [&](const QString& id, const QDateTime& at) {
        const qint64 micros = at.toMSecsSinceEpoch() * 1000;
        store.backend().store().runBlocking([&](StoreConnection& c) {
            c.exec(u"UPDATE records SET created_at = ? WHERE id = ?"_s, {micros, id});
        });
    };
    // No clock is handed to this service, so the limit is worked out from the system clock, with
    // the same helper that the window tests cover.
    const QDateTime monthStart = ReportsService::_monthStart(QDateTime::currentDateTime(), 0);
    await(RecordsService(store.client()).createSale(u"Tea"_s, std::nullopt, ws, 10.1));
    await(RecordsService(store.client()).createSale(u"Tea "_s, std::nullopt, ws, 0.2));
    await(RecordsService(store.client()).createExpense(u"Food"_s, std::nullopt, ws, 30));
    const Record early = await(RecordsService(store.client()).createExpense(u"Rent"_s, std::nullopt, ws, 70));
    setCreatedAt(early.id(), monthStart); // the first instant of the month is in
    const Record before = await(RecordsService(store.client()).createExpense(u"Old"_s, std::nullopt, ws, 5));
    setCreatedAt(before.id(), monthStart.addMSecs(-1)); // the last of the previous month is out
    await(RecordsService(store.client())
              .createSale(u"Elsewhere"_s, std::nullopt, ids.value(u"business"_s), 99));

    // Tea is sold for 10.1 and, with a trailing blank, for 0.2. The store's sum has to be exactly
    // 10.3 too, and the 99 in the other workspace must not show.
    QCOMPARE(await(service.getMonthlyIncome(ws)).last().amount, 10.3);
    const QList<MonthlyExpense> expenses = await(service.getMonthlyExpenses(ws));
    QCOMPARE(expenses.last().amount, 100.0);
    // Index 4 is the month before the current one. It receives the expense that was moved one
    // millisecond before the month start.
    QCOMPARE(expenses.at(4).amount, 5.0);
    QCOMPARE(await(service.getIncomeVsExpense(ws)).last(),
             (IncomeVsExpense{expenses.last().month, 10.3, 100}));
    // The breakdown covers the current month only: 70 and 30 out of 100, without the 5 from the
    // month before.
    QCOMPARE(await(service.getCategoryBreakdown(ws)),
             (QList<CategoryBreakdown>{{u"Rent"_s, 70, 70}, {u"Food"_s, 30, 30}}));
    QCOMPARE(await(service.getTopRevenueItems(ws)), (QList<TopRevenueItem>{{u"Tea"_s, 10.3, 2}}));
    QCOMPARE(await(service.getTopVolumeItems(ws)), (QList<TopVolumeItem>{{u"Tea"_s, 2, 10.3}}));
    sameAsTheSixCalls(service, ws);
}

// The store's sums and rankings are the rules' own answer for the same rows: ties keep the order
// the rows were written in, names are trimmed, blanks and another user's rows count nowhere, and a
// null category joins "Other".
void TestReportsService::storeFiguresFollowTheRules() {
    TestBackend store;
    const ReportsService service(store.client());
    store.signUp(u"bob@example.com"_s);
    await(Auth_Services().ensureWorkspaces());
    const qint64 bobs = await(service.getWorkspaces()).at(0).id;
    // A sale of 1000 under a name that Ada sells too. If it leaked into her figures, Tea would
    // lead the revenue list.
    await(RecordsService(store.client()).createSale(u"Tea"_s, std::nullopt, bobs, 1000));
    store.signUp(u"ada@example.com"_s);
    await(Auth_Services().ensureWorkspaces());
    const qint64 ws = await(service.getWorkspaces()).at(0).id;
    const RecordsService records(store.client());
    // By revenue Rice has 5.01, Tea and Jam tie at 5, Oil has 4.99, and Soap takes fifth place
    // with 1.01 against 1 for Bread. By volume Rice and Tea have two sales each and the other
    // items one, so the remaining three places are settled by the tie rule alone.
    const QList<std::pair<QString, double>> sales{{u"Rice"_s, 5},   {u"Tea"_s, 2.5},   {u" Tea\t"_s, 2.5},
                                                  {u"Jam"_s, 5},    {u"   "_s, 9},     {u"Bread"_s, 1},
                                                  {u"Milk"_s, 1},   {u"Eggs"_s, 0.1},  {u"Salt"_s, 0.2},
                                                  {u"Oil"_s, 4.99}, {u"Soap"_s, 1.01}, {u"Rice"_s, 0.01}};
    for (const auto& [item, amount] : sales)
        await(records.createSale(item, std::nullopt, ws, amount));
    await(records.createExpense(u"Other"_s, std::nullopt, ws, 3));
    await(records.createExpense(u"Rent"_s, std::nullopt, ws, 3));
    // Blanks the category in the table itself, giving a null that the query has to group with the
    // expense really named "Other".
    store.backend().store().runBlocking(
        [&](StoreConnection& c) { c.exec(u"UPDATE records SET category = NULL WHERE category = 'Rent'"_s); });
    await(records.createExpense(u"Food"_s, std::nullopt, ws, 6));

    // Ties go by the order of the rows, so they are fetched by created_at before the helpers see
    // them. In another order the two paths could rank equal items differently.
    const QJsonArray rows = await(store.client()
                                      .from(u"records"_s)
                                      .select(u"*"_s)
                                      .eq(u"workspace_id"_s, ws)
                                      .order(u"created_at"_s, true)
                                      .execute())
                                .toArray();
    QJsonArray saleRows;
    QJsonArray expenseRows;
    // The ranking and breakdown helpers do not look at the type, so sales and expenses are split
    // first. _incomeVsExpense separates them itself and gets all rows.
    for (const QJsonValue& row : rows)
        (row[u"type"_s].toString() == u"sale"_s ? saleRows : expenseRows).append(row);
    QCOMPARE(await(service.getTopRevenueItems(ws)), ReportsService::_topRevenue(saleRows));
    QCOMPARE(await(service.getTopVolumeItems(ws)), ReportsService::_topVolume(saleRows));
    QCOMPARE(await(service.getCategoryBreakdown(ws)), ReportsService::_categoryBreakdown(expenseRows));
    // "Other" is 3 + 3 = 6 and Food is 6, so each has half of 12. "Other" comes first because it
    // was written first. The fixed figures also guard against both paths agreeing on a wrong
    // answer.
    QCOMPARE(await(service.getCategoryBreakdown(ws)).first(), (CategoryBreakdown{u"Other"_s, 6, 50}));
    const QDateTime now = QDateTime::currentDateTime();
    QCOMPARE(await(service.getIncomeVsExpense(ws)), ReportsService::_incomeVsExpense(rows, now));
    sameAsTheSixCalls(service, ws);
}

// The page's one request answers what the six calls answer, list by list.
void TestReportsService::sameAsTheSixCalls(const ReportsService& service, qint64 ws) {
    // Nothing is written between this request and the calls below, so both sides answer for the
    // same rows.
    const ReportsOverview figures = await(service.getReport(ws));
    QCOMPARE(figures.monthlyExpenses, await(service.getMonthlyExpenses(ws)));
    QCOMPARE(figures.monthlyIncome, await(service.getMonthlyIncome(ws)));
    QCOMPARE(figures.categories, await(service.getCategoryBreakdown(ws)));
    QCOMPARE(figures.incomeVsExpense, await(service.getIncomeVsExpense(ws)));
    QCOMPARE(figures.topRevenue, await(service.getTopRevenueItems(ws)));
    QCOMPARE(figures.topVolume, await(service.getTopVolumeItems(ws)));
}

QTEST_GUILESS_MAIN(TestReportsService)
#include "tst_reports_service.moc"
