/*
 * Drives the tasks page, its list and its edit sheet as a user would, then checks what the page
 * shows and, where data changes, what the task service has stored. A typical test opens a
 * TestBackend, signs a user up, looks up a workspace id, seeds tasks through TaskService, and only
 * then builds the page and waits for isLoading() to turn false. Helpers in the anonymous namespace
 * turn the list model into plain strings and turn task ids into clicks. Loading and saving are
 * asynchronous, so results are mostly polled with the QTRY macros. The animation switch on
 * Navigator is shared by the whole run: it is turned off once at the start, and a test that turns
 * it on has to turn it off again.
 */
#include "Pages/planning/tasks/task_due.h"
#include "Pages/planning/tasks/task_list_model.h"
#include "Pages/planning/tasks/task_list_view.h"
#include "Pages/planning/tasks/task_motion.h"
#include "Pages/planning/tasks/task_sheet.h"
#include "Pages/planning/tasks/tasks_page.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/navigator.h"
#include "services/auth_services.h"
#include "services/lang_service.h"
#include "services/planning/task_service.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {

// Makes sure the user's workspaces exist, then picks the id for the given type, such as "personal"
// or "business". It works for the signed-up user, so the tests call it after signUp.
qint64 workspace(const QString& type) {
    await(Auth_Services().ensureWorkspaces());
    return WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces())).value(type);
}

// The task rows of the list, in the order shown.
QStringList shownTitles(TasksPage* page) {
    QStringList titles;
    const TaskListModel* model = page->listModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        // Heading rows hold no task, so taskAt gives null for them and they are left out.
        if (const Task* task = model->taskAt(row))
            titles << task->title();
    }
    return titles;
}

// The headings shown, each with its count: "open 2", "completed 1".
QStringList headings(TasksPage* page) {
    QStringList shown;
    const TaskListModel* model = page->listModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        // The count comes from the heading's own role, not from counting rows, so it can exceed
        // the tasks loaded so far: with pages of 4 a heading may already read "open 9".
        const QModelIndex index = model->index(row);
        if (index.data(TaskListModel::IsHeaderRole).toBool())
            shown << (index.data(TaskListModel::CompletedRole).toBool() ? u"completed "_s : u"open "_s) +
                         QString::number(index.data(TaskListModel::CountRole).toLongLong());
    }
    return shown;
}

// Returns the id of the first task with this title, or an empty string when there is none. Titles
// therefore have to be unique within a test.
QString idOf(TasksPage* page, const QString& title) {
    for (const Task& task : page->tasks()) {
        if (task.title() == title)
            return task.id();
    }
    return {};
}

