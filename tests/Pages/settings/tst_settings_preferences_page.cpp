/*
 * Checks that choices made on the preferences page reach each place that keeps them: the device
 * file, the user's row, LangService and the shared currency notifier. Most tests sign up, prepare
 * stored values, call openPage(), which waits for loading to end, and then work the rows, chips
 * and sheets by object name. Values must be stored before openPage(), since the page reads them
 * while loading. LangService, the notifier and the layout direction outlive a single test, so
 * init() and cleanup() put them back. The failed load runs on a HeldStore, and the language rows
 * are tested on a sheet without a page.
 */
#include "Pages/settings/settings_preferences_currency_sheet.h"
#include "Pages/settings/settings_preferences_language_sheet.h"
#include "Pages/settings/settings_preferences_page.h"
#include "Pages/shell/finance_nav_bar.h"
#include "client/client.h"
#include "platform/device/device_preferences.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/navigator.h"
#include "platform/ui/snack_bar.h"
#include "providers/currency_provider.h"
#include "services/currency_service.h"
#include "services/lang_service.h"
#include "services/settings/preferences_settings.h"
#include "support/await_task.h"
#include "support/held_backend.h"
#include "support/shown_texts.h"
#include "support/test_backend.h"

#include <memory>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

// The preferences page driven through its widgets, signed in on the embedded store, with the
// device preferences in a file of its own.
class TestSettingsPreferencesPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Navigator::setAnimationsEnabled(false); }
    void init() {
        // The folder comes first because the preferences file lies in it. A new folder for each
        // test means no stored format or language carries over.
        m_dir = std::make_unique<QTemporaryDir>();
        m_prefs = std::make_unique<DevicePreferences>(m_dir->filePath(u"preferences.ini"_s));
        LangService::reset();
        // LangService gets the preferences before the first load, so a language change made
        // through the page ends up in this test's file, where it is read back as "app_lang".
        LangService::setPreferences(m_prefs.get());
        await(LangService::load(u"en"_s));
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
    void cleanup() {
        // The order matters: first the page, which holds a pointer to the preferences, then
        // whatever it left to deleteLater(), and only after that the store and the preferences.
        m_page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_store.reset();
        // The notifier is shared by the whole process; without this the currency, country and
        // language set in one test would still be there in the next.
        CurrencyProvider::notifier().update(UserPreferences());
        // LangService holds a plain pointer to the preferences, so it has to let go before they
        // are destroyed.
        LangService::setPreferences(nullptr);
        LangService::reset();
        QApplication::setLayoutDirection(Qt::LeftToRight);
        m_prefs.reset();
        m_dir.reset();
    }

    void loadsTheProfileAndStoredFormats();
    void languageChangeReachesOpenScreens();
    void currencyChangeReachesTheNotifier();
    void failedLoadThenSaveStoresTheDefaults();
    void currencySearchIsNotTrimmed();
    void readsAndMirrorsInArabic();
    void languageRowsNameEachLanguageInItsOwnScript_data();
    void languageRowsNameEachLanguageInItsOwnScript();

private:
    // Returns the new user's id, for tests that read the row back. The failed-load test does not
    // call this, and m_store then stays empty.
    QString signUp() {
        m_store = std::make_unique<TestBackend>();
        return m_store->signUp(u"juma@example.com"_s);
    }
    // Writes straight to the row, past the page, so the page only learns of it when it next loads.
    // It needs a signed-in user, as the session is used unchecked.
    void setProfileCurrency(const QString& code) {
        await(supabase()
                  .from(u"users"_s)
                  .update(QJsonObject{{u"currency_code"_s, code}})
                  .eq(u"id"_s, supabase().auth().currentSession()->user.id)
                  .execute());
    }
    // A second call builds the new page before the old one is destroyed. Loading also counts as
    // ended when it failed, which the failed-load test depends on.
    void openPage() {
        m_page = std::make_unique<SettingsPreferencesPage>(Auth_Services(), m_prefs.get());
        m_page->resize(420, 800);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        QTRY_VERIFY(!m_page->isLoading());
    }
    // The value label is named after its row: "prefCurrencyRow" gives "prefCurrencyRowValue". The
    // label must exist, as it is not checked for null.
    QString rowValue(const QString& row) const {
        return m_page->findChild<QLabel*>(row + u"Value"_s)->text();
    }
    // Empty while no snack bar is up, so a test can poll this until the message appears.
    QString snackText() const {
        const SnackBar* bar = SnackBar::current(m_page.get());
        return bar ? bar->text() : QString();
    }
    // Null both when no sheet is open and when the open one holds another kind of content, so a
    // QVERIFY on the result covers both.
    template <class Sheet>
    Sheet* sheet() const {
        return m_page->openSheet() ? qobject_cast<Sheet*>(m_page->openSheet()->content()) : nullptr;
    }

    // Members are destroyed in reverse order: page, store, preferences, folder. That is the order
    // cleanup() uses as well, so keep the declarations this way round.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DevicePreferences> m_prefs;
    std::unique_ptr<TestBackend> m_store;
    std::unique_ptr<SettingsPreferencesPage> m_page;
};

