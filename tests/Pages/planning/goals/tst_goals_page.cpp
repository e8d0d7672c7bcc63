/*
 * Drives the goals page through its widgets against a test backend, then checks what its model,
 * labels and motion object report. Tests that need stored goals sign up an Account, write goals
 * for one of its workspaces, and only then build a page with a fixed clock, waiting for
 * isLoading() to turn false before they touch it. Motion, geometry and the sheet's field checks
 * are tested on objects built directly, without a backend. Results that arrive through coroutines
 * or animations are polled with the QTRY macros, while fades are stepped by hand where a moment in
 * the middle matters. Language, layout direction and the animation switch are shared by the whole
 * process, so tests that change them put them back with scope guards.
 */
#include "Pages/planning/goals/goal_card_delegate.h"
#include "Pages/planning/goals/goal_card_motion.h"
#include "Pages/planning/goals/goal_sheet.h"
#include "Pages/planning/goals/goals.h"
#include "Pages/planning/goals/goals_list_view.h"
#include "Pages/planning/goals/goals_model.h"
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
#include "support/shown_texts.h"
#include "support/stepped_animations.h"
#include "support/test_backend.h"

#include <ctime>
#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {

// A signed-in user with the ids of both workspaces. The steps depend on each other: the workspaces
// are ensured for the user just signed up, and the ids are read from the list that results. Tests
// declare it before the page or window, so the backend is destroyed after the widgets that talk to
// it.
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

// The titles of the list's goals under the open or the completed heading, in the order shown.
QStringList titlesIn(const Goals& page, bool completed) {
    QStringList titles;
    const GoalsModel* model = page.model();
    // Starts false, so a goal row counts only once its heading has been passed. With completed
    // set, the rows active heading, A, completed heading, B switch this to false, skip A, switch
    // it to true and take B.
    bool inPart = false;
    for (int row = 0; row < model->rowCount(); ++row) {
        switch (model->kindAt(row)) {
        case GoalsModel::Kind::ActiveHeading:
            inPart = !completed;
            break;
        case GoalsModel::Kind::CompletedHeading:
            inPart = completed;
            break;
        case GoalsModel::Kind::Goal:
            if (inPart)
                titles << model->index(row).data(Qt::AccessibleTextRole).toString();
            break;
        }
    }
    return titles;
}

// The rect is in viewport coordinates, because the list paints its cards and has no button widget
// to click. A failed QVERIFY returns from this helper only: no click is sent, and the calling test
// carries on with its next check.
void clickAt(const Goals& page, const QRect& rect) {
    QVERIFY(!rect.isEmpty());
    QTest::mouseClick(page.view()->viewport(), Qt::LeftButton, {}, rect.center());
}

// Returns as soon as confirm is clicked, without waiting for the contribution to be stored, so
// callers must poll for its effect. The goal has to be open and its card on screen, or there is no
// button rect to click.
void addMoneyThroughTheDialog(Goals& page, const QString& id, const QString& typed) {
    clickAt(page, page.view()->addMoneyRect(id));
    QTRY_VERIFY(page.findChild<QDialog*>(u"goalAddMoneyDialog"_s));
    auto* dialog = page.findChild<QDialog*>(u"goalAddMoneyDialog"_s);
    QTest::keyClicks(dialog->findChild<QLineEdit*>(u"goalAddMoneyAmount"_s), typed);
    dialog->findChild<QPushButton*>(u"goalAddMoneyConfirm"_s)->click();
}

// Goals written with one and the same creation time, so only the key orders them.
void insertGoalsAtOneInstant(qint64 workspace, int count, int completedEvery) {
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        // The test for a positive completedEvery comes first, so 0 means no completed goals
        // instead of a division by zero. With 120 goals and 4, the indexes 0, 4, up to 116 are
        // completed: 30 completed and 90 open.
        const bool completed = completedEvery > 0 && i % completedEvery == 0;
        // Dereferences the current session, so an Account must exist before this runs. Titles are
        // padded to three digits, as in "Goal 007", and an open goal's amount of i % 100 stays
        // between 0 and 99, below its target of 100.
        rows.append(QJsonObject{{u"user_id"_s, supabase().auth().currentSession()->user.id},
                                {u"workspace_id"_s, workspace},
                                {u"title"_s, u"Goal %1"_s.arg(i, 3, 10, QChar(u'0'))},
                                {u"target_amount"_s, 100},
                                {u"current_amount"_s, completed ? 100 : i % 100},
                                {u"status"_s, completed ? u"completed"_s : u"active"_s},
                                {u"created_at"_s, u"2026-03-01T08:00:00+00:00"_s}});
    }
    // Written straight to the table as one array, because the test needs to choose the status and
    // creation time of each row itself.
    await(supabase().from(u"goals"_s).insert(rows).execute());
}

} // namespace

