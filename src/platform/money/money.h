#pragma once

#include "platform/device/number_parser.h"

#include <compare>
#include <optional>

#include <QString>
#include <QtGlobal>

// An amount of money in whole cents. Stored amounts are doubles as entered; sums, totals and
// thresholds are made here so that no cent is lost to binary fractions and no sum wraps around.
class Money {
public:
    // The upper bound of amount fields, in whole units (inclusive).
    static constexpr double kMaxFieldAmount = 1e12;

    constexpr Money() = default;

    static constexpr Money fromCents(qint64 cents) { return Money(cents); }
    // The cents of a stored amount: the shortest decimal text of the double is the amount as it was
    // typed, rounded half away from zero at the third decimal (1.005 gives 1.01, which rounding the
    // binary double times 100 would not). Throws std::out_of_range for NaN, infinity or an amount
    // whose cents do not fit in qint64.
    static Money fromAmount(double amount);
    // The same without throwing: none where fromAmount throws.
    static std::optional<Money> tryFromAmount(double amount);
    // Typed text through the shared number parser: at most two decimals, `options` as the form sets
    // them; none (and `error` says why) for text the parser refuses.
    static std::optional<Money> parse(const QString& text, const NumberParseOptions& options = {},
                                      NumberParser::Error* error = nullptr);

    constexpr qint64 cents() const { return m_cents; }
    // The amount as it is stored.
    double amount() const { return double(m_cents) / 100.0; }
    // Rounded half away from zero to whole units, for tiles and axes that show no cents.
    qint64 wholeUnits() const;

    // Checked arithmetic: none when the result does not fit in qint64 cents.
    std::optional<Money> checkedAdd(Money other) const;
    std::optional<Money> checkedSubtract(Money other) const;
    std::optional<Money> checkedMultiply(qint64 factor) const;

    // The same, throwing std::overflow_error instead of wrapping.
    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money operator*(qint64 factor) const;
    Money& operator+=(Money other) { return *this = *this + other; }
    Money& operator-=(Money other) { return *this = *this - other; }

    friend constexpr auto operator<=>(const Money&, const Money&) = default;

private:
    explicit constexpr Money(qint64 cents)
        : m_cents(cents) {}

    qint64 m_cents = 0;
};
