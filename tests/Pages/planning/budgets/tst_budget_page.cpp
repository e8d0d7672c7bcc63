/*
 * Drives the budget page, its create and bucket sheets, the donut and the number helpers with Qt
 * Test. A page test builds an Account, writes budgets and records to its store, puts the page in a
 * window with show(), then clicks or types and checks both the widgets and the stored columns.
 * Loading and saving are asynchronous, so checks that depend on the store wait with the QTRY
 * macros, while plain checks pin down what must already hold when a click returns. FlakyBackend
 * sits between client and store where a test needs a failure. The animation switch, the language
 * and the layout direction are process-wide, so a test that changes them puts them back through a
 * scope guard.
 */
#include "Pages/planning/budgets/budget_create_sheet.h"
#include "Pages/planning/budgets/budget_donut.h"
#include "Pages/planning/budgets/budget_format.h"
#include "Pages/planning/budgets/budget_mode_switch.h"
#include "Pages/planning/budgets/budgetpage.h"
#include "Pages/planning/budgets/business_bucket_sheet.h"
#include "platform/device/device_preferences.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/drag.h"
#include "platform/ui/error_view.h"
#include "platform/ui/navigator.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/swipe_row.h"
#include "services/auth_services.h"
#include "services/lang_service.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/forwarding_backend.h"
#include "support/shown_texts.h"
#include "support/test_backend.h"

#include <numbers>

#include <QDateEdit>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Fails the reads of `budgets` or the updates of it while asked to, as a lost connection would.
class FlakyBackend : public ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;
    // The flags are read on each execute() call, so a test can load the page normally, set one to
    // make the next save fail, and clear it again for a retry on the same client.
    bool failReads = false;
    bool failUpdates = false;
    bool failDeletes = false;

    // Being a coroutine, it hands the throw to whoever awaits the task instead of throwing at the
    // call. That is the path by which a real query error would reach the page.
    QCoro::Task<QueryResult> execute(Query query) override {
        // Only `budgets` is matched, so workspaces and records stay reachable while a flag is set.
        // Inserts have no flag and go through.
        if (query.table == u"budgets"_s && ((failReads && query.method == QueryMethod::Select) ||
                                            (failUpdates && query.method == QueryMethod::Update) ||
                                            (failDeletes && query.method == QueryMethod::Delete)))
            throw BackendError(u"08006"_s, u"connection lost"_s);
        // The query is moved away here, so the checks on its table and method have to come first.
        co_return co_await ForwardingBackend::execute(std::move(query));
    }
};

// A signed-up user with a personal and a business workspace in a store of its own. A test creates
// one afresh, which keeps its budgets out of the other tests.
struct Account {
    TestBackend store;
    QString userId;
    qint64 personal = 0;
    qint64 business = 0;

    // The steps depend on each other: sign-up gives the user, ensureWorkspaces() gives that user
    // the workspaces, and only then can their ids be read. A missing kind would leave its id at 0,
    // because QMap::value() falls back to a default value.
    Account() {
        userId = store.signUp(u"ada@example.com"_s);
        await(Auth_Services().ensureWorkspaces());
        const QMap<QString, qint64> ids =
            WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces()));
        personal = ids.value(u"personal"_s);
        business = ids.value(u"business"_s);
    }

    // Stores an active budget through the real service. The defaults split 1000 by 50/30/20, which
    // gives the 500 for needs and 200 for savings that later tests read back from the columns.
    BudgetData budget(qint64 ws, double income = 1000, const QString& rule = u"50/30/20"_s) {
        CreateBudgetInput input;
        input.workspaceId = ws;
        input.name = u"March"_s;
        input.income = income;
        input.rule = rule;
        const QDate today = QDate::currentDate();
        // Dates hang on today so that the budget is running whenever the tests run: nine days
        // behind and 21 ahead make a 30-day period with 9 elapsed, the figures the banner test
        // expects.
        input.startDate = today.addDays(-9);
        input.endDate = today.addDays(21);
        return await(BudgetService(store.client()).createBudget(input));
    }

    // Books an expense straight into the records table. The group is stored in the spelling given:
    // callers pass both "Needs" and "savings", and the page has to count either spelling towards
    // its bucket.
    void spend(qint64 ws, const QString& budgetId, const QString& group, double amount) {
        await(store.client()
                  .from(u"records"_s)
                  .insert(QJsonObject{{u"user_id"_s, userId},
                                      {u"workspace_id"_s, ws},
                                      {u"type"_s, u"expense"_s},
                                      {u"category"_s, u"Test"_s},
                                      {u"amount"_s, amount},
                                      {u"budget_id"_s, budgetId},
                                      {u"budget_group"_s, group}})
                  .execute());
    }

    // An ended budget written by other means, beside `active`: the history the page shows.
    QString oldBudget(const BudgetData& active) {
        const QString id = u"b0000000-0000-4000-8000-000000000001"_s;
        // Plain SQL goes round the service, which refuses a second active budget and offers this
        // helper no way to write an ended one. Owner, workspace and dates are copied from the
        // active row. Income is 0, and created_at is lowered so that this budget is the older of
        // the two.
        store.backend().store().runBlocking([&](StoreConnection& c) {
            c.exec(
                u"INSERT INTO budgets (id, user_id, workspace_id, name, start_date, end_date, income, status,"
                " created_at) SELECT ?, user_id, workspace_id, 'Old', start_date, end_date, 0, 'ended',"
                " created_at - 1000000 FROM budgets WHERE id = ?"_s,
                {id, active.id});
        });
        return id;
    }

    // Reads one number directly from the store, so a test compares what was saved and not what the
    // page believes. The result is -1 when the row is gone, which keeps a deleted budget apart
    // from one whose stored income is 0.
    double column(const QString& id, const QString& name) {
        double value = -1;
        store.backend().store().runBlocking([&](StoreConnection& c) {
            // A column name cannot be bound as an SQL parameter, so it is joined into the text;
            // pass only literal names. The id is bound.
            const auto rows = c.query(u"SELECT "_s + name + u" FROM budgets WHERE id = ?"_s, {id});
            value = rows.isEmpty() ? -1 : rows.first().first().toDouble();
        });
        return value;
    }
};

// Searches all descendants by object name and gives null when there is no match. Tests use that
// null as the check that a widget is absent, so a result that may be missing has to be tested
// before it is dereferenced.
template <class T>
T* find(const QWidget* root, const QString& name) {
    return root->findChild<T*>(name);
}

// A missing label reads as an empty string, so a comparison fails with a readable message instead
// of crashing the run. Pass the enclosing card as root when several cards use the same label name.
QString textOf(const QWidget* root, const QString& name) {
    auto* label = root->findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

// A window can hold sheets that are closed, so finding one is not enough: only a sheet that
// reports itself open counts. Null means that none is open.
BottomSheet* openSheet(QWidget* window) {
    for (BottomSheet* sheet : window->findChildren<BottomSheet*>())
        if (sheet->isOpen())
            return sheet;
    return nullptr;
}

} // namespace

