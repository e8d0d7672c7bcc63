/*
 * These tests build the settings pages inside a navigator and drive them as a user would, with
 * button clicks and key presses. Shown is the shared fixture: it constructs one page over a plain
 * widget and records requested links and settings calls, so a test acts on the page and then
 * inspects what was recorded or where the navigator stands. Tests that compare translated texts
 * first call useLanguage and finish with resetLanguage, because the language service and the
 * layout direction are global to the process. The page lives in an inner scope between those two
 * calls, so it is gone before the language state is torn down.
 */
#include "Pages/settings/privacy_policy_page.h"
#include "Pages/settings/settings_about_page.h"
#include "Pages/settings/settings_legal_page.h"
#include "Pages/settings/settings_notifications_page.h"
#include "Pages/settings/settings_support_page.h"
#include "Pages/settings/terms_page.h"
#include "platform/device/device_preferences.h"
#include "platform/device/package_info.h"
#include "platform/ui/navigator.h"
#include "services/lang_service.h"
#include "support/await_task.h"
#include "support/manual_clock.h"
#include "support/shown_texts.h"

#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The installation's details as a shop would configure them.
InstallationContacts shopContacts() {
    InstallationContacts contacts;
    contacts.supportEmail = u"help@shop.example"_s;
    // The plus sign, blanks, brackets and dash are there on purpose: the chat row has to reduce
    // this to 255712345678 for its link.
    contacts.supportPhone = u"+255 (712) 345-678"_s;
    contacts.chatBase = u"https://chat.example"_s;
    contacts.website = u"https://shop.example"_s;
    contacts.storeListing = u"https://store.example/store/apps/details?id=shop.example"_s;
    contacts.twitterProfile = u"https://x.example/shop"_s;
    contacts.instagramProfile = u"https://photos.example/shop"_s;
    contacts.socialHandle = u"@shop"_s;
    contacts.teamLead = u"Asha Verma"_s;
    contacts.teamDeveloper = u"Juma Said"_s;
    contacts.privacyEmail = u"privacy@shop.example"_s;
    contacts.legalEmail = u"legal@shop.example"_s;
    return contacts;
}

// Latin words the Arabic pages may show: the brand and the installation's names and addresses.
const QStringList kNamesAndAddresses{u"Quenvar"_s, u"Tallyrow"_s, u"help"_s,  u"shop"_s,
                                     u"example"_s, u"privacy"_s,  u"legal"_s, u"https"_s,
                                     u"Asha"_s,    u"Verma"_s,    u"Juma"_s,  u"Said"_s};

// Selects the page under test. The Shown constructor, backNameOf and keysShownBy each switch over
// it, so a new value needs a case in all three.
enum class Kind { Notifications, Support, About, Legal, Terms, Privacy };

// A page pushed over a plain one in a navigator, with its links recorded instead of opened.
struct Shown {
    Navigator navigator;
    // The page that going back has to return to. QPointer does not own the widget; it only turns
    // null when the widget is destroyed.
    QPointer<QWidget> below = new QWidget;
    // Turns null once the page is destroyed, which is how a test can tell a page that was deleted
    // from one that was merely hidden.
    QPointer<QWidget> page;
    QList<QUrl> opened;
    int settingsOpened = 0;
    ManualClock clock{QDateTime(QDate(2031, 3, 5), QTime(9, 0))};

    Shown(Kind kind, const InstallationContacts& contacts = shopContacts()) {
        // The recorder stands in for really opening a link and returns true to report success. It
        // captures this, so a Shown must stay at the address where it was constructed.
        const LinkOpener links({}, [this](const QUrl& url) {
            opened.append(url);
            return true;
        });
        // Pushed first so that the page under test sits at depth 2 and has something to go back
        // to.
        navigator.push(below, Navigator::Transition::None);
        switch (kind) {
        case Kind::Notifications:
            // Counts the calls instead of opening the desktop's settings.
            page = new SettingsNotificationsPage([this] { ++settingsOpened; });
            break;
        case Kind::Support:
            page = new SettingsSupportPage(contacts, links);
            break;
        case Kind::About:
            page = new SettingsAboutPage(contacts, links);
            break;
        case Kind::Legal:
            page = new SettingsLegalPage(contacts);
            break;
        case Kind::Terms:
            page = new TermsPage(contacts, clock);
            break;
        case Kind::Privacy:
            page = new PrivacyPolicyPage(contacts);
            break;
        }
        navigator.push(page, Navigator::Transition::None);
        // The width of 420 matches the limit readsInTheLanguage checks against the page's minimum
        // width; change both together.
        navigator.resize(420, 800);
        navigator.show();
    }

