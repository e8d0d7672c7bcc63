#pragma once

#include <optional>

#include <QLocale>
#include <QObject>
#include <QString>
#include <QtGlobal>

// What a form accepts besides the number's own limits.
struct NumberParseOptions {
    bool allowNegative = false;
    // Inclusive bounds in the number's own unit (for cents: whole currency units).
    std::optional<double> minimum;
    std::optional<double> maximum;
    // The user's number locale, tried before the C locale's plain digits.
    std::optional<QLocale> locale;

    // Chained from a default: NumberParseOptions().withNegative().withMaximum(1e9).
    NumberParseOptions withNegative(bool allowed = true) const {
        NumberParseOptions copy = *this;
        copy.allowNegative = allowed;
        return copy;
    }
    NumberParseOptions withMinimum(double value) const {
        NumberParseOptions copy = *this;
        copy.minimum = value;
        return copy;
    }
    NumberParseOptions withMaximum(double value) const {
        NumberParseOptions copy = *this;
        copy.maximum = value;
        return copy;
    }
    NumberParseOptions withLocale(const QLocale& value) const {
        NumberParseOptions copy = *this;
        copy.locale = value;
        return copy;
    }
};

// The one parser for numbers typed into forms. With a locale in the options, text that locale reads
// ("12,5" and "1.234,56" in German, Arabic-Indic digits in Arabic) is taken as it means there;
// otherwise the C locale's plain form is read: ASCII digits with an optional single '.' decimal
// point ("12", "12.5", ".5", "5.") and a leading '+', or '-' only where negatives are allowed. It
// trims surrounding spaces and never drops a character, so "12,5" is never 125. Exponents, hex,
// "nan" and "inf" are refused, and every conversion to an integer is checked against its type's
// limits.
class NumberParser {
    Q_GADGET

public:
    enum class Error {
        None,
        Empty,           // nothing but spaces
        Invalid,         // not a plain decimal number
        Negative,        // a minus where negatives are not allowed
        TooManyDecimals, // more decimals than the kind allows (two for cents, none for int)
        OutOfRange,      // beyond the type's limits or the given bounds
    };
    Q_ENUM(Error)

    using Options = NumberParseOptions;

    // A decimal number; any count of decimals.
    static std::optional<double> parseNumber(const QString& text, const Options& options = {},
                                             Error* error = nullptr);
    // An amount as whole cents ("12.5" gives 1250); at most two decimals.
    static std::optional<qint64> parseCents(const QString& text, const Options& options = {},
                                            Error* error = nullptr);
    // A whole number that fits in int; no decimal point.
    static std::optional<int> parseInt(const QString& text, const Options& options = {},
                                       Error* error = nullptr);
};
