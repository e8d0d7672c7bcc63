/*
 * Runs the navigation shell against a fresh test backend and checks which page, workspace id and
 * bar items it shows as state changes. init() builds the backend and the language preferences; a
 * test then usually creates an account with signUpWithWorkspaces() and takes a shell from
 * loadedShell(), which waits for the asynchronous load. The account has to exist before the shell
 * is built, because the shell starts loading by itself and ends with ids of 0 if nobody is signed
 * in. Results are read through the shell's accessors and through child widgets found by object
 * name, so those names are part of what the tests rely on.
 */
#include "Home/home.h"
#include "Pages/planning/tasks/tasks_page.h"
#include "Pages/records/records_page.h"
#include "Pages/reports/reports_page.h"
#include "Pages/shell/finance_nav_bar.h"
#include "Pages/shell/homepage.h"
#include "Pages/shell/tab_placeholder.h"
#include "Pages/stock/shell/home_stock_page.h"
#include "platform/device/device_preferences.h"
#include "platform/ui/navigator.h"
#include "platform/ui/snack_bar.h"
#include "services/auth_services.h"
#include "services/lang_service.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/shown_texts.h"
#include "support/test_backend.h"

#include <algorithm>
#include <memory>

#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// The bar's items without the shop, in tab order: the position in this list is the tab index, so
// nav_explore is 4. The lists are compared whole, so a changed order fails as well as a missing
// key.
const QStringList kFiveKeys{u"nav_home"_s, u"nav_tasks"_s, u"nav_records"_s, u"nav_reports"_s,
                            u"nav_explore"_s};
// The shop comes last, at index 5, so showing or hiding it shifts no other item. This must stay
// below kFiveKeys, since constants in one file are initialised in the order they are written.
const QStringList kSixKeys = kFiveKeys + QStringList{u"nav_my_shop"_s};

// Looks the tile up by its object name, for example navTile_nav_home. The result is null for an
// unknown key and callers use it unchecked, so pass a key from the lists above.
NavTile* tile(homepage& shell, const QString& key) {
    return shell.navBar()->findChild<NavTile*>(u"navTile_"_s + key);
}

// Asks the shell again on each call instead of keeping a pointer, because a language change
// replaces the tab pages.
Home* dashboard(homepage& shell) {
    return qobject_cast<Home*>(shell.page(0));
}

// Null when the tab has a page of another type. The loops below use that as a filter, so they go
// on working when a placeholder gives way to a real page.
TabPlaceholder* placeholder(homepage& shell, int index) {
    return qobject_cast<TabPlaceholder*>(shell.page(index));
}

// The workspace a page built per workspace was handed; -1 for the shop, which takes none.
qint64 pageWorkspace(homepage& shell, int index) {
    // Each page type has its own workspaceId(), so the types are tried in turn and a failed cast
    // falls through to the next. A new type of tab page needs a branch here.
    QWidget* page = shell.page(index);
    if (auto* p = qobject_cast<TabPlaceholder*>(page))
        return p->workspaceId();
    if (auto* home = qobject_cast<Home*>(page))
        return home->workspaceId();
    if (auto* tasks = qobject_cast<TasksPage*>(page))
        return tasks->workspaceId();
    if (auto* records = qobject_cast<RecordsPage*>(page))
        return records->workspaceId();
    if (auto* reports = qobject_cast<ReportsPage*>(page))
        return reports->workspaceId();
    // 0 would not do here, since 0 is what pages hold while no workspace is loaded and a page of
    // an unlisted type would then pass those checks.
    return -1;
}

// Gives a list and not one key, so comparing it with a single-entry list catches both no selected
// tile and two selected at once.
QStringList selectedKeys(homepage& shell) {
    QStringList keys;
    for (NavTile* t : shell.navBar()->visibleTiles()) {
        if (t->isSelected())
            keys.append(t->item().labelKey);
    }
    return keys;
}
} // namespace

