/*
 * Exercises account and device settings against a new TestBackend for each test: password rules,
 * profile updates, deletion requests, PIN and app lock, and the choice of currency. Account
 * changes go through Auth_Services and are read back from the backend, while lock settings sit in
 * a DevicePreferences file in a temporary folder. A currency change reaches both the users row and
 * the CurrencyNotifier, which is shared by the whole process and so is reset after each test.
 * Account operations rely on the session that signUp opens, and the signed-out cases expect a
 * refusal.
 */
#include "client/client.h"
#include "platform/device/device_preferences.h"
#include "platform/embedded/embedded_backend.h"
#include "platform/store/sqlite_store.h"
#include "providers/currency_provider.h"
#include "services/auth_services.h"
#include "services/settings/password_change_rules.h"
#include "services/settings/preferences_settings.h"
#include "services/settings/security_settings.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSettingsServices : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test and each data row, so accounts and sessions never carry
    // over. Auth_Services and supabase() are used without naming a backend and work on the one
    // created here.
    void init() { m_test = std::make_unique<TestBackend>(); }
    void cleanup() {
        m_test.reset();
        // The notifier outlives the backend. Without this reset a currency or country set by one
        // test would be the starting state of the next. cleanup also runs after a failed test.
        CurrencyProvider::notifier().update(UserPreferences());
    }

    void newPasswordRule_data();
    void newPasswordRule();
    void verifyPasswordKeepsTheSession();
    void updatesOfNoRowFail_data();
    void updatesOfNoRowFail();
    void phoneIsStoredAndReadBack();
    void deletionRequestIsStored();
    void pinHashRoundTrip();
    void failedPreferencesWritesAreReported();
    void lockNeedsAPinAndRemovalKeepsBiometric();
    void currencyChangeKeepsTheOtherPreferences();
    void failedCurrencyChangeLeavesTheNotifier();
    void localeFromCode_data();
    void localeFromCode();

private:
    std::unique_ptr<TestBackend> m_test;
};

// The expected values are message keys, and an empty one means that there is no problem. Both
// rules are checked on each row, since the new password and its confirmation are judged
// separately.
void TestSettingsServices::newPasswordRule_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("newProblem");
    QTest::addColumn<QString>("confirmProblem");
    QTest::newRow("empty") << u""_s << u""_s << u"account_required"_s << u"account_required"_s;
    // Eight characters long, yet reported as missing and not as too short: blanks alone count as
    // nothing typed.
    QTest::newRow("eight blanks") << u"        "_s << u"        "_s << u"account_required"_s
                                  << u"account_required"_s;
    // The length is taken after trimming, so these eight characters count as seven. The
    // confirmation matches and has no complaint of its own, as it is not judged by length.
    QTest::newRow("seven and a blank")
        << u"1234567 "_s << u"1234567 "_s << u"account_min_characters"_s << u""_s;
    QTest::newRow("seven") << u"1234567"_s << u"1234567"_s << u"account_min_characters"_s << u""_s;
    QTest::newRow("eight") << u"12345678"_s << u"12345678"_s << u""_s << u""_s;
    QTest::newRow("eight with blanks around") << u"  12345678 "_s << u"  12345678 "_s << u""_s << u""_s;
    // The comparison, in contrast to the length check, does not trim: one trailing blank in the
    // confirmation is a mismatch.
    QTest::newRow("confirmation with a trailing blank")
        << u"12345678"_s << u"12345678 "_s << u""_s << u"account_passwords_no_match"_s;
    QTest::newRow("confirmation differs")
        << u"12345678"_s << u"12345679"_s << u""_s << u"account_passwords_no_match"_s;
}

void TestSettingsServices::newPasswordRule() {
    QFETCH(QString, typed);
    QFETCH(QString, confirmation);
    QFETCH(QString, newProblem);
    QFETCH(QString, confirmProblem);
    QCOMPARE(PasswordChangeRules::newPasswordProblem(typed), newProblem);
    QCOMPARE(PasswordChangeRules::confirmationProblem(typed, confirmation), confirmProblem);
}