// The slots share no members; what they have in common is the process-wide state. A slot named
// with the suffix _data feeds rows to the slot of the same name, which then runs once for each
// row.
class TestBudgetPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void formats_data();
    void formats();
    void bannerCountsCalendarDays_data();
    void bannerCountsCalendarDays();
    void donutArcs();
    void sharesCutOrRound();

    void emptyWorkspaceOpensTheCreateSheet();
    void createSheetValidation_data();
    void createSheetValidation();
    void createSheetRefusesASecondActiveBudget();
    void showsTheActiveBudgetInBothWorkspaces();
    void incomeChangeKeepsTheAmounts();
    void failedReadShowsARetry();
    void aLoadFadesInBehindTheAnimationSwitch_data();
    void aLoadFadesInBehindTheAnimationSwitch();
    void failedRuleChangeIsReportedAndReloads();
    void customSaveKeepsTheSplit();
    void businessBucketSheet_data();
    void businessBucketSheet();
    void bucketSaveWritesAndFailureStays();
    void historyAndDeletion();
    void historySwipe_data();
    void historySwipe();
    void modeAndTabsChangeInPlace();
    void readsInTheLanguage_data();
    void readsInTheLanguage();

private:
    // The window is the parent of the navigator and goes down with this struct. Both pointers are
    // therefore valid only while the struct lives, and tests must not use them after
    // shown.reset().
    struct Shown {
        QWidget window;
        Navigator* navigator = nullptr;
        Budgetpage* page = nullptr;
    };
    // The client is taken by reference and serves the page's later reads and saves too, so it has
    // to outlive the returned object.
    std::unique_ptr<Shown> show(Client& client, qint64 ws);
};

void TestBudgetPage::initTestCase() {
    // With animations off, sheets and fades reach their end state without a run in between. Tests
    // that look at the motion itself switch them on and return to this setting on exit.
    Navigator::setAnimationsEnabled(false);
}

// Returns as soon as the window is shown, without waiting for the page to load. Callers wait for
// active(), the empty state or the error before they look further.
std::unique_ptr<TestBudgetPage::Shown> TestBudgetPage::show(Client& client, qint64 ws) {
    auto shown = std::make_unique<Shown>();
    shown->window.resize(900, 1400);
    auto* column = new QVBoxLayout(&shown->window);
    column->setContentsMargins(0, 0, 0, 0);
    shown->navigator = new Navigator(&shown->window);
    column->addWidget(shown->navigator);
    shown->page = new Budgetpage(ws, BudgetService(client));
    shown->navigator->push(shown->page);
    shown->window.show();
    return shown;
}

// One amount, three texts: fmt rounds to a whole number, fmtK to whole thousands, previewK to
// tenths of a thousand. 1250 shows the difference: 1,250, then 1K from 1.25, then 1.3K because the
// half goes up.
void TestBudgetPage::formats_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("fmt");
    QTest::addColumn<QString>("fmtK");
    QTest::addColumn<QString>("preview");
    QTest::newRow("millions") << 1234567.0 << u"1,234,567"_s << u"1235K"_s << u"1234.6K"_s;
    QTest::newRow("just under") << 999.4 << u"999"_s << u"999"_s << u"999"_s;
    // 999.5 is still below one thousand and yet rounds to a four-digit number. The expected text
    // carries neither comma nor K, so this row pins the form at the edge between both ranges.
    QTest::newRow("half rounds up, no comma") << 999.5 << u"1000"_s << u"1000"_s << u"1000"_s;
    QTest::newRow("thousands") << 1500.0 << u"1,500"_s << u"2K"_s << u"1.5K"_s;
    QTest::newRow("preview of 1250") << 1250.0 << u"1,250"_s << u"1K"_s << u"1.3K"_s;
    QTest::newRow("zero") << 0.0 << u"0"_s << u"0"_s << u"0"_s;
}

void TestBudgetPage::formats() {
    QFETCH(double, amount);
    QFETCH(QString, fmt);
    QFETCH(QString, fmtK);
    QFETCH(QString, preview);
    QCOMPARE(BudgetFormat::fmt(amount), fmt);
    QCOMPARE(BudgetFormat::fmtK(amount), fmtK);
    QCOMPARE(BudgetFormat::previewK(amount), preview);
}

// Elapsed days are held between 0 and the total, and progress is their quotient: on 10 March, 9 of
// 30 days gives 0.3.
void TestBudgetPage::bannerCountsCalendarDays_data() {
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<double>("progress");
    QTest::newRow("10 March") << QDate(2026, 3, 1) << QDate(2026, 3, 31) << QDate(2026, 3, 10) << qint64(9)
                              << qint64(30) << 0.3;
    // 20 February lies nine days before the start and must count as 0, not as -9. In the row after
    // it, 15 April is 45 days past the start and is held at 30.
    QTest::newRow("before") << QDate(2026, 3, 1) << QDate(2026, 3, 31) << QDate(2026, 2, 20) << qint64(0)
                            << qint64(30) << 0.0;
    QTest::newRow("after") << QDate(2026, 3, 1) << QDate(2026, 3, 31) << QDate(2026, 4, 15) << qint64(30)
                           << qint64(30) << 1.0;
    // The clocks go forward on 29 March in Europe: still 30 days, not 29 and 23 hours.
    QTest::newRow("across a clock change")
        << QDate(2026, 3, 15) << QDate(2026, 4, 14) << QDate(2026, 4, 14) << qint64(30) << qint64(30) << 1.0;
    // A period of no length has a total of 0, so progress must come out as 0.0 and not as a
    // division by zero.
    QTest::newRow("same day") << QDate(2026, 3, 1) << QDate(2026, 3, 1) << QDate(2026, 3, 1) << qint64(0)
                              << qint64(0) << 0.0;
    // Reversed dates would give a total of -4; they are treated like an empty period.
    QTest::newRow("end before start")
        << QDate(2026, 3, 5) << QDate(2026, 3, 1) << QDate(2026, 3, 3) << qint64(0) << qint64(0) << 0.0;
}

void TestBudgetPage::bannerCountsCalendarDays() {
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QDate, today);
    QFETCH(qint64, elapsed);
    QFETCH(qint64, total);
    QFETCH(double, progress);
    const BudgetPeriodProgress period = BudgetFormat::period(start, end, today);
    QCOMPARE(period.elapsed, elapsed);
    QCOMPARE(period.total, total);
    // QCOMPARE allows doubles a tiny relative difference, so 9 divided by 30 matches 0.3 whatever
    // the last bit. Against 0.0 that tolerance vanishes, so those rows demand a true zero.
    QCOMPARE(period.progress, progress);
}

