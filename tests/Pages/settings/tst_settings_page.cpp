/*
 * Drives the settings hub through clicks and keys on a Navigator, with a newly signed-up account
 * for each test. init() loads English and signs up, then openHub() stacks the hub on a plain page,
 * so a test starts at depth 2, sees 3 after opening a page and 1 after a way back. Widgets are
 * found by object name, so renaming one in the page breaks the test that looks for it. Profile
 * texts arrive after the hub is shown and are therefore awaited with QTRY_COMPARE, not compared at
 * once.
 */
#include "Pages/settings/settings_page.h"
#include "platform/embedded/embedded_backend.h"
#include "platform/store/sqlite_store.h"
#include "platform/ui/navigator.h"
#include "services/auth_services.h"
#include "services/lang_service.h"
#include "support/await_task.h"
#include "support/shown_texts.h"
#include "support/test_backend.h"

#include <memory>

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A missing label yields a marker such as "<no settingsName>", so the comparison fails with the
// name in its output instead of the test crashing on a null pointer.
QString labelText(const QWidget* root, const QString& name) {
    const auto* label = root->findChild<QLabel*>(name);
    return label ? label->text() : u"<no %1>"_s.arg(name);
}

} // namespace

// The hub over a fresh store: its header, its tiles and the ways back.
class TestSettingsPage : public QObject {
    Q_OBJECT

    std::unique_ptr<TestBackend> m_store;
    std::unique_ptr<Navigator> m_nav;
    QString m_userId;

    // A navigator holding a page below the hub and the hub on top.
    SettingsPage* openHub(int width = 420) {
        // Assigning a new navigator also drops one left from an earlier call. The plain widget
        // pushed first is what the hub returns to, so leaving the hub can be seen as depth 1.
        m_nav = std::make_unique<Navigator>();
        m_nav->push(new QWidget, Navigator::Transition::None);
        auto* hub = new SettingsPage;
        m_nav->push(hub, Navigator::Transition::None);
        m_nav->resize(width, 800);
        m_nav->show();
        return hub;
    }

    void removeUsersRow() {
        // The row must be gone before the hub opens and reads it, hence the blocking call. The
        // session stays, so its address is still there to show.
        m_store->backend().store().runBlocking(
            [&](StoreConnection& c) { c.exec(u"DELETE FROM users WHERE id = ?"_s, {m_userId}); });
    }

private slots:
    // With animations off the tests can check the depth right after a click.
    void initTestCase() { Navigator::setAnimationsEnabled(false); }
    void init() {
        // The language is shared by the whole process, so it is set anew here; otherwise the
        // Arabic test would leave its language to whatever runs next.
        LangService::reset();
        await(LangService::load(u"en"_s));
        m_store = std::make_unique<TestBackend>();
        m_userId = m_store->signUp(u"ama@example.com"_s, u"secret-123"_s, u"Ama Owusu"_s);
    }
    void cleanup() {
        // The pages go before the backend they read from.
        m_nav.reset();
        m_store.reset();
    }

    // The header shows the profile, and a page opened from the hub brings a fresh read when it
    // leaves: a name saved meanwhile shows at once.
    void headerFollowsTheProfileAfterEachPage() {
        SettingsPage* hub = openHub();
        // Compared at once, before the event loop has run again, so the label still holds the
        // placeholder; the next line lets the loop run until the name arrives.
        QCOMPARE(labelText(hub, u"settingsName"_s), LangService::t(u"settings_loading"_s));
        QTRY_COMPARE(labelText(hub, u"settingsName"_s), u"Ama Owusu"_s);
        QCOMPARE(labelText(hub, u"settingsEmail"_s), u"ama@example.com"_s);

        // The name is saved behind the hub's back. The old name must still show while the support
        // page is open, which proves that the later change comes from the pop and not from the
        // save.
        await(Auth_Services().updateName(u"Kofi Mensah"_s));
        hub->findChild<QPushButton*>(u"settingsTile_settings_support_title"_s)->click();
        QCOMPARE(m_nav->depth(), 3);
        QCOMPARE(hub->shownName(), u"Ama Owusu"_s);
        QVERIFY(m_nav->pop());
        QTRY_COMPARE(labelText(hub, u"settingsName"_s), u"Kofi Mensah"_s);
    }

    // Without a `users` row the hub waits for a name and shows the session's address.
    void withoutAProfileRowTheSessionAddressShows() {
        removeUsersRow();
        SettingsPage* hub = openHub();
        QTRY_COMPARE(labelText(hub, u"settingsEmail"_s), u"ama@example.com"_s);
        QCOMPARE(labelText(hub, u"settingsName"_s), LangService::t(u"settings_loading"_s));
        // shownName() stays empty although the label shows the loading text, so the placeholder
        // never counts as a name.
        QCOMPARE(hub->shownName(), QString());
    }

