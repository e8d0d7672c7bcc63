#include "Pages/planning/tasks/task_card.h"
#include "Pages/planning/tasks/task_sheet.h"
#include "Pages/planning/tasks/tasks_page.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/navigator.h"
#include "services/auth_services.h"
#include "services/planning/task_service.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

qint64 workspace(const QString& type) {
    await(Auth_Services().ensureWorkspaces());
    return WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces())).value(type);
}

QStringList shownTitles(QWidget* page) {
    QStringList titles;
    for (TaskCard* card : page->findChildren<TaskCard*>()) {
        if (!card->parent() || card->isHidden())
            continue;
        titles << card->task().title();
    }
    return titles;
}

} // namespace

class TestTasksPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Navigator::setAnimationsEnabled(false); }
    void sheetValidation_data();
    void sheetValidation();
    void hubOpensEachPageWithTheWorkspace_data();
    void hubOpensEachPageWithTheWorkspace();
    void listsBothWorkspacesAndFollowsASwitch();
    void addTickAndDeleteThroughThePage();
    void dueToneFollowsCalendarDays();
};

void TestTasksPage::sheetValidation_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("sentTitle");
    QTest::addColumn<bool>("descriptionNone");
    QTest::newRow("empty title") << u""_s << u"x"_s << false << QString() << false;
    QTest::newRow("blank title") << u"   "_s << u""_s << false << QString() << false;
    QTest::newRow("trimmed, blank description is none")
        << u"  Call bank "_s << u"   "_s << true << u"Call bank"_s << true;
    QTest::newRow("with description") << u"Call"_s << u" about loan "_s << true << u"Call"_s << false;
}

void TestTasksPage::sheetValidation() {
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(bool, sent);
    QFETCH(QString, sentTitle);
    QFETCH(bool, descriptionNone);
    int calls = 0;
    QString gotTitle;
    std::optional<QString> gotDescription;
    TaskSheet sheet(std::nullopt,
                    [&](QString t, std::optional<QString> d, std::optional<QDateTime>) -> QCoro::Task<void> {
                        ++calls;
                        gotTitle = t;
                        gotDescription = d;
                        co_return;
                    });
    sheet.show();
    QVERIFY(!sheet.findChild<QPushButton*>(u"taskDeleteButton"_s));
    QCOMPARE(sheet.findChild<QLabel*>(u"taskSheetIcon"_s)->property("glyph").toString(), u"plus"_s);
    sheet.findChild<QLineEdit*>(u"taskTitleField"_s)->setText(title);
    sheet.findChild<QPlainTextEdit*>(u"taskDescriptionField"_s)->setPlainText(description);
    QTest::mouseClick(sheet.findChild<QPushButton*>(u"taskSaveButton"_s), Qt::LeftButton);
    QTRY_COMPARE(calls, sent ? 1 : 0);
    QCOMPARE(sheet.findChild<QLabel*>(u"taskTitleError"_s)->isVisibleTo(&sheet), !sent);
    if (sent) {
        QCOMPARE(gotTitle, sentTitle);
        QCOMPARE(!gotDescription.has_value(), descriptionNone);
    }
}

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
    auto* tasks = new TasksPage(ws, true);
    navigator.push(tasks, Navigator::Transition::None);
    navigator.resize(420, 800);
    navigator.show();
    QTRY_VERIFY(!tasks->isLoading());
    QTest::mouseClick(tasks->findChild<QPushButton*>(entry), Qt::LeftButton);
    QTRY_COMPARE(navigator.depth(), 2);
    QCOMPARE(navigator.current()->objectName(), page);
}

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
    page.setWorkspace(business, true);
    QTRY_COMPARE(shownTitles(&page), QStringList{u"Shop order"_s});
    QCOMPARE(page.workspaceId(), business);
}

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
    sheet->setDueDate(QDate::currentDate().addDays(-1).startOfDay());
    QTest::mouseClick(sheet->findChild<QPushButton*>(u"taskSaveButton"_s), Qt::LeftButton);
    QTRY_COMPARE(shownTitles(&page), QStringList{u"Restock"_s});
    QTRY_VERIFY(!page.window()->findChild<TaskSheet*>() ||
                !BottomSheet::of(page.window()->findChild<TaskSheet*>())->isOpen());
    TaskCard* card = page.findChild<TaskCard*>();
    QVERIFY(card->isOverdue());
    QCOMPARE(page.findChild<QLabel*>(u"tasksPendingPill"_s)->isVisibleTo(&page), true);

    QTest::mouseClick(card->findChild<QToolButton*>(u"taskCheck"_s), Qt::LeftButton);
    QTRY_VERIFY(page.tasks().first().isCompleted());
    QTRY_VERIFY(page.findChild<QWidget*>(u"tasksCompletedSection"_s));
    QCOMPARE(page.findChild<QLabel*>(u"tasksPendingPill"_s)->isVisibleTo(&page), false);
    QTRY_VERIFY(await(TaskService().getTasks(ws)).first().isCompleted());

    // Deleting from the sheet asks nothing.
    page.openTaskSheet(page.tasks().first());
    QPushButton* remove = nullptr;
    QTRY_VERIFY((remove = page.window()->findChild<QPushButton*>(u"taskDeleteButton"_s)));
    QTest::mouseClick(remove, Qt::LeftButton);
    QTRY_VERIFY(page.tasks().isEmpty());
    QTRY_VERIFY(await(TaskService().getTasks(ws)).isEmpty());
}

void TestTasksPage::dueToneFollowsCalendarDays() {
    const QDateTime now(QDate(2026, 3, 10), QTime(10, 0));
    const auto task = [](const std::optional<QDateTime>& due, bool done = false) {
        return Task(u"t"_s, u"u"_s, u"T"_s, std::nullopt, due, done, QDateTime());
    };
    QCOMPARE(TaskCard::dueTone(task(QDateTime(QDate(2026, 3, 10), QTime(0, 0))), now),
             TaskCard::Tone::Orange);
    QCOMPARE(TaskCard::dueTone(task(QDateTime(QDate(2026, 3, 9), QTime(23, 0))), now), TaskCard::Tone::Red);
    QCOMPARE(TaskCard::dueTone(task(now.addSecs(10 * 3600)), now), TaskCard::Tone::Orange);
    QCOMPARE(TaskCard::dueTone(task(now.addSecs(24 * 3600)), now), TaskCard::Tone::Slate);
    QCOMPARE(TaskCard::dueTone(task(std::nullopt), now), TaskCard::Tone::Slate);
    QCOMPARE(TaskCard::dueTone(task(now.addDays(-3), true), now), TaskCard::Tone::Grey);
}

QTEST_MAIN(TestTasksPage)
#include "tst_tasks_page.moc"