void TestBudgetPage::donutArcs() {
    QVERIFY(BudgetDonut::arcs(0, 0, 0).isEmpty()); // a grey ring
    // A group that is alone still leaves a gap. Its arc starts 0.0125 radians in and ends 0.0125
    // before the full circle, hence a sweep of two pi less 0.025.
    const QList<BudgetDonut::Arc> needsOnly = BudgetDonut::arcs(50, 0, 0);
    QCOMPARE(needsOnly.size(), 1);
    QCOMPARE(needsOnly.first().start, 0.0125);
    QCOMPARE(needsOnly.first().sweep, 2 * std::numbers::pi - 0.025);
    QCOMPARE(needsOnly.first().colour, BudgetTheme::teal);
    // A group of 0 gives no arc, so 10, 0, 10 makes two. The second begins half way round, at pi
    // plus its own 0.0125, and has the colour of the third value: colours follow the group, not
    // the position in the list.
    const QList<BudgetDonut::Arc> halves = BudgetDonut::arcs(10, 0, 10);
    QCOMPARE(halves.size(), 2);
    QCOMPARE(halves.at(1).start, std::numbers::pi + 0.0125);
    QCOMPARE(halves.at(1).colour, BudgetTheme::green);

    // Repainted only when a value changes.
    BudgetDonut donut;
    // The widget must be exposed and have painted before the count means anything. The platform
    // may paint a new window more than once, so the count is taken as a baseline and not assumed
    // to be 1.
    donut.show();
    QVERIFY(QTest::qWaitForWindowExposed(&donut));
    QTRY_VERIFY(donut.paintCount() >= 1);
    const int painted = donut.paintCount();
    // The donut's values already are 0, 0, 0, so this call must not cause a paint. Events are
    // processed first, because a queued repaint would otherwise go unnoticed.
    donut.setValues(0, 0, 0);
    QCoreApplication::processEvents();
    QCOMPARE(donut.paintCount(), painted);
    donut.setValues(1, 2, 3);
    QTRY_COMPARE(donut.paintCount(), painted + 1);
}

// 339 of 1000 is 33.9 percent: the personal share cuts it to 33, the business share rounds it to
// 34. An income of 0 gives 0 in both and not a division by zero.
void TestBudgetPage::sharesCutOrRound() {
    QCOMPARE(BudgetFormat::personalShare(339, 1000), 33);
    QCOMPARE(BudgetFormat::businessShare(339, 1000), 34);
    QCOMPARE(BudgetFormat::personalShare(339, 0), 0);
    QCOMPARE(BudgetFormat::businessShare(339, 0), 0);
}

// Follows a new user from an empty workspace to a stored budget: the sheet opens by itself, is
// dismissed, is opened again by the button and is then submitted.
void TestBudgetPage::emptyWorkspaceOpensTheCreateSheet() {
    Account account;
    auto shown = show(account.store.client(), account.personal);
    QTRY_VERIFY(find<QWidget>(shown->page, u"budgetEmpty"_s)->isVisible());
    QTRY_VERIFY(openSheet(&shown->window));
    BottomSheet* sheet = openSheet(&shown->window);
    auto* form = qobject_cast<BudgetCreateSheet*>(sheet->content());
    QVERIFY(form);

    // Closing it leaves the empty state; the button opens it again.
    sheet->dismiss();
    QTRY_VERIFY(!openSheet(&shown->window));
    QVERIFY(find<QWidget>(shown->page, u"budgetEmpty"_s)->isVisible());
    QTest::mouseClick(find<QPushButton>(shown->page, u"budgetCreate"_s), Qt::LeftButton);
    QTRY_VERIFY(openSheet(&shown->window));
    // The form is fetched again from the sheet now open, because the earlier pointer belongs to
    // the one that was dismissed.
    form = qobject_cast<BudgetCreateSheet*>(openSheet(&shown->window)->content());

    // Half of 2500 is 1250, previewed as 1.3K; 30 percent is 750, which stays below one thousand
    // and so has no K.
    QTest::keyClicks(find<QLineEdit>(form, u"budgetCreateIncome"_s), u"2500"_s);
    QVERIFY(form->preview());
    QVERIFY(textOf(form, u"budgetPreview_needs"_s).contains(u"1.3K"_s));
    QVERIFY(textOf(form, u"budgetPreview_wants"_s).contains(u"750"_s));
    QTest::mouseClick(find<QPushButton>(form, u"budgetCreateSubmit"_s), Qt::LeftButton);
    // After a successful submit the page must pick up the new budget and the sheet must close.
    // These are separate waits, as the test does not rely on their order.
    QTRY_VERIFY(shown->page->active());
    QTRY_VERIFY(!openSheet(&shown->window));
    QCOMPARE(shown->page->active()->income, 2500.0);
    QCOMPARE(shown->page->selectedRule(), u"50/30/20"_s);
    // The body is built once a budget is there, so the lookup sits inside the wait and is tested
    // for null before isVisible() is called.
    QTRY_VERIFY(find<QWidget>(shown->page, u"budgetBody"_s) &&
                find<QWidget>(shown->page, u"budgetBody"_s)->isVisible());
}

// Rows with an error name the text the form must show and store nothing; rows with an empty error
// must be saved. The percents are filled in only for the Custom rule.
void TestBudgetPage::createSheetValidation_data() {
    QTest::addColumn<QString>("income");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QStringList>("percents");
    QTest::addColumn<int>("endShift"); // days from the start
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("stored");
    const QStringList none;
    QTest::newRow("no income") << u""_s << u"50/30/20"_s << none << 30 << u"budget_error_enter_income"_s
                               << false;
    QTest::newRow("zero income") << u"0"_s << u"50/30/20"_s << none << 30 << u"budget_error_income_positive"_s
                                 << false;
    QTest::newRow("not a number") << u"12a"_s << u"50/30/20"_s << none << 30
                                  << u"budget_error_income_positive"_s << false;
    // 50, 30 and 19.9 add up to 99.9, and the form appends that total to its message so the user
    // can see how far off the split is.
    QTest::newRow("custom off 100") << u"1000"_s << u"Custom"_s << QStringList{u"50"_s, u"30"_s, u"19.9"_s}
                                    << 30 << u"budget_error_pct_must_100 99.9%"_s << false;
    // None of these three decimals has an exact binary form, so this row guards against a
    // comparison with 100 that is too strict.
    QTest::newRow("custom thirds") << u"1000"_s << u"Custom"_s << QStringList{u"33.3"_s, u"33.3"_s, u"33.4"_s}
                                   << 30 << u""_s << true;
    // A custom split with the same shares as a preset reads back as that preset, because
    // budgetRule() tells the rule from the split and not from the chip that was clicked.
    QTest::newRow("custom as 50/30/20")
        << u"1000"_s << u"Custom"_s << QStringList{u"50"_s, u"30"_s, u"20"_s} << 30 << u""_s << true;
    // The grouping comma in the income is accepted. An end one day after the start is the shortest
    // period the date fields allow.
    QTest::newRow("grouped income") << u"1,500"_s << u"60/20/20"_s << none << 1 << u""_s << true;
}