// Clicks the middle of one part of a task's card. A QVERIFY that fails here returns from this
// helper only: the failure is recorded, but the calling test runs on.
void clickPart(TasksPage* page, const QString& id, TaskCardDelegate::Part part) {
    TaskListView* view = page->listView();
    // Brings the card into view first, because the click is sent to the viewport at the place
    // partRect reports. This can move the scroll position, which a test that checks scrolling has
    // to put back. The row number comes from listModel() and the index from the view's model, so
    // both must number their rows alike.
    view->scrollTo(view->model()->index(page->listModel()->rowOf(id), 0));
    const QRect place = view->partRect(id, part);
    QVERIFY(!place.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
}

// Answers the delete question that the page shows.
void answerDelete(QWidget* window, bool yes) {
    QMessageBox* box = nullptr;
    // The lookup sits inside the polled expression, so every retry searches again; the dialog may
    // appear only some time after the gesture.
    QTRY_VERIFY((box = window->findChild<QMessageBox*>(u"confirmDialog"_s)) && box->isVisible());
    QPushButton* button = box->findChild<QPushButton*>(yes ? u"dialogConfirm"_s : u"dialogCancel"_s);
    QVERIFY(button);
    button->click();
    // Searches afresh instead of using box, which may have been deleted once the dialog closed.
    // Either a missing or a hidden dialog counts as answered.
    QTRY_VERIFY(!window->findChild<QMessageBox*>(u"confirmDialog"_s) ||
                !window->findChild<QMessageBox*>(u"confirmDialog"_s)->isVisible());
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, if there is one. Tests that need stored data create their own TestBackend, so they
// don't build on each other's tasks.
class TestTasksPage : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, so that they needn't wait for transitions to play out.
    void initTestCase() { Navigator::setAnimationsEnabled(false); }
    void sheetValidation_data();
    void sheetValidation();
    void hubOpensEachPageWithTheWorkspace_data();
    void hubOpensEachPageWithTheWorkspace();
    void listsBothWorkspacesAndFollowsASwitch();
    void addTickAndDeleteThroughThePage();
    void dueToneFollowsCalendarDays();
    void viewInteractions_data();
    void viewInteractions();
    void pagesComeAsTheListIsScrolled();
    void scrollingFoldsTheHub_data();
    void scrollingFoldsTheHub();
    void ownChangeReloadsAndKeepsTheScroll();
    void tickRestartDropsThePendingTick();
    void rowsAreNamedForScreenReaders();
};

// Each row gives the typed title and description, and whether saving should reach the callback.
// The last two columns are compared only when sent is true, so rejected rows leave them at
// placeholders.
void TestTasksPage::sheetValidation_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("sentTitle");
    QTest::addColumn<bool>("descriptionNone");
    QTest::newRow("empty title") << u""_s << u"x"_s << false << QString() << false;
    QTest::newRow("blank title") << u"   "_s << u""_s << false << QString() << false;
    // The title "  Call bank " must arrive as "Call bank", and a description of three spaces must
    // arrive as no value rather than as an empty string.
    QTest::newRow("trimmed, blank description is none")
        << u"  Call bank "_s << u"   "_s << true << u"Call bank"_s << true;
    QTest::newRow("with description") << u"Call"_s << u" about loan "_s << true << u"Call"_s << false;
}

// Tests the sheet alone, without a page or backend: the save callback only records what it was
// handed.
void TestTasksPage::sheetValidation() {
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(bool, sent);
    QFETCH(QString, sentTitle);
    QFETCH(bool, descriptionNone);
    int calls = 0;
    QString gotTitle;
    std::optional<QString> gotDescription;
    // The nullopt task opens the sheet for a new task, which is why the checks below expect a plus
    // icon and no delete button. The callback captures the locals by reference, so they are
    // declared before the sheet and outlive it.
    TaskSheet sheet(std::nullopt,
                    [&](QString t, std::optional<QString> d, std::optional<QDateTime>) -> QCoro::Task<void> {
                        ++calls;
                        gotTitle = t;
                        gotDescription = d;
                        // Without a co_return the lambda would not be a coroutine and could not
                        // produce the QCoro::Task it declares.
                        co_return;
                    });
    sheet.show();
    QVERIFY(!sheet.findChild<QPushButton*>(u"taskDeleteButton"_s));
    QCOMPARE(sheet.findChild<QLabel*>(u"taskSheetIcon"_s)->property("glyph").toString(), u"plus"_s);
    sheet.findChild<QLineEdit*>(u"taskTitleField"_s)->setText(title);
    sheet.findChild<QPlainTextEdit*>(u"taskDescriptionField"_s)->setPlainText(description);
    QTest::mouseClick(sheet.findChild<QPushButton*>(u"taskSaveButton"_s), Qt::LeftButton);
    // Counting calls, rather than setting a flag, also catches a single click that saves twice.
    QTRY_COMPARE(calls, sent ? 1 : 0);
    // isVisibleTo asks whether the label would show if the sheet did, so the check doesn't depend
    // on the state of the window itself.
    QCOMPARE(sheet.findChild<QLabel*>(u"taskTitleError"_s)->isVisibleTo(&sheet), !sent);
    if (sent) {
        QCOMPARE(gotTitle, sentTitle);
        QCOMPARE(!gotDescription.has_value(), descriptionNone);
    }
}