void TestSettingsServices::verifyPasswordKeepsTheSession() {
    const QString uid = m_test->signUp(u"juma@example.com"_s, u"secret-123"_s);
    Auth& auth = supabase().auth();
    const QString token = auth.currentSession()->accessToken;
    // The spy is attached after the sign-up, so the event of that sign-in is not counted and the
    // expected number below is 0.
    QSignalSpy events(&auth, &Auth::authStateChanged);
    Auth_Services service;

    QVERIFY(await(service.verifyPassword(u"secret-123"_s)));
    QVERIFY(!await(service.verifyPassword(u"wrong-pass"_s)));
    QVERIFY(!await(service.verifyPassword(u""_s)));

    // The same session, not a new sign-in, and a refused password ends nothing.
    QVERIFY(auth.currentSession());
    // An unchanged access token shows that the password was checked without replacing the session.
    QCOMPARE(auth.currentSession()->accessToken, token);
    QCOMPARE(auth.currentSession()->user.id, uid);
    QCOMPARE(events.count(), 0);

    // With nobody signed in there is no account to check against: even the right password gives
    // false, and no exception.
    m_test->signOut();
    QVERIFY(!await(service.verifyPassword(u"secret-123"_s)));
}

void TestSettingsServices::updatesOfNoRowFail_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("name") << u"name"_s;
    QTest::newRow("profile") << u"profile"_s;
    QTest::newRow("language") << u"language"_s;
    QTest::newRow("currency") << u"currency"_s;
}

// Runs once for each of the four update calls. All of them have to notice that no row was changed
// and throw the same message.
void TestSettingsServices::updatesOfNoRowFail() {
    QFETCH(QString, operation);
    const QString uid = m_test->signUp(u"juma@example.com"_s);
    // An account whose row is gone: the store answers the update without an error.
    m_test->backend().store().runBlocking(
        [&](StoreConnection& c) { c.exec(u"DELETE FROM users WHERE id = ?"_s, {uid}); });
    Auth_Services service;
    try {
        if (operation == u"name"_s)
            await(service.updateName(u"Juma"_s));
        else if (operation == u"profile"_s)
            await(service.updateProfile(u"Juma"_s, u"+255 712"_s));
        else if (operation == u"language"_s)
            await(service.updateLanguage(u"sw"_s));
        else
            await(service.updateCurrency(CurrencyUpdate{u"TZS"_s, u"sw_TZ"_s, u"TSh"_s}));
        // Reached only if the update returned normally, which would tell the user that a change
        // was saved when it was not.
        QFAIL("an update of no row was reported as done");
    } catch (const AuthException& error) {
        QCOMPARE(error.message(), Auth_Services::noProfileMessage);
    }
}

void TestSettingsServices::phoneIsStoredAndReadBack() {
    m_test->signUp(u"juma@example.com"_s);
    Auth_Services service;
    // Blanks around the name and the phone number are removed before storing, while those inside
    // the number stay as typed.
    await(service.updateProfile(u"  Juma Ali "_s, u" +255 712 345 678 "_s));
    const std::optional<QJsonObject> profile = await(service.getProfile());
    QVERIFY(profile);
    QCOMPARE(profile->value(u"name"_s).toString(), u"Juma Ali"_s);
    QCOMPARE(profile->value(u"phone"_s).toString(), u"+255 712 345 678"_s);
}

void TestSettingsServices::deletionRequestIsStored() {
    const QString uid = m_test->signUp(u"juma@example.com"_s);
    Auth_Services service;
    await(service.requestAccountDeletion());
    // The query names no user. That it returns one row for Juma, and none for Asha below, shows
    // that the backend limits rows to the signed-in user.
    const QJsonArray rows = await(supabase()
                                      .from(u"account_deletion_requests"_s)
                                      .select(u"user_id, requested_at, status"_s)
                                      .execute())
                                .toArray();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0)[u"user_id"_s].toString(), uid);
    QVERIFY(!rows.at(0)[u"requested_at"_s].toString().isEmpty());
    QCOMPARE(rows.at(0)[u"status"_s].toString(), u"pending"_s);

    // Another user sees none of it, and nobody signed out records anything.
    m_test->signUp(u"asha@example.com"_s);
    QCOMPARE(
        await(supabase().from(u"account_deletion_requests"_s).select(u"id"_s).execute()).toArray().size(), 0);
    m_test->signOut();
    QVERIFY_THROWS_EXCEPTION(AuthException, await(service.requestAccountDeletion()));
}

