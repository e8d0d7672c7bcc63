#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

// The user's preferences as the `users` row holds them: currency, country, business type, setup
// flag and language. An immutable value.
class UserPreferences {
public:
    // All seven field values. GCC 12 warns about members left out of a designated initializer, so
    // give every field, or start from the defaults and use the with… copies.
    struct Fields {
        QString currencyCode = QStringLiteral("INR");
        QString currencySymbol = QStringLiteral("\u20B9");
        QString currencyLocale = QStringLiteral("en_IN");
        std::optional<QString> country;
        std::optional<QString> businessType;
        bool setupComplete = false;
        QString language = QStringLiteral("en");
    };

    // The defaults: INR, "₹", en_IN, no country, no business type, not set up, English.
    UserPreferences() = default;
    explicit UserPreferences(Fields fields);

    // The default value a signed-out or failed read returns.
    static const UserPreferences& defaults();

    // Reads the seven columns of a `users` row; absent or null texts keep their defaults. A value
    // of another type throws std::invalid_argument: nothing is guessed.
    static UserPreferences fromMap(const QJsonObject& row);
    // The seven columns; an absent country or business type is null, so a save clears it.
    QJsonObject toMap() const;

    const QString& currencyCode() const { return m_fields.currencyCode; }
    const QString& currencySymbol() const { return m_fields.currencySymbol; }
    const QString& currencyLocale() const { return m_fields.currencyLocale; }
    const std::optional<QString>& country() const { return m_fields.country; }
    const std::optional<QString>& businessType() const { return m_fields.businessType; }
    bool setupComplete() const { return m_fields.setupComplete; }
    const QString& language() const { return m_fields.language; }

    // The field values, to build a changed copy.
    const Fields& fields() const { return m_fields; }

    // Copies with one field changed: UserPreferences().withCurrencyCode(u"TZS"_s).withSetupComplete(true).
    UserPreferences withCurrencyCode(const QString& code) const;
    UserPreferences withCurrencySymbol(const QString& symbol) const;
    UserPreferences withCurrencyLocale(const QString& locale) const;
    UserPreferences withCountry(const std::optional<QString>& country) const;
    UserPreferences withBusinessType(const std::optional<QString>& businessType) const;
    UserPreferences withSetupComplete(bool setupComplete) const;
    UserPreferences withLanguage(const QString& language) const;

    bool operator==(const UserPreferences& other) const;

private:
    Fields m_fields;
};
