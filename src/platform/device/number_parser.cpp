#include "platform/device/number_parser.h"

#include <cmath>
#include <limits>

#include <QRegularExpression>
#include <QtNumeric>

using namespace Qt::StringLiterals;

namespace {

using Error = NumberParser::Error;

// The pieces of "[-]digits[.digits]" after trimming; digits are ASCII only, so Arabic-Indic or
// full-width digits are refused rather than read in a way the user did not mean.
struct Decimal {
    bool negative = false;
    QString whole;
    QString fraction;
    bool hasPoint = false;
};

// Text the locale reads, rewritten in the C locale's plain form; none when the locale does not
// read it. QLocale checks the places of group separators ("1.234,5" in German, never "12.5"), so
// dropping them cannot merge digits; what QLocale reads beyond plain decimals (exponents, "nan")
// stays in the text for split() to refuse.
std::optional<QString> plainFromLocale(QStringView trimmed, const QLocale& locale) {
    if (locale.language() == QLocale::C)
        return std::nullopt;
    bool ok = false;
    locale.toDouble(trimmed, &ok);
    if (!ok)
        return std::nullopt;
    QString plain = trimmed.toString();
    // Signs first: Arabic writes them with a bidi mark in front.
    plain.replace(locale.negativeSign(), u"-"_s);
    plain.replace(locale.positiveSign(), u"+"_s);
    const QString group = locale.groupSeparator();
    if (!group.isEmpty()) {
        plain.remove(group);
        // QLocale takes a plain or no-break space where the locale groups with a narrow one.
        if (group.size() == 1 && group.front().isSpace())
            plain.remove(QRegularExpression(u"\\s"_s));
    }
    plain.replace(locale.decimalPoint(), u"."_s);
    const QString zero = locale.zeroDigit();
    if (zero.size() == 1 && zero.front() != u'0') {
        for (QChar& c : plain) {
            const int digit = int(c.unicode()) - int(zero.front().unicode());
            if (digit >= 0 && digit <= 9)
                c = QChar(u'0' + digit);
        }
    }
    return plain;
}

std::optional<Decimal> split(QStringView trimmed, const NumberParser::Options& options, Error& error) {
    if (trimmed.isEmpty()) {
        error = Error::Empty;
        return std::nullopt;
    }
    Decimal d;
    QStringView rest = trimmed;
    if (rest.front() == u'-') {
        d.negative = true;
        rest = rest.mid(1);
    } else if (rest.front() == u'+') {
        rest = rest.mid(1);
    }
    const qsizetype point = rest.indexOf(u'.');
    d.hasPoint = point >= 0;
    d.whole = (d.hasPoint ? rest.left(point) : rest).toString();
    d.fraction = d.hasPoint ? rest.mid(point + 1).toString() : QString();
    const auto allDigits = [](QStringView part) {
        for (const QChar c : part) {
            if (c < u'0' || c > u'9')
                return false;
        }
        return true;
    };
    if ((d.whole.isEmpty() && d.fraction.isEmpty()) || !allDigits(d.whole) || !allDigits(d.fraction)) {
        error = Error::Invalid;
        return std::nullopt;
    }
    if (d.negative && !options.allowNegative) {
        error = Error::Negative;
        return std::nullopt;
    }
    return d;
}

// The locale's reading first, then the C locale's plain form.
std::optional<Decimal> read(const QString& text, const NumberParser::Options& options, Error& error) {
    const QStringView trimmed = QStringView(text).trimmed();
    if (options.locale) {
        if (const std::optional<QString> plain = plainFromLocale(trimmed, *options.locale))
            return split(*plain, options, error);
    }
    return split(trimmed, options, error);
}

// Digits into an unsigned magnitude; nullopt past quint64.
std::optional<quint64> accumulate(quint64 start, QStringView digits) {
    quint64 value = start;
    for (const QChar c : digits) {
        if (qMulOverflow(value, quint64(10), &value) ||
            qAddOverflow(value, quint64(c.unicode() - u'0'), &value))
            return std::nullopt;
    }
    return value;
}

// A magnitude with its sign into qint64, which holds one more negative value than positive.
std::optional<qint64> toSigned(quint64 magnitude, bool negative) {
    constexpr quint64 maxPositive = quint64(std::numeric_limits<qint64>::max());
    if (!negative)
        return magnitude <= maxPositive ? std::optional<qint64>(qint64(magnitude)) : std::nullopt;
    if (magnitude <= maxPositive)
        return -qint64(magnitude);
    if (magnitude == maxPositive + 1)
        return std::numeric_limits<qint64>::min();
    return std::nullopt;
}

bool withinBounds(double value, const NumberParser::Options& options) {
    return (!options.minimum || value >= *options.minimum) && (!options.maximum || value <= *options.maximum);
}

template <typename T>
std::optional<T> fail(Error* out, Error error) {
    if (out)
        *out = error;
    return std::nullopt;
}

template <typename T>
std::optional<T> succeed(Error* out, T value) {
    if (out)
        *out = Error::None;
    return value;
}

} // namespace

std::optional<double> NumberParser::parseNumber(const QString& text, const Options& options, Error* error) {
    Error e = Error::None;
    const auto d = read(text, options, e);
    if (!d)
        return fail<double>(error, e);
    // The text is validated already, so toDouble only fails on overflow.
    bool ok = false;
    const double magnitude = QString(d->whole.isEmpty() ? u"0"_s : d->whole)
                                 .append(u'.')
                                 .append(d->fraction.isEmpty() ? u"0"_s : d->fraction)
                                 .toDouble(&ok);
    if (!ok || !std::isfinite(magnitude))
        return fail<double>(error, Error::OutOfRange);
    // "-0" is zero, not a negative zero that would print as "-0".
    const double value = d->negative && magnitude != 0.0 ? -magnitude : magnitude;
    if (!withinBounds(value, options))
        return fail<double>(error, Error::OutOfRange);
    return succeed(error, value);
}

std::optional<qint64> NumberParser::parseCents(const QString& text, const Options& options, Error* error) {
    Error e = Error::None;
    const auto d = read(text, options, e);
    if (!d)
        return fail<qint64>(error, e);
    if (d->fraction.size() > 2)
        return fail<qint64>(error, Error::TooManyDecimals);
    // Cents are the whole digits followed by exactly two fraction digits: "12.5" reads as 1250.
    QString fraction = d->fraction;
    while (fraction.size() < 2)
        fraction.append(u'0');
    const auto magnitude = accumulate(0, d->whole);
    const auto cents = magnitude ? accumulate(*magnitude, fraction) : std::nullopt;
    const auto value = cents ? toSigned(*cents, d->negative) : std::nullopt;
    if (!value)
        return fail<qint64>(error, Error::OutOfRange);
    // Bounds are in whole units; cents / 100 as a double is exact enough for a bound check.
    if (!withinBounds(double(*value) / 100.0, options))
        return fail<qint64>(error, Error::OutOfRange);
    return succeed(error, *value);
}

std::optional<int> NumberParser::parseInt(const QString& text, const Options& options, Error* error) {
    Error e = Error::None;
    const auto d = read(text, options, e);
    if (!d)
        return fail<int>(error, e);
    if (d->hasPoint)
        return fail<int>(error, Error::TooManyDecimals);
    const auto magnitude = accumulate(0, d->whole);
    const auto value = magnitude ? toSigned(*magnitude, d->negative) : std::nullopt;
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return fail<int>(error, Error::OutOfRange);
    if (!withinBounds(double(*value), options))
        return fail<int>(error, Error::OutOfRange);
    return succeed(error, int(*value));
}
