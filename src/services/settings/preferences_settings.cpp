/*
 * Offers the fixed choices of the preferences page and stores what was picked. Date and number
 * formats go straight to the device's preferences, while currency and language are coroutines that
 * write to the account and also change what the running app shows. The two differ in order: the
 * currency is written before it is published, the language is switched before it is written.
 */
#include "services/settings/preferences_settings.h"

#include "platform/device/device_preferences.h"
#include "providers/currency_provider.h"
#include "services/auth_services.h"
#include "services/lang_service.h"

#include <QHash>

using namespace Qt::StringLiterals;

const QStringList& PreferencesSettings::datePatterns() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid. The first entry equals kDefaultDateFormat, the fallback loadFormats passes.
    static const QStringList patterns{u"dd/MM/yyyy"_s, u"MM/dd/yyyy"_s, u"yyyy-MM-dd"_s, u"dd MMM yyyy"_s,
                                      u"MMM dd, yyyy"_s};
    return patterns;
}

const QStringList& PreferencesSettings::numberStyles() {
    static const QStringList styles{u"1,234.56"_s, u"1.234,56"_s, u"1 234,56"_s, u"1234.56"_s};
    return styles;
}

const QStringList& PreferencesSettings::languageCodes() {
    static const QStringList codes{u"en"_s, u"sw"_s, u"fr"_s, u"ar"_s, u"hi"_s, u"pt"_s, u"es"_s};
    return codes;
}

QString PreferencesSettings::localeFromCode(const QString& code) {
    static const QHash<QString, QString> locales{
        {u"USD"_s, u"en_US"_s}, {u"EUR"_s, u"en_EU"_s}, {u"GBP"_s, u"en_GB"_s}, {u"INR"_s, u"en_IN"_s},
        {u"TZS"_s, u"sw_TZ"_s}, {u"KES"_s, u"sw_KE"_s}, {u"UGX"_s, u"sw_UG"_s}, {u"NGN"_s, u"en_NG"_s},
        {u"GHS"_s, u"en_GH"_s}, {u"ZAR"_s, u"en_ZA"_s}, {u"JPY"_s, u"ja_JP"_s}, {u"CNY"_s, u"zh_CN"_s},
        {u"CAD"_s, u"en_CA"_s}, {u"AUD"_s, u"en_AU"_s}};
    // "KES" gives "sw_KE"; "kes" or an unlisted code gives "en".
    return locales.value(code, u"en"_s);
}

PreferencesSettings::Formats PreferencesSettings::loadFormats(const DevicePreferences& preferences) {
    return Formats{.date = preferences.string(kDateFormatKey, kDefaultDateFormat),
                   .number = preferences.string(kNumberFormatKey, kDefaultNumberFormat)};
}

bool PreferencesSettings::saveFormats(DevicePreferences& preferences, const Formats& formats) {
    // The second write is skipped when the first fails. When only the second fails, the new date
    // pattern is already stored although the result is false.
    return preferences.setString(kDateFormatKey, formats.date) &&
           preferences.setString(kNumberFormatKey, formats.number);
}

QCoro::Task<void> PreferencesSettings::saveCurrency(Auth_Services auth, CurrencyInfo currency) {
    // These copies live in the coroutine's frame and serve both the row and the notifier, so the
    // two receive the same three texts even though `update` is moved away.
    const QString code = currency.code();
    const QString locale = localeFromCode(code);
    const QString symbol = currency.displaySymbol();
    // Named before the wait, as GCC 12 needs for a temporary with texts in it.
    CurrencyUpdate update{.code = code, .locale = locale, .symbol = symbol};
    co_await auth.updateCurrency(std::move(update));
    // Read the held value only now: a change made meanwhile (the language) is kept.
    CurrencyNotifier& notifier = CurrencyProvider::notifier();
    // Saving a currency also marks the setup as complete.
    notifier.update(notifier.prefs()
                        .withCurrencyCode(code)
                        .withCurrencySymbol(symbol)
                        .withCurrencyLocale(locale)
                        .withSetupComplete(true));
}

QCoro::Task<void> PreferencesSettings::saveLanguage(Auth_Services auth, QString code) {
    // If the row cannot be written, the exception leaves the shown language already switched.
    co_await LangService::setLanguage(code);
    co_await auth.updateLanguage(code);
}