void TestSettingsPreferencesPage::loadsTheProfileAndStoredFormats() {
    signUp();
    setProfileCurrency(u"TZS"_s);
    QVERIFY(m_prefs->setString(PreferencesSettings::kDateFormatKey, u"yyyy-MM-dd"_s));
    openPage();
    QCOMPARE(rowValue(u"prefCurrencyRow"_s), u"TZS  TSh  —  Tanzanian Shilling"_s);
    QCOMPARE(rowValue(u"prefLanguageRow"_s), u"English"_s);
    QCOMPARE(m_page->dateFormat(), u"yyyy-MM-dd"_s);
    // Nothing was stored for numbers, so this is the page's default, while the date format above
    // comes from the file.
    QCOMPARE(m_page->numberFormat(), u"1,234.56"_s);
    QVERIFY(m_page->findChild<QPushButton*>(u"prefDateChip2"_s)->isChecked());

    // A chip only selects; the button stores exactly the two chosen texts.
    m_page->findChild<QPushButton*>(u"prefNumberChip2"_s)->click();
    // Still empty after the click on the chip: the choice lives in the page until it is saved.
    QCOMPARE(m_prefs->string(PreferencesSettings::kNumberFormatKey), QString());
    m_page->findChild<QPushButton*>(u"prefSaveFormats"_s)->click();
    QCOMPARE(snackText(), LangService::t(u"pref_formats_saved"_s));
    QCOMPARE(m_prefs->string(PreferencesSettings::kDateFormatKey), u"yyyy-MM-dd"_s);
    QCOMPARE(m_prefs->string(PreferencesSettings::kNumberFormatKey), u"1 234,56"_s);

    // A profile currency the catalogue lacks shows as not set.
    setProfileCurrency(u"XXQ"_s);
    // Only a new page reads the changed row. The code "XXQ" is stored as it stands, and it is the
    // lookup for display that finds nothing.
    openPage();
    QCOMPARE(rowValue(u"prefCurrencyRow"_s), LangService::t(u"pref_not_set"_s));
}

void TestSettingsPreferencesPage::languageChangeReachesOpenScreens() {
    const QString uid = signUp();
    // A screen built before the change: the shell's bar.
    FinanceNavBar bar;
    // The bar is a window of its own beside the page, so its texts can only change by way of the
    // language change itself. Its first tile stands for all of them.
    bar.show();
    const NavTile* tile = bar.findChild<NavTile*>();
    QVERIFY(tile);
    const QString english = tile->label();
    openPage();

    m_page->findChild<QPushButton*>(u"prefLanguageRow"_s)->click();
    auto* languages = sheet<SettingsPreferencesLanguageSheet>();
    QVERIFY(languages);
    QVERIFY(languages->findChild<QPushButton*>(u"prefLang_en"_s)->isChecked());
    QVERIFY(!languages->findChild<QPushButton*>(u"prefLang_sw"_s)->isChecked());
    languages->findChild<QPushButton*>(u"prefLang_sw"_s)->click();

    // The confirmation is already in Swahili, so the new language is in force before the message
    // is made.
    QTRY_COMPARE(snackText(), u"Lugha imesasishwa"_s);
    QCOMPARE(LangService::currentLanguage(), u"sw"_s);
    QCOMPARE(m_prefs->string(u"app_lang"_s), u"sw"_s);
    QCOMPARE(m_page->findChild<QLabel*>(u"prefTitle"_s)->text(), u"Mapendeleo"_s);
    QCOMPARE(rowValue(u"prefLanguageRow"_s), u"Kiswahili"_s);
    QVERIFY(tile->label() != english);
    // Read back from the store by the user's id: the choice is kept with the account as well as on
    // the device.
    const QJsonObject row =
        await(supabase().from(u"users"_s).select(u"language"_s).eq(u"id"_s, uid).single().execute())
            .toObject();
    QCOMPARE(row[u"language"_s].toString(), u"sw"_s);
}