// Pairs the object name of a control in the hub with the object name of the page it must open.
void TestTasksPage::hubOpensEachPageWithTheWorkspace_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("page");
    QTest::newRow("goals") << u"tasksGoalsCard"_s << u"goalsPage"_s;
    QTest::newRow("bills") << u"tasksBillsRow"_s << u"billsPage"_s;
    QTest::newRow("budget") << u"tasksBudgetRow"_s << u"budgetPage"_s;
}

void TestTasksPage::hubOpensEachPageWithTheWorkspace() {
    QFETCH(QString, entry);
    QFETCH(QString, page);
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace(u"business"_s);
    Navigator navigator;
    // The second argument goes with the kind of workspace: these tests pass true with the business
    // workspace and false with the personal one.
    auto* tasks = new TasksPage(ws, true);
    navigator.push(tasks, Navigator::Transition::None);
    navigator.resize(420, 800);
    navigator.show();
    QTRY_VERIFY(!tasks->isLoading());
    QTest::mouseClick(tasks->findChild<QPushButton*>(entry), Qt::LeftButton);
    // Depth 2 is the tasks page plus the one page opened over it.
    QTRY_COMPARE(navigator.depth(), 2);
    QCOMPARE(navigator.current()->objectName(), page);
}

// Puts one differently named task in each workspace, so a list that mixed the two or kept the old
// one after the switch would not match.
void TestTasksPage::listsBothWorkspacesAndFollowsASwitch() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const qint64 personal = workspace(u"personal"_s);
    const qint64 business = workspace(u"business"_s);
    const TaskService service;
    await(service.createTask(u"Home chore"_s, std::nullopt, std::nullopt, personal));
    await(service.createTask(u"Shop order"_s, std::nullopt, std::nullopt, business));

    TasksPage page(personal, false);
    page.resize(420, 800);
    page.show();
    QTRY_VERIFY(!page.isLoading());
    QCOMPARE(shownTitles(&page), QStringList{u"Home chore"_s});
    // The same page object is pointed at the other workspace; its list is polled because the new
    // tasks are loaded asynchronously.
    page.setWorkspace(business, true);
    QTRY_COMPARE(shownTitles(&page), QStringList{u"Shop order"_s});
    QCOMPARE(page.workspaceId(), business);
}

// Follows one task through its whole life on a single page: empty state, adding, overdue, ticked,
// deleted. Each stage starts from the state the one before it left, so the order matters.
void TestTasksPage::addTickAndDeleteThroughThePage() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace(u"personal"_s);
    TasksPage page(ws, false);
    page.resize(420, 800);
    page.show();
    QTRY_VERIFY(!page.isLoading());
    QVERIFY(page.findChild<QWidget*>(u"tasksEmpty"_s)->isVisibleTo(&page));

    QTest::mouseClick(page.findChild<QToolButton*>(u"tasksAddButton"_s), Qt::LeftButton);
    TaskSheet* sheet = nullptr;
    QTRY_VERIFY((sheet = page.window()->findChild<TaskSheet*>()));
    sheet->findChild<QLineEdit*>(u"taskTitleField"_s)->setText(u"Restock"_s);
    // Due at the start of yesterday, which makes the new task overdue at once and its tone red.
    sheet->setDueDate(QDate::currentDate().addDays(-1).startOfDay());
    QTest::mouseClick(sheet->findChild<QPushButton*>(u"taskSaveButton"_s), Qt::LeftButton);
    QTRY_COMPARE(shownTitles(&page), QStringList{u"Restock"_s});
    // Waits for the sheet to close before the card is clicked. A closed sheet may still exist as a
    // child for a while, so both a missing and a closed one pass; the first test keeps
    // BottomSheet::of from being given null.
    QTRY_VERIFY(!page.window()->findChild<TaskSheet*>() ||
                !BottomSheet::of(page.window()->findChild<TaskSheet*>())->isOpen());
    const QString id = page.tasks().first().id();
    QVERIFY(page.tasks().first().isOverdueOn(QDate::currentDate()));
    QCOMPARE(TaskDue::tone(page.tasks().first(), QDateTime::currentDateTime()), TaskDue::Tone::Red);
    QCOMPARE(page.findChild<QLabel*>(u"tasksPendingPill"_s)->isVisibleTo(&page), true);

    clickPart(&page, id, TaskCardDelegate::Part::Check);
    QTRY_VERIFY(page.tasks().first().isCompleted());
    // The list holds only "completed 1": a section without tasks shows no heading, not "open 0".
    QTRY_COMPARE(headings(&page), QStringList{u"completed 1"_s});
    QCOMPARE(page.findChild<QLabel*>(u"tasksPendingPill"_s)->isVisibleTo(&page), false);
    // The page can show the tick before the write is done, so the store is polled separately, with
    // a new read on each retry.
    QTRY_VERIFY(await(TaskService().getTasks(ws)).first().isCompleted());

    // Deleting from the sheet asks nothing.
    page.openTaskSheet(page.tasks().first());
    QPushButton* remove = nullptr;
    QTRY_VERIFY((remove = page.window()->findChild<QPushButton*>(u"taskDeleteButton"_s)));
    QTest::mouseClick(remove, Qt::LeftButton);
    QTRY_VERIFY(page.tasks().isEmpty());
    QTRY_VERIFY(await(TaskService().getTasks(ws)).isEmpty());
}