    // Looks a child up by object name at any depth, as a button unless another type is asked for.
    // The result is null if the page is gone, the name is unknown or the type does not match, so
    // callers check it before use where a failure should be readable.
    template <typename T = QAbstractButton>
    T* find(const QString& name) const {
        return page ? page->findChild<T*>(name) : nullptr;
    }

    QStringList texts() const { return ShownTexts::of(page); }
};

// Gives the object name of the page's back arrow. Tests find it by this name and not by its text,
// so the lookup works in either language.
const char* backNameOf(Kind kind) {
    switch (kind) {
    case Kind::Notifications:
        return "notifBack";
    case Kind::Support:
        return "supportBack";
    case Kind::About:
        return "aboutBack";
    case Kind::Legal:
        return "legalBack";
    case Kind::Terms:
        return "termsBack";
    case Kind::Privacy:
        return "privacyBack";
    }
    return "";
}

// The keys whose texts each page shows as they stand in the table.
QStringList keysShownBy(Kind kind) {
    // Only texts shown unchanged belong here, since readsInTheLanguage looks for an exact match. A
    // text whose placeholders the page fills in would never equal its table entry.
    switch (kind) {
    case Kind::Notifications:
        return {u"appbar_notifications"_s,  u"notif_enable_header"_s,
                u"notif_enable_info"_s,     u"notif_open_settings_btn"_s,
                u"notif_types_header"_s,    u"notif_transaction_title"_s,
                u"notif_transaction_sub"_s, u"notif_budget_title"_s,
                u"notif_budget_sub"_s,      u"notif_bill_title"_s,
                u"notif_bill_sub"_s,        u"notif_ai_title"_s,
                u"notif_ai_sub"_s};
    case Kind::Support:
        return {
            u"support_page_title"_s,           u"support_help_header"_s,     u"support_help_center_title"_s,
            u"support_help_center_subtitle"_s, u"support_contact_title"_s,   u"support_whatsapp_title"_s,
            u"support_feedback_header"_s,      u"support_bug_title"_s,       u"support_bug_subtitle"_s,
            u"support_feature_title"_s,        u"support_feature_subtitle"_s};
    case Kind::About:
        return {u"appbar_about"_s,           u"about_app_info_header"_s, u"about_rate_title"_s,
                u"about_rate_sub"_s,         u"about_follow_header"_s,   u"about_twitter_title"_s,
                u"about_instagram_title"_s,  u"about_founders_header"_s, u"about_role_founder_lead"_s,
                u"about_role_founder_dev"_s, u"about_description"_s};
    case Kind::Legal:
        return {u"appbar_legal"_s,      u"legal_documents_header"_s, u"legal_privacy_title"_s,
                u"legal_privacy_sub"_s, u"legal_terms_title"_s,      u"legal_terms_sub"_s};
    case Kind::Terms: {
        // The loop adds terms_h1 to terms_h13, giving 17 keys with the four listed here. Texts
        // with filled placeholders are checked in termsFillTheirPlaceholders.
        QStringList keys{u"terms_appbar_title"_s, u"terms_header_subtitle"_s, u"terms_p1b"_s, u"terms_p4b"_s};
        for (int i = 1; i <= 13; ++i)
            keys << u"terms_h%1"_s.arg(i);
        return keys;
    }
    case Kind::Privacy:
        // No keys are listed for this page, and readsInTheLanguage_data has no row for it either.
        return {};
    }
    return {};
}

} // namespace