void TestSettingsServices::pinHashRoundTrip() {
    QTemporaryDir dir;
    DevicePreferences preferences(dir.filePath(u"prefs.ini"_s));
    // Argon2id is slow by design, and this test hashes several times, so it asks for the cheapest
    // setting.
    SecuritySettings settings(preferences, SecuritySettings::Cost::Minimal);

    QVERIFY(await(settings.setPin(u"0123"_s)));
    const QString first = preferences.string(SecuritySettings::kPinKey);
    QVERIFY(!first.contains(u"0123"_s));
    // The stored text is the encoded form of Argon2id, which carries its own parameters and salt.
    // That is why verifyPin can be static and needs just this text and the typed PIN.
    QVERIFY(first.startsWith(u"$argon2id$"_s));
    QVERIFY(SecuritySettings::verifyPin(first, u"0123"_s));
    // A PIN is text and not a number: "123" must not match "0123", although both have the same
    // numeric value.
    QVERIFY(!SecuritySettings::verifyPin(first, u"123"_s));
    QVERIFY(!SecuritySettings::verifyPin(first, u"0124"_s));

    // The same PIN again gets a new salt, so a new stored text.
    QVERIFY(await(settings.setPin(u"0123"_s)));
    const QString second = preferences.string(SecuritySettings::kPinKey);
    QVERIFY(second != first);
    QVERIFY(SecuritySettings::verifyPin(second, u"0123"_s));
    QVERIFY(settings.load().hasPin);

    // A PIN text the caller still holds (not a literal) comes back intact from the hashing.
    const QString held = u"01"_s + QString::number(23);
    QVERIFY(await(settings.setPin(held)));
    // Copies of a QString share one buffer until one of them is changed. Hashing code that alters
    // its copy in place, past that mechanism, would change the caller's string as well.
    QCOMPARE(held, u"0123"_s);
    const QString stored = preferences.string(SecuritySettings::kPinKey);
    QVERIFY(SecuritySettings::verifyPin(stored, held));

    // Only four digits are a PIN; a refused one leaves the stored hash alone.
    for (const QString& bad : {u"123"_s, u"12345"_s, u"12a4"_s, u"\u0661\u0662\u0663\u0664"_s})
        QVERIFY2(!await(settings.setPin(bad)), qPrintable(bad));
    // The last refused text is made of four Arabic-Indic digits. QChar::isDigit accepts them, so a
    // check built on it would let them through.
    QCOMPARE(preferences.string(SecuritySettings::kPinKey), stored);
}

void TestSettingsServices::failedPreferencesWritesAreReported() {
    QTemporaryDir dir;
    // A folder where the file should be: nothing can be written there.
    const QString path = dir.filePath(u"prefs.ini"_s);
    // mkpath creates a directory with the very name of the preferences file, which makes each
    // later write fail.
    QVERIFY(QDir().mkpath(path));
    DevicePreferences preferences(path);
    SecuritySettings settings(preferences, SecuritySettings::Cost::Minimal);

    // A failed write is reported as false by all three calls, so the caller has to look at the
    // result: no exception will tell it.
    QVERIFY(!await(settings.setPin(u"4321"_s)));
    QVERIFY(!settings.setBiometric(true));
    QVERIFY(!PreferencesSettings::saveFormats(preferences, {u"yyyy-MM-dd"_s, u"1234.56"_s}));
}

void TestSettingsServices::lockNeedsAPinAndRemovalKeepsBiometric() {
    QTemporaryDir dir;
    DevicePreferences preferences(dir.filePath(u"prefs.ini"_s));
    SecuritySettings settings(preferences, SecuritySettings::Cost::Minimal);

    QCOMPARE(settings.setAppLock(true), SecuritySettings::LockResult::NeedsPin);
    // The refused request must leave no trace. A stored lock without a PIN would be a lock that no
    // PIN can open.
    QVERIFY(!preferences.contains(SecuritySettings::kAppLockKey));

    QVERIFY(await(settings.setPin(u"9876"_s)));
    QCOMPARE(settings.setAppLock(true), SecuritySettings::LockResult::Stored);
    QVERIFY(settings.setBiometric(true));
    // Removing the PIN has to switch the app lock off with it, since the lock depends on the PIN.
    // The biometric choice is a separate setting and stays on.
    QVERIFY(settings.removePin());
    const SecuritySettings::State state = settings.load();
    QVERIFY(!state.hasPin);
    QVERIFY(!state.appLock);
    QVERIFY(state.biometric);
}