void TestBudgetPage::createSheetValidation() {
    QFETCH(QString, income);
    QFETCH(QString, rule);
    QFETCH(QStringList, percents);
    QFETCH(int, endShift);
    QFETCH(QString, error);
    QFETCH(bool, stored);
    Account account;
    // The form stands alone here, without page or sheet around it, so its checks are tested apart
    // from how it is opened.
    BudgetCreateSheet form(account.personal, BudgetService(account.store.client()));
    form.show();
    find<QLineEdit>(&form, u"budgetCreateIncome"_s)->setText(income);
    QTest::mouseClick(find<QPushButton>(&form, u"budgetCreateRule_"_s + rule), Qt::LeftButton);
    const QStringList fields{u"budgetCustomNeeds"_s, u"budgetCustomWants"_s, u"budgetCustomSavings"_s};
    for (qsizetype i = 0; i < percents.size(); ++i)
        QTest::keyClicks(find<QLineEdit>(&form, fields.at(i)), percents.at(i));
    find<QDateEdit>(&form, u"budgetEndDate"_s)->setDate(form.startDate().addDays(endShift));
    bool created = false;
    // Connected before the click, so a signal sent during the click itself would not be missed.
    connect(&form, &BudgetCreateSheet::created, this, [&] { created = true; });
    QTest::mouseClick(find<QPushButton>(&form, u"budgetCreateSubmit"_s), Qt::LeftButton);
    // Only the stored case has to wait. The other rows fail in the form's own checks, so their
    // error must be there as soon as the click returns.
    if (stored) {
        QTRY_VERIFY(created);
        const std::optional<BudgetData> active =
            await(BudgetService(account.store.client()).fetchActiveBudget(account.personal));
        QVERIFY(active);
        const bool thirds = percents == QStringList{u"33.3"_s, u"33.3"_s, u"33.4"_s};
        // Thirds match no preset and stay Custom. The other custom row that gets stored is 50, 30,
        // 20 and reads back as the preset; preset rows keep their own name.
        const QString expected = thirds ? u"Custom"_s : rule == u"Custom"_s ? u"50/30/20"_s : rule;
        QCOMPARE(active->budgetRule(), expected);
        QCOMPARE(active->endDate, active->startDate.addDays(endShift));
    } else {
        QCOMPARE(form.error(), error); // the tables are not loaded here: a text shows as its key
        QVERIFY(!created);
    }
}

void TestBudgetPage::createSheetRefusesASecondActiveBudget() {
    Account account;
    account.budget(account.personal);
    BudgetCreateSheet form(account.personal, BudgetService(account.store.client()));
    form.show();
    find<QLineEdit>(&form, u"budgetCreateIncome"_s)->setText(u"900"_s);
    QTest::mouseClick(find<QPushButton>(&form, u"budgetCreateSubmit"_s), Qt::LeftButton);
    // Only the store knows about the budget that is already active, so this error comes later than
    // those of the form's own checks. Button and income must survive it, or the user would have to
    // start again.
    QTRY_COMPARE(form.error(), u"budget_error_active_exists"_s);
    QVERIFY(find<QPushButton>(&form, u"budgetCreateSubmit"_s)->isEnabled());
    QCOMPARE(find<QLineEdit>(&form, u"budgetCreateIncome"_s)->text(), u"900"_s);
    // The end cannot be put on the start's own day, and a start past the end moves it a month on.
    auto* start = find<QDateEdit>(&form, u"budgetStartDate"_s);
    auto* end = find<QDateEdit>(&form, u"budgetEndDate"_s);
    // Asking for the start's own day yields the day after it. Then the start goes three days past
    // the end, and the end jumps to 30 days after the new start.
    end->setDate(start->date());
    QCOMPARE(end->date(), start->date().addDays(1));
    start->setDate(end->date().addDays(3));
    QCOMPARE(end->date(), start->date().addDays(30));
}

void TestBudgetPage::showsTheActiveBudgetInBothWorkspaces() {
    Account account;
    const BudgetData personal = account.budget(account.personal, 1000);
    // Needs are allotted 500 of the 1000, so 600 is over by 100; savings are allotted 200 and get
    // just that, which meets the goal. Together they make the 800 in the middle of the donut.
    account.spend(account.personal, personal.id, u"Needs"_s, 600);
    account.spend(account.personal, personal.id, u"savings"_s, 200);
    const BudgetData business = account.budget(account.business, 12000, u"70/20/10"_s);
    // 1500 of 12000 is 12.5 percent, which the business view rounds to 13%.
    await(BudgetService(account.store.client()).updateBusinessBucket(u"growth"_s, business.id, 1500));
    account.spend(account.business, business.id, u"growth"_s, 100);

    auto shown = show(account.store.client(), account.personal);
    QTRY_VERIFY(shown->page->active());
    QWidget* page = shown->page;
    QTRY_VERIFY(find<QWidget>(page, u"budgetBody"_s));
    // No language is loaded in this test, so texts appear as their keys with the numbers filled
    // in.
    QCOMPARE(textOf(page, u"budgetBannerDays"_s), u"9 budget_of 30 budget_days_elapsed"_s);
    QCOMPARE(find<QLineEdit>(page, u"budgetIncomeField"_s)->text(), u"1000"_s);
    QVERIFY(find<QPushButton>(page, u"budgetRule_50/30/20"_s)->isChecked());
    QVERIFY(textOf(page, u"budgetTileShare_needs"_s).contains(u"50%"_s));
    // Needs overspent: red, with what it went over by.
    QWidget* needs = find<QWidget>(page, u"budgetUsage_needs"_s);
    // Searched inside the needs card, because label names such as budgetUsageFigures are used by
    // other usage cards too, and a search from the page would return the first match.
    QCOMPARE(textOf(needs, u"budgetExceeded"_s), u"budget_exceeded_by ₹100"_s);
    QCOMPARE(textOf(needs, u"budgetUsageFigures"_s), u"₹600 / ₹500"_s);
    QVERIFY(find<QWidget>(page, u"budgetGoalMet"_s));
    QCOMPARE(textOf(page, u"budgetDonutTotal"_s), u"₹800"_s);
    QVERIFY(!find<QWidget>(page, u"budgetHistory"_s)); // only the active budget

    // The business view of the same budget: its own tiles, nothing is sent.
    QTest::mouseClick(find<QPushButton>(page, u"budgetModeBusiness"_s), Qt::LeftButton);
    // Checked without waiting: the switch of view needs no answer from the store, so the new tiles
    // must be there once the click returns.
    QCOMPARE(shown->page->mode(), Budgetpage::Mode::Business);
    QVERIFY(find<QWidget>(page, u"budgetUsage_core"_s));
    QVERIFY(!find<QWidget>(page, u"budgetDonut"_s));

    auto other = show(account.store.client(), account.business);
    QTRY_VERIFY(other->page->active());
    QCOMPARE(other->page->active()->id, business.id);
    QCOMPARE(other->page->selectedRule(), u"70/20/10"_s);
    QTest::mouseClick(find<QPushButton>(other->page, u"budgetModeBusiness"_s), Qt::LeftButton);
    QVERIFY(textOf(find<QPushButton>(other->page, u"budgetTile_growth"_s), u"budgetTileShare_growth"_s)
                .contains(u"13%"_s));
    QCOMPARE(textOf(find<QWidget>(other->page, u"budgetUsage_growth"_s), u"budgetUsageFigures"_s),
             u"₹100 / ₹1,500"_s);
}