class TestSettingsInfoPages : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so page changes need not wait for an animation in any of
    // them.
    void initTestCase() { Navigator::setAnimationsEnabled(false); }

    void readsInTheLanguage_data();
    void readsInTheLanguage();
    void everyPageGoesBack_data();
    void everyPageGoesBack();
    void supportRowsOpenTheirLinks_data();
    void supportRowsOpenTheirLinks();
    void linksOutsideTheAllowListOpenNothing_data();
    void linksOutsideTheAllowListOpenNothing();
    void aboutShowsTheVersionOnceRead();
    void aboutKeepsTheDashWithoutAVersion();
    void notificationsButtonOpensTheDesktopSettings();
    void legalMenuPushesBothDocuments();
    void termsFillTheirPlaceholders();

private:
    void useLanguage(const QString& code);
    void resetLanguage();

    // Holds the preferences file. It is declared before m_prefs, so that on destruction the
    // preferences go first and their folder last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DevicePreferences> m_prefs;
};

// Starts the language service afresh on an empty preferences file in a new temporary folder, so no
// choice carries over from an earlier test or from the user's own settings. The preferences must
// be set before the language is, and the call returns only after the language change has been
// awaited.
void TestSettingsInfoPages::useLanguage(const QString& code) {
    m_dir = std::make_unique<QTemporaryDir>();
    m_prefs = std::make_unique<DevicePreferences>(m_dir->filePath(u"preferences.ini"_s));
    LangService::reset();
    LangService::setPreferences(m_prefs.get());
    await(LangService::setLanguage(code));
    // As start-up does on a language change.
    QGuiApplication::setLayoutDirection(LangService::direction(code));
}

// Undoes useLanguage in the reverse order: the service lets go of the preferences pointer before
// the object is deleted, and the folder goes after the object that uses a file in it.
void TestSettingsInfoPages::resetLanguage() {
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    LangService::setPreferences(nullptr);
    LangService::reset();
    m_prefs.reset();
    m_dir.reset();
}

// Five pages in two languages give ten rows. The row name also becomes the screenshot's file name,
// so it has to stay unique.
void TestSettingsInfoPages::readsInTheLanguage_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("code");
    const std::pair<const char*, Kind> kinds[]{{"notifications", Kind::Notifications},
                                               {"support", Kind::Support},
                                               {"about", Kind::About},
                                               {"legal", Kind::Legal},
                                               {"terms", Kind::Terms}};
    for (const auto& [name, kind] : kinds) {
        QTest::addRow("%s, English", name) << kind << u"en"_s;
        QTest::addRow("%s, Arabic", name) << kind << u"ar"_s;
    }
}

// Every text comes from the shown language's table, the layout mirrors in Arabic and the page
// fits a narrow window. With TALLYROW_SCREENSHOT_DIR set, a picture of each is saved there.
void TestSettingsInfoPages::readsInTheLanguage() {
    QFETCH(Kind, kind);
    QFETCH(QString, code);
    useLanguage(code);
    {
        // The inner scope destroys the page and its navigator before resetLanguage runs.
        Shown shown(kind);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.navigator));
        const QStringList texts = shown.texts();
        for (const QString& key : keysShownBy(kind)) {
            // A key missing from the table comes back as the key itself. Without this check, a
            // page showing the raw key would pass the next line, because both sides would hold the
            // same untranslated text.
            QVERIFY2(LangService::t(key) != key, qPrintable(key));
            QVERIFY2(texts.contains(LangService::t(key)), qPrintable(key));
        }
        // Catches texts left in English, including ones no key list mentions. Names and addresses
        // are exempt because they stay in Latin letters in Arabic too.
        if (code != u"en"_s) {
            const QStringList latin = ShownTexts::withLatinWords(texts, kNamesAndAddresses);
            QVERIFY2(latin.isEmpty(), qPrintable(latin.join(u" | "_s)));
        }
        QCOMPARE(shown.page->isRightToLeft(), code == u"ar"_s);
        // The back arrow sits at the reading start: left in English, right in Arabic.
        auto* back = shown.find<QToolButton>(QString::fromLatin1(backNameOf(kind)));
        QVERIFY(back);
        QVERIFY(!back->accessibleName().isEmpty());
        // The arrow's centre is converted to page coordinates, because its own rectangle starts at
        // zero wherever it sits. On a page 420 wide the dividing line is 210: the centre must lie
        // below it in English and not below it in Arabic.
        const int centre = back->mapTo(shown.page, back->rect().center()).x();
        QCOMPARE(centre < shown.page->width() / 2, code == u"en"_s);
        // Nothing is cut off at 420 px: the content fits the width without a sideways scroll.
        QVERIFY(shown.page->minimumSizeHint().width() <= 420);
        // Unset or empty means no pictures. The row "terms, Arabic" would be saved as
        // info_terms_Arabic.png, since the comma and blank are replaced by an underscore.
        const QString folder = qEnvironmentVariable("TALLYROW_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            shown.navigator.grab().save(
                folder + u"/info_"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u", "_s, u"_"_s) +
                u".png"_s);
    }
    resetLanguage();
}

