/*
 * Turns stored doubles and typed text into whole cents and does 64-bit arithmetic on them. The
 * conversions and checked functions return an empty optional when there is no fitting result;
 * fromAmount() and the operators build on those and throw instead, so each range test is written
 * once.
 */
#include "platform/money/money.h"

#include <cmath>
#include <stdexcept>

#include <QLocale>
#include <QtNumeric>

namespace {

[[noreturn]] void overflow() {
    throw std::overflow_error("A sum of money is out of range");
}

Money orOverflow(const std::optional<Money>& result) {
    if (!result)
        overflow();
    return *result;
}

} // namespace

std::optional<Money> Money::tryFromAmount(double amount) {
    if (!std::isfinite(amount))
        return std::nullopt;
    // The shortest decimal text that reads back as this double is the amount as it was typed.
    const QString text = QString::number(std::abs(amount), 'f', QLocale::FloatingPointShortest);
    // The 'f' format writes no exponent, so the text is digits with at most one dot.
    const qsizetype dot = text.indexOf(u'.');
    const QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
    bool ok = false;
    const qint64 whole = (dot < 0 ? text : text.left(dot)).toLongLong(&ok);
    qint64 part = fraction.size() > 0 ? (fraction[0].unicode() - u'0') * 10 : 0;
    part += fraction.size() > 1 ? (fraction[1].unicode() - u'0') : 0;
    // The third digit alone settles half away from zero. 1.005 has part 0 raised to 1, so 101
    // cents; 0.995 has 99 raised to 100, which the addition below carries into the next unit.
    if (fraction.size() > 2 && fraction[2] >= u'5')
        ++part;
    qint64 cents = 0;
    if (!ok || qMulOverflow(whole, qint64(100), &cents) || qAddOverflow(cents, part, &cents))
        return std::nullopt;
    // The digits came from the absolute value, so the sign returns last and -1.005 gives -101,
    // mirroring 1.005.
    return Money(amount < 0 ? -cents : cents);
}

Money Money::fromAmount(double amount) {
    if (const auto money = tryFromAmount(amount))
        return *money;
    throw std::out_of_range("An amount is not a finite number of cents that fits in 64 bits");
}

std::optional<Money> Money::parse(const QString& text, const NumberParseOptions& options,
                                  NumberParser::Error* error) {
    if (const auto cents = NumberParser::parseCents(text, options, error))
        return Money(*cents);
    return std::nullopt;
}

qint64 Money::wholeUnits() const {
    // Integer halves, so neither a binary fraction nor the int64 ends can move the rounding.
    const qint64 units = m_cents / 100;
    // The remainder takes the sign of m_cents: -150 splits into -1 and -50 and gives -2, while 149
    // gives 1.
    const qint64 rest = m_cents % 100;
    return rest >= 50 ? units + 1 : rest <= -50 ? units - 1 : units;
}

std::optional<Money> Money::checkedAdd(Money other) const {
    qint64 sum = 0;
    if (qAddOverflow(m_cents, other.m_cents, &sum))
        return std::nullopt;
    return Money(sum);
}

std::optional<Money> Money::checkedSubtract(Money other) const {
    qint64 difference = 0;
    if (qSubOverflow(m_cents, other.m_cents, &difference))
        return std::nullopt;
    return Money(difference);
}

std::optional<Money> Money::checkedMultiply(qint64 factor) const {
    qint64 product = 0;
    if (qMulOverflow(m_cents, factor, &product))
        return std::nullopt;
    return Money(product);
}

Money Money::operator+(Money other) const {
    return orOverflow(checkedAdd(other));
}

Money Money::operator-(Money other) const {
    return orOverflow(checkedSubtract(other));
}

Money Money::operator*(qint64 factor) const {
    return orOverflow(checkedMultiply(factor));
}