void TestBudgetPage::incomeChangeKeepsTheAmounts() {
    Account account;
    const BudgetData budget = account.budget(account.personal, 1000);
    auto shown = show(account.store.client(), account.personal);
    QTRY_VERIFY(shown->page->active());
    QTRY_VERIFY(find<QLineEdit>(shown->page, u"budgetIncomeField"_s));
    auto* field = find<QLineEdit>(shown->page, u"budgetIncomeField"_s);
    auto* confirm = find<QPushButton>(shown->page, u"budgetIncomeConfirm"_s);
    // Going into the field is enough to bring its confirm button.
    QVERIFY(confirm->isHidden());
    // A click gives a field the keyboard focus only in an active window, and it is the focus that
    // brings up the confirm button.
    shown->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&shown->window));
    QTest::mouseClick(field, Qt::LeftButton);
    QTRY_VERIFY(!confirm->isHidden());
    field->selectAll();
    QTest::keyClicks(field, u"0"_s);
    QVERIFY(!confirm->isHidden());
    // An income of 0 is refused without closing the edit: the button stays and the stored 1000 is
    // untouched.
    QTest::mouseClick(confirm, Qt::LeftButton); // 0 does nothing
    QVERIFY(!confirm->isHidden());
    QCOMPARE(account.column(budget.id, u"income"_s), 1000.0);

    field->selectAll();
    QTest::keyClicks(field, u"2000"_s);
    QTest::keyClick(field, Qt::Key_Return);
    // The needs stay at 500, which is now 25 percent of 2000 and no longer 50, so the budget fits
    // no preset and reads as Custom.
    QTRY_COMPARE(account.column(budget.id, u"income"_s), 2000.0);
    QTRY_COMPARE(shown->page->selectedRule(), u"Custom"_s);
    QCOMPARE(account.column(budget.id, u"needs_amount"_s), 500.0);
    QTRY_VERIFY(!shown->page->isLoading());
    // The chip is looked up inside the wait because the load after the save may replace the page's
    // body, which would leave an earlier pointer dangling.
    QTRY_VERIFY(find<QPushButton>(shown->page, u"budgetRule_Custom"_s) &&
                find<QPushButton>(shown->page, u"budgetRule_Custom"_s)->isChecked());
}

void TestBudgetPage::aLoadFadesInBehindTheAnimationSwitch_data() {
    QTest::addColumn<bool>("animations");
    QTest::addRow("animations on") << true;
    QTest::addRow("animations off") << false;
}

// A shown load's answer fades in over half a second; with animations off it shows at once. The
// fade is stepped by hand, so nothing here waits on the clock.
void TestBudgetPage::aLoadFadesInBehindTheAnimationSwitch() {
    QFETCH(bool, animations);
    // Set before the page exists, because its first load already uses the switch. The guard on the
    // next line also runs when a check fails, since a failed QVERIFY returns from the function.
    Navigator::setAnimationsEnabled(animations);
    const auto restore = qScopeGuard([] { Navigator::setAnimationsEnabled(false); });
    Account account;
    account.budget(account.personal);
    auto shown = show(account.store.client(), account.personal);
    QTRY_VERIFY(shown->page->active());
    auto* stack = find<QStackedWidget>(shown->page, u"budgetStates"_s);
    QVERIFY(stack);
    auto* fade = shown->page->findChild<QPropertyAnimation*>(u"budgetFade"_s);
    // With animations off the fade may be absent or merely stopped; what counts is that no opacity
    // effect is left on the stack.
    if (!animations) {
        QVERIFY(!fade || fade->state() == QAbstractAnimation::Stopped);
        QVERIFY(!stack->graphicsEffect());
        return;
    }
    QVERIFY(fade);
    QCOMPARE(fade->duration(), 500);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(stack->graphicsEffect());
    QVERIFY(effect);
    QCOMPARE(fade->targetObject(), effect);
    // Half of the 500 ms, so the opacity must lie strictly between hidden and full. No events run
    // between these checks, so the fade cannot move on by itself.
    fade->setCurrentTime(250);
    QVERIFY(effect->opacity() > 0.0 && effect->opacity() < 1.0);
    // At its end the effect leaves, so later paints go straight to the widgets.
    fade->setCurrentTime(500);
    // Reaching the end finishes the animation within the call, so the effect is gone without a
    // wait. Do not use the effect pointer past this point.
    QVERIFY(!stack->graphicsEffect());
}

void TestBudgetPage::failedReadShowsARetry() {
    Account account;
    account.budget(account.personal);
    // The client takes ownership of the backend; the plain pointer is kept only to set the flags
    // and is valid as long as the client is.
    auto* flaky = new FlakyBackend(account.store.backend());
    Client client{std::unique_ptr<Backend>(flaky)};
    // Has to be set before show(), because the page reads its budgets as it appears.
    flaky->failReads = true;
    auto shown = show(client, account.personal);
    QTRY_VERIFY(find<QWidget>(shown->page, u"budgetError"_s)->isVisible());
    QVERIFY(!shown->page->isLoading());
    QCOMPARE(find<ErrorView>(shown->page, u"budgetError"_s)->message(), u"connection lost"_s);
    QVERIFY(find<QWidget>(shown->page, u"budgetBack"_s)->isVisible());
    QVERIFY(!openSheet(&shown->window)); // a failed read is no empty workspace

    flaky->failReads = false;
    QTest::mouseClick(find<QPushButton>(shown->page, u"budgetRetry"_s), Qt::LeftButton);
    QTRY_VERIFY(shown->page->active());
    QTRY_VERIFY(find<QWidget>(shown->page, u"budgetBody"_s) &&
                find<QWidget>(shown->page, u"budgetBody"_s)->isVisible());
    // The page goes first, while client and store are both alive, so nothing of it can call into
    // them later; then the store is settled.
    shown.reset();
    account.store.settle();
}