// The navigation shell over a real store: the tabs before and after the workspaces load, switching
// workspaces and tabs, a failed load, and the bar's labels.
class TestHomepage : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestBackend> m_backend;
    // Holds the preferences file, so it is created before m_prefs. cleanup() leaves it in place,
    // and the next init() replaces it once m_prefs is gone.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DevicePreferences> m_prefs;
    // These ids are set by signUpWithWorkspaces() and not cleared between tests, so a test must
    // call that before comparing with them.
    qint64 m_personal = 0;
    qint64 m_business = 0;

    // Creates the account, has its workspaces made, then reads their ids back through the service.
    // A failed check in here returns from this helper alone: the calling test is marked as failed
    // but runs on.
    void signUpWithWorkspaces() {
        m_backend->signUp(u"ada@example.com"_s);
        await(Auth_Services().ensureWorkspaces());
        const QMap<QString, qint64> ids =
            WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces()));
        // value() gives 0 for a missing name, which the check for ids above 0 catches. The last
        // part of that check catches both names leading to one workspace.
        m_personal = ids.value(u"personal"_s);
        m_business = ids.value(u"business"_s);
        QVERIFY(m_personal > 0 && m_business > 0 && m_personal != m_business);
    }

    // A shown shell whose workspace load has ended.
    std::unique_ptr<homepage> loadedShell() {
        auto shell = std::make_unique<homepage>();
        shell->resize(420, 780);
        shell->show();
        // On failure QTRY_VERIFY executes a bare return, which does not compile in a function with
        // a return value, so it sits in a void lambda called on the spot. After a timeout the
        // shell is still returned, with the failure recorded.
        [&] { QTRY_VERIFY(!shell->loadingWorkspaces()); }();
        return shell;
    }