// Uses a fixed time, 10 March 2026 at 10:00, so the results don't depend on the day or hour of the
// run.
void TestTasksPage::dueToneFollowsCalendarDays() {
    const QDateTime now(QDate(2026, 3, 10), QTime(10, 0));
    // Builds a task in which only the due time and the completed state vary.
    const auto task = [](const std::optional<QDateTime>& due, bool done = false) {
        return Task(u"t"_s, u"u"_s, u"T"_s, std::nullopt, due, done, QDateTime());
    };
    using TaskDue::Tone;
    // Midnight today is ten hours in the past, yet the task is due today and not overdue: days are
    // compared, not times.
    QCOMPARE(TaskDue::tone(task(QDateTime(QDate(2026, 3, 10), QTime(0, 0))), now), Tone::Orange);
    // Only eleven hours before now, but on the previous day, so it is overdue.
    QCOMPARE(TaskDue::tone(task(QDateTime(QDate(2026, 3, 9), QTime(23, 0))), now), Tone::Red);
    // Ten hours on is 20:00 the same day, still orange; 24 hours on, in the next check, is 10:00
    // tomorrow and turns slate.
    QCOMPARE(TaskDue::tone(task(now.addSecs(10 * 3600)), now), Tone::Orange);
    QCOMPARE(TaskDue::tone(task(now.addSecs(24 * 3600)), now), Tone::Slate);
    QCOMPARE(TaskDue::tone(task(std::nullopt), now), Tone::Slate);
    // Three days late would be red, but completion takes precedence over the due date.
    QCOMPARE(TaskDue::tone(task(now.addDays(-3), true), now), Tone::Grey);
}

// Produces 15 rows: five pointer gestures in each of the two layout directions, then four key
// gestures and a short drag, left to right only.
void TestTasksPage::viewInteractions_data() {
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("gesture");
    // What follows: "ticked", "sheet", "deleted" or "kept" (asked, answered no).
    QTest::addColumn<QString>("outcome");
    for (const bool rtl : {false, true}) {
        // The prefix keeps the row names of the two directions apart.
        const QString side = rtl ? u"right to left: "_s : QString();
        QTest::newRow(qPrintable(side + u"click the box"_s)) << rtl << u"clickCheck"_s << u"ticked"_s;
        QTest::newRow(qPrintable(side + u"click the card"_s)) << rtl << u"clickCard"_s << u"sheet"_s;
        QTest::newRow(qPrintable(side + u"delete button, yes"_s)) << rtl << u"clickDelete"_s << u"deleted"_s;
        QTest::newRow(qPrintable(side + u"swipe toward the start, yes"_s))
            << rtl << u"swipe"_s << u"deleted"_s;
        // The gesture is the same as in the row before, since the test looks only at the "swipe"
        // prefix; what differs is the answer given to the dialog.
        QTest::newRow(qPrintable(side + u"swipe toward the start, no"_s)) << rtl << u"swipeNo"_s << u"kept"_s;
    }
    QTest::newRow("space ticks") << false << u"keySpace"_s << u"ticked"_s;
    QTest::newRow("enter opens") << false << u"keyEnter"_s << u"sheet"_s;
    QTest::newRow("delete key, yes") << false << u"keyDelete"_s << u"deleted"_s;
    QTest::newRow("delete key, no") << false << u"keyDeleteNo"_s << u"kept"_s;
    // A drag of 4 pixels must still count as a click on the card and open the sheet.
    QTest::newRow("a short drag is no swipe") << false << u"shortDrag"_s << u"sheet"_s;
}