// QTest runs the private slots, initTestCase first, and calls a test once for each row added by
// the slot of the same name ending in _data. A column's name and type must match the QFETCH that
// reads it.
class TestGoalsPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Fixes the time zone before any test makes a date, so results don't depend on the
        // machine. This zone moves its clocks forward on 29 March 2026, the day after the date the
        // tests use as today. tzset() makes the C library read the changed variable.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        // The tests compare against English literals, so this table has to be loaded before the
        // first page is built.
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
        // A goal the page must not show at first: it would turn "1 goal" into 2. It is later the
        // only one expected when the page moves to the other workspace.
        await(service.createGoal(other, u"Elsewhere"_s, 50, std::nullopt));
        ManualClock clock(QDateTime(QDate(2026, 3, 28), QTime(9, 0)));

        Goals page(ws, GoalsService(), clock);
        page.resize(800, 900);
        page.show();
        QTRY_VERIFY(!page.isLoading());
        QCOMPARE(page.findChild<QLabel*>(u"goalsCount"_s)->text(), u"1 goal"_s);
        QCOMPARE(titlesIn(page, false), QStringList{u"Bike"_s});
        QCOMPARE(titlesIn(page, true), QStringList());

        // Nothing or zero sends nothing.
        for (const QString& typed : {QString(), u"0.00"_s}) {
            clickAt(page, page.view()->addMoneyRect(bike.id()));
            QTRY_VERIFY(page.findChild<QDialog*>(u"goalAddMoneyDialog"_s));
            auto* dialog = page.findChild<QDialog*>(u"goalAddMoneyDialog"_s);
            dialog->findChild<QLineEdit*>(u"goalAddMoneyAmount"_s)->setText(typed);
            dialog->findChild<QPushButton*>(u"goalAddMoneyConfirm"_s)->click();
            // There may be no notice yet while this polls, so an empty string stands in for its
            // text and the null pointer is never followed.
            QTRY_COMPARE(SnackBar::current(&page) ? SnackBar::current(&page)->text() : QString(),
                         u"Please enter a valid amount"_s);
            // An error's notice carries a red dot, a success's a teal one.
            QVERIFY(SnackBar::current(&page)
                        ->findChild<QWidget*>(u"snackBarDot"_s)
                        ->styleSheet()
                        .contains(u"rgba(220, 38, 38, 255)"_s));
            // The closed dialog may go a little later than the click. The next round looks a
            // dialog up by the same name, so it must not find this one.
            QTRY_VERIFY(!page.findChild<QDialog*>(u"goalAddMoneyDialog"_s));
            // Both rounds expect the same text, so a notice left standing would satisfy the second
            // round before its own had appeared.
            SnackBar::current(&page)->dismiss();
        }
        QCOMPARE(page.goals().first().currentAmount(), 0.0);

        addMoneyThroughTheDialog(page, bike.id(), u"40"_s);
        QTRY_COMPARE(page.goals().first().currentAmount(), 40.0);
        // 40 of 100 leaves the goal open, so its card stays at full opacity. cardOpacity() also
        // tells the motion which state the card is in, so the flag passed must match the goal's
        // real state or a fade would start.
        QTRY_COMPARE(page.motion()->cardOpacity(bike.id(), false), 1.0);
        {
            // The completing card fades to its completed opacity, seen at moments of the fade.
            addMoneyThroughTheDialog(page, bike.id(), u"60"_s);
            // Put in place once the confirm click has been sent, so the fade that follows moves
            // only by the step() calls below. The block's end lets go of it, and the later waits
            // run on normal time again.
            SteppedAnimations animations;
            QTRY_COMPARE(page.goals().first().currentAmount(), 100.0);
            QTRY_VERIFY(page.motion()->fadeOf(bike.id()));
            QCOMPARE(page.motion()->cardOpacity(bike.id(), true), 1.0);
            // The fade lasts 300 ms. At 150 ms the opacity is only required to lie strictly
            // between 1.0 and 0.8, since the exact value depends on the easing. The next step
            // brings the total to 350 ms, past the end, where the animation must also be gone.
            animations.step(150);
            const double halfway = page.motion()->cardOpacity(bike.id(), true);
            QVERIFY2(halfway < 1.0 && halfway > 0.8, qPrintable(QString::number(halfway)));
            animations.step(200);
            QCOMPARE(page.motion()->cardOpacity(bike.id(), true), 0.8);
            QVERIFY(!page.motion()->fadeOf(bike.id()));
        }
        QVERIFY(page.goals().first().isCompleted());
        QTRY_COMPARE(titlesIn(page, true), QStringList{u"Bike"_s});
        QCOMPARE(titlesIn(page, false), QStringList());
        // A completed goal takes no more money, so its card has no button and the rect is null.
        QVERIFY(page.view()->addMoneyRect(bike.id()).isNull());
        QVERIFY(SnackBar::current(&page));
        QCOMPARE(SnackBar::current(&page)->text(), u"🎉 \"Bike\" completed! Well done!"_s);
        QVERIFY(SnackBar::current(&page)
                    ->findChild<QWidget*>(u"snackBarDot"_s)
                    ->styleSheet()
                    .contains(u"rgba(47, 93, 85, 255)"_s));
        QCOMPARE(page.findChild<QLabel*>(u"goalsActiveCount"_s)->text(), u"0"_s);
        QCOMPARE(page.findChild<QLabel*>(u"goalsCompletedCount"_s)->text(), u"1"_s);

        // The other workspace's goal shows once the page moves there.
        page.setWorkspaceId(other);
        // setWorkspaceId() has to have started loading by the time it returns; otherwise this wait
        // could end at once, on the list of the workspace just left.
        QTRY_VERIFY(!page.isLoading());
        QCOMPARE(titlesIn(page, false), QStringList{u"Elsewhere"_s});
        account.store.settle();
    }

    // The bar moves from what it shows to the clamped progress; a changed goal's bar goes on from
    // where it was rather than from empty, and a bar shown the first time starts empty.
    void progressBarAnimatesToTheClampedProgress_data() {
        // The progress handed in and the fraction the bar should come to rest at. The rows lie
        // inside the range, above it and below it.
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("drawn");
        QTest::addRow("inside") << 0.45 << 0.45;
        QTest::addRow("above one") << 1.7 << 1.0;
        QTest::addRow("below zero") << -0.2 << 0.0;
    }
    void progressBarAnimatesToTheClampedProgress() {
        QFETCH(double, progress);
        QFETCH(double, drawn);
        GoalCardMotion motion(std::chrono::milliseconds(120), 0.97, std::chrono::milliseconds(700));
        // barFraction() both sets the bar's target and returns what is drawn now. The first call
        // for an id therefore gives 0.0 and starts the move, and the polling below repeats the
        // same target, which must not restart it or 0.2 would never be reached.
        QCOMPARE(motion.barFraction(u"g"_s, 0.2), 0.0);
        QTRY_COMPARE(motion.barFraction(u"g"_s, 0.2), 0.2);
        // The call that brings the new progress still returns the old 0.2, so the bar doesn't
        // jump. One is added to both sides because qFuzzyCompare works with a relative tolerance
        // and is poorly suited to values near zero.
        QVERIFY(qFuzzyCompare(motion.barFraction(u"g"_s, progress) + 1, 1.2));
        // The target is already clamped when the move starts: 1.7 gives 1.0 and -0.2 gives 0.0.
        // The bar then travels there from 0.2, upwards or downwards.
        QCOMPARE(motion.barTarget(u"g"_s), drawn);
        QTRY_COMPARE(motion.barFraction(u"g"_s, progress), drawn);
        // Another goal's bar is its own.
        QCOMPARE(motion.barFraction(u"h"_s, 0.5), 0.0);
    }

    // A card that becomes completed fades from full to the completed opacity, one that reopens
    // fades back, and a change halfway turns back from where the fade is; a card first seen
    // completed, or any change with animations off, shows its opacity at once.
    void completionFadesTheCard_data() {
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::addColumn<bool>("animated");
        // When set, the card first heads for the "after" state and is sent back to "before" in the
        // middle of the fade.
        QTest::addColumn<bool>("turnBackHalfway");
        QTest::addRow("completes") << false << true << true << false;
        QTest::addRow("reopens") << true << false << true << false;
        QTest::addRow("completes, then reopens halfway") << false << true << true << true;
        QTest::addRow("completes, animations off") << false << true << false << false;
    }
    void completionFadesTheCard() {
        QFETCH(bool, before);
        QFETCH(bool, after);
        QFETCH(bool, animated);
        QFETCH(bool, turnBackHalfway);
        // The switch is global, and a failed check returns from the test early. The guard turns it
        // on again on every way out, so later tests still see animations.
        Navigator::setAnimationsEnabled(animated);
        const auto restore = qScopeGuard([] { Navigator::setAnimationsEnabled(true); });
        const auto rest = [](bool completed) { return completed ? 0.8 : 1.0; };
        GoalCardMotion motion(std::chrono::milliseconds(120), 0.97, std::chrono::milliseconds(700));
        const QString id = u"g"_s;
        // The first round introduces the card in its earlier state, because a card seen for the
        // first time never fades. The second shows that asking again with the same state starts
        // nothing.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(motion.cardOpacity(id, before), rest(before));
            QVERIFY(!motion.fadeOf(id));
        }
        // The changed flag is what starts the fade. The value returned is still the old resting
        // opacity, 1.0 for a goal being completed, unless animations are off; then it is the new
        // one at once and there is no fade object.
        const double started = motion.cardOpacity(id, after);
        QVariantAnimation* fade = motion.fadeOf(id);
        if (!animated) {
            QVERIFY(!fade);
            QCOMPARE(started, rest(after));
            return;
        }
        QVERIFY(fade);
        QCOMPARE(started, rest(before));
        QCOMPARE(fade->duration(), 300);
        // Moves the fade to half of its 300 ms by hand. No events are processed between here and
        // the comparison with halfway below, so the animation cannot move on by itself in between.
        fade->setCurrentTime(150);
        const double halfway = motion.cardOpacity(id, after);
        QVERIFY2(halfway > 0.8 && halfway < 1.0, qPrintable(QString::number(halfway)));
        // Another goal's card is its own, and a goal loaded completed does not fade.
        QCOMPARE(motion.cardOpacity(u"h"_s, true), 0.8);
        QVERIFY(!motion.fadeOf(u"h"_s));
        double end = rest(after);
        if (turnBackHalfway) {
            // Turning back must begin at the opacity now shown, or the card would flicker. The
            // fade is looked up again afterwards, since the turn may have put another animation in
            // place of the one held so far.
            QCOMPARE(motion.cardOpacity(id, before), halfway);
            fade = motion.fadeOf(id);
            QVERIFY(fade);
            end = rest(before);
        }
        // Reaching the full duration finishes the animation and fadeOf() then gives null, so the
        // pointer is not used past this line.
        fade->setCurrentTime(fade->duration());
        // Asks with the state given last. Passing the other one would count as a further change
        // and start a new fade.
        QCOMPARE(motion.cardOpacity(id, !turnBackHalfway ? after : before), end);
        QVERIFY(!motion.fadeOf(id));
    }

    // The action runs after the press has gone down and back; a burst of presses runs it once.
    void pressFeedbackRunsTheActionOnceAfterTheAnimation() {
        auto* content = new QLabel(u"Card"_s);
        TapScaleCard card(content, std::chrono::milliseconds(120), 0.97);
        card.resize(200, 80);
        card.show();
        int runs = 0;
        card.setAction([&runs] { ++runs; });
        // The click only starts the press animation, so the count is still 0 right after it. The
        // two clicks that follow arrive while the card is animating and add nothing, which leaves
        // one run when it comes to rest at scale 1.0.
        card.click();
        QCOMPARE(runs, 0);
        QVERIFY(card.isAnimating());
        card.click();
        card.click();
        QTRY_VERIFY(!card.isAnimating());
        QCOMPARE(runs, 1);
        QCOMPARE(card.scale(), 1.0);
        // Clicks are swallowed only while a press is playing; once the card is at rest, a new
        // click runs the action again.
        card.click();
        QTRY_VERIFY(!card.isAnimating());
        QCOMPARE(runs, 2);

        // A press dragged away returns without running anything.
        QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(10, 10));
        // The card is 200 by 80, so this point lies well outside it.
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
        // The day before the clocks go forward in the zone set by initTestCase. From this midnight
        // to the one two days later is 24 + 23 = 47 hours, and 47 / 24 in whole numbers is 1,
        // which would wrongly colour "Later" like "Tomorrow". Counting dates gives 2.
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
        // Ids are kept by title so that each case finds its goal whatever order the list shows
        // them in.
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
            const Goal* goal = page.model()->goalById(ids.value(each.title));
            QVERIFY2(goal, qPrintable(each.title));
            // Today comes from the model, which follows the page's clock, so the colours don't
            // depend on the day the test is run.
            QCOMPARE(GoalCardDelegate::dueColour(*goal, page.model()->today()), each.colour);
        }
        account.store.settle();
    }

    // Every way to a goal's actions, with the mouse and the keyboard, on the painted list: each
    // reaches its own action once, after the press has played.
    void listInteractions_data() {
        // Both columns are keys for the if chains in the test: one picks the gesture, the other
        // the result to check. An action without a branch does nothing, so a new row needs its
        // branch as well.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("expected");
        QTest::addRow("click the card") << u"clickCard"_s << u"sheet"_s;
        QTest::addRow("burst of clicks") << u"burst"_s << u"sheet"_s;
        QTest::addRow("click add money") << u"clickAddMoney"_s << u"addMoney"_s;
        QTest::addRow("Enter") << u"enter"_s << u"sheet"_s;
        QTest::addRow("plus key") << u"plus"_s << u"addMoney"_s;
        QTest::addRow("Delete key") << u"delete"_s << u"confirm"_s;
        QTest::addRow("swipe toward the start") << u"swipe"_s << u"confirm"_s;
        QTest::addRow("short drag") << u"shortDrag"_s << u"nothing"_s;
        QTest::addRow("press dragged off") << u"dragOff"_s << u"nothing"_s;
        QTest::addRow("menu edit") << u"menuEdit"_s << u"sheet"_s;
        QTest::addRow("menu add money") << u"menuAddMoney"_s << u"addMoney"_s;
        QTest::addRow("menu delete") << u"menuDelete"_s << u"confirm"_s;
    }
    void listInteractions() {
        QFETCH(QString, action);
        QFETCH(QString, expected);
        Account account;
        const GoalsService service;
        const Goal bike = await(service.createGoal(account.personal, u"Bike"_s, 100, std::nullopt));
        ManualClock clock(QDateTime(QDate(2026, 3, 28), QTime(9, 0)));
        // The page gets a parent because the sheet is looked for under the window, while the
        // dialogs are looked for under the page. The window owns the page and, being declared
        // after the account and the clock, is destroyed before them.
        QWidget window;
        window.resize(800, 900);
        auto* page = new Goals(account.personal, GoalsService(), clock, &window);
        page->resize(800, 900);
        window.show();
        QTRY_VERIFY(!page->isLoading());
        GoalsListView* view = page->view();
        QWidget* viewport = view->viewport();
        // The pointer positions below are worked out from this rect, so it is read only after
        // loading, once the card has its place.
        const QRect card = view->cardRect(bike.id());
        QVERIFY(!card.isEmpty());
        // A point of the card away from its button.
        const QPoint onCard(card.center().x(), card.top() + 20);
        const auto key = [&](int code) {
            // Keys act on the current row and reach the view only with focus, so both are set
            // first. The row is looked up by id, since headings take up rows too.
            view->setFocus();
            view->setCurrentIndex(page->model()->index(page->model()->rowOf(bike.id())));
            QTest::keyClick(view, Qt::Key(code));
        };
        const auto menu = [&](const QString& item) {
            view->setCurrentIndex(page->model()->index(page->model()->rowOf(bike.id())));
            // Sent the way a menu key would send it, and handled before sendEvent() returns. The
            // menu is looked up straight away, so it has to be shown without blocking. Its actions
            // are triggered directly, and the menu is closed afterwards so that no popup stays
            // open.
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), viewport->mapToGlobal(QPoint()));
            QApplication::sendEvent(viewport, &event);
            auto* shown = view->findChild<QMenu*>(u"goalMenu"_s);
            QVERIFY(shown);
            shown->findChild<QAction*>(item)->trigger();
            shown->close();
        };
        if (action == u"clickCard"_s) {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, onCard);
        } else if (action == u"burst"_s) {
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(viewport, Qt::LeftButton, {}, onCard);
        } else if (action == u"clickAddMoney"_s) {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, view->addMoneyRect(bike.id()).center());
        } else if (action == u"enter"_s) {
            key(Qt::Key_Return);
        } else if (action == u"plus"_s) {
            key(Qt::Key_Plus);
        } else if (action == u"delete"_s) {
            key(Qt::Key_Delete);
        } else if (action == u"swipe"_s || action == u"shortDrag"_s) {
            // The start is on the left here, so the pointer moves by negative x. A swipe covers
            // half the card's width, while 30 pixels is too short to count as one. The way is
            // split into two moves, 15 and then 30 for the short drag, so the view sees a drag in
            // progress before the release.
            const int towardStart = action == u"swipe"_s ? card.width() / 2 : 30;
            QTest::mousePress(viewport, Qt::LeftButton, {}, onCard);
            QTest::mouseMove(viewport, onCard - QPoint(towardStart / 2, 0));
            QTest::mouseMove(viewport, onCard - QPoint(towardStart, 0));
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, onCard - QPoint(towardStart, 0));
        } else if (action == u"dragOff"_s) {
            QTest::mousePress(viewport, Qt::LeftButton, {}, onCard);
            // Forty pixels under the card's lower edge. The page holds a single goal, so no other
            // card can take the release.
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(card.center().x(), card.bottom() + 40));
        } else if (action == u"menuEdit"_s) {
            menu(u"goalMenuEdit"_s);
        } else if (action == u"menuAddMoney"_s) {
            menu(u"goalMenuAddMoney"_s);
        } else if (action == u"menuDelete"_s) {
            menu(u"goalMenuDelete"_s);
        }

        if (expected == u"sheet"_s) {
            QTRY_VERIFY(window.findChild<GoalSheet*>());
            // Counts the sheets only after the press has played out, so a second one opened by a
            // burst would be there to be counted. The title then shows that the sheet opened on
            // this goal and not as an empty form.
            QTRY_VERIFY(!page->motion()->isAnimating(bike.id(), GoalCardMotion::Part::Card));
            QCOMPARE(window.findChildren<GoalSheet*>().size(), 1);
            QCOMPARE(window.findChild<GoalSheet*>()->findChild<QLineEdit*>(u"goalTitleField"_s)->text(),
                     u"Bike"_s);
        } else if (expected == u"addMoney"_s) {
            QTRY_VERIFY(page->findChild<QDialog*>(u"goalAddMoneyDialog"_s));
            QVERIFY(!window.findChild<GoalSheet*>());
        } else if (expected == u"confirm"_s) {
            // The key, the swipe and the menu all lead to the same question, and nothing is
            // deleted until it is confirmed. The page's list and the stored goals are polled
            // separately, because one may change before the other. The swipe offset must also
            // return to 0.
            QTRY_VERIFY(page->findChild<QDialog*>(u"confirmDialog"_s));
            page->findChild<QDialog*>(u"confirmDialog"_s)
                ->findChild<QAbstractButton*>(u"dialogConfirm"_s)
                ->click();
            QTRY_VERIFY(page->goals().isEmpty());
            QTRY_VERIFY(await(service.getGoals(account.personal)).isEmpty());
            QCOMPARE(page->motion()->swipe(bike.id()), 0.0);
        } else {
            // Waits for the press to finish before looking for what should be absent; looked at
            // sooner, an action still to come would go unnoticed.
            QTRY_VERIFY(!page->motion()->isAnimating(bike.id(), GoalCardMotion::Part::Card));
            QVERIFY(!window.findChild<GoalSheet*>());
            QVERIFY(!page->findChild<QDialog*>());
            QCOMPARE(page->motion()->swipe(bike.id()), 0.0);
        }
        account.store.settle();
    }

    // The list reads 50 goals a page and the next page as it is scrolled to the end; pages of goals
    // written at one instant join without a gap or a repeat, open goals before completed ones, and
    // the figures count every goal from the first page on. A contribution keeps every shown page.
    // A load brings the body in over 600 ms, fading and rising into its place; once there it
    // draws without an opacity effect and stands where its layout put it.
    void aLoadBringsTheBodyIn() {
        Account account;
        insertGoalsAtOneInstant(account.personal, 3, 1);
        ManualClock clock(QDateTime(QDate(2026, 3, 28), QTime(9, 0)));
        // Created before the page, so the body's entrance stands still during the wait for loading
        // and starts from a known point.
        SteppedAnimations animations;
        Goals page(account.personal, GoalsService(), clock);
        page.resize(800, 900);
        page.show();
        QTRY_VERIFY(!page.isLoading());
        auto* body = page.findChild<QStackedWidget*>()->currentWidget();
        const QPoint place = body->geometry().topLeft();
        animations.step(150);
        // Gives null when there is no effect or one of another kind, so it is checked before its
        // opacity is read.
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(body->graphicsEffect());
        QVERIFY(fade);
        QVERIFY2(fade->opacity() > 0.1 && fade->opacity() < 0.9,
                 qPrintable(QString::number(fade->opacity())));
        // A larger y is lower on the screen: the body comes up from below its final place.
        QVERIFY(body->y() > place.y());
        // 150 + 500 = 650 ms, past the 600 ms of the entrance. Qt deletes a widget's effect when
        // it is taken off, so fade must not be used from here on.
        animations.step(500);
        QCOMPARE(body->graphicsEffect(), nullptr);
        QCOMPARE(body->pos(), place);
    }

    void listComesInPages() {
        Account account;
        // All 120 goals share one creation time, so the page borders at 50 and 100 fall between
        // equal times. Paging by time alone would skip or repeat goals there.
        insertGoalsAtOneInstant(account.personal, 120, 4);
        ManualClock clock(QDateTime(QDate(2026, 3, 28), QTime(9, 0)));
        Goals page(account.personal, GoalsService(), clock);
        page.resize(800, 900);
        page.show();
        QTRY_VERIFY(!page.isLoading());
        QCOMPARE(page.goals().size(), 50);
        // Only 50 goals are loaded at this point, so 90, 30 and 120 cannot come from counting the
        // list; they have to cover the whole workspace.
        QCOMPARE(page.findChild<QLabel*>(u"goalsActiveCount"_s)->text(), u"90"_s);
        QCOMPARE(page.findChild<QLabel*>(u"goalsCompletedCount"_s)->text(), u"30"_s);
        QCOMPARE(page.findChild<QLabel*>(u"goalsCount"_s)->text(), u"120 goals"_s);
        QScrollBar* bar = page.view()->verticalScrollBar();
        for (const int loaded : {100, 120}) {
            // Each trip to the end brings one more page, 50 to 100 and then the last 20. The
            // maximum is read afresh each time because the list has grown since.
            bar->setValue(bar->maximum());
            QTRY_COMPARE(page.goals().size(), loaded);
        }
        QVERIFY(!page.model()->hasMore());
        // A set drops repeats, so 120 distinct ids among 120 goals means that no goal came twice
        // and none is missing.
        QSet<QString> ids;
        for (const Goal& goal : page.goals())
            ids.insert(goal.id());
        QCOMPARE(ids.size(), 120);
        QCOMPARE(titlesIn(page, false).size(), 90);
        QCOMPARE(titlesIn(page, true).size(), 30);
        // Each row reads as its card shows it.
        const int row = page.model()->rowOf(page.goals().first().id());
        const QModelIndex index = page.model()->index(row);
        QCOMPARE(index.data(Qt::AccessibleTextRole).toString(), page.goals().first().title());
        QVERIFY2(index.data(Qt::AccessibleDescriptionRole).toString().contains(u"of ₹100"_s),
                 qPrintable(index.data(Qt::AccessibleDescriptionRole).toString()));

        // Held as a copy, because the contribution changes the list it comes from. Open goals come
        // first, so this one is open, and adding 100 completes it whatever it already holds.
        const Goal first = page.goals().first();
        // The list is still scrolled to its end, and the card has to be in view for its button to
        // be clicked.
        page.view()->scrollTo(index);
        addMoneyThroughTheDialog(page, first.id(), u"100"_s);
        QTRY_COMPARE(page.findChild<QLabel*>(u"goalsCompletedCount"_s)->text(), u"31"_s);
        QCOMPARE(page.goals().size(), 120);
        QVERIFY(titlesIn(page, true).contains(first.title()));
        QVERIFY(!titlesIn(page, false).contains(first.title()));
        account.store.settle();
    }

    // The card mirrors in a right-to-left layout: its button moves to the left side.
    void cardMirrorsRightToLeft_data() {
        QTest::addColumn<bool>("rtl");
        QTest::addRow("left to right") << false;
        QTest::addRow("right to left") << true;
    }
    void cardMirrorsRightToLeft() {
        QFETCH(bool, rtl);
        // Has neither a current amount nor a status and must still count as open, since a
        // completed goal has no button to place.
        const Goal goal = Goal::fromMap(QJsonObject{{u"id"_s, u"g"_s},
                                                    {u"user_id"_s, u"u"_s},
                                                    {u"title"_s, u"Bike"_s},
                                                    {u"target_amount"_s, 100},
                                                    {u"created_at"_s, u"2026-03-01T08:00:00+00:00"_s}});
        const QRect row(0, 0, 600, 200);
        const GoalCardDelegate::Geometry parts =
            GoalCardDelegate::geometry(row, goal, rtl ? Qt::RightToLeft : Qt::LeftToRight);
        // QRect::contains() is false for a null rect, so this also checks that there is a button
        // at all.
        QVERIFY(parts.card.contains(parts.addMoney));
        QCOMPARE(parts.addMoney.center().x() < parts.card.center().x(), rtl);
    }

    void sheetChecksItsFields_data() {
        // The two error columns hold the text expected under each field; an empty one means that
        // the field shows no error.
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
        // The spaces around the title are part of the case: the sheet should accept it and save
        // "Bike".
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
        // Without a goal to edit, the sheet makes a new one. The save callback only records what
        // it is given, so the checks run without a page or a backend. It writes to the locals
        // above by reference, and they are declared before the sheet so that they outlive it.
        GoalSheet sheet(
            std::nullopt,
            [&](QString t, double target, std::optional<QDate>) -> QCoro::Task<void> {
                savedTitle = t;
                savedTarget = target;
                ++saves;
                co_return;
            },
            {}, QDate(2026, 3, 28));
        // A child's isVisible() is false while its window is hidden, so without this no error
        // label would ever count as shown.
        sheet.show();
        sheet.findChild<QLineEdit*>(u"goalTitleField"_s)->setText(title);
        sheet.findChild<QLineEdit*>(u"goalAmountField"_s)->setText(amount);
        sheet._submit();
        auto* titleLabel = sheet.findChild<QLabel*>(u"goalTitleError"_s);
        auto* amountLabel = sheet.findChild<QLabel*>(u"goalAmountError"_s);
        // Visibility decides whether there is an error, whatever text a hidden label may hold.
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
        // Filling the fields from the stored goal must not count as input by the user.
        QVERIFY(!sheet->hasUnsavedInput());
        sheet->findChild<QAbstractButton*>(u"goalDeadlineClear"_s)->click();
        sheet->_submit();
        // The stored goal is read once right after this, without polling, so the sheet may close
        // only when the save is complete.
        QTRY_VERIFY(!window.findChild<GoalSheet*>());
        // Read back from the backend, so the check covers what was stored and not only what the
        // page shows. The amount saved so far must have come through the edit unchanged.
        const Goal stored = await(service.getGoals(account.personal)).first();
        QCOMPARE(stored.targetAmount(), 1234.56);
        QCOMPARE(stored.deadline(), std::nullopt);
        QCOMPARE(stored.currentAmount(), 0.0);
        QTRY_COMPARE(page->goals().first().deadline(), std::nullopt);
        account.store.settle();
    }

    // Every text of the screen comes from the shown language's table, its counts in the
    // language's digits, and back points to the start of the line.
    void readsInTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QSize>("size");
        QTest::addRow("Hindi, wide") << u"hi"_s << QSize(1100, 720);
        QTest::addRow("Arabic, narrow") << u"ar"_s << QSize(420, 800);
    }
    void readsInTheLanguage() {
        QFETCH(QString, code);
        QFETCH(QSize, size);
        LangService::reset();
        await(LangService::load(code));
        // Set for the whole application before the page is built, so its widgets take on the
        // direction from the start. The guard below restores both direction and language even when
        // a check fails, since the other tests expect English from left to right.
        QGuiApplication::setLayoutDirection(LangService::direction(code));
        const auto restore = qScopeGuard([] {
            QGuiApplication::setLayoutDirection(Qt::LeftToRight);
            LangService::reset();
            await(LangService::load(u"en"_s));
        });
        Account account;
        const GoalsService service;
        for (const QString& title : {u"Bike"_s, u"Rent"_s, u"Phone"_s})
            await(service.createGoal(account.personal, title, 100, std::nullopt));
        ManualClock clock(QDateTime(QDate(2026, 3, 28), QTime(9, 0)));
        Goals page(account.personal, GoalsService(), clock);
        page.resize(size);
        page.show();
        QTRY_VERIFY(!page.isLoading());
        QTRY_COMPARE(page.goals().size(), 3);
        QCOMPARE(page.isRightToLeft(), code == u"ar"_s);
        // The goals' titles are the user's; "Delete" names the key on the keyboard.
        const QStringList latin = ShownTexts::withLatinWords(ShownTexts::of(&page),
                                                             {u"Bike"_s, u"Rent"_s, u"Phone"_s, u"Delete"_s});
        // Neither language is written in Latin letters, so any Latin word left over, apart from
        // the exceptions, is a text missing from the table. The message lists the words found.
        QVERIFY2(latin.isEmpty(), qPrintable(latin.join(u" | "_s)));
        const QString count = page.findChild<QLabel*>(u"goalsCount"_s)->text();
        // The three goals must be counted in the locale's own form of 3, placed at the start of
        // the text.
        QVERIFY2(count.startsWith(LangService::locale().toString(3)), qPrintable(count));
        auto* back = page.findChild<QToolButton*>(u"goalsBack"_s);
        QVERIFY(back);
        QCOMPARE(back->arrowType(), code == u"ar"_s ? Qt::RightArrow : Qt::LeftArrow);
        account.store.settle();
    }
};

// Supplies main() with the application object the widgets need. The moc output is included after
// the class because Q_OBJECT is used in a source file, and the generated code needs the full class
// definition.
QTEST_MAIN(TestGoalsPage)
#include "tst_goals_page.moc"