void TestSettingsPreferencesPage::currencyChangeReachesTheNotifier() {
    signUp();
    CurrencyNotifier& notifier = CurrencyProvider::notifier();
    // Country and language are filled in beforehand to show that choosing a currency replaces only
    // the currency fields and leaves these two alone.
    notifier.update(UserPreferences().withCountry(u"TZ"_s).withLanguage(u"sw"_s));
    // Created after the update above, which would otherwise be counted and turn the expected 1
    // into 2.
    QSignalSpy changed(&notifier, &CurrencyNotifier::changed);
    openPage();

    m_page->findChild<QPushButton*>(u"prefCurrencyRow"_s)->click();
    auto* currencies = sheet<SettingsPreferencesCurrencySheet>();
    QVERIFY(currencies);
    // Typed in lower case, and "UGX" is still found. With a single result, Return has just one
    // currency it can choose.
    QTest::keyClicks(currencies->findChild<QLineEdit*>(u"prefCurrencySearch"_s), u"ugx"_s);
    QCOMPARE(currencies->results().size(), 1);
    QTest::keyClick(currencies->findChild<QLineEdit*>(u"prefCurrencySearch"_s), Qt::Key_Return);

    QTRY_COMPARE(snackText(), u"Currency updated"_s);
    // Exactly one signal: code, symbol and locale arrive together, so listeners never see a new
    // code with an old symbol.
    QCOMPARE(changed.count(), 1);
    const UserPreferences& held = notifier.prefs();
    QCOMPARE(held.currencyCode(), u"UGX"_s);
    QCOMPARE(held.currencySymbol(), u"USh"_s);
    QCOMPARE(held.currencyLocale(), u"sw_UG"_s);
    QVERIFY(held.setupComplete());
    QCOMPARE(held.country(), std::optional<QString>(u"TZ"_s));
    QCOMPARE(held.language(), u"sw"_s);
    QCOMPARE(rowValue(u"prefCurrencyRow"_s), u"UGX  USh  —  Ugandan Shilling"_s);

    // Signed out, the write fails: the error shows, the row and the notifier keep the currency.
    m_store->signOut();
    m_page->findChild<QPushButton*>(u"prefCurrencyRow"_s)->click();
    currencies = sheet<SettingsPreferencesCurrencySheet>();
    QVERIFY(currencies);
    QTest::keyClicks(currencies->findChild<QLineEdit*>(u"prefCurrencySearch"_s), u"KES"_s);
    QTest::keyClick(currencies->findChild<QLineEdit*>(u"prefCurrencySearch"_s), Qt::Key_Return);
    // Only the end is compared, as the page may put words of its own before the service's message.
    QTRY_VERIFY(snackText().endsWith(Auth_Services::notLoggedInMessage));
    QCOMPARE(notifier.prefs().currencyCode(), u"UGX"_s);
    QCOMPARE(rowValue(u"prefCurrencyRow"_s), u"UGX  USh  —  Ugandan Shilling"_s);
}