void TestBudgetPage::failedRuleChangeIsReportedAndReloads() {
    Account account;
    const BudgetData budget = account.budget(account.personal);
    auto* flaky = new FlakyBackend(account.store.backend());
    Client client{std::unique_ptr<Backend>(flaky)};
    auto shown = show(client, account.personal);
    QTRY_VERIFY(find<QPushButton>(shown->page, u"budgetRule_70/20/10"_s));
    // Set only after the chips are there, so the page has loaded normally. Reads keep working,
    // which lets the reload after the failed save succeed.
    flaky->failUpdates = true;
    QTest::mouseClick(find<QPushButton>(shown->page, u"budgetRule_70/20/10"_s), Qt::LeftButton);
    QTRY_VERIFY(SnackBar::current(shown->page));
    QCOMPARE(SnackBar::current(shown->page)->text(), u"budget_save_failed"_s);
    // The reload puts the stored rule back on the chips.
    QTRY_VERIFY(!shown->page->isLoading());
    QTRY_COMPARE(shown->page->selectedRule(), u"50/30/20"_s);
    // Half of 1000 is still stored; the refused 70/20/10 would have made it 700.
    QCOMPARE(account.column(budget.id, u"needs_amount"_s), 500.0);
    shown.reset();
    account.store.settle();
}

void TestBudgetPage::customSaveKeepsTheSplit() {
    Account account;
    const BudgetData budget = account.budget(account.personal);
    // Moves 50 from needs to wants before the page loads. 450, 350 and the untouched 200 still add
    // up to the income but fit no preset, so the page opens on Custom. Saving must write these
    // amounts back and not a preset's.
    await(account.store.client()
              .from(u"budgets"_s)
              .update(QJsonObject{{u"needs_amount"_s, 450}, {u"wants_amount"_s, 350}})
              .eq(u"id"_s, budget.id)
              .execute());
    auto shown = show(account.store.client(), account.personal);
    QTRY_COMPARE(shown->page->selectedRule(), u"Custom"_s);
    QTRY_VERIFY(find<QPushButton>(shown->page, u"budgetSave"_s));
    QTest::mouseClick(find<QPushButton>(shown->page, u"budgetSave"_s), Qt::LeftButton);
    QTRY_VERIFY(SnackBar::current(shown->page));
    QCOMPARE(SnackBar::current(shown->page)->text(), u"budget_save_success"_s);
    QCOMPARE(account.column(budget.id, u"needs_amount"_s), 450.0);
    QCOMPARE(account.column(budget.id, u"wants_amount"_s), 350.0);
    QCOMPARE(account.column(budget.id, u"savings_amount"_s), 200.0);
}

// byAmount picks the field that is typed into; the other one follows. The calculated share has one
// decimal, as in 3000 of 12000 giving 25.0, while a typed share keeps its text, so 25 stays 25.
void TestBudgetPage::businessBucketSheet_data() {
    QTest::addColumn<double>("income");
    QTest::addColumn<double>("current");
    QTest::addColumn<bool>("byAmount");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("percent");
    QTest::newRow("opens with the bucket") << 12000.0 << 1500.0 << true << u""_s << u"1500"_s << u"12.5"_s;
    QTest::newRow("amount sets the share")
        << 12000.0 << 1500.0 << true << u"3000"_s << u"3000"_s << u"25.0"_s;
    QTest::newRow("share sets the amount") << 12000.0 << 1500.0 << false << u"25"_s << u"3000"_s << u"25"_s;
    // Without an income no share can be worked out, so it shows 0.0, but the typed 500 must still
    // be saved. The other way round, 40 percent of nothing gives the amount 0.
    QTest::newRow("no income keeps the share") << 0.0 << 0.0 << true << u"500"_s << u"500"_s << u"0.0"_s;
    QTest::newRow("no income, any share is 0") << 0.0 << 0.0 << false << u"40"_s << u"0"_s << u"40"_s;
}

void TestBudgetPage::businessBucketSheet() {
    QFETCH(double, income);
    QFETCH(double, current);
    QFETCH(bool, byAmount);
    QFETCH(QString, typed);
    QFETCH(QString, amount);
    QFETCH(QString, percent);
    // Starts at -1 so that a saved amount of 0 can be told from a save that was never called. The
    // callback holds it by reference, so it is declared before the sheet.
    double savedAmount = -1;
    // The opening share is worked out only for a positive income: 1500 of 12000 gives 12.5, and an
    // income of 0 gives 0 instead of a division by zero.
    BusinessBucketSheet sheet(u"growth"_s, income, current, income > 0 ? current / income * 100 : 0,
                              [&](double value, double) -> QCoro::Task<void> {
                                  savedAmount = value;
                                  co_return;
                              });
    sheet.show();
    QVERIFY(textOf(&sheet, u"bucketTitle"_s).contains(u"budget_growth"_s));
    sheet.setByAmount(byAmount);
    auto* field = find<QLineEdit>(&sheet, byAmount ? u"bucketAmount"_s : u"bucketPercent"_s);
    // An empty entry means that nothing is typed, and the row then checks the values the sheet
    // opened with.
    if (!typed.isEmpty()) {
        field->clear();
        QTest::keyClicks(field, typed);
    }
    QCOMPARE(find<QLineEdit>(&sheet, u"bucketAmount"_s)->text(), amount);
    QCOMPARE(find<QLineEdit>(&sheet, u"bucketPercent"_s)->text(), percent);
    QTest::mouseClick(find<QPushButton>(&sheet, u"bucketSave"_s), Qt::LeftButton);
    QTRY_COMPARE(savedAmount, amount.toDouble());
}

// One bucket sheet is saved twice, first against a failing store and then against a working one.
// The first attempt must leave the sheet usable, or the second could not succeed without typing
// the amount again.
void TestBudgetPage::bucketSaveWritesAndFailureStays() {
    Account account;
    const BudgetData budget = account.budget(account.personal, 12000);
    auto* flaky = new FlakyBackend(account.store.backend());
    Client client{std::unique_ptr<Backend>(flaky)};
    auto shown = show(client, account.personal);
    QTRY_VERIFY(find<QPushButton>(shown->page, u"budgetModeBusiness"_s));
    QTest::mouseClick(find<QPushButton>(shown->page, u"budgetModeBusiness"_s), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>(shown->page, u"budgetTile_core"_s), Qt::LeftButton);
    QTRY_VERIFY(openSheet(&shown->window));
    auto* sheet = qobject_cast<BusinessBucketSheet*>(openSheet(&shown->window)->content());
    QVERIFY(sheet);
    auto* field = find<QLineEdit>(sheet, u"bucketAmount"_s);
    field->clear();
    QTest::keyClicks(field, u"2400"_s);

    flaky->failUpdates = true;
    QTest::mouseClick(find<QPushButton>(sheet, u"bucketSave"_s), Qt::LeftButton);
    // The message is looked for on the sheet, where the user is, and not on the page behind it.
    QTRY_VERIFY(SnackBar::current(sheet));
    QCOMPARE(SnackBar::current(sheet)->text(), u"budget_error_generic"_s);
    QVERIFY(openSheet(&shown->window));
    QVERIFY(find<QPushButton>(sheet, u"bucketSave"_s)->isEnabled());
    QCOMPARE(field->text(), u"2400"_s);

    flaky->failUpdates = false;
    QTest::mouseClick(find<QPushButton>(sheet, u"bucketSave"_s), Qt::LeftButton);
    QTRY_VERIFY(!openSheet(&shown->window));
    // The sheet closes after the save has succeeded, so the column can be read at once. The page's
    // own copy of the budget may follow later and is waited for.
    QCOMPARE(account.column(budget.id, u"core_amount"_s), 2400.0);
    QTRY_COMPARE(shown->page->active()->coreAmount, 2400.0);
    shown.reset();
    account.store.settle();
}