// Performs one gesture on the task "Target", answers the delete dialog if one is expected, then
// checks the outcome. The second task, "Other", shows whether the gesture hit the right card and
// remains after a delete.
void TestTasksPage::viewInteractions() {
    QFETCH(bool, rightToLeft);
    QFETCH(QString, gesture);
    QFETCH(QString, outcome);
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace(u"personal"_s);
    const TaskService service;
    await(service.createTask(u"Other"_s, std::nullopt, std::nullopt, ws));
    const Task target = await(
        service.createTask(u"Target"_s, u"Call first"_s, QDate::currentDate().addDays(2).startOfDay(), ws));

    TasksPage page(ws, false);
    page.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    page.resize(420, 800);
    page.show();
    QTRY_VERIFY(!page.isLoading());
    QTRY_COMPARE(shownTitles(&page).size(), 2);
    TaskListView* view = page.listView();
    const QString id = target.id();
    const QRect box = view->partRect(id, TaskCardDelegate::Part::Check);
    // The box sits at the card's start, on the right when mirrored.
    QCOMPARE(box.center().x() > view->viewport()->width() / 2, rightToLeft);

    const QRect card = view->visualRect(page.listModel()->index(page.listModel()->rowOf(id)));
    // The start edge is on the left in a left-to-right layout, so moving toward it lowers x;
    // mirrored, it raises x.
    const int toStart = rightToLeft ? 1 : -1;
    // Presses on the card, moves in four equal steps and releases at the end point. With 200
    // pixels, left to right, the moves land at -50, -100, -150 and -200 from the press.
    const auto drag = [&](int pixels) {
        const QPoint from = view->partRect(id, TaskCardDelegate::Part::Card).center();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            // The event is built by hand so that it reports no newly changed button but the left
            // one as held, which is what marks a move as part of a drag.
            QMouseEvent move(QEvent::MouseMove, from + QPoint(toStart * pixels * step / 4, 0),
                             view->viewport()->mapToGlobal(from + QPoint(toStart * pixels * step / 4, 0)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            // sendEvent delivers at once, so all the moves are handled in order before the
            // release.
            QCoreApplication::sendEvent(view->viewport(), &move);
        }
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, from + QPoint(toStart * pixels, 0));
    };
    view->setFocus();
    // A key press carries no position, so the key gestures need "Target" to be the current task.
    view->setCurrentTask(id);
    if (gesture == u"clickCheck"_s)
        clickPart(&page, id, TaskCardDelegate::Part::Check);
    else if (gesture == u"clickCard"_s)
        clickPart(&page, id, TaskCardDelegate::Part::Card);
    else if (gesture == u"clickDelete"_s)
        clickPart(&page, id, TaskCardDelegate::Part::Delete);
    else if (gesture.startsWith(u"swipe"_s))
        drag(card.width() / 2);
    else if (gesture == u"shortDrag"_s)
        drag(4);
    else if (gesture == u"keySpace"_s)
        QTest::keyClick(view, Qt::Key_Space);
    else if (gesture == u"keyEnter"_s)
        QTest::keyClick(view, Qt::Key_Return);
    else if (gesture.startsWith(u"keyDelete"_s))
        QTest::keyClick(view, Qt::Key_Delete);

    // Only these two outcomes bring up the dialog; waiting for it after any other gesture would
    // time out.
    if (outcome == u"deleted"_s || outcome == u"kept"_s)
        answerDelete(page.window(), outcome == u"deleted"_s);
    if (outcome == u"ticked"_s) {
        QTRY_VERIFY(page.listModel()->taskAt(page.listModel()->rowOf(id))->isCompleted());
        QTRY_COMPARE(headings(&page), (QStringList{u"open 1"_s, u"completed 1"_s}));
    } else if (outcome == u"sheet"_s) {
        TaskSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = page.window()->findChild<TaskSheet*>()));
        // The sheet must have opened on the existing task, not as an empty one for a new task.
        QVERIFY(sheet->isEditing());
        QCOMPARE(sheet->findChild<QLineEdit*>(u"taskTitleField"_s)->text(), u"Target"_s);
    } else if (outcome == u"deleted"_s) {
        QTRY_COMPARE(shownTitles(&page), QStringList{u"Other"_s});
        QTRY_COMPARE(await(service.getTasks(ws)).size(), 1);
    } else {
        // After a "no", a swiped card must have slid back to its resting place, and neither the
        // page nor the store may have lost a task.
        QTRY_COMPARE(page.motion()->swipeOffset(id), 0.0);
        QCOMPARE(shownTitles(&page).size(), 2);
        QCOMPARE(await(service.getTasks(ws)).size(), 2);
    }
    // No gesture but a tick may complete anything. At most two tasks remain, so the first and the
    // last cover them all; after a delete both are "Other".
    if (outcome != u"ticked"_s)
        QVERIFY(!page.tasks().constFirst().isCompleted() && !page.tasks().constLast().isCompleted());
}