void TestSettingsServices::currencyChangeKeepsTheOtherPreferences() {
    const QString uid = m_test->signUp(u"juma@example.com"_s);
    CurrencyNotifier& notifier = CurrencyProvider::notifier();
    // Gives the notifier values that a currency change does not concern, so that the checks below
    // can tell an update from a replacement by defaults.
    notifier.update(
        UserPreferences().withCountry(u"TZ"_s).withLanguage(u"sw"_s).withBusinessType(u"retail"_s));
    // Attached after the update above, so the one signal counted below belongs to the currency
    // change.
    QSignalSpy changed(&notifier, &CurrencyNotifier::changed);

    // No page holds the service: the update reaches the notifier all the same.
    await(PreferencesSettings::saveCurrency(Auth_Services(),
                                            CurrencyInfo(u"UGX"_s, u"Ugandan Shilling"_s, u"USh"_s, u""_s)));
    QCOMPARE(changed.count(), 1);
    const UserPreferences& held = notifier.prefs();
    QCOMPARE(held.currencyCode(), u"UGX"_s);
    QCOMPARE(held.currencySymbol(), u"USh"_s);
    // The locale follows from the currency code, UGX giving sw_UG, by the table that
    // localeFromCode is tested on.
    QCOMPARE(held.currencyLocale(), u"sw_UG"_s);
    QVERIFY(held.setupComplete());
    QCOMPARE(held.country(), std::optional<QString>(u"TZ"_s));
    QCOMPARE(held.language(), u"sw"_s);
    QCOMPARE(held.businessType(), std::optional<QString>(u"retail"_s));

    // The notifier holds the new currency only in memory, so the users row is read as well to show
    // that the change was stored.
    const QJsonObject row = await(supabase()
                                      .from(u"users"_s)
                                      .select(u"currency_code, currency_locale, currency_symbol"_s)
                                      .eq(u"id"_s, uid)
                                      .single()
                                      .execute())
                                .toObject();
    QCOMPARE(row[u"currency_code"_s].toString(), u"UGX"_s);
    QCOMPARE(row[u"currency_locale"_s].toString(), u"sw_UG"_s);
    QCOMPARE(row[u"currency_symbol"_s].toString(), u"USh"_s);
}

void TestSettingsServices::failedCurrencyChangeLeavesTheNotifier() {
    CurrencyNotifier& notifier = CurrencyProvider::notifier();
    const UserPreferences before = UserPreferences().withCountry(u"KE"_s);
    // Sets a known state before the spy is attached. Had the notifier been changed before the
    // failing write, the count or the final comparison would show it.
    notifier.update(before);
    QSignalSpy changed(&notifier, &CurrencyNotifier::changed);
    // Signed out: the write fails before any request.
    QVERIFY_THROWS_EXCEPTION(AuthException, await(PreferencesSettings::saveCurrency(
                                                Auth_Services(), CurrencyInfo(u"KES"_s, u"Kenyan Shilling"_s,
                                                                              u"Ksh"_s, u"KSh"_s))));
    QCOMPARE(changed.count(), 0);
    QVERIFY(notifier.prefs() == before);
}

void TestSettingsServices::localeFromCode_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("locale");
    QTest::newRow("UGX") << u"UGX"_s << u"sw_UG"_s;
    QTest::newRow("USD") << u"USD"_s << u"en_US"_s;
    // A code without an entry falls back to plain "en", without a country, and not to an empty
    // locale.
    QTest::newRow("AED not in the table") << u"AED"_s << u"en"_s;
    // The lookup does not fold case, so "usd" gets the fallback and not en_US. Callers have to
    // pass the code in capitals.
    QTest::newRow("case matters") << u"usd"_s << u"en"_s;
}

void TestSettingsServices::localeFromCode() {
    QFETCH(QString, code);
    QFETCH(QString, locale);
    QCOMPARE(PreferencesSettings::localeFromCode(code), locale);
}

QTEST_GUILESS_MAIN(TestSettingsServices)
#include "tst_settings_services.moc"