void TestBudgetPage::historyAndDeletion() {
    Account account;
    const BudgetData active = account.budget(account.personal, 1000);
    // The inner call stores the ended budget first and returns its id, to which the expense of 10
    // is then booked.
    account.spend(account.personal, account.oldBudget(active), u"wants"_s, 10);
    auto shown = show(account.store.client(), account.personal);
    QTRY_VERIFY(find<QWidget>(shown->page, u"budgetHistory"_s));
    QCOMPARE(textOf(shown->page, u"budgetHistoryCount"_s), u"1 budget_plan_singular"_s);
    QWidget* card = find<QWidget>(shown->page, u"budgetHistoryCard"_s);
    // Income 0 with spending: 0 % and red.
    QCOMPARE(textOf(card, u"budgetHistoryShare"_s), u"0%"_s);
    QVERIFY(card->property("over").toBool());

    // Deleting the active budget from the header: the message, the empty state with every budget
    // in its history, and the create sheet.
    QTest::mouseClick(find<QWidget>(shown->page, u"budgetDelete"_s), Qt::LeftButton);
    QPushButton* yes = nullptr;
    // The dialog may appear after the click returns, so the search is repeated inside the wait and
    // its result kept for the next click.
    QTRY_VERIFY((yes = shown->window.findChild<QPushButton*>(u"dialogConfirm"_s)) && yes->isVisible());
    QTest::mouseClick(yes, Qt::LeftButton);
    QTRY_VERIFY(SnackBar::current(shown->page));
    QCOMPARE(SnackBar::current(shown->page)->text(), u"budget_deleted"_s);
    QTRY_VERIFY(find<QWidget>(shown->page, u"budgetEmpty"_s)->isVisible());
    QVERIFY(!shown->page->active());
    QTRY_VERIFY(openSheet(&shown->window));
    QWidget* empty = find<QWidget>(shown->page, u"budgetEmpty"_s);
    // Only the ended budget is left to count; the deleted one must not turn up in the history.
    QTRY_COMPARE(textOf(empty, u"budgetHistoryCount"_s), u"1 budget_plan_singular"_s);
}

// The card goes only if the user confirms and the store agrees; the rows cover a refusal by each
// of them.
void TestBudgetPage::historySwipe_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("storeRefuses");
    QTest::addColumn<bool>("gone");
    QTest::addRow("cancelled") << false << false << false;
    QTest::addRow("deleted") << true << false << true;
    QTest::addRow("refused by the store") << true << true << false;
}

// A history card swiped toward the start asks first, without the header's warning line; it goes
// only once the store has let the budget go, and the rest of the page is not read again.
void TestBudgetPage::historySwipe() {
    QFETCH(bool, yes);
    QFETCH(bool, storeRefuses);
    QFETCH(bool, gone);
    Account account;
    const BudgetData active = account.budget(account.personal, 1000);
    const QString old = account.oldBudget(active);
    auto* flaky = new FlakyBackend(account.store.backend());
    Client client{std::unique_ptr<Backend>(flaky)};
    // Only deletes fail, so the page loads its history as usual and the refusal comes after the
    // confirmation.
    flaky->failDeletes = storeRefuses;
    auto shown = show(client, account.personal);
    SwipeRow* row = nullptr;
    QTRY_VERIFY((row = find<SwipeRow>(shown->page, u"budgetHistorySwipe"_s)) && row->isVisible());
    QCOMPARE(row->property("budgetId").toString(), old);
    // Kept to be compared at the end: finding the same object again proves that the body was not
    // rebuilt.
    QWidget* body = find<QWidget>(shown->page, u"budgetBody"_s);

    // Starts 30 pixels inside the right edge and moves 160 to the left, which is toward the start
    // in a left-to-right layout. The row then stays open until the dialog is answered.
    dragBy(row, QPoint(row->width() - 30, row->height() / 2), QPoint(-160, 0));
    QVERIFY(row->isAwaitingConfirmation());
    QVERIFY(row->background()->isVisible());
    auto* box = shown->window.findChild<QMessageBox*>(u"confirmDialog"_s);
    QTRY_VERIFY(box && box->isVisible());
    QCOMPARE(box->text(), u"budget_delete_confirm_prefix \"Old\"?"_s);
    QTest::mouseClick(box->findChild<QPushButton*>(yes ? u"dialogConfirm"_s : u"dialogCancel"_s),
                      Qt::LeftButton);
    if (gone) {
        // With its one card gone, the history section disappears too. The row pointer is not
        // touched in this branch, since its widget may have been deleted.
        QTRY_VERIFY(!find<QWidget>(shown->page, u"budgetHistory"_s));
        QCOMPARE(shown->page->allBudgets().size(), 1);
        QCOMPARE(account.column(old, u"income"_s), -1.0);
        QVERIFY(!SnackBar::current(shown->page));
    } else {
        // A QPointer turns null when its widget is deleted, so the check at the end of this branch
        // shows that this very card slid back and was not replaced by a new one.
        QPointer<SwipeRow> kept(row);
        QTRY_COMPARE(row->offset(), 0);
        QVERIFY(!row->isAwaitingConfirmation());
        QCOMPARE(account.column(old, u"income"_s), 0.0);
        QCOMPARE(shown->page->allBudgets().size(), 2);
        // A missing snack bar counts as an empty text, so one comparison covers both rows:
        // cancelling says nothing, a refusal by the store is reported.
        QCOMPARE(SnackBar::current(shown->page) ? SnackBar::current(shown->page)->text() : QString(),
                 storeRefuses ? u"budget_delete_failed"_s : QString());
        QVERIFY(kept);
    }
    // No reload: the active budget's body was never taken down for the loading state.
    QVERIFY(!shown->page->isLoading());
    QCOMPARE(shown->page->active()->id, active.id);
    if (!gone)
        QCOMPARE(find<QWidget>(shown->page, u"budgetBody"_s), body);
    shown.reset();
    account.store.settle();
}