private slots:
    // Set once for the whole run. Tests such as barTapsGiveTheItemIndex check the visible page
    // right after a tap, without waiting for a transition.
    void initTestCase() { Navigator::setAnimationsEnabled(false); }

    // The order follows the dependencies: directory, preferences file, then the language service
    // that is handed the preferences. The service is used through static calls, so the reset keeps
    // a language chosen by one test, such as Hindi, out of the next.
    void init() {
        m_backend = std::make_unique<TestBackend>();
        m_dir = std::make_unique<QTemporaryDir>();
        m_prefs = std::make_unique<DevicePreferences>(m_dir->filePath(u"preferences.ini"_s));
        LangService::reset();
        LangService::setPreferences(m_prefs.get());
        await(LangService::init());
    }

    void cleanup() {
        // Widgets released with deleteLater() wait for the event loop. Delivering those deletions
        // first lets them go while the backend and the preferences still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The service was given a raw pointer to m_prefs, so it has to let go of it before m_prefs
        // is destroyed.
        LangService::setPreferences(nullptr);
        LangService::reset();
        m_prefs.reset();
        m_backend.reset();
    }

    void tabsBeforeAndAfterTheWorkspacesLoad() {
        signUpWithWorkspaces();
        // Built by hand because loadedShell() would wait past the very state that the first half
        // of this test looks at.
        homepage shell;
        shell.resize(420, 780);
        shell.show();

        // First build: the dashboard, no workspace, five items, every page created.
        QCOMPARE(shell.currentIndex(), 0);
        // Checked straight after show(), before QTRY_VERIFY below runs the event loop and lets the
        // load finish.
        QVERIFY(shell.loadingWorkspaces());
        QCOMPARE(shell.activeWorkspaceId(), 0);
        QCOMPARE(shell.navBar()->visibleKeys(), kFiveKeys);
        QCOMPARE(selectedKeys(shell), QStringList{u"nav_home"_s});
        // The page pointers are kept to show later that the load updates the same pages in place.
        QList<QWidget*> pages;
        for (int i = 0; i < homepage::kTabCount; ++i) {
            QVERIFY(shell.page(i));
            pages.append(shell.page(i));
            // pageWorkspace() gives -1 for the shop, so comparing it with 0 would fail.
            if (i != homepage::kShopTab)
                QCOMPARE(pageWorkspace(shell, i), 0);
        }
        QVERIFY(qobject_cast<RecordsPage*>(shell.page(2)));
        QVERIFY(qobject_cast<ReportsPage*>(shell.page(homepage::kReportsTab)));
        QVERIFY(qobject_cast<HomeStockPage*>(shell.page(homepage::kShopTab)));
        QCOMPARE(dashboard(shell)->body(), Home::Body::NoWorkspace);
        // The pill must exist even without a workspace: it is hidden, not left out, and the lookup
        // is used without a null check.
        QVERIFY(!dashboard(shell)->findChild<QWidget*>(u"homeWorkspacePill"_s)->isVisible());
        QVERIFY(!dashboard(shell)->isBusiness());

        QTRY_VERIFY(!shell.loadingWorkspaces());
        QCOMPARE(shell.personalWorkspaceId(), m_personal);
        QCOMPARE(shell.businessWorkspaceId(), m_business);
        // When both workspaces are found the shell starts on the business one, which is why the
        // shop item appears without any switch.
        QCOMPARE(shell.activeWorkspaceId(), m_business);
        QVERIFY(shell.isBusiness());
        QCOMPARE(shell.navBar()->visibleKeys(), kSixKeys);
        for (int i = 0; i < homepage::kTabCount; ++i) {
            QCOMPARE(shell.page(i), pages.at(i)); // kept, not rebuilt
            if (i == homepage::kShopTab)
                continue;
            QCOMPARE(pageWorkspace(shell, i), m_business);
            // A count of 1 means the placeholder went straight from 0 to the business id. A count
            // of 2 would mean a second notice, for example one for the personal workspace on the
            // way.
            if (TabPlaceholder* p = placeholder(shell, i))
                QCOMPARE(p->workspaceChanges(), 1);
        }
        QVERIFY(qobject_cast<RecordsPage*>(shell.page(2))->isBusiness());
        QVERIFY(dashboard(shell)->findChild<QWidget*>(u"homeWorkspacePill"_s)->isVisible());
        QVERIFY(dashboard(shell)->isBusiness());
        // The dashboard loads the business workspace's figures and shows them.
        QTRY_COMPARE(dashboard(shell)->body(), Home::Body::Content);
        // The sale action is expected and the community card is not, which tells the business form
        // of the dashboard from the other one.
        QVERIFY(dashboard(shell)->findChild<QWidget*>(u"homeActionSale"_s));
        QVERIFY(!dashboard(shell)->findChild<QWidget*>(u"homeCommunityCard"_s));
        // failedLoad reads its error from this snack bar, so its absence shows that the load ended
        // without one.
        QVERIFY(SnackBar::current(&shell) == nullptr);
    }

    // In Hindi and Arabic the shell's own parts read in the language: the bar's labels (painted,
    // so read from the tiles), their tooltips and the placeholder tabs, loading and loaded.
    void readsInTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addRow("Hindi") << u"hi"_s;
        QTest::addRow("Arabic") << u"ar"_s;
    }
    void readsInTheLanguage() {
        QFETCH(QString, code);
        // The language is set before the shell exists, so the texts come from the first build and
        // not from the rebuild that a later language change causes.
        await(LangService::setLanguage(code));
        signUpWithWorkspaces();
        homepage shell;
        shell.resize(420, 780);
        shell.show();
        // Run once while loading and once after. A failure inside returns from the lambda only, so
        // the second state is still examined.
        const auto check = [&] {
            QStringList shown = ShownTexts::of(shell.navBar());
            for (NavTile* t : shell.navBar()->visibleTiles())
                shown << t->label() << t->accessibleName();
            for (int i = 0; i < homepage::kTabCount; ++i) {
                if (TabPlaceholder* p = placeholder(shell, i))
                    shown << ShownTexts::of(p);
            }
            // The second argument lists words that may stay in Latin letters. None may here, while
            // the dashboard and drawer below have a few.
            const QStringList english = ShownTexts::withLatinWords(shown, {});
            QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));
        };
        check();
        QTRY_VERIFY(!shell.loadingWorkspaces());
        check();

        // The loaded dashboard, and its drawer, read in the language too; the user's own name stays.
        QTRY_COMPARE(dashboard(shell)->body(), Home::Body::Content);
        // The day is written in the digits of the amounts beside it (Latin ones for the rupee format).
        const QString day = dashboard(shell)->findChild<QLabel*>(u"homeDate"_s)->text();
        // isDigit() is true for decimal digits of other scripts too, so the code point decides: 7
        // is 0x37 and passes, while the Devanagari seven is 0x96d and fails.
        QVERIFY2(
            std::none_of(day.begin(), day.end(), [](QChar c) { return c.isDigit() && c.unicode() > 0x7f; }),
            qPrintable(day));
        dashboard(shell)->openDrawer();
        QStringList shown = ShownTexts::of(dashboard(shell));
        // The drawer is looked up from the window and not from the dashboard, so its texts are
        // gathered separately.
        shown << ShownTexts::of(shell.window()->findChild<QWidget*>(u"profileDrawer"_s));
        const QStringList english =
            ShownTexts::withLatinWords(shown, {u"Test"_s, u"User"_s, u"Finance"_s, u"v1"_s});
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));
    }

    // The personal bar has no shop item, so leaving the shop must land on tab 0. The reports and
    // the dashboard exist on both sides and stay open.
    void switchingToPersonal_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("expected");
        QTest::addRow("from the shop") << homepage::kShopTab << 0;
        QTest::addRow("from the reports") << homepage::kReportsTab << homepage::kReportsTab;
        QTest::addRow("from the dashboard") << 0 << 0;
    }

    void switchingToPersonal() {
        QFETCH(int, tab);
        QFETCH(int, expected);
        signUpWithWorkspaces();
        auto shell = loadedShell();
        shell->_changePage(tab);
        QCOMPARE(shell->currentIndex(), tab);

        // The dashboard's own switch: the pill's menu.
        auto* personal = shell->page(0)->findChild<QAction*>(u"homeMenuPersonal"_s);
        QVERIFY(personal);
        // trigger() fires the action without opening the menu. The checks that follow do not wait,
        // so the shell has to complete the switch within this call.
        personal->trigger();
        QCOMPARE(shell->currentIndex(), expected);
        QVERIFY(!shell->isBusiness());
        QCOMPARE(shell->activeWorkspaceId(), m_personal);
        QCOMPARE(shell->navBar()->visibleKeys(), kFiveKeys);
        // The records are not the open tab in any of these rows, so this shows that hidden pages
        // are given the new workspace too.
        QCOMPARE(pageWorkspace(*shell, 2), m_personal);
        QVERIFY(!qobject_cast<RecordsPage*>(shell->page(2))->isBusiness());
        QCOMPARE(pageWorkspace(*shell, homepage::kReportsTab), m_personal);

        // Switching back brings the sixth item again but does not reopen its tab: in the row that
        // began in the shop the index stays 0.
        shell->_switchWorkspace(true);
        QCOMPARE(shell->activeWorkspaceId(), m_business);
        QCOMPARE(shell->navBar()->visibleKeys(), kSixKeys);
        QCOMPARE(shell->currentIndex(), expected);
    }

    void dashboardOpensTheReports() {
        signUpWithWorkspaces();
        auto shell = loadedShell();
        // loadedShell() waits for the workspaces but not for the dashboard's own figures, so a
        // second wait is needed before the banner is looked up.
        QTRY_COMPARE(dashboard(*shell)->body(), Home::Body::Content);
        auto* reports = shell->page(0)->findChild<QPushButton*>(u"homeReportsBanner"_s);
        QVERIFY(reports);
        QTest::mouseClick(reports, Qt::LeftButton);
        QCOMPARE(shell->currentIndex(), homepage::kReportsTab);
        // The page was changed from outside the bar, and the bar must still move its selection
        // along.
        QCOMPARE(selectedKeys(*shell), QStringList{u"nav_reports"_s});
    }

    void barTapsGiveTheItemIndex_data() {
        QTest::addColumn<bool>("business");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("index");
        QTest::addRow("shop while business") << true << u"nav_my_shop"_s << 5;
        QTest::addRow("explore while business") << true << u"nav_explore"_s << 4;
        QTest::addRow("explore while personal") << false << u"nav_explore"_s << 4;
        QTest::addRow("tasks while personal") << false << u"nav_tasks"_s << 1;
    }

    void barTapsGiveTheItemIndex() {
        QFETCH(bool, business);
        QFETCH(QString, key);
        QFETCH(int, index);
        signUpWithWorkspaces();
        auto shell = loadedShell();
        // The shell starts on the business side, so true repeats the current state and false hides
        // the shop before the tap.
        shell->_switchWorkspace(business);
        // Compared after the tap, to show that opening a tab reveals the existing page and does
        // not build a new one.
        QWidget* before = shell->page(index);
        QTest::mouseClick(tile(*shell, key), Qt::LeftButton);
        QCOMPARE(shell->currentIndex(), index);
        QCOMPARE(selectedKeys(*shell), QStringList{key});
        QVERIFY(shell->page(index)->isVisible());
        QCOMPARE(shell->page(index), before);

        // A press released outside the tile is cancelled.
        NavTile* home = tile(*shell, u"nav_home"_s);
        // Home is not the open tab in any row, so a release wrongly taken as a tap would move the
        // index to 0 and be noticed. The point (-20, -20) is relative to the tile, hence above and
        // left of it.
        QTest::mousePress(home, Qt::LeftButton);
        QTest::mouseRelease(home, Qt::LeftButton, {}, QPoint(-20, -20));
        QCOMPARE(shell->currentIndex(), index);
    }

    // A screen reader reads a bar item as a page tab named by its label, and its Press opens it.
    void barItemsAreTabsAScreenReaderPresses() {
        signUpWithWorkspaces();
        auto shell = loadedShell();
        // The interface belongs to Qt's accessibility cache, so it must not be deleted here.
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(tile(*shell, u"nav_reports"_s));
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::PageTab);
        QCOMPARE(item->text(QAccessible::Name), LangService::t(u"nav_reports"_s));
        QAccessibleActionInterface* actions = item->actionInterface();
        QVERIFY(actions);
        // value(0) gives an empty string if there are no actions, so that case fails the
        // comparison instead of reading past the end.
        QCOMPARE(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(shell->currentIndex(), homepage::kReportsTab);
        QCOMPARE(selectedKeys(*shell), QStringList{u"nav_reports"_s});
    }

    // The today card's figures are read with what they count: "Income €166", not a bare amount.
    void todayFiguresAreReadWithTheirLabel() {
        signUpWithWorkspaces();
        auto shell = loadedShell();
        QLabel* revenue = nullptr;
        // The assignment is part of the condition, so the lookup is repeated at each retry until
        // the label exists, and revenue then points to it.
        QTRY_VERIFY((revenue = shell->findChild<QLabel*>(u"homeRevenue"_s)));
        QVERIFY(!revenue->text().isEmpty());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(revenue);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name),
                 LangService::t(u"record_revenue"_s) + u" "_s + revenue->text());
    }

    // Right to left the bar reads from the right: the first item at the right end, the last at
    // the left, and back again when the direction returns.
    void barMirrorsRightToLeft() {
        signUpWithWorkspaces();
        auto shell = loadedShell();
        // Measures the tile's centre anew at each call, which lets QTRY_VERIFY see the moment the
        // layout has changed.
        const auto x = [&](const QString& key) { return tile(*shell, key)->geometry().center().x(); };
        QVERIFY(x(u"nav_home"_s) < x(u"nav_my_shop"_s));
        // The direction belongs to the application and not to this shell, so it has to be set back
        // before later tests run.
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        QTRY_VERIFY(x(u"nav_home"_s) > x(u"nav_my_shop"_s));
        // Being right of the middle, beyond 210 at a width of 420, rules out tiles that swapped
        // order but stayed crowded on the left.
        QVERIFY(x(u"nav_home"_s) > shell->width() / 2);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QTRY_VERIFY(x(u"nav_home"_s) < x(u"nav_my_shop"_s));
    }

    // Uses the bar alone to reach a pair of settings that the shell leaves by going to tab 0. The
    // bar must not pick another tile in place of the hidden one.
    void hiddenShopTabSelectsNoTile() {
        FinanceNavBar bar;
        bar.setBusiness(false);
        bar.setCurrentIndex(homepage::kShopTab);
        QCOMPARE(bar.visibleKeys(), kFiveKeys);
        for (NavTile* t : bar.visibleTiles())
            QVERIFY(!t->isSelected());
    }

    // Both rows must leave the shell in the same empty state and differ only in the message: one
    // user has no workspaces yet, the other case has no user.
    void failedLoad_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("message");
        QTest::addRow("no workspaces")
            << true << u"Failed to load workspaces: Exception: Personal workspace not found."_s;
        QTest::addRow("signed out") << false
                                    << u"Failed to load workspaces: Exception: User not authenticated"_s;
    }

    void failedLoad() {
        QFETCH(bool, signedIn);
        QFETCH(QString, message);
        if (signedIn)
            m_backend->signUp(u"ada@example.com"_s); // no workspaces ensured
        // This also shows that a failed load ends the loading state, since loadedShell() would
        // otherwise time out.
        auto shell = loadedShell();
        SnackBar* snack = SnackBar::current(shell.get());
        QVERIFY(snack);
        QCOMPARE(snack->text(), message);
        QCOMPARE(shell->personalWorkspaceId(), 0);
        QCOMPARE(shell->businessWorkspaceId(), 0);
        QCOMPARE(shell->activeWorkspaceId(), 0);
        QVERIFY(!shell->isBusiness());
        QCOMPARE(shell->navBar()->visibleKeys(), kFiveKeys);
        for (int i = 0; i < homepage::kTabCount; ++i) {
            if (i != homepage::kShopTab)
                QCOMPARE(pageWorkspace(*shell, i), 0);
        }
        QCOMPARE(dashboard(*shell)->body(), Home::Body::NoWorkspace);

        // The business side can still be chosen: the flag and the shop item, with id 0.
        shell->_switchWorkspace(true);
        // The business flag is held apart from the id, so it can be true while the active id is
        // still 0.
        QVERIFY(shell->isBusiness());
        QCOMPARE(shell->activeWorkspaceId(), 0);
        QCOMPARE(shell->navBar()->visibleKeys(), kSixKeys);
    }

    // The bar re-labels itself; the tab pages are built anew in the new language with the same
    // workspace and tab, and the shop (which follows the language itself) is kept.
    void languageChangeRelabelsTheBarAndRebuildsThePages() {
        signUpWithWorkspaces();
        auto shell = loadedShell();
        const QString english = tile(*shell, u"nav_home"_s)->label();
        QCOMPARE(english, LangService::t(u"nav_home"_s));
        // A tab other than 0 is opened, so a rebuild that fell back to the dashboard would show.
        shell->_changePage(homepage::kTasksTab);
        // A QPointer turns null when its widget is destroyed, which is how the wait below sees the
        // old page go. The shop pointer is plain because that page is expected to live on.
        QPointer<QWidget> page = shell->page(homepage::kTasksTab);
        QWidget* shop = shell->page(homepage::kShopTab);

        await(LangService::setLanguage(u"sw"_s));
        const QString swahili = LangService::t(u"nav_home"_s);
        // Without a real difference between the two texts, the label checks below would pass even
        // if the bar had not changed.
        QVERIFY(swahili != english);
        QCOMPARE(tile(*shell, u"nav_home"_s)->label(), swahili);
        QCOMPARE(tile(*shell, u"nav_my_shop"_s)->label(), LangService::t(u"nav_my_shop"_s));
        QTRY_VERIFY(!page);
        QCOMPARE(shell->currentIndex(), homepage::kTasksTab);
        QVERIFY(shell->page(homepage::kTasksTab)->isVisible());
        QCOMPARE(shell->page(homepage::kShopTab), shop);
        // The new pages must start with the business id, since no further workspace load hands it
        // to them.
        for (int i = 0; i < homepage::kTabCount; ++i) {
            if (i != homepage::kShopTab)
                QCOMPARE(pageWorkspace(*shell, i), m_business);
        }
    }

    void barFloatsAboveTheBottom() {
        signUpWithWorkspaces();
        auto shell = loadedShell();
        // barRect() is relative to the bar widget, so it is moved by that widget's position to be
        // measured against the shell.
        const QRect bar = shell->navBar()->barRect().translated(shell->navBar()->pos());
        // QRect's right() and bottom() name the last pixel inside, hence the - 1 below. At 420 by
        // 780 the bar ends at x 401 and y 767: 420 - 1 - 401 = 18 and 780 - 1 - 767 = 12.
        QCOMPARE(bar.left(), 18);
        QCOMPARE(shell->width() - 1 - bar.right(), 18);
        QCOMPARE(shell->height() - 1 - bar.bottom(), 12);
        // The pages end above it: nothing a page shows sits under the bar.
        const QRect body = shell->page(0)->parentWidget()->geometry();
        QCOMPARE(body.top(), 0);
        QCOMPARE(body.width(), shell->width());
        // Together with the next line this allows a distance of 1 to 19 pixels: the pages stop
        // above the bar without leaving a wide empty band.
        QVERIFY(body.bottom() < bar.top());
        QVERIFY(bar.top() - body.bottom() < 20);
    }
};

// The test class is declared in a .cpp file, so its generated moc code has to be included after
// it, as the next line does.
QTEST_MAIN(TestHomepage)
#include "tst_homepage.moc"
