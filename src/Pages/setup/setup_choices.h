#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The fixed answers the first-run setup offers, and the rules that pick among them.
namespace SetupChoices {

// One language the setup offers.
struct LangOption {
    QString code;
    QString nativeName;
    QString englishName;
    QString flag;
};

// The seven languages, in the order the grid shows them.
const QList<LangOption>& langOptions();
// The option with `code`, or null.
const LangOption* findLang(const QString& code);

// The 196 country names, "Tanzania" first and the rest in alphabetical order; `users.country`
// stores the name itself.
const QStringList& allCountries();
// The names of `countries`, in their order, whose lower-cased form contains the lower-cased
// `text` (untrimmed); all of them for an empty text.
QStringList filterCountries(const QStringList& countries, const QString& text);

// The locale stored with a currency code (exact, case-sensitive look-up), "en_US" for any other.
QString localeFor(const QString& currencyCode);

} // namespace SetupChoices