    // Eight ways in for seven tiles: the edit button and the account tile lead to the same page.
    // Tile names are "settingsTile_" plus the key of the tile's title.
    void eachTileOpensItsPage_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("page");
        QTest::addRow("edit") << u"settingsEditButton"_s << u"SettingsAccountPage"_s;
        QTest::addRow("account") << u"settingsTile_settings_account_title"_s << u"SettingsAccountPage"_s;
        QTest::addRow("security") << u"settingsTile_settings_security_title"_s << u"SettingsSecurityPage"_s;
        QTest::addRow("preferences") << u"settingsTile_settings_preferences_title"_s
                                     << u"SettingsPreferencesPage"_s;
        QTest::addRow("notifications")
            << u"settingsTile_settings_notifications_title"_s << u"SettingsNotificationsPage"_s;
        QTest::addRow("support") << u"settingsTile_settings_support_title"_s << u"SettingsSupportPage"_s;
        QTest::addRow("about") << u"settingsTile_settings_about_title"_s << u"SettingsAboutPage"_s;
        QTest::addRow("legal") << u"settingsTile_settings_legal_title"_s << u"SettingsLegalPage"_s;
    }
    void eachTileOpensItsPage() {
        QFETCH(QString, button);
        QFETCH(QString, page);
        SettingsPage* hub = openHub();
        auto* tile = hub->findChild<QPushButton*>(button);
        QVERIFY(tile);
        QVERIFY(!tile->accessibleName().isEmpty());
        // Sends a press and a release to the middle of the tile, so its mouse handling is covered
        // too, which click() would skip.
        QTest::mouseClick(tile, Qt::LeftButton);
        QCOMPARE(m_nav->depth(), 3);
        // The class name comes from the meta object, so the pages' headers are not needed here. A
        // page class without Q_OBJECT would report its base class and fail.
        QCOMPARE(QString::fromLatin1(m_nav->current()->metaObject()->className()), page);
        QVERIFY(m_nav->pop());
        QTRY_COMPARE(m_nav->current(), hub);
    }

    // The groups hold two, two and three tiles, in the order the hub lists them.
    void groupsHoldTheirTiles() {
        SettingsPage* hub = openHub();
        const QList<std::pair<QString, int>> groups = {{u"settings_group_account_security"_s, 2},
                                                       {u"settings_group_personalisation"_s, 2},
                                                       {u"settings_group_help_info"_s, 3}};
        // Starts at -1 so that a first group at y = 0 passes. y() counts from the parent's top, so
        // the order check relies on the groups sharing one parent.
        int previousY = -1;
        for (const auto& [key, tiles] : groups) {
            auto* group = hub->findChild<QWidget*>(u"settingsGroup_"_s + key);
            QVERIFY2(group, qPrintable(key));
            QCOMPARE(group->findChildren<QPushButton*>().size(), tiles);
            QCOMPARE(labelText(hub, u"settingsGroupTitle_"_s + key), LangService::t(key).toUpper());
            QVERIFY(group->y() > previousY);
            previousY = group->y();
        }
    }

    void waysBackPopTheHub_data() {
        QTest::addColumn<int>("way");
        QTest::addRow("back arrow") << 0;
        QTest::addRow("Esc") << 1;
        QTest::addRow("Alt+Left") << 2;
    }
    void waysBackPopTheHub() {
        QFETCH(int, way);
        // A QPointer turns null if the hub is destroyed, so it never dangles once the hub has been
        // popped.
        QPointer<SettingsPage> hub = openHub();
        QVERIFY(QTest::qWaitForWindowExposed(m_nav.get()));
        if (way == 0)
            hub->findChild<QToolButton*>(u"settingsBack"_s)->click();
        else if (way == 1)
            QTest::keyClick(hub, Qt::Key_Escape);
        else
            QTest::keyClick(hub, Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(m_nav->depth(), 1);
    }

    // In Arabic every text comes from the table, the layout mirrors and nothing is cut at 420 px.
    void arabicMirrorsAndFits() {
        // Loaded before the hub is built, so its texts and direction are Arabic from the start.
        await(LangService::load(u"ar"_s));
        SettingsPage* hub = openHub(420);
        QTRY_COMPARE(labelText(hub, u"settingsName"_s), u"Ama Owusu"_s);
        QVERIFY(hub->isRightToLeft());
        QCOMPARE(labelText(hub, u"settingsTitle"_s), LangService::t(u"settings_page_title"_s));
        QCOMPARE(ShownTexts::withLatinWords(ShownTexts::of(hub),
                                            {u"Ama"_s, u"Owusu"_s, u"ama"_s, u"example"_s, u"com"_s}),
                 QStringList());
        auto* back = hub->findChild<QToolButton*>(u"settingsBack"_s);
        // The arrow's centre is mapped into the hub's coordinates first, as its own x counts from
        // its parent. At a width of 420 it has to lie beyond 210.
        QVERIFY(back->mapTo(hub, back->rect().center()).x() > hub->width() / 2);
        auto* scroll = hub->findChild<QScrollArea*>(u"settingsScroll"_s);
        // Content that needs more width than the viewport has would be cut or scroll sideways.
        QVERIFY(scroll->widget()->minimumSizeHint().width() <= scroll->viewport()->width());
    }
};

// The .moc include that follows is needed because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(TestSettingsPage)
#include "tst_settings_page.moc"