// Six pages times three ways back give 18 rows; unlike the language test, this one includes the
// privacy page.
void TestSettingsInfoPages::everyPageGoesBack_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("how");
    const std::pair<const char*, Kind> kinds[]{{"notifications", Kind::Notifications},
                                               {"support", Kind::Support},
                                               {"about", Kind::About},
                                               {"legal", Kind::Legal},
                                               {"terms", Kind::Terms},
                                               {"privacy", Kind::Privacy}};
    for (const auto& [name, kind] : kinds) {
        for (const char* how : {"arrow", "escape", "alt+left"})
            QTest::addRow("%s, %s", name, how) << kind << QString::fromLatin1(how);
    }
}

void TestSettingsInfoPages::everyPageGoesBack() {
    QFETCH(Kind, kind);
    QFETCH(QString, how);
    Shown shown(kind);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.navigator));
    if (how == u"arrow"_s) {
        auto* back = shown.find<QToolButton>(QString::fromLatin1(backNameOf(kind)));
        QVERIFY(back);
        // Triggers the button directly, without going through a mouse position.
        back->click();
    } else {
        // With the focus on a button, which would take the arrow keys for itself: the last row of
        // a menu, the back arrow of a document.
        QAbstractButton* target = shown.page->findChildren<QAbstractButton*>().last();
        // The key is sent to the focused button and not to the page, so the shortcut has to work
        // even while a child holds the focus.
        target->setFocus();
        // Focus can arrive only after some events have been processed, hence the retry.
        QTRY_VERIFY(target->hasFocus());
        if (how == u"escape"_s)
            QTest::keyClick(target, Qt::Key_Escape);
        else
            QTest::keyClick(target, Qt::Key_Left, Qt::AltModifier);
    }
    // Both checks retry because the page may be removed and deleted in later turns of the event
    // loop. The second one requires real deletion: a page that was popped but kept alive would
    // fail here.
    QTRY_COMPARE(shown.navigator.current(), shown.below.data());
    QTRY_VERIFY(!shown.page);
}

// Each link is derived from the values in shopContacts, so a change there has to be repeated here.
void TestSettingsInfoPages::supportRowsOpenTheirLinks_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("link");
    QTest::addRow("help centre") << u"supportHelpCenter"_s << u"https://shop.example"_s;
    QTest::addRow("e-mail") << u"supportContact"_s << u"mailto:help@shop.example"_s;
    QTest::addRow("chat")
        << u"supportChat"_s
        << u"https://chat.example/255712345678?text=Hello%20Quenvar%20Support,%20I%20need%20help%20"
           "with%20the%20app."_s;
    QTest::addRow("bug report")
        << u"supportBug"_s << u"mailto:help@shop.example?subject=Bug%20Report%20-%20Quenvar%20Tallyrow"_s;
    QTest::addRow("feature request")
        << u"supportFeature"_s
        << u"mailto:help@shop.example?subject=Feature%20Request%20-%20Quenvar%20Tallyrow"_s;
}