// The category tabs change only the examples below them, the mode switch draws its change over
// time, and neither moves the page from where it was scrolled to.
void TestBudgetPage::modeAndTabsChangeInPlace() {
    Navigator::setAnimationsEnabled(true);
    const auto restore = qScopeGuard([] { Navigator::setAnimationsEnabled(false); });
    Account account;
    account.budget(account.personal);
    auto shown = show(account.store.client(), account.personal);
    // The lower window makes the content overflow, so there is something to scroll. The wait for a
    // range of 300 matters because setValue() would cut the position to a smaller maximum.
    shown->window.resize(900, 600);
    QTRY_VERIFY(shown->page->active());
    QScrollArea* body = nullptr;
    QTRY_VERIFY((body = find<QScrollArea>(shown->page, u"budgetBody"_s)) && body->isVisible());
    QScrollBar* scroll = body->verticalScrollBar();
    QTRY_VERIFY(scroll->maximum() >= 300);
    scroll->setValue(300);

    auto* wants = find<QPushButton>(shown->page, u"budgetCategoryTab_Wants"_s);
    // The fill at full opacity. While it is still coming in, the style sheet holds another value,
    // so finding this text means that the change has finished.
    const QString teal = u"background: rgba(26, 107, 107, 255)"_s;
    QTest::mouseClick(wants, Qt::LeftButton);
    QCOMPARE(shown->page->selectedCategory(), u"Wants"_s);
    QVERIFY(!wants->styleSheet().contains(teal)); // the fill comes in over time
    QTRY_VERIFY(wants->styleSheet().contains(teal));
    QVERIFY(!find<QPushButton>(shown->page, u"budgetCategoryTab_Needs"_s)->styleSheet().contains(teal));
    // The same scroll area at the same position: changing the tab has replaced only the examples.
    QCOMPARE(find<QScrollArea>(shown->page, u"budgetBody"_s), body);
    QCOMPARE(scroll->value(), 300);
    QVERIFY(ShownTexts::of(find<QWidget>(shown->page, u"budgetCategoryChips"_s))
                .join(u' ')
                .contains(u"budget_cat_shopping"_s));

    auto* modes = find<BudgetModeSwitch>(shown->page, u"budgetModeSwitch"_s);
    QVERIFY(modes);
    QTest::mouseClick(find<QPushButton>(modes, u"budgetModeBusiness"_s), Qt::LeftButton);
    QCOMPARE(shown->page->mode(), Budgetpage::Mode::Business);
    // Right after the click the switch must still be on its way; a share of 1 means that it has
    // arrived at the chosen side.
    QVERIFY(modes->shownShare() < 1);
    QTRY_COMPARE(modes->shownShare(), 1.0);
    QVERIFY(find<QPushButton>(modes, u"budgetModeBusiness"_s)->graphicsEffect()->isEnabled());
    QVERIFY(!find<QPushButton>(modes, u"budgetModePersonal"_s)->graphicsEffect()->isEnabled());
    // The business view, at the same place of the page.
    QTRY_VERIFY(find<QWidget>(shown->page, u"budgetTile_core"_s));
    QVERIFY(!find<QWidget>(shown->page, u"budgetCategoryChips"_s));
    // Changing the mode builds the body anew, so the scroll area is looked up again and the old
    // pointers are left alone.
    auto* rebuilt = find<QScrollArea>(shown->page, u"budgetBody"_s);
    // The business view may be shorter than the personal one, so the position is 300 or the
    // furthest it can scroll. The last check rules out a range of 0, with which the comparison
    // would hold without proving anything.
    QTRY_COMPARE(rebuilt->verticalScrollBar()->value(),
                 std::min(300, rebuilt->verticalScrollBar()->maximum()));
    QVERIFY(rebuilt->verticalScrollBar()->value() > 0);
}

// The wide sizes test the translated texts, and the narrow Arabic one also tests that they fit.
void TestBudgetPage::readsInTheLanguage_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QSize>("size");
    QTest::addRow("Hindi, wide") << u"hi"_s << QSize(1100, 720);
    QTest::addRow("Arabic, wide") << u"ar"_s << QSize(1440, 900);
    QTest::addRow("Arabic, narrow") << u"ar"_s << QSize(420, 800);
}

// Every text of the page comes from the shown language's table, the rule chips included, with the
// language's digits; the page mirrors in Arabic and fits a narrow window without a sideways scroll.
void TestBudgetPage::readsInTheLanguage() {
    QFETCH(QString, code);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    // The preferences live in a temporary folder, so choosing a language here leaves the settings
    // of the machine alone.
    DevicePreferences prefs(dir.filePath(u"preferences.ini"_s));
    LangService::reset();
    LangService::setPreferences(&prefs);
    await(LangService::setLanguage(code));
    // Applied to the whole application before the page is built, which is how the page comes to be
    // mirrored.
    QGuiApplication::setLayoutDirection(LangService::direction(code));
    // Declared after the preferences, so it runs before they are destroyed. The inner block ends
    // first, so page and account are gone before the language is reset.
    const auto restore = qScopeGuard([] {
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        LangService::reset();
    });
    {
        Account account;
        account.budget(account.personal, 50000);
        auto shown = show(account.store.client(), account.personal);
        shown->window.resize(size);
        QTRY_VERIFY(shown->page->active());
        QTRY_VERIFY(find<QWidget>(shown->page, u"budgetBody"_s));
        QCOMPARE(shown->page->isRightToLeft(), code == u"ar"_s);
        // The budget's own name is the user's and the header names the brand; "K" is a single letter
        // the check leaves alone.
        const QStringList latin =
            ShownTexts::withLatinWords(ShownTexts::of(shown->page), {u"March"_s, u"TALLYROW"_s});
        QVERIFY2(latin.isEmpty(), qPrintable(latin.join(u" | "_s)));
        const QString split = find<QPushButton>(shown->page, u"budgetRule_50/30/20"_s)->text();
        // The rule's name remains 50/30/20 in code and in the object name; only its shown text
        // takes the digits of the language.
        QCOMPARE(split, LangService::withDigitsOf(u"50/30/20"_s, LangService::locale()));
        QCOMPARE(find<QPushButton>(shown->page, u"budgetRule_Custom"_s)->text(),
                 LangService::t(u"budget_rule_custom"_s));
        auto* body = find<QScrollArea>(shown->page, u"budgetBody"_s);
        // Until the layout has run, the content has no width and a hidden scroll bar would prove
        // nothing.
        QTRY_VERIFY(body->widget()->width() > 0);
        QTRY_VERIFY2(!body->horizontalScrollBar()->isVisible(),
                     qPrintable(u"content %1 px in %2 px"_s.arg(body->widget()->minimumSizeHint().width())
                                    .arg(body->viewport()->width())));
        account.store.settle();
    }
}

// Supplies main() with the QApplication that widgets need. The moc file is included below because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestBudgetPage)
#include "tst_budget_page.moc"
