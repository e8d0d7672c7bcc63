#pragma once

#include "services/currency_service.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

class Auth_Services;
class DevicePreferences;

// The preferences page's choices: the currency and language of the account, kept in the user's row
// and published to every open screen through the currency and language notifiers, and the date
// pattern and number style kept on this device (only the page itself reads those two).
class PreferencesSettings {
public:
    static inline const QString kDateFormatKey = QStringLiteral("pref_date_format");
    static inline const QString kNumberFormatKey = QStringLiteral("pref_number_format");
    static inline const QString kDefaultDateFormat = QStringLiteral("dd/MM/yyyy");
    static inline const QString kDefaultNumberFormat = QStringLiteral("1,234.56");

    PreferencesSettings() = delete;

    static const QStringList& datePatterns();
    static const QStringList& numberStyles();
    // The language codes the page offers, in its order.
    static const QStringList& languageCodes();

    // The money locale of a currency code by a fixed table (exact, case-sensitive); "en" otherwise.
    static QString localeFromCode(const QString& code);

    struct Formats {
        QString date;
        QString number;
    };
    static Formats loadFormats(const DevicePreferences& preferences);
    // Writes the date pattern, then the number style; false when either did not reach the file.
    static bool saveFormats(DevicePreferences& preferences, const Formats& formats);

    // Writes the currency's three columns, then hands the new currency to the process-wide notifier
    // whether or not the page that asked is still open; the other held preferences stay. The service
    // is taken by value, so the page may close meanwhile. On a
    // failed write it throws and the notifier keeps what it held.
    static QCoro::Task<void> saveCurrency(Auth_Services auth, CurrencyInfo currency);
    // Switches the shown language (every listening screen follows), then writes it to the row.
    static QCoro::Task<void> saveLanguage(Auth_Services auth, QString code);
};
