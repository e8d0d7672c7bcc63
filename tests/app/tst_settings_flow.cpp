/*
 * Walks a signed-in user from the home page's drawer to the settings hub and the account page,
 * changes the name there, and signs out. Each step waits until the navigator reports the expected
 * page before touching it, since pages open and load through the event loop. Guarded pointers to
 * the shell and the shop, taken at the start, show at the end that signing out destroyed them and
 * did not just cover them. The fixture builds a new store, preferences file and language state for
 * each test.
 */
#include "Authentication/login.h"
#include "Home/home.h"
#include "Pages/settings/settings_account_page.h"
#include "Pages/settings/settings_page.h"
#include "Pages/shell/homepage.h"
#include "Pages/stock/shell/home_stock_page.h"
#include "app/main_app.h"
#include "client/client.h"
#include "platform/device/device_preferences.h"
#include "platform/ui/navigator.h"
#include "platform/ui/snack_bar.h"
#include "services/lang_service.h"
#include "services/user_preferences.h"
#include "services/user_preferences_service.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <memory>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// The settings through the real root, signed in on the embedded store: the dashboard's drawer opens
// the hub, the hub the account page; a saved name shows in the hub on the way back, and signing
// out there leaves the shell and the shop for the sign-in screen.
class TestSettingsFlow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Navigator::setAnimationsEnabled(false); }

    // The preferences are handed to the language service before the load. The window is left to
    // the test, which must sign a user up and save the preferences first.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_prefs = std::make_unique<DevicePreferences>(m_dir->filePath(u"preferences.ini"_s));
        LangService::reset();
        LangService::setPreferences(m_prefs.get());
        await(LangService::load(u"en"_s));
        m_store = std::make_unique<TestBackend>();
    }

    // The window goes first and its pending deletions are carried out next, while the store and
    // the language service are still there for the pages being destroyed. The service drops its
    // pointer to the preferences before they are freed.
    void cleanup() {
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_store.reset();
        LangService::setPreferences(nullptr);
        LangService::reset();
        m_prefs.reset();
        m_dir.reset();
    }

    void drawerToAccountAndSignOut() {
        // The name and address given here are the ones the hub and the account page are expected
        // to show later.
        m_store->signUp(u"yaw@example.com"_s, u"secret-123"_s, u"Yaw Asante"_s);
        QVERIFY(await(UserPreferencesService().save(
            UserPreferences(UserPreferences::Fields{.currencyCode = u"GHS"_s,
                                                    .currencySymbol = u"GH₵"_s,
                                                    .currencyLocale = u"en_GH"_s,
                                                    .country = std::nullopt,
                                                    .businessType = std::nullopt,
                                                    .setupComplete = true,
                                                    .language = u"en"_s}))));

        m_app = std::make_unique<MyApp>();
        // A narrow window, unlike a desktop one; the tabs are switched by calling the shell
        // directly, so the test does not depend on how they are laid out.
        m_app->resize(420, 860);
        m_app->show();
        m_app->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_app.get()));
        auto* nav = m_app->findChild<Navigator*>();
        QVERIFY(nav);

        // Signed in and set up: the shell, whose shop tab is opened once so it is alive too.
        QTRY_VERIFY(m_app->findChild<homepage*>());
        QPointer<homepage> shell = m_app->findChild<homepage*>();
        QTRY_VERIFY(!shell->loadingWorkspaces());
        shell->_changePage(homepage::kShopTab);
        // Without this visit there would be no shop page to watch, and the check after signing out
        // that it is gone would prove nothing.
        QPointer<HomeStockPage> shop = m_app->findChild<HomeStockPage*>();
        QVERIFY(shop);
        QTRY_VERIFY(shop->isVisible());
        // Back to the first tab, because the avatar that opens the drawer is on the home page and
        // must be visible to be clicked.
        shell->_changePage(0);
        auto* home = m_app->findChild<Home*>();
        QVERIFY(home);
        QTRY_VERIFY(home->isVisible());

        // The drawer's settings entry opens the hub over the shell.
        click(home, u"homeAvatar"_s);
        QWidget* drawer = nullptr;
        // Looked up anew on each try and in the whole window, as the drawer appears only after the
        // click.
        QTRY_VERIFY((drawer = m_app->findChild<QWidget*>(u"profileDrawer"_s)) && drawer->isVisible());
        click(drawer, u"drawerSettings"_s);
        QTRY_VERIFY(qobject_cast<SettingsPage*>(nav->current()));
        auto* hub = qobject_cast<SettingsPage*>(nav->current());
        QTRY_COMPARE(hub->shownName(), u"Yaw Asante"_s);
        QCOMPARE(hub->shownEmail(), u"yaw@example.com"_s);

        // The account tile, a new name, and back: the hub shows it.
        click(hub, u"settingsTile_settings_account_title"_s);
        QTRY_VERIFY(qobject_cast<SettingsAccountPage*>(nav->current()));
        auto* account = qobject_cast<SettingsAccountPage*>(nav->current());
        // The name field is read only once the page shows its content; before that it need not
        // hold the saved name.
        QTRY_COMPARE(account->body(), SettingsAccountPage::Body::Content);
        auto* name = account->findChild<QLineEdit*>(u"accountName"_s);
        QCOMPARE(name->text(), u"Yaw Asante"_s);
        // Typing adds to what the field holds, so without the clear the name would become "Yaw
        // AsanteYaw Mensah".
        name->clear();
        QTest::keyClicks(name, u"Yaw Mensah"_s);
        click(account, u"accountSaveProfile"_s);
        // No snack bar exists until the save has finished. An empty string stands in for it
        // meanwhile, so the comparison simply fails and is tried again.
        QTRY_COMPARE(SnackBar::current(account) ? SnackBar::current(account)->text() : QString(),
                     LangService::t(u"account_name_updated"_s));
        QTest::keyClick(account, Qt::Key_Escape);
        // Compared with the earlier pointer: Escape must return to the same hub, which then has to
        // show the new name without being reopened.
        QTRY_COMPARE(nav->current(), hub);
        QTRY_COMPARE(hub->findChild<QLabel*>(u"settingsName"_s)->text(), u"Yaw Mensah"_s);

        // Signing out from the account page: only the sign-in screen is left, shell and shop gone.
        click(hub, u"settingsEditButton"_s);
        QTRY_VERIFY(qobject_cast<SettingsAccountPage*>(nav->current()));
        account = qobject_cast<SettingsAccountPage*>(nav->current());
        QTRY_COMPARE(account->body(), SettingsAccountPage::Body::Content);
        click(account, u"accountSignOut"_s);
        QTRY_VERIFY(!supabase().auth().currentSession());
        // These pointers turn null only when the pages are really destroyed; a hidden or covered
        // page would keep them set until the wait runs out.
        QTRY_VERIFY(!shell);
        QTRY_VERIFY(!shop);
        // With a depth of 1 there is no page beneath the sign-in screen to go back to.
        QTRY_COMPARE(nav->depth(), 1);
        QTRY_VERIFY(m_app->findChild<Login*>());
        QVERIFY(m_app->findChild<Login*>()->isVisible());
        // Searches the whole window, hidden widgets included, so a hub that was only hidden would
        // be found and fail the test.
        QVERIFY(!m_app->findChild<SettingsPage*>());
    }

private:
    // Takes the last visible widget of that name, skipping those on hidden pages, and waits for it
    // to be enabled, since a button may be blocked while its page is busy.
    void click(QWidget* root, const QString& name) {
        QWidget* button = nullptr;
        for (QWidget* candidate : root->findChildren<QWidget*>(name))
            if (candidate->isVisible())
                button = candidate;
        QVERIFY2(button, qPrintable(name));
        QTRY_VERIFY2(button->isEnabled(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Declared in order of dependence, so that destruction in reverse order matches cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DevicePreferences> m_prefs;
    std::unique_ptr<TestBackend> m_store;
    std::unique_ptr<MyApp> m_app;
};

QTEST_MAIN(TestSettingsFlow)
#include "tst_settings_flow.moc"