void TestSettingsInfoPages::supportRowsOpenTheirLinks() {
    QFETCH(QString, row);
    QFETCH(QString, link);
    useLanguage(u"en"_s);
    {
        Shown shown(Kind::Support);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.navigator));
        QAbstractButton* button = shown.find(row);
        QVERIFY(button);
        // Sends a real press and release to the middle of the row, so a row that is covered by its
        // own children's mouse handling would show up here, which click() would not reveal.
        QTest::mouseClick(button, Qt::LeftButton);
        // Exactly one link is expected: a row that fires twice fails as well as one that does
        // nothing.
        QCOMPARE(shown.opened.size(), 1);
        // The fully encoded form keeps escapes such as %20 visible, so the comparison covers the
        // encoding and not just the readable text.
        QCOMPARE(shown.opened.first().toString(QUrl::FullyEncoded), link);
        // The page stays as it was.
        QCOMPARE(shown.navigator.current(), shown.page.data());
    }
    resetLanguage();
}

// Each row pairs an address with a scheme that must be refused and the button that would use it.
void TestSettingsInfoPages::linksOutsideTheAllowListOpenNothing_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("configured");
    QTest::addRow("script as help centre")
        << Kind::Support << u"supportHelpCenter"_s << u"javascript:alert(1)"_s;
    QTest::addRow("file as store listing") << Kind::About << u"aboutRate"_s << u"file:///etc/passwd"_s;
    QTest::addRow("own scheme as profile") << Kind::About << u"aboutTwitter"_s << u"tallyrow://open"_s;
    QTest::addRow("script as chat base") << Kind::Support << u"supportChat"_s << u"javascript:alert(1)"_s;
}

void TestSettingsInfoPages::linksOutsideTheAllowListOpenNothing() {
    QFETCH(Kind, kind);
    QFETCH(QString, row);
    QFETCH(QString, configured);
    InstallationContacts contacts = shopContacts();
    // The same address goes into all four fields, so the data needs no field name: the clicked row
    // decides which one is read.
    contacts.website = contacts.storeListing = contacts.twitterProfile = contacts.chatBase = configured;
    Shown shown(kind, contacts);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.navigator));
    QAbstractButton* button = shown.find(row);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // The recorder is called for any link that gets through, so an empty list shows that the
    // address was stopped before the opening step.
    QVERIFY(shown.opened.isEmpty());
    QCOMPARE(shown.navigator.current(), shown.page.data());
}

// The application version is global to the process, so the old value is kept and put back at the
// end for the tests that follow.
void TestSettingsInfoPages::aboutShowsTheVersionOnceRead() {
    useLanguage(u"en"_s);
    const QString before = QCoreApplication::applicationVersion();
    // Must be set before the page is built, because the page starts reading it on its own.
    QCoreApplication::setApplicationVersion(u"2.3.4"_s);
    {
        Shown shown(Kind::About);
        auto* line = shown.find<QLabel>(u"aboutVersion"_s);
        QVERIFY(line);
        // The page starts with dashes and fills them in later. This check therefore comes straight
        // after construction, with no wait for the window in between, as a wait would process
        // events and could let the version arrive first.
        QCOMPARE(line->text(), u"Version \u2014 (Build \u2014)"_s);
        QTRY_COMPARE(line->text(), u"Version 2.3.4 (Build %1)"_s.arg(PackageInfo::buildNumber()));
        const QStringList texts = shown.texts();
        QVERIFY(texts.contains(u"Developed by Quenvar"_s));
        QVERIFY(texts.contains(u"Quenvar Tallyrow"_s));
        QVERIFY(texts.contains(u"Asha Verma"_s));
        QVERIFY(texts.contains(u"Juma Said"_s));
        // Two rows show the same handle, one for each social profile.
        QCOMPARE(texts.count(u"@shop"_s), 2);

        QTest::mouseClick(shown.find(u"aboutInstagram"_s), Qt::LeftButton);
        QTest::mouseClick(shown.find(u"aboutRate"_s), Qt::LeftButton);
        // Links are recorded in click order, so this checks both the addresses and which button
        // opened which.
        QCOMPARE(shown.opened,
                 (QList<QUrl>{QUrl(u"https://photos.example/shop"_s),
                              QUrl(u"https://store.example/store/apps/details?id=shop.example"_s)}));
    }
    // Closed before the version was read: nothing is touched afterwards.
    {
        auto shown = std::make_unique<Shown>(Kind::About);
        // Destroys the page before the event loop has run again; the next line then delivers
        // whatever the version read left behind, which must not reach the deleted page.
        shown.reset();
        QCoreApplication::processEvents();
    }
    QCoreApplication::setApplicationVersion(before);
    resetLanguage();
}

