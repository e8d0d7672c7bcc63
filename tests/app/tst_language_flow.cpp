/*
 * Drives the whole application window with clicks and keys while the language goes from English to
 * Arabic and back. The pages are opened and a cart is filled first, so that the switch has live
 * state to preserve; each switch is then followed by a walk through the tabs that reads the texts
 * shown. The language service and the layout direction are global to the process, so each test
 * sets them up and puts them back. At the end the same cart is sold, and the rows in the store are
 * counted.
 */
#include "Home/home.h"
#include "Pages/records/records_page.h"
#include "Pages/settings/settings_page.h"
#include "Pages/settings/settings_preferences_language_sheet.h"
#include "Pages/settings/settings_preferences_page.h"
#include "Pages/shell/homepage.h"
#include "Pages/stock/checkout/sales_page.h"
#include "Pages/stock/shell/home_stock_page.h"
#include "app/main_app.h"
#include "client/client.h"
#include "platform/device/device_preferences.h"
#include "platform/embedded/embedded_backend.h"
#include "platform/store/product_store_functions.h"
#include "platform/store/sales_store_functions.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/navigator.h"
#include "services/lang_service.h"
#include "services/user_preferences.h"
#include "services/user_preferences_service.h"
#include "support/await_task.h"
#include "support/shown_texts.h"
#include "support/test_backend.h"

#include <memory>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// A language chosen in the preferences reaches every open page of the real root at once: the
// shell's tabs, the shop's frame and tabs and the settings hub show the new language and its
// direction, while the selected tabs and a sale in progress in the checkout stay as they were.
class TestLanguageFlow : public QObject {
    Q_OBJECT

private slots:
    // The switch is static, so one call before the first test covers the class; pages then change
    // without a transition to wait for.
    void initTestCase() { Navigator::setAnimationsEnabled(false); }

