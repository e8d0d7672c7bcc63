/*
 * Tests the bills page end to end against an in-process store: its loading and failure, the add
 * and edit sheet, the painted cards, live changes from a second client, paging, motion and
 * language. A test seeds rows through an account, opens the page over a plain one and acts on the
 * list's viewport at the places the card delegate reports, since the buttons of a card are painted
 * and not widgets. The outcome is then read from the model, from the labels and from the rows in
 * the store. The date comes from a manual clock, which decides the default due day and what is
 * overdue. Page, sheet and store work asynchronously, so results are polled, and tests settle the
 * store before it goes out of scope.
 */
#include "Pages/planning/bills/bill_card_delegate.h"
#include "Pages/planning/bills/bill_card_motion.h"
#include "Pages/planning/bills/bill_sheet.h"
#include "Pages/planning/bills/bills_model.h"
#include "Pages/planning/bills/bills_page.h"
#include "client/backend_error.h"
#include "platform/device/device_preferences.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/error_view.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/navigator.h"
#include "providers/currency_provider.h"
#include "services/auth_services.h"
#include "services/lang_service.h"
#include "services/planning/bills_service.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/forwarding_backend.h"
#include "support/manual_clock.h"
#include "support/shown_texts.h"
#include "support/stepped_animations.h"
#include "support/test_backend.h"

#include <QAbstractItemModelTester>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Fails the reads of `bills` while asked to, as a lost connection would.
class FlakyBackend : public ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;
    // Switched by the test while the client is in use: each call looks at it afresh, so a retry
    // can fail or succeed without a new client.
    bool failReads = false;

    QCoro::Task<QueryResult> execute(Query query) override {
        // Only reads of this one table fail; inserts, updates and other tables pass through.
        // Thrown inside a coroutine, the error reaches whoever awaits the result, as an error of
        // the real backend would.
        if (failReads && query.table == u"bills"_s && query.method == QueryMethod::Select)
            throw BackendError(u"08006"_s, u"connection lost"_s);
        co_return co_await ForwardingBackend::execute(std::move(query));
    }
};

// A signed-up user with the ids of both workspaces. Tests declare it before the clients and pages
// that use its store, so it is destroyed after them.
struct Account {
    TestBackend store;
    QString userId;
    qint64 personal = 0;
    qint64 business = 0;

    Account() {
        userId = store.signUp(u"ada@example.com"_s);
        await(Auth_Services().ensureWorkspaces());
        // The workspaces were ensured just above; a missing name would give an id of 0 here and
        // the rows would belong to no workspace.
        const QMap<QString, qint64> ids =
            WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces()));
        personal = ids.value(u"personal"_s);
        business = ids.value(u"business"_s);
    }

    // Inserts one entry and returns it as stored, with its id. The client is a parameter so that a
    // second client can write the same user's rows. By default an entry is pending and due on the
    // 20th, ten days after the clock's today, so it is not overdue.
    QJsonObject bill(Client& client, qint64 ws, const QString& name, double amount,
                     const QString& status = u"pending"_s, const QString& due = u"2024-05-20"_s) {
        return await(client.from(u"bills"_s)
                         .insert(QJsonObject{{u"user_id"_s, userId},
                                             {u"workspace_id"_s, ws},
                                             {u"name"_s, name},
                                             {u"amount"_s, amount},
                                             {u"status"_s, status},
                                             {u"due_date"_s, due}})
                         .select()
                         .single()
                         .execute())
            .toObject();
    }

    // Reads the table itself, across both workspaces and past the page and its service, so a check
    // on it cannot be met by a list that changed only on screen.
    QJsonArray stored() {
        return await(store.client().from(u"bills"_s).select().order(u"created_at"_s).execute()).toArray();
    }
};

// Matches on type and object name together and gives nullptr when there is no such child, which is
// also how a test checks that a control is absent.
template <class T>
T* find(const QWidget* root, const QString& name) {
    return root->findChild<T*>(name);
}

QListView* listOf(const QWidget* page) {
    return page->findChild<QListView*>(u"billsList"_s);
}

// Null if the list had a model of another type.
BillsModel* modelOf(const QWidget* page) {
    return qobject_cast<BillsModel*>(listOf(page)->model());
}

// An invalid index means the entry is not in the tab now shown, whether it was deleted, moved to
// another tab or not loaded yet. Many checks below poll for just that.
QModelIndex indexOf(const QWidget* page, qint64 id) {
    const BillsModel* model = modelOf(page);
    const int row = model->rowOf(id);
    return row < 0 ? QModelIndex() : model->index(row);
}

// Where the painted parts of an entry's card lie in the list's viewport.
BillCardDelegate::Regions regionsOf(const QWidget* page, qint64 id) {
    // Regions are computed from the row's current rectangle and are in viewport coordinates. They
    // are outdated once the list scrolls or the window changes size, so take them just before a
    // click.
    const QModelIndex index = indexOf(page, id);
    return BillCardDelegate::regions(listOf(page)->visualRect(index), index, page->layoutDirection());
}

// Every text a row paints or tells a screen reader.
QStringList rowTexts(const QWidget* page) {
    // These two captions are not held by the model's roles, so they are added by hand; the rest is
    // asked row by row.
    QStringList texts{LangService::t(u"common_edit"_s), LangService::t(u"common_delete"_s)};
    const BillsModel* model = modelOf(page);
    for (int row = 0; row < model->rowCount(); ++row)
        for (int role :
             {int(BillsModel::AmountTextRole), int(BillsModel::DueTextRole), int(BillsModel::StatusTextRole),
              int(BillsModel::ToggleTextRole), int(BillsModel::IntervalTextRole), int(Qt::AccessibleTextRole),
              int(Qt::AccessibleDescriptionRole)})
            texts << model->index(row).data(role).toString();
    // A row without an interval, for instance, can give an empty text, which has nothing to check.
    texts.removeAll(QString());
    return texts;
}