// Seeds 12 tasks and completes numbers 0, 4 and 8, giving 9 open and 3 completed, then shows them
// in pages of 4.
void TestTasksPage::pagesComeAsTheListIsScrolled() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace(u"personal"_s);
    const TaskService service;
    for (int i = 0; i < 12; ++i) {
        const Task task = await(service.createTask(u"Task %1"_s.arg(i), std::nullopt, std::nullopt, ws));
        if (i % 4 == 0)
            await(service.toggleTask(task.id(), true));
    }
    TasksPage page(ws, false);
    // Kept well below 12, so the first page can't hold everything and more has to be fetched by
    // scrolling.
    page.setPageSize(4);
    page.resize(420, 600);
    page.show();
    QTRY_VERIFY(!page.isLoading());
    QStringList expected;
    // One request for up to 100 tasks gives the store's full order, which the list put together
    // from pages must match without gaps or repeats.
    for (const Task& task : await(service.getTaskPage(ws, 0, 100)).tasks)
        expected << task.title();
    // The counts are the store's from the first page on, and scrolling to the end brings the next.
    QTRY_VERIFY(shownTitles(&page).size() >= 4);
    QCOMPARE(headings(&page).constFirst(), u"open 9"_s);
    TaskListView* view = page.listView();
    // The limit of ten turns ends the loop even if the list stops growing.
    for (int turn = 0; turn < 10 && shownTitles(&page).size() < 12; ++turn) {
        const qsizetype before = shownTitles(&page).size();
        view->scrollToBottom();
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        // Each turn waits for at least one more page before scrolling again, because the bottom
        // moves down as rows are added.
        QTRY_VERIFY(shownTitles(&page).size() > before || shownTitles(&page).size() == 12);
    }
    QCOMPARE(shownTitles(&page), expected);
    QCOMPARE(headings(&page), (QStringList{u"open 9"_s, u"completed 3"_s}));
    QVERIFY(!page.listModel()->hasMore());
}

void TestTasksPage::scrollingFoldsTheHub_data() {
    QTest::addColumn<int>("tasks");
    QTest::addColumn<bool>("folds");
    QTest::newRow("a long list folds it") << 40 << true;
    // Folding would make room for every card: the hub stays rather than fold and unfold again.
    QTest::newRow("a list that would then fit keeps it") << 7 << false;
}