void TestSettingsPreferencesPage::failedLoadThenSaveStoresTheDefaults() {
    // Used in place of TestBackend because its backend can be told to fail and to heal.
    HeldStore store;
    await(supabase().auth().signUp(u"asha@example.com"_s, u"secret-123"_s, {}));
    // Stored formats the failed load never gets to read.
    QVERIFY(m_prefs->setString(PreferencesSettings::kDateFormatKey, u"MM/dd/yyyy"_s));
    // Set only after the sign-up, which needs a working backend itself.
    store.backend().fail(u"The network is down"_s);
    openPage();
    auto* error = m_page->findChild<QWidget*>(u"prefLoadError"_s);
    QVERIFY(error->isVisible());
    QVERIFY(m_page->findChild<QLabel*>(u"prefLoadErrorText"_s)->text().contains(u"The network is down"_s));
    QCOMPARE(rowValue(u"prefCurrencyRow"_s), u"Not set"_s);

    // The page still holds its defaults, as the load never reached the formats. Saving writes
    // those, so "MM/dd/yyyy" in the file becomes "dd/MM/yyyy". The test then stores the first
    // pattern again for the second try.
    m_page->findChild<QPushButton*>(u"prefSaveFormats"_s)->click();
    QCOMPARE(m_prefs->string(PreferencesSettings::kDateFormatKey), u"dd/MM/yyyy"_s);
    QCOMPARE(m_prefs->string(PreferencesSettings::kNumberFormatKey), u"1,234.56"_s);

    // Another try after the fault has gone reads the stored formats.
    QVERIFY(m_prefs->setString(PreferencesSettings::kDateFormatKey, u"MM/dd/yyyy"_s));
    store.backend().heal();
    m_page->findChild<QPushButton*>(u"prefRetry"_s)->click();
    QTRY_VERIFY(!error->isVisible() && !m_page->isLoading());
    QCOMPARE(m_page->dateFormat(), u"MM/dd/yyyy"_s);
    // The local store is destroyed when this function returns, before cleanup() runs, so the page
    // that uses it has to go here.
    m_page.reset();
}

void TestSettingsPreferencesPage::currencySearchIsNotTrimmed() {
    signUp();
    openPage();
    m_page->findChild<QPushButton*>(u"prefCurrencyRow"_s)->click();
    auto* currencies = sheet<SettingsPreferencesCurrencySheet>();
    QVERIFY(currencies);
    auto* search = currencies->findChild<QLineEdit*>(u"prefCurrencySearch"_s);
    auto* list = currencies->findChild<QListView*>(u"prefCurrencyList"_s);
    QCOMPARE(list->model()->rowCount(), CurrencyService::all().size());

    QTest::keyClicks(search, u"shilling"_s);
    const qsizetype matches = currencies->results().size();
    // A lower bound and not an exact count, so adding a currency to the catalogue does not break
    // the test.
    QVERIFY(matches >= 4);
    QCOMPARE(list->model()->rowCount(), matches);
    // "Shilling" ends the names it is in: a trailing blank matches none of them.
    QTest::keyClicks(search, u" "_s);
    // The field now holds "shilling " with the blank. Equal results show that the text reaches the
    // search as typed; a trimmed one would give the same count as before.
    QCOMPARE(currencies->results(), CurrencyService::search(u"shilling "_s));
    QVERIFY(currencies->results().size() < matches);
    search->clear();
    QCOMPARE(list->model()->rowCount(), CurrencyService::all().size());

    // Closing without a choice changes and stores nothing.
    m_page->openSheet()->dismiss();
    // The sheet may take a turn of the event loop to close, so its end is awaited.
    QTRY_VERIFY(!m_page->openSheet());
    QCOMPARE(rowValue(u"prefCurrencyRow"_s), u"Not set"_s);
}

void TestSettingsPreferencesPage::readsAndMirrorsInArabic() {
    signUp();
    await(LangService::load(u"ar"_s));
    // Loading the language is not relied on to turn the layout, so the test sets the direction
    // itself; cleanup() turns it back.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    openPage();
    QCOMPARE(m_page->findChild<QLabel*>(u"prefTitle"_s)->text(), LangService::t(u"pref_page_title"_s));
    QCOMPARE(rowValue(u"prefLanguageRow"_s), u"العربية"_s);
    // Apart from the stored patterns and styles, nothing shown is in Latin letters.
    QStringList latin;
    static const QRegularExpression letters(u"[A-Za-z]"_s);
    // Patterns such as "yyyy-MM-dd" are shown as stored in every language. They are skipped only
    // when the whole text equals one, so a longer text containing a pattern still counts.
    const QStringList literal = PreferencesSettings::datePatterns() + PreferencesSettings::numberStyles();
    for (const QString& text : ShownTexts::of(m_page.get())) {
        if (!literal.contains(text) && text.contains(letters))
            latin << text;
    }
    QVERIFY2(latin.isEmpty(), qPrintable(latin.join(u" | "_s)));
    // The back arrow sits at the reading start: the right.
    auto* back = m_page->findChild<QToolButton*>(u"prefBack"_s);
    QVERIFY(back->mapTo(m_page.get(), back->rect().center()).x() > m_page->width() / 2);

    m_page->findChild<QPushButton*>(u"prefLanguageRow"_s)->click();
    auto* languages = sheet<SettingsPreferencesLanguageSheet>();
    QVERIFY(languages);
    QVERIFY(languages->findChild<QPushButton*>(u"prefLang_ar"_s)->isChecked());
    // The shown language's own row has a single name, so nothing follows it in the accessible
    // name.
    QCOMPARE(languages->findChild<QPushButton*>(u"prefLang_ar"_s)->accessibleName(), u"العربية"_s);
}

