#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The one parser for numbers typed into forms. It takes plain ASCII digits with an optional single
// '.' decimal point ("12", "12.5", ".5", "5.") and a leading '-' only where negatives are allowed;
// it trims surrounding spaces. Group separators, exponents, hex, "nan" and "inf" are refused, and
// every conversion to an integer is checked against its type's limits.
class NumberParser {
public:
    enum class Error {
        None,
        Empty,           // nothing but spaces
        Invalid,         // not a plain decimal number
        Negative,        // a minus where negatives are not allowed
        TooManyDecimals, // more decimals than the kind allows (two for cents, none for int)
        OutOfRange,      // beyond the type's limits or the given bounds
    };

    struct Options {
        bool allowNegative = false;
        // Inclusive bounds in the number's own unit (for cents: whole currency units).
        std::optional<double> minimum;
        std::optional<double> maximum;
    };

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