void TestSettingsInfoPages::aboutKeepsTheDashWithoutAVersion() {
    useLanguage(u"en"_s);
    const QString before = QCoreApplication::applicationVersion();
    // An empty version stands for an installation that reports none.
    QCoreApplication::setApplicationVersion({});
    {
        Shown shown(Kind::About);
        auto* line = shown.find<QLabel>(u"aboutVersion"_s);
        QVERIFY(line);
        // There is no change to wait for, so the test gives pending work two rounds of event
        // processing and then checks that the line still shows its dashes.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(line->text(), u"Version \u2014 (Build \u2014)"_s);
    }
    QCoreApplication::setApplicationVersion(before);
    resetLanguage();
}

void TestSettingsInfoPages::notificationsButtonOpensTheDesktopSettings() {
    Shown shown(Kind::Notifications);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.navigator));
    auto* button = shown.find(u"notifOpenSettings"_s);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // The request goes through the callback passed to the page, and the page itself must remain on
    // top.
    QCOMPARE(shown.settingsOpened, 1);
    QCOMPARE(shown.navigator.current(), shown.page.data());
}

void TestSettingsInfoPages::legalMenuPushesBothDocuments() {
    useLanguage(u"en"_s);
    {
        Shown shown(Kind::Legal);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.navigator));
        // The full sentence is compared, which shows that the configured privacy address was put
        // into the text.
        QVERIFY(
            shown.texts().contains(u"You can ask to see, correct or delete your data at any time. Write to "
                                   "privacy@shop.example."_s));

        QTest::mouseClick(shown.find(u"legalPrivacy"_s), Qt::LeftButton);
        // The document is a new page on top of the menu, so from here it is reached through the
        // navigator; shown.page still points to the menu.
        QTRY_VERIFY(qobject_cast<PrivacyPolicyPage*>(shown.navigator.current()));
        // Counts the texts that contain the address, not its occurrences: two in one label count
        // once.
        QVERIFY(ShownTexts::of(shown.navigator.current()).filter(u"privacy@shop.example"_s).size() >= 3);
        QTest::keyClick(shown.navigator.current(), Qt::Key_Escape);
        QTRY_COMPARE(shown.navigator.current(), shown.page.data());

        QTest::mouseClick(shown.find(u"legalTerms"_s), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<TermsPage*>(shown.navigator.current()));
        QVERIFY(ShownTexts::of(shown.navigator.current()).contains(LangService::t(u"terms_appbar_title"_s)));
        // The first document was closed with Escape and this one with Alt+Left, so both keys are
        // tried on pages opened from the menu.
        QTest::keyClick(shown.navigator.current(), Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(shown.navigator.current(), shown.page.data());
        // Only the plain page and the menu remain, so neither document was left on the stack.
        QCOMPARE(shown.navigator.depth(), 2);
    }
    resetLanguage();
}

void TestSettingsInfoPages::termsFillTheirPlaceholders() {
    useLanguage(u"en"_s);
    {
        Shown shown(Kind::Terms);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.navigator));
        const QStringList texts = shown.texts();
        // This date belongs to the terms themselves and stays at 2026 although the test clock says
        // 2031.
        QVERIFY(texts.contains(u"Last updated: April 2026"_s));
        // The year is the clock's, the date line keeps the version's date.
        QVERIFY(texts.contains(u"© 2031 Quenvar. All rights reserved."_s));
        QVERIFY(texts.contains(u"Quenvar, India."_s));
        QVERIFY(texts.contains(
            u"These terms take effect from April 2026. Please read them carefully before using Quenvar Tallyrow."_s));
        QVERIFY(texts.contains(u"For questions about these terms, write to legal@shop.example or visit "
                               "https://shop.example."_s));
        // A left brace anywhere would mean that a placeholder was shown unfilled.
        QVERIFY(texts.filter(u"{"_s).isEmpty());
    }
    resetLanguage();
}

// Supplies a main with a full QApplication, which widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSettingsInfoPages)
#include "tst_settings_info_pages.moc"