// Closed sheets may still exist as children of the window, so only an open one counts. Null means
// that no sheet is open or that the open one holds no bill form; tests poll it for both opening
// and closing.
BillSheet* openForm(QWidget* window) {
    for (BottomSheet* sheet : window->findChildren<BottomSheet*>())
        if (sheet->isOpen())
            return sheet->findChild<BillSheet*>();
    return nullptr;
}

} // namespace

// The tests of the bills page. Most open it through the Shown helper and share only the manual
// clock; language, layout direction and animation switches are global and are put back by the
// tests that change them.
class TestBillsPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Navigator::setAnimationsEnabled(false); }

    // A failed load keeps a way back and offers a retry, which loads the list once the store
    // answers again.
    void aFailedLoadKeepsTheBackButtonAndRetries() {
        // The row is written through the store's own client, so it exists before any read can
        // fail.
        Account account;
        account.bill(account.store.client(), account.personal, u"Rent"_s, 40);
        // The client takes ownership of the backend; this plain pointer remains to switch the
        // failure on and off and is valid only as long as the client.
        auto* flaky = new FlakyBackend(account.store.backend());
        Client client{std::unique_ptr<Backend>(flaky)};
        // Has to be set before the page is built, as opening the page starts the first load.
        flaky->failReads = true;

        Shown shown(client, account.personal, m_clock);
        QTRY_VERIFY(find<ErrorView>(shown.page, u"billsErrorView"_s)->isVisible());
        // With no language table loaded, the text appears as its key, followed by the message of
        // the backend's error.
        QCOMPARE(find<ErrorView>(shown.page, u"billsErrorView"_s)->message(),
                 u"error_generic: connection lost"_s);
        QVERIFY(find<QToolButton>(shown.page, u"billsErrorBack"_s)->isVisible());
        // The sums asked beside the failed page never reach the page.
        account.store.settle();
        QVERIFY(!shown.page->service().summary().has_value());

        // Still failing: the retry ends in the error again, not in an empty list.
        QTest::mouseClick(find<QPushButton>(shown.page, u"billsRetry"_s), Qt::LeftButton);
        QTRY_VERIFY(find<ErrorView>(shown.page, u"billsErrorView"_s)->isVisible());
        // An error must not be mistaken for a workspace without bills, nor leave old rows behind
        // it.
        QVERIFY(shown.page->shown().isEmpty());

        flaky->failReads = false;
        QTest::mouseClick(find<QPushButton>(shown.page, u"billsRetry"_s), Qt::LeftButton);
        QTRY_VERIFY(find<QWidget>(shown.page, u"billsHeader"_s)->isVisible());
        // The seeded bill is pending and so belongs to the Due tab; the list of another tab would
        // not have it.
        shown.page->selectTab(BillTab::Due);
        QTRY_COMPARE(shown.page->shown().size(), 1);
        // The sums arrive apart from the list. value_or() lets the poll read a count of 0 while
        // they are still missing, where reading an empty optional would be an error.
        QTRY_COMPARE(shown.page->service().summary().value_or(BillSums{}).count, 1);

        // The way back from the failure leads back to the page below.
        flaky->failReads = true;
        // Another workspace means a new load, which fails again. This time rows had been shown
        // before, so the error view has to replace a filled page.
        shown.page->setWorkspaceId(account.business);
        QTRY_VERIFY(find<ErrorView>(shown.page, u"billsErrorView"_s)->isVisible());
        QTest::mouseClick(find<QToolButton>(shown.page, u"billsErrorBack"_s), Qt::LeftButton);
        // The plain page at the bottom remains. The bills page has been popped, so nothing after
        // this line touches it.
        QTRY_COMPARE(shown.navigator->depth(), 1);
        account.store.settle();
    }

    void sheetChecks_data() {
        // An empty error column means that the field's message must be hidden. An empty stored
        // status marks a row whose form must be refused; the stored name and amount are then
        // unused.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("amountError");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<double>("storedAmount");
        QTest::addColumn<QString>("storedStatus");
        const int due = int(BillTab::Due);
        QTest::newRow("no name") << u"   "_s << u"5"_s << due << u"error_name_required"_s << QString()
                                 << QString() << 0.0 << QString();
        QTest::newRow("no amount") << u"Rent"_s << QString() << due << QString() << u"error_amount_required"_s
                                   << QString() << 0.0 << QString();
        QTest::newRow("zero") << u"Rent"_s << u"0"_s << due << QString() << u"error_enter_valid_amount"_s
                              << QString() << 0.0 << QString();
        QTest::newRow("both missing") << QString() << QString() << due << u"error_name_required"_s
                                      << u"error_amount_required"_s << QString() << 0.0 << QString();
        // Covers trimming and cents at once: "  Power  " is stored as "Power" and 12.5 stays 12.5.
        QTest::newRow("cents on the due tab") << u"  Power  "_s << u"12.5"_s << due << QString() << QString()
                                              << u"Power"_s << 12.5 << u"pending"_s;
        // Cents have two places, so 0.405 is refused instead of being rounded to 0.40 or 0.41.
        QTest::newRow("a third decimal") << u"Tea"_s << u"0.405"_s << due << QString()
                                         << u"error_enter_valid_amount"_s << QString() << 0.0 << QString();
        QTest::newRow("cents on the lent tab") << u"Tea"_s << u"0.4"_s << int(BillTab::Lent) << QString()
                                               << QString() << u"Tea"_s << 0.4 << u"lent"_s;
        // The form has no field for the status in this test: it comes from the tab it was opened
        // on, so a new entry can start as returned.
        QTest::newRow("returned tab") << u"Loan"_s << u"300"_s << int(BillTab::TheyReturned) << QString()
                                      << QString() << u"Loan"_s << 300.0 << u"they_returned"_s;
    }

    // Each check shows its message under its field and writes nothing; a valid form writes the
    // trimmed name, the exact amount and the status of the tab it was opened on, due today.
    void sheetChecks() {
        QFETCH(QString, name);
        QFETCH(QString, amount);
        QFETCH(int, tab);
        QFETCH(QString, nameError);
        QFETCH(QString, amountError);
        QFETCH(QString, storedName);
        QFETCH(double, storedAmount);
        QFETCH(QString, storedStatus);
        Account account;
        // The form works on a service alone, without a page, so the test binds it to the workspace
        // itself.
        BillsService service(account.store.client(), m_clock);
        service.bind(account.personal);
        // With the empty first load over, the single bill awaited further down can only come from
        // the save.
        QTRY_VERIFY(service.hasLoaded());
        // The empty optional means a new entry; an existing bill would open the form for editing.
        BillSheet form(service, BillTab(tab), std::nullopt);
        form.show();
        QTest::keyClicks(find<QLineEdit>(&form, u"billNameField"_s), name);
        QTest::keyClicks(find<QLineEdit>(&form, u"billAmountField"_s), amount);
        QTest::mouseClick(find<QPushButton>(&form, u"billSave"_s), Qt::LeftButton);

        auto* nameLabel = find<QLabel>(&form, u"billNameError"_s);
        auto* amountLabel = find<QLabel>(&form, u"billAmountError"_s);
        // A hidden label counts as no message whatever text it holds. Both fields are compared in
        // each row, so one wrong field must not raise the other's message.
        QCOMPARE(nameLabel->isVisibleTo(&form) ? nameLabel->text() : QString(), nameError);
        QCOMPARE(amountLabel->isVisibleTo(&form) ? amountLabel->text() : QString(), amountError);
        // Settling first gives a wrongly started write the time to arrive; only then does an empty
        // table prove that nothing was sent.
        if (storedStatus.isEmpty()) {
            account.store.settle();
            QVERIFY(account.stored().isEmpty());
            return;
        }
        // The service's list shows the new entry after the write, so the stored row can be read
        // without polling.
        QTRY_COMPARE(service.bills().size(), 1);
        const QJsonObject row = account.stored().first().toObject();
        QCOMPARE(row[u"name"_s].toString(), storedName);
        QCOMPARE(row[u"amount"_s].toDouble(), storedAmount);
        QCOMPARE(row[u"status"_s].toString(), storedStatus);
        // The due day was not touched in the form, so this is the manual clock's today and not the
        // day the test runs.
        QCOMPARE(row[u"due_date"_s].toString(), u"2024-05-10"_s);
        // The service is still bound here; it is disposed of before the store is settled so that
        // no work of its own is left.
        service.dispose();
        account.store.settle();
    }

    // A stored 12.5 shows exactly on its card, counts exactly in the sums, opens exactly in the
    // edit sheet and is stored unchanged when the form is saved as it opened.
    void anExactAmountRoundTripsThroughTheEditSheet() {
        Account account;
        // JSON numbers are doubles; an id converts back to an integer exactly as long as it is
        // below 2^53.
        const qint64 id = qint64(
            account.bill(account.store.client(), account.personal, u"Rent"_s, 12.5)[u"id"_s].toDouble());
        // A second amount with cents, so a sum that dropped or rounded them would show: 12.5 +
        // 0.25 = 12.75.
        account.bill(account.store.client(), account.personal, u"Tea"_s, 0.25);
        Shown shown(account.store.client(), account.personal, m_clock);
        shown.page->selectTab(BillTab::Due);
        QTRY_VERIFY(indexOf(shown.page, id).isValid());
        const MoneyFormat fmt = CurrencyProvider::of(shown.page).fmt();
        const QModelIndex index = indexOf(shown.page, id);
        QCOMPARE(index.data(BillsModel::AmountTextRole).toString(), fmt.formatExact(12.5));
        QTRY_VERIFY(shown.page->service().summary().has_value());
        // Sums are kept in whole cents, 1250 + 25 = 1275, so the comparison is exact and needs no
        // tolerance.
        QCOMPARE(shown.page->service().summary()->pending.cents(), 1275);
        // The summary goes through format() while the card uses formatExact(); the test holds each
        // place to its own form of the amount.
        QCOMPARE(find<QLabel>(shown.page, u"billsPendingSum"_s)->text(), fmt.format(12.75));

        // The edit button is only painted, so the click goes to the viewport at the centre of its
        // region.
        QTest::mouseClick(listOf(shown.page)->viewport(), Qt::LeftButton, {},
                          regionsOf(shown.page, id).edit.center());
        BillSheet* form = nullptr;
        QTRY_VERIFY((form = openForm(&shown.window)));
        QVERIFY(form->isEditing());
        QCOMPARE(find<QLineEdit>(form, u"billAmountField"_s)->text(), u"12.5"_s);
        // Rows always carry a due day: the edit form offers no way to remove it.
        QVERIFY(!find<QPushButton>(form, u"billDueClear"_s));
        // Nothing was edited. Saving must send back what the form had parsed from its own text, so
        // a loss in showing or reading the amount would end up in the store.
        QTest::mouseClick(find<QPushButton>(form, u"billSave"_s), Qt::LeftButton);
        QTRY_VERIFY(!openForm(&shown.window));
        const QJsonObject stored =
            await(account.store.client().from(u"bills"_s).select().eq(u"id"_s, id).single().execute())
                .toObject();
        QCOMPARE(stored[u"amount"_s].toDouble(), 12.5);
        // Still the 20th: opening an existing bill keeps its due day, where a new one would start
        // with the clock's today, the 10th.
        QCOMPARE(stored[u"due_date"_s].toString(), u"2024-05-20"_s);
        account.store.settle();
    }

    // Another client's insert, change and delete reach the open page without a reload; its insert
    // into the other workspace does not.
    void aSecondClientsChangesShowOnThePage() {
        Account account;
        Shown shown(account.store.client(), account.personal, m_clock);
        shown.page->selectTab(BillTab::Due);
        // A channel name shows that the page is listening for changes. Writing earlier could let
        // the first load pick the row up, and the test would pass without any live change.
        QTRY_VERIFY(!shown.page->service().channelName().isEmpty());

        // Its own client over the same backend: it shares the data with the page, but its writes
        // do not pass through the page's service.
        Client second(std::make_unique<ForwardingBackend>(account.store.backend()));
        const qint64 id = qint64(account.bill(second, account.personal, u"Gas"_s, 7.5)[u"id"_s].toDouble());
        // Counts from here on, so the resets of opening the page and selecting the tab are left
        // out.
        QSignalSpy resets(modelOf(shown.page), &QAbstractItemModel::modelReset);
        // Every insert, change and removal the model signals must leave it consistent.
        QAbstractItemModelTester tester(modelOf(shown.page),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_VERIFY(indexOf(shown.page, id).isValid());
        QTRY_COMPARE(find<QLabel>(shown.page, u"billsCount"_s)->text(), u"1"_s);
        // 7.5 is 750 cents. The sums have to follow a live change as well as the list does.
        QTRY_COMPARE(shown.page->service().summary().value_or(BillSums{}).pending.cents(), 750);

        account.bill(second, account.business, u"Shop rent"_s, 90);
        // Changing the status moves the bill out of the Due tab, so to the list shown this update
        // is a removal. The insert into the other workspace just before it must not show up.
        await(
            second.from(u"bills"_s).update(QJsonObject{{u"status"_s, u"paid"_s}}).eq(u"id"_s, id).execute());
        QTRY_VERIFY(!indexOf(shown.page, id).isValid());
        shown.page->selectTab(BillTab::Paid);
        // Exactly one: the bill paid from the other client, without the shop rent of the business
        // workspace.
        QTRY_COMPARE(shown.page->shown().size(), 1);

        // The delete must find its row in the Paid tab now shown, empty the list and bring up the
        // empty view.
        await(second.from(u"bills"_s).remove().eq(u"id"_s, id).execute());
        QTRY_VERIFY(shown.page->shown().isEmpty());
        QTRY_VERIFY(find<QWidget>(shown.page, u"billsEmpty"_s)->isVisible());
        QTRY_COMPARE(find<QLabel>(shown.page, u"billsCount"_s)->text(), u"0"_s);
        // Each change reached the list as a row that came, changed or left, never as a new list.
        QCOMPARE(resets.size(), 0);
        account.store.settle();
    }

    // Pairs a tab with the status stored for it and the toggle caption it must show. The caption
    // names where the toggle takes the entry, so a paid bill offers "Mark as due".
    void eachTabNamesItsOwnToggle_data() {
        QTest::addColumn<BillTab>("tab");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addRow("paid") << BillTab::Paid << u"paid"_s << u"Mark as due"_s;
        QTest::addRow("due") << BillTab::Due << u"pending"_s << u"Mark paid"_s;
        QTest::addRow("they returned") << BillTab::TheyReturned << u"they_returned"_s << u"Back to lent"_s;
        QTest::addRow("lent") << BillTab::Lent << u"lent"_s << u"Mark returned"_s;
    }

    // The due and the returned tabs move an entry different ways, and their toggles say which.
    void eachTabNamesItsOwnToggle() {
        QFETCH(BillTab, tab);
        QFETCH(QString, status);
        QFETCH(QString, label);
        QTemporaryDir dir;
        // Preferences in a temporary folder keep the choice of language away from those of the
        // person running the tests.
        DevicePreferences prefs(dir.filePath(u"preferences.ini"_s));
        LangService::reset();
        LangService::setPreferences(&prefs);
        await(LangService::setLanguage(u"en"_s));
        // The language service holds a pointer to the local preferences. The guard is declared
        // after them and so runs first, detaching them before they are destroyed.
        const auto restore = qScopeGuard([] {
            LangService::setPreferences(nullptr);
            LangService::reset();
        });
        Account account;
        // Seeded with the tab's own status, or the entry would not appear in the tab under test.
        const qint64 id =
            qint64(account.bill(account.store.client(), account.personal, u"Loan"_s, 20, status)[u"id"_s]
                       .toDouble());
        Shown shown(account.store.client(), account.personal, m_clock);
        shown.page->selectTab(tab);
        QTRY_VERIFY(indexOf(shown.page, id).isValid());
        QCOMPARE(indexOf(shown.page, id).data(BillsModel::ToggleTextRole).toString(), label);
        account.store.settle();
    }

    // The first column is a gesture known to the test or else the object name of a menu action.
    // The second says what must follow: a changed status, the edit form, or a question before
    // deleting; the swipe has its own value because its question is worded differently.
    void eachRowActsByMouseKeyAndMenu_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("outcome");
        QTest::addRow("click the toggle") << u"toggle"_s << u"toggled"_s;
        QTest::addRow("click edit") << u"edit"_s << u"edit"_s;
        QTest::addRow("click the card") << u"card"_s << u"edit"_s;
        QTest::addRow("click delete") << u"delete"_s << u"confirm"_s;
        QTest::addRow("drag toward the start") << u"swipe"_s << u"swipe confirm"_s;
        QTest::addRow("Space") << u"key space"_s << u"toggled"_s;
        QTest::addRow("Enter") << u"key return"_s << u"edit"_s;
        QTest::addRow("Delete") << u"key delete"_s << u"confirm"_s;
        QTest::addRow("menu toggle") << u"billToggleAction"_s << u"toggled"_s;
        QTest::addRow("menu edit") << u"billEditAction"_s << u"edit"_s;
        QTest::addRow("menu delete") << u"billDeleteAction"_s << u"confirm"_s;
    }

    // Each painted button, the card itself, a drag, the keys and the context menu reach the entry
    // they were used on: the second of two cards, so a wrong row shows. The delete asks first, the
    // drag without the "cannot be undone" line, and a yes deletes that entry only.
    void eachRowActsByMouseKeyAndMenu() {
        QFETCH(QString, how);
        QFETCH(QString, outcome);
        Account account;
        // Two entries with different names and ids, so an action that lands on the wrong row
        // changes something the test can see.
        const qint64 keep = qint64(
            account.bill(account.store.client(), account.personal, u"Water"_s, 40)[u"id"_s].toDouble());
        const qint64 id =
            qint64(account.bill(account.store.client(), account.personal, u"Gas"_s, 7.5)[u"id"_s].toDouble());
        Shown shown(account.store.client(), account.personal, m_clock);
        shown.page->selectTab(BillTab::Due);
        QTRY_COMPARE(shown.page->shown().size(), 2);
        // Newest first: the target is on top, so take the card below as the one acted on.
        const qint64 target = shown.page->shown().at(1).id();
        // Which of the two is second depends on the order shown, so the other one is derived from
        // it and not assumed.
        const qint64 other = target == id ? keep : id;
        QListView* list = listOf(shown.page);
        QWidget* viewport = list->viewport();
        const BillCardDelegate::Regions parts = regionsOf(shown.page, target);
        // A point on the card's body, used to click the card, to set the height of the drag and to
        // open the menu.
        const QPoint body(parts.card.center().x(), parts.card.top() + 20);
        list->setFocus();
        // The keys act on the list's current row, so it is set to the target; the mouse cases find
        // their row by position.
        list->setCurrentIndex(indexOf(shown.page, target));

        if (how == u"toggle"_s)
            QTest::mouseClick(viewport, Qt::LeftButton, {}, parts.toggle.center());
        else if (how == u"edit"_s)
            QTest::mouseClick(viewport, Qt::LeftButton, {}, parts.edit.center());
        else if (how == u"card"_s)
            QTest::mouseClick(viewport, Qt::LeftButton, {}, body);
        else if (how == u"delete"_s)
            QTest::mouseClick(viewport, Qt::LeftButton, {}, parts.remove.center());
        else if (how == u"swipe"_s) {
            // Starts 10 px inside the right edge and goes left by half the card, 200 px on a card
            // 400 wide. The layout here is left to right, so left is toward the start.
            const QPoint from(parts.card.right() - 10, body.y());
            QTest::mousePress(viewport, Qt::LeftButton, {}, from);
            QTest::mouseMove(viewport, from - QPoint(parts.card.width() / 2, 0));
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, from - QPoint(parts.card.width() / 2, 0));
        } else if (how == u"key space"_s)
            QTest::keyClick(list, Qt::Key_Space);
        else if (how == u"key return"_s)
            QTest::keyClick(list, Qt::Key_Return);
        else if (how == u"key delete"_s)
            QTest::keyClick(list, Qt::Key_Delete);
        else {
            // The event is sent straight to the viewport, with the point both in its own and in
            // global coordinates, as the menu is looked up and opened by position.
            QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, body, viewport->mapToGlobal(body));
            QCoreApplication::sendEvent(viewport, &menuEvent);
            QMenu* menu = nullptr;
            QTRY_VERIFY((menu = shown.page->findChild<QMenu*>(u"billMenu"_s)));
            QAction* action = menu->findChild<QAction*>(how);
            QVERIFY(action);
            // Triggering an action from code does not close its menu, so the menu is closed by
            // hand before the outcome is checked.
            action->trigger();
            menu->close();
        }

        // Reads the status from the store. An entry that is gone gives an empty string, which
        // equals none of the statuses compared below.
        const auto statusOf = [&](qint64 bill) {
            for (const QJsonValue& row : account.stored())
                if (qint64(row[u"id"_s].toDouble()) == bill)
                    return row[u"status"_s].toString();
            return QString();
        };
        if (outcome == u"toggled"_s) {
            // The target was pending, so the toggle pays it; it then leaves the Due tab while the
            // other entry keeps its status.
            QTRY_COMPARE(statusOf(target), u"paid"_s);
            QCOMPARE(statusOf(other), u"pending"_s);
            QTRY_VERIFY(!indexOf(shown.page, target).isValid());
        } else if (outcome == u"edit"_s) {
            BillSheet* form = nullptr;
            QTRY_VERIFY((form = openForm(&shown.window)));
            QVERIFY(form->isEditing());
            QCOMPARE(find<QLineEdit>(form, u"billNameField"_s)->text(), target == id ? u"Gas"_s : u"Water"_s);
        } else {
            QMessageBox* question = nullptr;
            QTRY_VERIFY((question = shown.page->findChild<QMessageBox*>(u"confirmDialog"_s)));
            const QString suffix = LangService::t(u"bill_delete_confirm_suffix"_s);
            // The extra line must be there after a click, key or menu, and absent after a swipe.
            // Comparing two booleans checks both directions in one line.
            QCOMPARE(question->text().contains(suffix), outcome == u"confirm"_s);
            QTest::mouseClick(question->findChild<QPushButton*>(u"dialogConfirm"_s), Qt::LeftButton);
            QTRY_COMPARE(account.stored().size(), 1);
            // A count of one would also be met by deleting the wrong entry, so the survivor's id
            // is checked too.
            QCOMPARE(qint64(account.stored().first()[u"id"_s].toDouble()), other);
            QTRY_VERIFY(!indexOf(shown.page, target).isValid());
        }
        account.store.settle();
    }

    // A card dragged toward the start follows the pointer, and only that way, over the red delete
    // strip it uncovers at its end side; let go short of the threshold, or answered no, it springs
    // back to its place; a yes deletes it and leaves no card aside. Mirrored right to left.
    void aDraggedCardFollowsThePointer_data() {
        // Covers three endings of a drag: released too early, refused in the question, and
        // confirmed.
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QString>("ending");
        QTest::addRow("let go short") << false << u"short"_s;
        QTest::addRow("let go short, right to left") << true << u"short"_s;
        QTest::addRow("answered no") << false << u"no"_s;
        QTest::addRow("answered no, right to left") << true << u"no"_s;
        QTest::addRow("answered yes, right to left") << true << u"yes"_s;
    }
    void aDraggedCardFollowsThePointer() {
        QFETCH(bool, rtl);
        QFETCH(QString, ending);
        Account account;
        account.bill(account.store.client(), account.personal, u"Gas"_s, 7.5);
        Shown shown(account.store.client(), account.personal, m_clock);
        // Set on the window, not the application, so it ends with the window and needs no
        // restoring.
        shown.window.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        shown.page->selectTab(BillTab::Due);
        QTRY_COMPARE(shown.page->shown().size(), 1);
        // List and sums are both in before places are measured, since the regions below are taken
        // once and reused for the whole drag.
        QTRY_COMPARE(shown.page->service().summary().value_or(BillSums{}).count, 1);
        const qint64 id = shown.page->shown().first().id();
        const BillCardMotion* motion = shown.page->cardMotion();
        QWidget* viewport = listOf(shown.page)->viewport();
        const BillCardDelegate::Regions parts = regionsOf(shown.page, id);
        // Switched on only after the page has been opened, so that just the card's motion is
        // animated. The guard switches it off again even if a check fails.
        Navigator::setAnimationsEnabled(true);
        const auto restore = qScopeGuard([] { Navigator::setAnimationsEnabled(false); });
        SteppedAnimations animations;

        // +1 points toward the start of the line.
        const int toward = rtl ? 1 : -1;
        // The press starts near the end edge, 10 px inside the card: on the right when reading
        // left to right, on the left when mirrored. The whole drag then stays over the card.
        const QPoint from(rtl ? parts.card.left() + 10 : parts.card.right() - 10, parts.card.top() + 20);
        // The end edge, which the card uncovers as it moves toward the start.
        const QPoint endEdge(rtl ? parts.card.left() + 4 : parts.card.right() - 4, parts.card.center().y());
        const QColor red(0xDC, 0x26, 0x26);
        // Paints the viewport anew at each call, so the colour belongs to the card's position at
        // that moment.
        const auto colourAtEndEdge = [&] { return viewport->grab().toImage().pixelColor(endEdge); };
        // The card covers the strip at rest. Without this check, red found later would not prove
        // that the drag uncovered it.
        QVERIFY(colourAtEndEdge() != red);

        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        // The first move goes 40 px the wrong way, toward the end. The offset has to stay at 0, so
        // the card does not leave its place on that side.
        QTest::mouseMove(viewport, from - QPoint(toward * 40, 0));
        QCOMPARE(motion->offset(id), 0.0);
        QTest::mouseMove(viewport, from + QPoint(toward * 40, 0));
        // Offsets count from the point of the press and not from the last move: the pointer has
        // travelled 80 px back, yet the card is 40 px aside, negative to the left.
        QCOMPARE(motion->offset(id), toward * 40.0);
        QCOMPARE(colourAtEndEdge(), red);

        // A fifth of the card's width stays under the threshold for deleting and a half is beyond
        // it: on a card 400 wide that is 80 px against 200.
        const int distance = int(parts.card.width() * (ending == u"short"_s ? 0.2 : 0.5));
        const QPoint letGo = from + QPoint(toward * distance, 0);
        QTest::mouseMove(viewport, letGo);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, letGo);
        // Letting go does not make the card jump; whatever comes next starts from this place.
        QCOMPARE(motion->offset(id), double(toward * distance));
        if (ending != u"short"_s) {
            QMessageBox* question = nullptr;
            QTRY_VERIFY((question = shown.page->findChild<QMessageBox*>(u"confirmDialog"_s)));
            // Held where it was let go while the question is open.
            QCOMPARE(motion->offset(id), double(toward * distance));
            const QString button = ending == u"yes"_s ? u"dialogConfirm"_s : u"dialogCancel"_s;
            QTest::mouseClick(question->findChild<QPushButton*>(button), Qt::LeftButton);
        } else {
            QVERIFY(!shown.page->findChild<QMessageBox*>(u"confirmDialog"_s));
        }
        if (ending == u"yes"_s) {
            QTRY_VERIFY(account.stored().isEmpty());
            // After the delete no offset may be left for this id, although its row no longer
            // exists.
            QTRY_COMPARE(motion->offset(id), 0.0);
            QVERIFY(!indexOf(shown.page, id).isValid());
        } else {
            // The spring eases it home from where it was let go.
            QTRY_VERIFY(motion->isSpringing(id));
            animations.step(BillCardMotion::springDuration.count() / 2);
            // Multiplied by the direction, the offset counts as positive toward the start in both
            // layouts, and one range check serves both.
            const double halfway = motion->offset(id) * toward;
            QVERIFY2(halfway > 0 && halfway < distance, qPrintable(QString::number(halfway)));
            // Together with the half already stepped this goes past the whole duration, so the
            // spring must have ended exactly at 0.
            animations.step(BillCardMotion::springDuration.count());
            QCOMPARE(motion->offset(id), 0.0);
            QVERIFY(!motion->isSpringing(id));
            QVERIFY(colourAtEndEdge() != red);
            QCOMPARE(account.stored().size(), 1);
            QVERIFY(indexOf(shown.page, id).isValid());
        }
        account.store.settle();
    }

    // Scrolled to its end the list reads the next page; a second client's change to an entry in
    // view then changes that row in place: the list keeps its scroll position and current row.
    void theSumsAreNeverCut_data() {
        // The same sums at two widths; the second column says whether the icon tiles are expected
        // to be there.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tiles");
        QTest::addRow("wide") << 1100 << true;
        QTest::addRow("narrow") << 420 << false;
    }

    // Sums of a real shop's size read whole in a narrow window: the card gives the amounts the
    // icon tiles' room there, and keeps the tiles where there is room for both.
    void theSumsAreNeverCut() {
        QFETCH(int, width);
        QFETCH(bool, tiles);
        Account account;
        account.bill(account.store.client(), account.personal, u"Stock"_s, 12345678.9, u"pending"_s);
        Shown shown(account.store.client(), account.personal, m_clock);
        shown.window.resize(width, 800);
        auto* pending = shown.page->findChild<QLabel*>(u"billsPendingSum"_s);
        // Waits for the loaded sum: the stored amount contains the digits 23, which a sum of zero
        // does not. They are found only where the format puts no separator between them, as in
        // 1,23,45,678.
        QTRY_VERIFY(pending->text().contains(u"23"_s));
        auto* sums = shown.page->findChild<QFrame*>(u"billsSummary"_s);
        QTRY_VERIFY(sums->width() <= width);
        for (const QString& name : {u"billsPendingSum"_s, u"billsOverdueSum"_s, u"billsThisMonthSum"_s}) {
            auto* sum = shown.page->findChild<QLabel*>(name);
            // A label narrower than its size hint would cut its text, so each of the amounts must
            // have at least that width.
            QVERIFY2(sum->width() >= sum->sizeHint().width(), qPrintable(name + u": "_s + sum->text()));
        }
        const QList<IconGlyph*> glyphs = sums->findChildren<IconGlyph*>();
        // The tiles exist at either width; in the narrow window they are hidden, not removed, so
        // they can come back when it grows.
        QCOMPARE(glyphs.size(), 3);
        for (const IconGlyph* glyph : glyphs)
            QCOMPARE(glyph->isVisible(), tiles);
        account.store.settle();
    }

    // A change of tab brings the list area in from clear over 220 ms; once whole, the list draws
    // without an opacity effect, so scrolling a long list never pays for one.
    void aTabChangeFadesTheListIn() {
        Account account;
        account.bill(account.store.client(), account.personal, u"Rent"_s, 20, u"pending"_s);
        Shown shown(account.store.client(), account.personal, m_clock);
        auto* list = shown.page->findChild<QListView*>(u"billsList"_s);
        // Either view tells that the first load is over. The tab shown at the start need not
        // contain the pending bill.
        QTRY_VERIFY(list->isVisible() || shown.page->findChild<QWidget*>(u"billsEmpty"_s)->isVisible());
        Navigator::setAnimationsEnabled(true);
        const auto restore = qScopeGuard([] { Navigator::setAnimationsEnabled(false); });
        // From here time moves only by step(), so the opacity can be read at a known point of the
        // fade.
        SteppedAnimations animations;

        shown.page->selectTab(BillTab::Due);
        QTRY_VERIFY(list->isVisible());
        animations.step(110);
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(list->graphicsEffect());
        QVERIFY(fade);
        // After 110 of 220 ms the fade is about half done. The wide range leaves room for an
        // easing curve but rules out a fade that has not begun or has already ended.
        QVERIFY(fade->opacity() > 0.2 && fade->opacity() < 0.8);
        animations.step(120);
        // 110 + 120 = 230 ms is past the end. Removing the effect also deletes it, so the pointer
        // taken above must not be used from here on.
        QCOMPARE(list->graphicsEffect(), nullptr);
        account.store.settle();
    }

    void theListPagesOnScrollAndKeepsItsPlace() {
        Account account;
        Client second(std::make_unique<ForwardingBackend>(account.store.backend()));
        // Twenty more than one page holds, so the first read cannot bring them all and the second
        // one ends the list.
        for (int i = 0; i < BillsService::defaultPageSize + 20; ++i)
            account.bill(account.store.client(), account.personal, u"Bill %1"_s.arg(i), 10 + i);
        Shown shown(account.store.client(), account.personal, m_clock);
        shown.page->selectTab(BillTab::Due);
        // Exactly one page before any scrolling: the rest must not be read ahead of need.
        QTRY_COMPARE(shown.page->shown().size(), BillsService::defaultPageSize);
        QTRY_VERIFY(!shown.page->service().channelName().isEmpty());
        QListView* list = listOf(shown.page);
        QAbstractItemModelTester tester(modelOf(shown.page),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QScrollBar* bar = list->verticalScrollBar();
        bar->setValue(bar->maximum());
        QTRY_COMPARE(shown.page->shown().size(), BillsService::defaultPageSize + 20);

        // Created after the second page has arrived, so it counts only what the rename causes.
        QSignalSpy resets(modelOf(shown.page), &QAbstractItemModel::modelReset);
        bar->setValue(bar->maximum() / 2);
        // A row near the top of the middle of the list. Taken from the view, it is sure to be
        // visible when the change comes.
        const QModelIndex inView = list->indexAt(QPoint(list->viewport()->width() / 2, 20));
        QVERIFY(inView.isValid());
        // The id is kept because it still names the entry if rows move, while a row number would
        // not.
        const qint64 id = inView.data(BillsModel::IdRole).toLongLong();
        list->setCurrentIndex(inView);
        const int scrolled = bar->value();
        // At the very top a list thrown back to its start would look unmoved, so the place has to
        // be away from 0.
        QVERIFY(scrolled > 0);
        await(
            second.from(u"bills"_s).update(QJsonObject{{u"name"_s, u"Renamed"_s}}).eq(u"id"_s, id).execute());
        // Asked without a role, data() gives the display text, which is the bill's name.
        QTRY_COMPARE(indexOf(shown.page, id).data().toString(), u"Renamed"_s);
        QCOMPARE(bar->value(), scrolled);
        // The current row must be the same entry, found again by its id. A model reset would have
        // cleared it and the scroll position with it.
        QCOMPARE(list->currentIndex(), indexOf(shown.page, id));
        QCOMPARE(resets.size(), 0);
        account.store.settle();
    }

    void readsInTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QSize>("size");
        QTest::addRow("English, wide") << u"en"_s << QSize(1440, 900);
        QTest::addRow("English, narrow") << u"en"_s << QSize(420, 800);
        QTest::addRow("Arabic, wide") << u"ar"_s << QSize(1440, 900);
        QTest::addRow("Arabic, narrow") << u"ar"_s << QSize(420, 800);
    }

    // Every text of the page and its add sheet comes from the shown language's table, and the
    // layout mirrors in Arabic. With TALLYROW_SCREENSHOT_DIR set, pictures of both are saved there.
    void readsInTheLanguage() {
        QFETCH(QString, code);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        DevicePreferences prefs(dir.filePath(u"preferences.ini"_s));
        // Starts from no language, so no text of an earlier test's table can remain.
        LangService::reset();
        LangService::setPreferences(&prefs);
        await(LangService::setLanguage(code));
        // As start-up does on a language change.
        QGuiApplication::setLayoutDirection(LangService::direction(code));
        {
            // The block ends the page and the account before the direction, the preferences and
            // the language are put back below; a page still open would otherwise see them change.
            Account account;
            // Due on the 2nd, eight days before the clock's today: stored as pending, it must be
            // shown and spoken as overdue.
            account.bill(account.store.client(), account.personal, u"Rent"_s, 12.5, u"pending"_s,
                         u"2024-05-02"_s);
            account.bill(account.store.client(), account.personal, u"Water"_s, 40, u"pending"_s);
            account.bill(account.store.client(), account.personal, u"Phone"_s, 15.75, u"paid"_s);
            Shown shown(account.store.client(), account.personal, m_clock);
            shown.window.resize(size);
            shown.page->selectTab(BillTab::Due);
            QTRY_VERIFY(shown.page->service().summary().has_value());
            QCOMPARE(shown.page->isRightToLeft(), code == u"ar"_s);
            // Two of the three: the paid phone bill belongs to another tab.
            QTRY_COMPARE(shown.page->shown().size(), 2);
            if (code != u"en"_s) {
                // A Latin word on the Arabic page points to a text missing from the table. The
                // names of the bills are typed by the user and stay as they are, so they are
                // exempt.
                const QStringList latin = ShownTexts::withLatinWords(
                    ShownTexts::of(shown.page) + rowTexts(shown.page), {u"Rent"_s, u"Water"_s, u"Phone"_s});
                QVERIFY2(latin.isEmpty(), qPrintable(latin.join(u" | "_s)));
            }
            {
                // A screen reader hears the name, the exact amount, the due day and the status.
                const MoneyFormat fmt = CurrencyProvider::of(shown.page).fmt();
                // Looked up by name, so the check does not depend on the order of the list.
                const auto rent = std::find_if(shown.page->shown().begin(), shown.page->shown().end(),
                                               [](const Bill& bill) { return bill.name() == u"Rent"_s; });
                QVERIFY(rent != shown.page->shown().end());
                const QModelIndex index = indexOf(shown.page, rent->id());
                const QString spoken = index.data(Qt::AccessibleTextRole).toString();
                // An empty part is refused separately, since every string contains the empty one
                // and a missing due text would otherwise pass.
                for (const QString& part :
                     {u"Rent"_s, fmt.formatExact(12.5), index.data(BillsModel::DueTextRole).toString(),
                      LangService::t(u"bill_status_overdue"_s)})
                    QVERIFY2(!part.isEmpty() && spoken.contains(part),
                             qPrintable(spoken + u" lacks "_s + part));
                QVERIFY(!index.data(Qt::AccessibleDescriptionRole).toString().isEmpty());
            }
            // The card mirrors: its toggle leads from the right in Arabic, the delete trails on the left.
            const qint64 first = shown.page->shown().first().id();
            const BillCardDelegate::Regions parts = regionsOf(shown.page, first);
            const bool rtl = code == u"ar"_s;
            // Compares the side with the direction: in English the toggle's centre is left of the
            // card's centre and the result is false, in Arabic it is true.
            QCOMPARE(parts.toggle.center().x() > parts.card.center().x(), rtl);
            QCOMPARE(parts.remove.center().x() < parts.card.center().x(), rtl);
            QVERIFY(parts.card.contains(parts.toggle) && parts.card.contains(parts.remove));
            // Overlapping regions would let one click mean two things. The edit button lies
            // between the other two, so checking the neighbours is enough.
            QVERIFY(!parts.toggle.intersects(parts.edit) && !parts.edit.intersects(parts.remove));
            const QString folder = qEnvironmentVariable("TALLYROW_SCREENSHOT_DIR");
            // Language and width keep the pictures of the four rows apart: "ar_420" gives
            // bills_ar_420.png.
            const QString tag = code + u'_' + QString::number(size.width());
            if (!folder.isEmpty())
                shown.window.grab().save(folder + u"/bills_"_s + tag + u".png"_s);

            QTest::mouseClick(find<QPushButton>(shown.page, u"billsAdd"_s), Qt::LeftButton);
            BillSheet* form = nullptr;
            QTRY_VERIFY((form = openForm(&shown.window)));
            if (code != u"en"_s) {
                // The new form holds no user's text yet, so no word is exempt here.
                const QStringList latin = ShownTexts::withLatinWords(ShownTexts::of(form), {});
                QVERIFY2(latin.isEmpty(), qPrintable(latin.join(u" | "_s)));
            }
            if (!folder.isEmpty())
                shown.window.grab().save(folder + u"/bills_sheet_"_s + tag + u".png"_s);
            account.store.settle();
        }
        // Direction and language are global to the process, so they are set back for the next row
        // or test. The preferences are detached before the local object they point to is
        // destroyed.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        LangService::setPreferences(nullptr);
        LangService::reset();
    }