    // The language service comes first and is given its preferences before a language is loaded.
    // The store functions are registered before any test creates MyApp, so the pages find them
    // from their first request.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_prefs = std::make_unique<DevicePreferences>(m_dir->filePath(u"preferences.ini"_s));
        LangService::reset();
        LangService::setPreferences(m_prefs.get());
        await(LangService::load(u"en"_s));
        m_store = std::make_unique<TestBackend>();
        registerProductFunctions(m_store->backend().functions());
        registerSalesFunctions(m_store->backend().functions());
        // The start-up mirrors the window at each change (its own test covers that); MyApp alone
        // does not, so the test does it in its place.
        m_mirror =
            connect(&LangService::langNotifier(), &LangNotifier::changed, this, [](const QString& code) {
                QGuiApplication::setLayoutDirection(LangService::direction(code));
            });
    }

    // Takes things down in reverse order of use: the window before the store its pages query, and
    // the language service lets go of the preferences before they are destroyed. The directory
    // goes last because the preferences file lies in it.
    void cleanup() {
        disconnect(m_mirror);
        m_app.reset();
        // No event loop runs between tests, so objects waiting in deleteLater() are destroyed
        // here, while the store still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_store.reset();
        LangService::setPreferences(nullptr);
        LangService::reset();
        m_prefs.reset();
        m_dir.reset();
        // The direction belongs to the application and not to the window, so a test that stopped
        // in Arabic would otherwise hand it on to the next one.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void aLanguageChangeReachesEveryOpenPage() {
        m_store->signUp(u"amina@example.com"_s, u"secret-123"_s, u"Amina"_s);
        // Saved before the window exists, so that the root finds a user whose setup is complete
        // and opens the shell.
        QVERIFY(await(UserPreferencesService().save(
            UserPreferences(UserPreferences::Fields{.currencyCode = u"TZS"_s,
                                                    .currencySymbol = u"TSh"_s,
                                                    .currencyLocale = u"en_US"_s,
                                                    .country = std::nullopt,
                                                    .businessType = std::nullopt,
                                                    .setupComplete = true,
                                                    .language = u"en"_s}))));
        addProduct(u"Soap"_s, u"4006381333931"_s);
        addProduct(u"Rice"_s, u"5901234123457"_s);

        m_app = std::make_unique<MyApp>();
        m_app->resize(1440, 900);
        m_app->show();
        m_app->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_app.get()));
        auto* nav = m_app->findChild<Navigator*>();
        QVERIFY(nav);
        QTRY_VERIFY(m_app->findChild<homepage*>());
        // A QPointer turns null when its widget is destroyed. The checks on shell and shop after
        // the switch therefore prove that the same pages lived through it and were not built anew.
        QPointer<homepage> shell = m_app->findChild<homepage*>();
        QTRY_VERIFY(!shell->loadingWorkspaces());

        // A sale in the checkout: two soaps and one rice.
        click(shell, u"navTile_nav_my_shop"_s);
        QPointer<HomeStockPage> shop = m_app->findChild<HomeStockPage*>();
        QVERIFY(shop);
        QTRY_VERIFY(shop->isVisible());
        click(shop, u"shopSidebarTile2"_s);
        auto* checkout = qobject_cast<SalesPage*>(shop->tabPage(2));
        QVERIFY(checkout);
        QTRY_VERIFY(checkout->isVisible());
        QTRY_VERIFY(!checkout->isGridLoading());
        click(checkout, u"salesStartNewSale"_s);
        // Each scan waits for its lookup to end before the next code is typed. The second soap
        // raises the first line to 2 and the rice opens a second line, so three scans leave two
        // lines.
        for (const QString& code : {u"4006381333931"_s, u"4006381333931"_s, u"5901234123457"_s}) {
            QTest::keyClicks(checkout->scanField(), code);
            QTest::keyClick(checkout->scanField(), Qt::Key_Return);
            QTRY_VERIFY(!checkout->isLookingUp());
        }
        // The size counts lines, not units: 2 + 1 units are in the cart, yet the size is 2.
        QTRY_COMPARE(checkout->cart().size(), 2);
        const QList<std::pair<QString, qint64>> sale{{u"Soap"_s, 2}, {u"Rice"_s, 1}};
        QCOMPARE(lines(checkout), sale);

        // The way to the settings starts at the avatar on the home page, so that tab has to be in
        // front; the shop stays open behind it.
        click(shell, u"navTile_nav_home"_s);
        chooseLanguage(nav, shell, u"ar"_s);

        // Right to left, every page in Arabic, the same tabs selected and the same sale.
        QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QVERIFY(m_app->isRightToLeft());
        QVERIFY(shell);
        QVERIFY(shop);
        QCOMPARE(shell->currentIndex(), 0);
        QCOMPARE(shop->currentIndex(), 2);
        walkShell(shell, u"ar"_s);
        // Fetched again by its index instead of reusing the earlier pointer, so the check looks at
        // whatever page the tab holds after the switch.
        checkout = qobject_cast<SalesPage*>(shop->tabPage(2));
        QVERIFY(checkout);
        QCOMPARE(lines(checkout), sale);
        QVERIFY(checkout->isScannerArmed());
        // Only the text before the first " · " is compared; what the button shows after it does
        // not matter here.
        QCOMPARE(
            checkout->findChild<QAbstractButton*>(u"salesCompleteSale"_s)->text().section(u" · "_s, 0, 0),
            LangService::t(u"sales_complete_sale"_s));

        // And back to English the same way.
        click(shell, u"navTile_nav_home"_s);
        chooseLanguage(nav, shell, u"en"_s);
        QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(shop->currentIndex(), 2);
        walkShell(shell, u"en"_s);
        checkout = qobject_cast<SalesPage*>(shop->tabPage(2));
        QCOMPARE(lines(checkout), sale);
        // The expected text is spelled out this time, so a lookup still answering in Arabic could
        // not match itself.
        QCOMPARE(
            checkout->findChild<QAbstractButton*>(u"salesCompleteSale"_s)->text().section(u" · "_s, 0, 0),
            u"Complete sale"_s);

        // The cart handed over is the one that sells.
        click(checkout, u"salesCompleteSale"_s);
        // The emptied cart marks the end of the sale, so the table is read only after this wait.
        // It holds one row for each cart line: two rows for the three units.
        QTRY_VERIFY(checkout->cart().isEmpty());
        const QJsonArray sold = await(supabase().from(u"sales"_s).select(u"quantity"_s).execute()).toArray();
        QCOMPARE(sold.size(), 2);
    }