// Scrolled, the list takes the hub's room, so a short window shows a screen of tasks; at its top
// the hub is back.
void TestTasksPage::scrollingFoldsTheHub() {
    QFETCH(int, tasks);
    QFETCH(bool, folds);
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace(u"personal"_s);
    const TaskService service;
    for (int i = 0; i < tasks; ++i)
        await(service.createTask(u"Task %1"_s.arg(i), std::nullopt, std::nullopt, ws));
    TasksPage page(ws, false);
    page.resize(420, 800);
    page.show();
    QTRY_VERIFY(!page.isLoading());
    // Both data rows stay under 50, so the list is expected to show every task, 40 or 7.
    QTRY_COMPARE(shownTitles(&page).size(), qMin(tasks, 50));
    QWidget* hub = page.findChild<QWidget*>(u"tasksHub"_s);
    QVERIFY(hub && hub->isVisible());
    QScrollBar* bar = page.listView()->verticalScrollBar();
    // The scroll range is known only after the list has been laid out, so it is polled before
    // being used.
    QTRY_VERIFY(bar->maximum() > 0);
    // The short list scrolls by less than the hub's height.
    QCOMPARE(bar->maximum() > hub->height(), folds);
    // Halfway down, but at least 1: with a maximum of 1 the division gives 0, which is the top,
    // where the hub shows anyway.
    bar->setValue(qMax(1, bar->maximum() / 2));
    QTRY_COMPARE(hub->isVisible(), !folds);
    // Folding makes the list taller and its scroll range shorter. The position must not drop to 0
    // through that, since the top is what brings the hub back.
    QVERIFY(bar->value() > 0);
    bar->setValue(0);
    QTRY_VERIFY(hub->isVisible());
}

// Checks two reloads, one after a tick on the page and one after a change made through the
// service. The tasks fall due one day apart from today on, so "Task 0" comes first.
void TestTasksPage::ownChangeReloadsAndKeepsTheScroll() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace(u"personal"_s);
    const TaskService service;
    for (int i = 0; i < 30; ++i)
        await(service.createTask(u"Task %1"_s.arg(i), std::nullopt,
                                 QDate::currentDate().addDays(i).startOfDay(), ws));
    TasksPage page(ws, false);
    page.resize(420, 700);
    page.show();
    QTRY_VERIFY(!page.isLoading());
    QTRY_COMPARE(shownTitles(&page).size(), 30);
    TaskListView* view = page.listView();
    // The range has to exceed 400, or the scroll bar would clamp the value set next.
    QTRY_VERIFY(view->verticalScrollBar()->maximum() > 400);
    view->verticalScrollBar()->setValue(400);
    const int scrolled = view->verticalScrollBar()->value();

    // Ticking the first task: it moves to the completed section at once, the counts with it,
    // and the reload that follows the write puts it where the store orders it.
    const QString first = page.tasks().constFirst().id();
    // Confirms that the earliest due date is listed first, which the steps below rely on.
    QCOMPARE(first, idOf(&page, u"Task 0"_s));
    clickPart(&page, idOf(&page, u"Task 0"_s), TaskCardDelegate::Part::Check);
    QTRY_COMPARE(headings(&page), (QStringList{u"open 29"_s, u"completed 1"_s}));
    // The store lists completed tasks after open ones, so the ticked task is looked for at the
    // end.
    QTRY_VERIFY(await(service.getTasks(ws)).constLast().isCompleted());
    QStringList stored;
    for (const Task& task : await(service.getTaskPage(ws, 0, 100)).tasks)
        stored << task.title();
    QTRY_COMPARE(shownTitles(&page), stored);
    QTRY_COMPARE(page.tasks().size(), 30);
    // clickPart scrolled up to reach the first card, so the position is set again before the next
    // reload is tested.
    view->verticalScrollBar()->setValue(scrolled);

    // A task made elsewhere in the workspace shows after the reload its change brings; the
    // scroll position stays.
    await(service.createTask(u"Made elsewhere"_s, std::nullopt, std::nullopt, ws));
    // Nothing is called on the page here; it has to learn of the new task by itself.
    QTRY_VERIFY(shownTitles(&page).contains(u"Made elsewhere"_s));
    QCOMPARE(view->verticalScrollBar()->value(), scrolled);
    // The tick left 29 open tasks, and the new one makes 30.
    QCOMPARE(headings(&page), (QStringList{u"open 30"_s, u"completed 1"_s}));
}