void TestSettingsPreferencesPage::languageRowsNameEachLanguageInItsOwnScript_data() {
    QTest::addColumn<QString>("shown");
    // The name in the shown language of Hindi, then of English; empty where it is the own name.
    QTest::addColumn<QString>("hindiBelow");
    QTest::addColumn<QString>("englishBelow");
    // With English shown, the Hindi row reads "Hindi" below its own name, and the English row has
    // no second line.
    QTest::addRow("english") << u"en"_s << u"Hindi"_s << QString();
    QTest::addRow("arabic") << u"ar"_s << u"الهندية"_s << u"الإنجليزية"_s;
    QTest::addRow("hindi") << u"hi"_s << QString() << u"अंग्रेज़ी"_s;
    QTest::addRow("swahili") << u"sw"_s << u"Kihindi"_s << u"Kiingereza"_s;
}

void TestSettingsPreferencesPage::languageRowsNameEachLanguageInItsOwnScript() {
    QFETCH(QString, shown);
    QFETCH(QString, hindiBelow);
    QFETCH(QString, englishBelow);
    await(LangService::load(shown));
    // The sheet is built directly with the current language; no account, page or store is needed.
    SettingsPreferencesLanguageSheet sheet(shown);
    // Whatever the shown language, a language reads as its speakers write it.
    const QList<std::pair<QString, QString>> own{{u"en"_s, u"English"_s},  {u"hi"_s, u"हिन्दी"_s},
                                                 {u"ar"_s, u"العربية"_s},  {u"es"_s, u"Español"_s},
                                                 {u"fr"_s, u"Français"_s}, {u"pt"_s, u"Português"_s},
                                                 {u"sw"_s, u"Kiswahili"_s}};
    // Fails when a language is added to the service but not to this list, which the loop below
    // would not notice.
    QCOMPARE(PreferencesSettings::languageCodes().size(), own.size());
    for (const auto& [code, name] : own) {
        auto* row = sheet.findChild<QPushButton*>(u"prefLang_"_s + code);
        QVERIFY2(row, qPrintable(code));
        QCOMPARE(row->findChild<QLabel*>(u"prefLangName"_s)->text(), name);
        auto* below = row->findChild<QLabel*>(u"prefLangLocalName"_s);
        // The name in the shown language: for "hi" with Swahili shown it is "Kihindi", which
        // differs from the own name, so a second label must exist.
        const QString local = SettingsPreferencesLanguageSheet::languageName(code);
        // The shown language's own row says its name once.
        QCOMPARE(below != nullptr, local != name);
        if (below)
            QCOMPARE(below->text(), local);
        QVERIFY(row->accessibleName().startsWith(name));
    }
    // The loop compares the rows with languageName() only, so a wrong name there would pass. These
    // two are compared with names written out in the data rows.
    auto belowOf = [&](const QString& code) {
        auto* below =
            sheet.findChild<QPushButton*>(u"prefLang_"_s + code)->findChild<QLabel*>(u"prefLangLocalName"_s);
        return below ? below->text() : QString();
    };
    QCOMPARE(belowOf(u"hi"_s), hindiBelow);
    QCOMPARE(belowOf(u"en"_s), englishBelow);
}

QTEST_MAIN(TestSettingsPreferencesPage)
#include "tst_settings_preferences_page.moc"