private:
    // Needs a signed-in user, since the row takes its owner from the current session. The stock of
    // 5 covers the two soaps the test sells.
    void addProduct(const QString& name, const QString& barcode) {
        const QJsonObject product{{u"user_id"_s, supabase().auth().currentSession()->user.id},
                                  {u"name"_s, name},
                                  {u"barcode"_s, barcode},
                                  {u"stock_quantity"_s, 5},
                                  {u"reorder_level"_s, 1},
                                  {u"buying_price"_s, 800},
                                  {u"selling_price"_s, 1500}};
        await(supabase().from(u"products"_s).insert(product).execute());
    }

    // Keeps the cart's own order, and the lists are compared in order: a cart with the same goods
    // in another order would fail.
    static QList<std::pair<QString, qint64>> lines(const SalesPage* checkout) {
        QList<std::pair<QString, qint64>> shown;
        for (const CartItem& item : checkout->cart())
            shown.append({item.product.name, item.quantity});
        return shown;
    }

    // From the home page's drawer to the preferences, the language picked there, and back to the
    // shell; the hub under the preferences page shows the new language on the way.
    void chooseLanguage(Navigator* nav, homepage* shell, const QString& code) {
        // The click helper finds visible widgets only, so the home page must be on screen before
        // its avatar can be pressed.
        auto* home = qobject_cast<Home*>(shell->page(0));
        QVERIFY(home);
        QTRY_VERIFY(home->isVisible());
        click(home, u"homeAvatar"_s);
        QWidget* drawer = nullptr;
        // The lookup sits inside the condition so that it is repeated on every try; the drawer may
        // not exist yet at the first one, and the && keeps a null pointer from being used.
        QTRY_VERIFY((drawer = m_app->findChild<QWidget*>(u"profileDrawer"_s)) && drawer->isVisible());
        click(drawer, u"drawerSettings"_s);
        QTRY_VERIFY(qobject_cast<SettingsPage*>(nav->current()));
        QPointer<SettingsPage> hub = qobject_cast<SettingsPage*>(nav->current());
        click(hub, u"settingsTile_settings_preferences_title"_s);
        QTRY_VERIFY(qobject_cast<SettingsPreferencesPage*>(nav->current()));
        auto* preferences = qobject_cast<SettingsPreferencesPage*>(nav->current());
        QTRY_VERIFY(!preferences->isLoading());
        click(preferences, u"prefLanguageRow"_s);
        QTRY_VERIFY(preferences->openSheet());
        QPointer<BottomSheet> sheet = preferences->openSheet();
        QVERIFY(sheet->findChild<SettingsPreferencesLanguageSheet*>());
        // The rows are named after their code, so "ar" is found as prefLang_ar.
        click(sheet, u"prefLang_"_s + code);
        QTRY_COMPARE(LangService::currentLanguage(), code);
        // A closed sheet may be destroyed or merely hidden. The QPointer covers both: null in the
        // first case, still usable in the second.
        QTRY_VERIFY(!sheet || !sheet->isVisible());

        // Escape leaves one page at a time: first the preferences, which uncovers the hub, then
        // the hub itself. The hub is read in between, while it is the current page.
        QTest::keyClick(preferences, Qt::Key_Escape);
        QTRY_COMPARE(nav->current(), hub.data());
        QCOMPARE(hub->findChild<QLabel*>(u"settingsTitle"_s)->text(),
                 LangService::t(u"settings_page_title"_s));
        QCOMPARE(hub->isRightToLeft(), code == u"ar"_s);
        expectLanguage(hub, code);
        QTest::keyClick(hub, Qt::Key_Escape);
        // A depth of 1 means that nothing lies over the shell any more, so the caller can go on
        // clicking its tiles.
        QTRY_COMPARE(nav->depth(), 1);
    }

    // Every tab of the shell and the shop's frame around the checkout, each shown in turn.
    void walkShell(homepage* shell, const QString& code) {
        for (const char* tile : {"navTile_nav_home", "navTile_nav_tasks", "navTile_nav_records",
                                 "navTile_nav_reports", "navTile_nav_my_shop"}) {
            click(shell, QString::fromLatin1(tile));
            QWidget* page = shell->page(shell->currentIndex());
            QTRY_VERIFY(page->isVisible());
            QCOMPARE(page->isRightToLeft(), code == u"ar"_s);
            expectLanguage(page, code);
        }
    }

    // In Arabic no English is left on `page` but the user's own names and the brand; in English no
    // Arabic is left.
    void expectLanguage(QWidget* page, const QString& code) {
        const QStringList shown = ShownTexts::of(page);
        if (code == u"ar"_s) {
            QTRY_VERIFY2(
                ShownTexts::withLatinWords(ShownTexts::of(page), m_allowed).isEmpty(),
                qPrintable(ShownTexts::withLatinWords(ShownTexts::of(page), m_allowed).join(u" | "_s)));
        } else {
            // The range is the Unicode block Arabic, so one character from it anywhere in the
            // joined texts fails the check.
            static const QRegularExpression arabic(u"[\\x{0600}-\\x{06FF}]"_s);
            QVERIFY2(!shown.join(u' ').contains(arabic), qPrintable(shown.join(u" | "_s)));
        }
    }

    // Several widgets can share a name, for instance on pages that are open but hidden. Hidden
    // ones are skipped, and if more than one is visible the last found is used. The button may
    // still be disabled while its page works, so that is waited for.
    void click(QWidget* root, const QString& name) {
        QWidget* button = nullptr;
        for (QWidget* candidate : root->findChildren<QWidget*>(name))
            if (candidate->isVisible())
                button = candidate;
        QVERIFY2(button, qPrintable(name));
        QTRY_VERIFY2(button->isEnabled(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    const QStringList m_allowed{u"Soap"_s,    u"Rice"_s, u"TSh"_s,     u"Amina"_s,    u"amina"_s,
                                u"example"_s, u"com"_s,  u"Quenvar"_s, u"Tallyrow"_s, u"Ctrl"_s};
    // Kept because the receiver is the test object, which outlives each test: without the
    // disconnect in cleanup() every further test would add another connection.
    QMetaObject::Connection m_mirror;
    // Members are destroyed from the last to the first, so even without cleanup() the window goes
    // before the store, and the preferences before their directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DevicePreferences> m_prefs;
    std::unique_ptr<TestBackend> m_store;
    std::unique_ptr<MyApp> m_app;
};

QTEST_MAIN(TestLanguageFlow)
#include "tst_language_flow.moc"
