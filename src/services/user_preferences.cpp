/*
 * Converts a preferences row between JSON and an immutable-style value. fromMap() reads each
 * column through type-checking helpers, filling gaps from default-built fields, and throws
 * std::invalid_argument on a wrong type; toMap() writes the same seven columns back. The with...()
 * methods copy the fields, replace one and build a new object, so an existing value stays as it
 * was.
 */
#include "services/user_preferences.h"

#include <stdexcept>

#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace {

std::string typeName(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return "a boolean";
    case QJsonValue::Double:
        return "a number";
    case QJsonValue::String:
        return "a text";
    case QJsonValue::Array:
        return "a list";
    case QJsonValue::Object:
        return "an object";
    default:
        return "nothing";
    }
}

// A number in currency_code, for example, gives "currency_code: expected a text, got a number".
[[noreturn]] void wrongType(const QString& column, const char* expected, const QJsonValue& value) {
    throw std::invalid_argument(column.toStdString() + ": expected " + expected + ", got " + typeName(value));
}

// Absent or null: nullopt; a text: the text; anything else is an error.
std::optional<QString> optionalText(const QJsonObject& row, const QString& column) {
    const QJsonValue value = row.value(column);
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (!value.isString())
        wrongType(column, "a text", value);
    return value.toString();
}

// The fallback replaces only an absent or null column; an empty text is kept as it is.
QString textOr(const QJsonObject& row, const QString& column, const QString& fallback) {
    return optionalText(row, column).value_or(fallback);
}

// Writes nullopt as an explicit JSON null, which optionalText() reads back as nullopt.
QJsonValue orNull(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

UserPreferences::UserPreferences(Fields fields)
    : m_fields(std::move(fields)) {}

// Built on the first call and shared afterwards, so the reference stays valid until the program's
// static objects are destroyed.
const UserPreferences& UserPreferences::defaults() {
    static const UserPreferences value;
    return value;
}

UserPreferences UserPreferences::fromMap(const QJsonObject& row) {
    const Fields d;
    Fields f;
    f.currencyCode = textOr(row, u"currency_code"_s, d.currencyCode);
    f.currencySymbol = textOr(row, u"currency_symbol"_s, d.currencySymbol);
    f.currencyLocale = textOr(row, u"currency_locale"_s, d.currencyLocale);
    f.country = optionalText(row, u"country"_s);
    f.businessType = optionalText(row, u"business_type"_s);
    // Absent or null leaves the default in place. Nothing is converted: 1 or "true" throws just as
    // a list would.
    const QJsonValue setup = row.value(u"setup_complete"_s);
    if (setup.isBool())
        f.setupComplete = setup.toBool();
    else if (!setup.isNull() && !setup.isUndefined())
        wrongType(u"setup_complete"_s, "a boolean", setup);
    f.language = textOr(row, u"language"_s, d.language);
    return UserPreferences(std::move(f));
}

// Unset optional fields keep their keys with a null value, so the object has the same seven keys
// whatever is set.
QJsonObject UserPreferences::toMap() const {
    return QJsonObject{
        {u"currency_code"_s, m_fields.currencyCode},
        {u"currency_symbol"_s, m_fields.currencySymbol},
        {u"currency_locale"_s, m_fields.currencyLocale},
        {u"country"_s, orNull(m_fields.country)},
        {u"business_type"_s, orNull(m_fields.businessType)},
        {u"setup_complete"_s, m_fields.setupComplete},
        {u"language"_s, m_fields.language},
    };
}

// Changes the code alone: the symbol and locale keep their old values, so switching currency fully
// takes all three currency methods.
UserPreferences UserPreferences::withCurrencyCode(const QString& code) const {
    Fields f = m_fields;
    f.currencyCode = code;
    return UserPreferences(std::move(f));
}

UserPreferences UserPreferences::withCurrencySymbol(const QString& symbol) const {
    Fields f = m_fields;
    f.currencySymbol = symbol;
    return UserPreferences(std::move(f));
}

UserPreferences UserPreferences::withCurrencyLocale(const QString& locale) const {
    Fields f = m_fields;
    f.currencyLocale = locale;
    return UserPreferences(std::move(f));
}

// Passing nullopt clears the country; an empty text is stored as a set value.
UserPreferences UserPreferences::withCountry(const std::optional<QString>& country) const {
    Fields f = m_fields;
    f.country = country;
    return UserPreferences(std::move(f));
}

UserPreferences UserPreferences::withBusinessType(const std::optional<QString>& businessType) const {
    Fields f = m_fields;
    f.businessType = businessType;
    return UserPreferences(std::move(f));
}

UserPreferences UserPreferences::withSetupComplete(bool setupComplete) const {
    Fields f = m_fields;
    f.setupComplete = setupComplete;
    return UserPreferences(std::move(f));
}

UserPreferences UserPreferences::withLanguage(const QString& language) const {
    Fields f = m_fields;
    f.language = language;
    return UserPreferences(std::move(f));
}

// Compares the same seven fields that toMap() writes, so a new field has to be added here as well
// as in both conversions. An unset country differs from an empty one.
bool UserPreferences::operator==(const UserPreferences& other) const {
    const Fields& a = m_fields;
    const Fields& b = other.m_fields;
    return a.currencyCode == b.currencyCode && a.currencySymbol == b.currencySymbol &&
           a.currencyLocale == b.currencyLocale && a.country == b.country &&
           a.businessType == b.businessType && a.setupComplete == b.setupComplete && a.language == b.language;
}