private:
    // The page pushed over a plain page, so its back button has somewhere to go.
    struct Shown {
        // Owns the widgets: the navigator is its child and goes with it. The two pointers below
        // are plain views into that tree.
        QWidget window;
        Navigator* navigator = nullptr;
        // Valid only while the page is on the navigator; leaving it by its back button ends that.
        BillsPage* page = nullptr;

        // Client and clock are used by reference, so both have to outlive this object; tests
        // declare them first.
        Shown(Client& client, qint64 ws, Clock& clock) {
            window.resize(900, 1200);
            auto* column = new QVBoxLayout(&window);
            column->setContentsMargins(0, 0, 0, 0);
            navigator = new Navigator(&window);
            column->addWidget(navigator);
            // The plain page makes the depth 1, and the bills page on top makes it 2.
            navigator->push(new QWidget);
            page = new BillsPage(ws, client, clock);
            navigator->push(page);
            window.show();
        }
    };

    // Noon on 10 May 2024 and standing still unless a test moves it. The rows' dates are chosen
    // around it: 20 May is still to come, 2 May is overdue.
    ManualClock m_clock{QDateTime(QDate(2024, 5, 10), QTime(12, 0))};
};

QTEST_MAIN(TestBillsPage)
#include "tst_bills_page.moc"
