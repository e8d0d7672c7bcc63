#include "Pages/planning/goals/goal_sheet.h"
#include "Pages/planning/goals/goals.h"
#include "Pages/planning/goals/gradient_progress_bar.h"
#include "Pages/planning/goals/tap_scale_card.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/navigator.h"
#include "platform/ui/snack_bar.h"
#include "services/auth_services.h"
#include "services/lang_service.h"
#include "services/planning/goals_service.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/manual_clock.h"
#include "support/test_backend.h"

#include <ctime>
#include <memory>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Account {
    TestBackend store;
    qint64 personal = 0;
    qint64 business = 0;
    Account() {
        store.signUp(u"ada@example.com"_s);
        await(Auth_Services().ensureWorkspaces());
        const auto ids = WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces()));
        personal = ids.value(u"personal"_s);
        business = ids.value(u"business"_s);
    }
};

template <class W>
W* ofGoal(QWidget* page, const QString& name, const QString& id) {
    for (W* widget : page->findChildren<W*>(name)) {
        if (widget->property("goalId").toString() == id)
            return widget;
    }
    return nullptr;
}

QStringList titlesIn(QWidget* section) {
    QStringList titles;
    if (!section)
        return titles;
    for (TapScaleCard* card : section->findChildren<TapScaleCard*>(u"goalCard"_s))
        titles << card->accessibleName();
    return titles;
}

} // namespace

class TestGoalsPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        qputenv("TZ", "Europe/Berlin");
        tzset();
        LangService::reset();
        await(LangService::load(u"en"_s));
    }

    // Each workspace shows its own goals; money added in the dialog completes a goal, moves it to the
    // completed section and says so once.
    void contributionCompletesAGoalInEachWorkspace_data() {
        QTest::addColumn<bool>("business");
        QTest::addRow("personal") << false;
        QTest::addRow("business") << true;
    }
    void contributionCompletesAGoalInEachWorkspace() {
        QFETCH(bool, business);
        Account account;
        const qint64 ws = business ? account.business : account.personal;
        const qint64 other = business ? account.personal : account.business;
        const GoalsService service;
        const Goal bike = await(service.createGoal(ws, u"Bike"_s, 100, std::nullopt));
        await(service.createGoal(other, u"Elsewhere"_s, 50, std::nullopt));
        ManualClock clock(QDateTime(QDate(2026, 3, 28), QTime(9, 0)));

        Goals page(ws, GoalsService(), clock);
        page.resize(800, 900);
        page.show();
        QTRY_VERIFY(!page.isLoading());
        QCOMPARE(page.findChild<QLabel*>(u"goalsCount"_s)->text(), u"1 goal"_s);
        QCOMPARE(titlesIn(page.findChild<QWidget*>(u"goalsActiveSection"_s)), QStringList{u"Bike"_s});
        QVERIFY(!page.findChild<QWidget*>(u"goalsCompletedSection"_s));

        // Nothing or zero sends nothing.
        for (const QString& typed : {QString(), u"0.00"_s}) {
            ofGoal<TapScaleCard>(&page, u"goalAddMoney"_s, bike.id())->click();
            QTRY_VERIFY(page.findChild<QDialog*>(u"goalAddMoneyDialog"_s));
            auto* dialog = page.findChild<QDialog*>(u"goalAddMoneyDialog"_s);
            dialog->findChild<QLineEdit*>(u"goalAddMoneyAmount"_s)->setText(typed);
            dialog->findChild<QPushButton*>(u"goalAddMoneyConfirm"_s)->click();
            QTRY_COMPARE(SnackBar::current(&page) ? SnackBar::current(&page)->text() : QString(),
                         u"Please enter a valid amount"_s);
            QTRY_VERIFY(!page.findChild<QDialog*>(u"goalAddMoneyDialog"_s));
            SnackBar::current(&page)->dismiss();
        }
        QCOMPARE(page.goals().first().currentAmount(), 0.0);

        for (const QString& typed : {u"40"_s, u"60"_s}) {
            ofGoal<TapScaleCard>(&page, u"goalAddMoney"_s, bike.id())->click();
            QTRY_VERIFY(page.findChild<QDialog*>(u"goalAddMoneyDialog"_s));
            auto* dialog = page.findChild<QDialog*>(u"goalAddMoneyDialog"_s);
            QTest::keyClicks(dialog->findChild<QLineEdit*>(u"goalAddMoneyAmount"_s), typed);
            dialog->findChild<QPushButton*>(u"goalAddMoneyConfirm"_s)->click();
            QTRY_COMPARE(page.goals().first().currentAmount(), typed == u"40"_s ? 40.0 : 100.0);
        }
        QVERIFY(page.goals().first().isCompleted());
        QTRY_COMPARE(titlesIn(page.findChild<QWidget*>(u"goalsCompletedSection"_s)), QStringList{u"Bike"_s});
        QVERIFY(!page.findChild<QWidget*>(u"goalsActiveSection"_s));
        QVERIFY(!ofGoal<TapScaleCard>(&page, u"goalAddMoney"_s, bike.id()));
        QVERIFY(SnackBar::current(&page));
        QCOMPARE(SnackBar::current(&page)->text(), u"🎉 \"Bike\" completed! Well done!"_s);
        QCOMPARE(page.findChild<QLabel*>(u"goalsActiveCount"_s)->text(), u"0"_s);
        QCOMPARE(page.findChild<QLabel*>(u"goalsCompletedCount"_s)->text(), u"1"_s);

        // The other workspace's goal shows once the page moves there.
        page.setWorkspaceId(other);
        QTRY_VERIFY(!page.isLoading());
        QCOMPARE(titlesIn(page.findChild<QWidget*>(u"goalsActiveSection"_s)), QStringList{u"Elsewhere"_s});
        account.store.settle();
    }

    // The bar moves from what it shows to the clamped progress; a changed goal's bar goes on from
    // where it was rather than from empty.
    void progressBarAnimatesToTheClampedProgress_data() {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("drawn");
        QTest::addRow("inside") << 0.45 << 0.45;
        QTest::addRow("above one") << 1.7 << 1.0;
        QTest::addRow("below zero") << -0.2 << 0.0;
    }
    void progressBarAnimatesToTheClampedProgress() {
        QFETCH(double, progress);
        QFETCH(double, drawn);
        GradientProgressBar bar(0.2, Qt::red);
        bar.resize(200, 7);
        bar.show();
        QTRY_COMPARE(bar.fraction(), 0.2);
        bar.setProgress(progress, Qt::green);
        QCOMPARE(bar.target(), drawn);
        QVERIFY(qFuzzyCompare(bar.fraction() + 1, 1.2));
        QTRY_COMPARE(bar.fraction(), drawn);
    }

    // The action runs after the press has gone down and back; a burst of presses runs it once.
    void pressFeedbackRunsTheActionOnceAfterTheAnimation() {
        auto* content = new QLabel(u"Card"_s);
        TapScaleCard card(content, std::chrono::milliseconds(120), 0.97);
        card.resize(200, 80);
        card.show();
        int runs = 0;
        card.setAction([&runs] { ++runs; });
        card.click();
        QCOMPARE(runs, 0);
        QVERIFY(card.isAnimating());
        card.click();
        card.click();
        QTRY_VERIFY(!card.isAnimating());
        QCOMPARE(runs, 1);
        QCOMPARE(card.scale(), 1.0);
        card.click();
        QTRY_VERIFY(!card.isAnimating());
        QCOMPARE(runs, 2);

        // A press dragged away returns without running anything.
        QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(&card, QPoint(500, 500));
        QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(500, 500));
        QTRY_VERIFY(!card.isAnimating());
        QCOMPARE(runs, 2);
    }

    // Due colours count the local calendar days: today's deadline is never red, two days ahead
    // across the spring clock change (47 hours) is no longer "soon".
    void dueColoursByCalendarDays() {
        Account account;
        const GoalsService service;
        const QDate today(2026, 3, 28);
        struct Case {
            QString title;
            QDate deadline;
            QColor colour;
        };
        const QList<Case> cases{{u"Past"_s, today.addDays(-1), QColor(0xDC, 0x26, 0x26)},
                                {u"Today"_s, today, QColor(0xEA, 0x58, 0x0C)},
                                {u"Tomorrow"_s, today.addDays(1), QColor(0xEA, 0x58, 0x0C)},
                                {u"Later"_s, today.addDays(2), QColor(0x64, 0x74, 0x8B)}};
        QHash<QString, QString> ids;
        for (const Case& each : cases)
            ids.insert(each.title,
                       await(service.createGoal(account.personal, each.title, 100, each.deadline)).id());
        // Late in the evening, when a count of whole hours would call today's deadline overdue.
        ManualClock clock(QDateTime(today, QTime(23, 30)));
        Goals page(account.personal, GoalsService(), clock);
        page.show();
        QTRY_VERIFY(!page.isLoading());
        for (const Case& each : cases) {
            QWidget* row = ofGoal<QWidget>(&page, u"goalRow"_s, ids.value(each.title));
            QVERIFY2(row, qPrintable(each.title));
            auto* due = row->findChild<QLabel*>(u"goalDue"_s);
            QCOMPARE(due->property("dueColour").value<QColor>(), each.colour);
        }
        account.store.settle();
    }

    void sheetChecksItsFields_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("titleError");
        QTest::addColumn<QString>("amountError");
        QTest::addRow("all empty") << QString() << QString() << u"Title is required"_s
                                   << u"Amount is required"_s;
        QTest::addRow("blank title") << u"   "_s << u"100"_s << u"Title is required"_s << QString();
        QTest::addRow("zero") << u"Bike"_s << u"0"_s << QString() << u"Please enter a valid amount"_s;
        QTest::addRow("zero cents") << u"Bike"_s << u"0.00"_s << QString()
                                    << u"Please enter a valid amount"_s;
        QTest::addRow("letters") << u"Bike"_s << u"12a"_s << QString() << u"Please enter a valid amount"_s;
        QTest::addRow("three decimals")
            << u"Bike"_s << u"1.005"_s << QString() << u"Please enter a valid amount"_s;
        QTest::addRow("past the bound")
            << u"Bike"_s << u"1000000000001"_s << QString() << u"This amount is too large"_s;
        QTest::addRow("valid") << u" Bike "_s << u"250.75"_s << QString() << QString();
    }
    void sheetChecksItsFields() {
        QFETCH(QString, title);
        QFETCH(QString, amount);
        QFETCH(QString, titleError);
        QFETCH(QString, amountError);
        QString savedTitle;
        double savedTarget = 0;
        int saves = 0;
        GoalSheet sheet(
            std::nullopt,
            [&](QString t, double target, std::optional<QDate>) -> QCoro::Task<void> {
                savedTitle = t;
                savedTarget = target;
                ++saves;
                co_return;
            },
            {}, QDate(2026, 3, 28));
        sheet.show();
        sheet.findChild<QLineEdit*>(u"goalTitleField"_s)->setText(title);
        sheet.findChild<QLineEdit*>(u"goalAmountField"_s)->setText(amount);
        sheet._submit();
        auto* titleLabel = sheet.findChild<QLabel*>(u"goalTitleError"_s);
        auto* amountLabel = sheet.findChild<QLabel*>(u"goalAmountError"_s);
        QCOMPARE(titleLabel->isVisible() ? titleLabel->text() : QString(), titleError);
        QCOMPARE(amountLabel->isVisible() ? amountLabel->text() : QString(), amountError);
        const bool valid = titleError.isEmpty() && amountError.isEmpty();
        QTRY_COMPARE(saves, valid ? 1 : 0);
        if (valid) {
            QCOMPARE(savedTitle, u"Bike"_s);
            QCOMPARE(savedTarget, 250.75);
        }
    }

    // Editing opens the exact stored target; saving untouched keeps it exact, and clearing the
    // deadline stores none.
    void editOpensTheExactTarget() {
        Account account;
        const GoalsService service;
        const Goal goal =
            await(service.createGoal(account.personal, u"Laptop"_s, 1234.56, QDate(2026, 6, 30)));
        ManualClock clock(QDateTime(QDate(2026, 3, 28), QTime(9, 0)));
        QWidget window;
        window.resize(800, 900);
        auto* page = new Goals(account.personal, GoalsService(), clock, &window);
        page->resize(800, 900);
        window.show();
        QTRY_VERIFY(!page->isLoading());
        page->_openGoalSheet(page->goals().first());
        QTRY_VERIFY(window.findChild<GoalSheet*>());
        auto* sheet = window.findChild<GoalSheet*>();
        QCOMPARE(sheet->findChild<QLineEdit*>(u"goalAmountField"_s)->text(), u"1234.56"_s);
        QVERIFY(!sheet->hasUnsavedInput());
        sheet->findChild<QAbstractButton*>(u"goalDeadlineClear"_s)->click();
        sheet->_submit();
        QTRY_VERIFY(!window.findChild<GoalSheet*>());
        const Goal stored = await(service.getGoals(account.personal)).first();
        QCOMPARE(stored.targetAmount(), 1234.56);
        QCOMPARE(stored.deadline(), std::nullopt);
        QCOMPARE(stored.currentAmount(), 0.0);
        QTRY_COMPARE(page->goals().first().deadline(), std::nullopt);
        account.store.settle();
    }
};

QTEST_MAIN(TestGoalsPage)
#include "tst_goals_page.moc"