// Steps the press animation by hand with setCurrentTime, so its middle and end can be checked
// without waiting in real time.
void TestTasksPage::tickRestartDropsThePendingTick() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace(u"personal"_s);
    const TaskService service;
    const Task task = await(service.createTask(u"Once"_s, std::nullopt, std::nullopt, ws));
    TasksPage page(ws, false);
    page.resize(420, 700);
    page.show();
    QTRY_VERIFY(!page.isLoading());
    QTRY_COMPARE(shownTitles(&page), QStringList{u"Once"_s});

    Navigator::setAnimationsEnabled(true);
    // The guard turns animations off again even when a failing check returns early; otherwise
    // later tests would run with them on.
    const auto off = qScopeGuard([] { Navigator::setAnimationsEnabled(false); });
    TaskMotion* motion = page.motion();
    clickPart(&page, task.id(), TaskCardDelegate::Part::Check);
    QVariantAnimation* press = motion->pressAnimation(task.id());
    QVERIFY(press);
    // Nothing is ticked before the press has played out; halfway it is at its smallest.
    press->setCurrentTime(press->duration() / 2);
    QCOMPARE(motion->pressScale(task.id()), TaskMotion::pressedScale);
    QVERIFY(!page.tasks().constFirst().isCompleted());
    // A second press restarts it and drops the tick the first one owed.
    clickPart(&page, task.id(), TaskCardDelegate::Part::Check);
    // The same animation object is rewound to 0, not replaced, so the pointer taken earlier stays
    // usable.
    QCOMPARE(motion->pressAnimation(task.id()), press);
    QCOMPARE(press->currentTime(), 0);
    // Jumping to the full duration ends the press, and the tick is applied within this call: the
    // checks that follow don't poll.
    press->setCurrentTime(press->duration());
    QVERIFY(!motion->isPressing(task.id()));
    QCOMPARE(motion->pressScale(task.id()), 1.0);
    QVERIFY(page.tasks().constFirst().isCompleted());
    // Ticked once: the card fades toward half opacity and the box fills.
    QVERIFY(motion->cardOpacity(task.id(), true) > TaskMotion::completedOpacity);
    // After the write, the page is checked again too, so a reload that undid the tick would be
    // noticed.
    QTRY_VERIFY(await(service.getTasks(ws)).constFirst().isCompleted());
    QTRY_VERIFY(page.tasks().constFirst().isCompleted());
}

// Reads the list through Qt's accessibility interface, as a screen reader would, for one task due
// tomorrow with a description.
void TestTasksPage::rowsAreNamedForScreenReaders() {
    TestBackend store;
    store.signUp(u"ada@example.com"_s);
    const qint64 ws = workspace(u"personal"_s);
    const TaskService service;
    await(service.createTask(u"Pay rent"_s, u"Landlord"_s, QDate::currentDate().addDays(1).startOfDay(), ws));
    TasksPage page(ws, false);
    page.resize(420, 700);
    page.show();
    QTRY_VERIFY(!page.isLoading());
    QTRY_COMPARE(shownTitles(&page).size(), 1);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(page.listView());
    QVERIFY(list);
    QCOMPARE(list->text(QAccessible::Name), LangService::t(u"task_page_title"_s));
    QStringList names;
    QString description;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* child = list->child(i);
        // The list may expose children that aren't rows, so only list items are collected.
        if (!child || child->role() != QAccessible::ListItem)
            continue;
        names << child->text(QAccessible::Name);
        if (child->text(QAccessible::Name) == u"Pay rent"_s)
            description = child->text(QAccessible::Description);
    }
    // Headings are list items too: the first name is the section title followed by its count, the
    // second the task's title.
    QCOMPARE(names, (QStringList{LangService::t(u"task_section_pending"_s) + u", 1"_s, u"Pay rent"_s}));
    // Checks only that the due text and the description are contained, leaving their order and
    // separators open.
    QVERIFY(description.contains(LangService::t(u"task_due_tomorrow"_s)));
    QVERIFY(description.contains(u"Landlord"_s));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(TestTasksPage)
#include "tst_tasks_page.moc"
