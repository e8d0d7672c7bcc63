/*
 * Converts JSON values to what SQLite stores and back, one column type at a time. A write goes
 * through toStored(), which calls toSql() and then applies the column's length limit; toSql()
 * picks a branch by column type and hands strings to the strict parsers above it. Those parsers
 * report failure by returning nothing, and toSql() turns that into a BackendError with the
 * matching code. fromStatement() reads a column back by the same conventions, so a change to a
 * stored form has to be made in both directions. parseTimestamp() and formatTimestamp() share one
 * count of microseconds since 1970, which may be negative.
 */
#include "platform/store/value_codec.h"

#include "client/backend_error.h"

#include <cmath>
#include <limits>

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTime>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace ValueCodec {
namespace {

constexpr qint64 microsPerSecond = 1000000;

// The names used in error messages only; nothing is parsed or stored by them.
QString typeName(ColumnType type) {
    switch (type) {
    case ColumnType::Text:
        return u"text"_s;
    case ColumnType::Integer:
        return u"integer"_s;
    case ColumnType::BigInt:
        return u"bigint"_s;
    case ColumnType::Numeric:
        return u"numeric"_s;
    case ColumnType::Boolean:
        return u"boolean"_s;
    case ColumnType::Date:
        return u"date"_s;
    case ColumnType::Timestamptz:
        return u"timestamp with time zone"_s;
    case ColumnType::Uuid:
        return u"uuid"_s;
    case ColumnType::Json:
        return u"json"_s;
    }
    // Reached only by a value that has no case above.
    return u"text"_s;
}

// Never returns, which is why the callers in toSql() can use it as the last statement of a case
// without a break or a return.
[[noreturn]] void invalid(ColumnType type, const QJsonValue& value) {
    const bool temporal = type == ColumnType::Date || type == ColumnType::Timestamptz;
    throw BackendError(temporal ? u"22007"_s : u"22P02"_s, u"invalid input syntax for type "_s +
                                                               typeName(type) + u": \""_s +
                                                               scalarText(value) + u'"');
}

// For input that is a well-formed number but does not fit the type; input of the wrong form goes
// to invalid() instead.
[[noreturn]] void outOfRange(ColumnType type, const QJsonValue& value) {
    throw BackendError(u"22003"_s, u"value \""_s + scalarText(value) + u"\" is out of range for type "_s +
                                       typeName(type));
}

// ASCII digits only. QChar::isDigit() would also accept the digits of other scripts, which the
// digit arithmetic in parseTimestamp() cannot handle.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Keeps the JSON form of a scalar: the string abc comes out with its quotes, while scalarText()
// gives the bare characters.
QString compactJson(const QJsonValue& value) {
    // QJsonDocument writes only objects and arrays: wrap the value and take the brackets off.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.constData() + 1, text.size() - 2);
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil algorithms).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d) {
    // The year is counted from March, so that a leap day falls at its end; January and February
    // belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // An era is 400 years, or 146097 days. The shift by 399 makes the division round down for
    // negative years, so yoe stays within 0 to 399.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day number of 1970-01-01 in this count. For that date y becomes 1969, era 4,
    // yoe 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 is 0.
    return era * 146097 + qint64(doe) - 719468;
}

void civilFromDays(qint64 z, qint64& y, unsigned& m, unsigned& d) {
    z += 719468;
    // Rounds down for negative day numbers as well, which keeps doe within 0 to 146096.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = unsigned(z - era * 146097);
    // Takes the leap days out of doe before dividing by 365. Day 0 gives doe 135080, then (135080
    // - 92 + 3 - 0) / 365 = 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // Undoes the March start: January and February go back to the following calendar year.
    y = qint64(yoe) + era * 400 + (m <= 2 ? 1 : 0);
}

// Division that rounds toward minus infinity, where C++ rounds toward zero. floorDiv(-1, 1000000)
// is -1, not 0, so the remainder taken from it is never negative for a positive divisor.
qint64 floorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Integer text as PostgreSQL reads it: blanks around, an optional sign, digits.
std::optional<qint64> parseIntegerText(QStringView text, bool& outOfRangeValue) {
    // Tells the two failures apart: an empty result with the flag false is not an integer at all,
    // one with the flag true is an integer too large for 64 bits.
    outOfRangeValue = false;
    text = text.trimmed();
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // Empty text, blanks alone or a bare sign.
    if (i == text.size())
        return std::nullopt;
    // With the form checked here, a failed conversion below can only mean overflow: "12a" stops
    // here, "9223372036854775808" goes on and sets the flag.
    for (qsizetype k = i; k < text.size(); ++k)
        if (!isDigit(text[k]))
            return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok) {
        outOfRangeValue = true;
        return std::nullopt;
    }
    return value;
}

// Decimal text: digits with an optional point and exponent; no group separators, no nan or inf.
std::optional<double> parseNumericText(QStringView text) {
    text = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype mantissaDigits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    // Counts the digits on both sides of the point together, so "5." and ".5" get past this check
    // and "." does not.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        qsizetype exponentDigits = 0;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused.
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Anything left over, such as a unit or a group separator, makes the whole text invalid.
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Well-formed text can still overflow a double, as "1e999" does; toSql() then reports it as
    // invalid input.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> parseBooleanText(QStringView text) {
    // Whole words in any letter case: "YES" is true, "ye" is neither and gives no value.
    text = text.trimmed();
    static const QStringView yes[] = {u"t", u"true", u"y", u"yes", u"on", u"1"};
    static const QStringView no[] = {u"f", u"false", u"n", u"no", u"off", u"0"};
    for (QStringView word : yes)
        if (text.compare(word, Qt::CaseInsensitive) == 0)
            return true;
    for (QStringView word : no)
        if (text.compare(word, Qt::CaseInsensitive) == 0)
            return false;
    return std::nullopt;
}

// "yyyy-MM-dd", or the date part of a date and time as written.
std::optional<QString> parseDateText(QStringView text) {
    text = text.trimmed();
    // The length is tested first, since the fixed positions read here and below need at least ten
    // characters.
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    // Checked one by one because toInt() would let a sign or blanks through inside a field.
    for (int k : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isDigit(text[k]))
            return std::nullopt;
    const int y = text.first(4).toInt();
    const int m = text.sliced(5, 2).toInt();
    const int d = text.sliced(8, 2).toInt();
    // Refuses days that don't exist, such as 2023-02-29, and year 0, which QDate does not have.
    if (!QDate::isValid(y, m, d))
        return std::nullopt;
    // What follows the date must make a complete timestamp, but its offset does not move the date:
    // "2024-03-01T23:30:00-05:00" gives 2024-03-01, although it is already March 2 in UTC.
    if (text.size() > 10 && !parseTimestamp(text))
        return std::nullopt;
    return text.first(10).toString();
}

} // namespace

std::optional<qint64> parseTimestamp(QStringView text) {
    text = text.trimmed();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Reads exactly `count` digits at i. On failure neither i nor `out` changes.
    auto digits = [&](int count, int& out) {
        if (i + count > n)
            return false;
        int value = 0;
        for (int k = 0; k < count; ++k) {
            const QChar c = text[i + k];
            if (!isDigit(c))
                return false;
            value = value * 10 + (c.unicode() - u'0');
        }
        i += count;
        out = value;
        return true;
    };
    auto expect = [&](char16_t c) {
        if (i >= n || text[i] != c)
            return false;
        ++i;
        return true;
    };

    int year = 0, month = 0, day = 0;
    if (!digits(4, year) || !expect(u'-') || !digits(2, month) || !expect(u'-') || !digits(2, day))
        return std::nullopt;
    if (!QDate::isValid(year, month, day))
        return std::nullopt;

    // These defaults stand for a date alone: midnight, with no offset given.
    int hour = 0, minute = 0, second = 0;
    qint64 micros = 0;
    bool hasOffset = false;
    int offsetSeconds = 0;
    if (i < n) {
        if (text[i] != u'T' && text[i] != u't' && text[i] != u' ')
            return std::nullopt;
        ++i;
        if (!digits(2, hour) || !expect(u':') || !digits(2, minute))
            return std::nullopt;
        // Seconds may be left out, as in "10:30"; a fraction is looked for only after seconds.
        if (i < n && text[i] == u':') {
            ++i;
            if (!digits(2, second))
                return std::nullopt;
            if (i < n && (text[i] == u'.' || text[i] == u',')) {
                ++i;
                int count = 0;
                qint64 fraction = 0;
                bool roundUp = false;
                while (i < n && isDigit(text[i])) {
                    const int digit = text[i].unicode() - u'0';
                    // Six digits are kept and the seventh alone decides the rounding: ".1234567"
                    // becomes 123457. Later digits are read past and ignored.
                    if (count < 6)
                        fraction = fraction * 10 + digit;
                    else if (count == 6)
                        roundUp = digit >= 5;
                    ++count;
                    ++i;
                }
                if (count == 0)
                    return std::nullopt;
                // Scales a short fraction to microseconds: ".5" is read as 5 and becomes 500000.
                for (int k = count; k < 6; ++k)
                    fraction *= 10;
                // Rounding ".9999995" gives 1000000, a full second. It is left like that, because
                // the sum at the end carries it into the seconds.
                micros = fraction + (roundUp ? 1 : 0);
            }
        }
        // 24:00 and a leap second written as 60 are refused.
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
        // Blanks may stand between the time and its offset.
        while (i < n && text[i] == u' ')
            ++i;
        if (i < n) {
            const QChar c = text[i];
            if (c == u'Z' || c == u'z') {
                ++i;
                hasOffset = true;
            } else if (c == u'+' || c == u'-') {
                const int sign = c == u'-' ? -1 : 1;
                ++i;
                int offsetHours = 0, offsetMinutes = 0;
                if (!digits(2, offsetHours))
                    return std::nullopt;
                // Takes "+05:30", "+0530" and "+05". Without a colon, anything after the hours has
                // to start with two more digits.
                if (i < n && text[i] == u':') {
                    ++i;
                    if (!digits(2, offsetMinutes))
                        return std::nullopt;
                } else if (i < n && !digits(2, offsetMinutes)) {
                    return std::nullopt;
                }
                if (offsetHours > 15 || offsetMinutes > 59)
                    return std::nullopt;
                // The sign covers the minutes too: "-03:30" is -12600 seconds, not -3 hours plus
                // 30 minutes.
                offsetSeconds = sign * (offsetHours * 3600 + offsetMinutes * 60);
                hasOffset = true;
            } else {
                return std::nullopt;
            }
        }
        if (i != n)
            return std::nullopt;
    }

    // The clock reading counted as if it were UTC; the offset is taken off afterwards.
    const qint64 wallSeconds =
        daysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + hour * 3600 + minute * 60 + second;
    qint64 seconds = 0;
    if (hasOffset) {
        // An offset east of UTC means an earlier instant: 2024-01-01T02:00:00+02:00 is 1704074400
        // - 7200 = 1704067200, midnight UTC.
        seconds = wallSeconds - offsetSeconds;
    } else {
        // No offset: the device's local time (DESIGN §8.4).
        const QDateTime local(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
        if (local.isValid()) {
            seconds = local.toSecsSinceEpoch();
        } else {
            // A wall time skipped by a daylight-saving change: read it with the offset around it.
            seconds = wallSeconds - QDateTime::fromSecsSinceEpoch(wallSeconds, Qt::LocalTime).offsetFromUtc();
        }
    }
    // The fraction is added forward from the whole second, also before 1970; formatTimestamp()
    // splits the count the same way.
    return seconds * microsPerSecond + micros;
}

QString formatTimestamp(qint64 microsSinceEpoch) {
    // Rounding down keeps the fraction positive before 1970: -1 splits into second -1 and fraction
    // 999999, which prints as 1969-12-31T23:59:59.999999+00:00.
    const qint64 seconds = floorDiv(microsSinceEpoch, microsPerSecond);
    const qint64 fraction = microsSinceEpoch - seconds * microsPerSecond;
    // Rounded down again, so secondOfDay lies within 0 to 86399 for negative seconds as well.
    const qint64 days = floorDiv(seconds, 86400);
    const qint64 secondOfDay = seconds - days * 86400;
    qint64 year = 0;
    unsigned month = 0, day = 0;
    civilFromDays(days, year, month, day);
    if (year < 0 || year > 9999) {
        // Outside four-digit years; never written by the app, kept readable all the same.
        return QString::number(year) +
               QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(u"-MM-ddTHH:mm:ss"_s) + u"+00:00"_s;
    }
    // Written digit by digit: this runs for every timestamp of every returned row.
    char16_t buffer[32];
    // The longest text fills the buffer exactly: 19 characters up to the seconds, 7 for the point
    // and six digits, 6 for the offset. A longer format needs a larger buffer.
    int length = 0;
    auto put = [&](qint64 value, int width) {
        // Fills the field from its right end, which gives the leading zeros: put(7, 2) writes
        // "07". Digits beyond `width` would be dropped.
        for (int k = width - 1; k >= 0; --k) {
            buffer[length + k] = char16_t(u'0' + value % 10);
            value /= 10;
        }
        length += width;
    };
    auto mark = [&](char16_t c) { buffer[length++] = c; };
    put(year, 4);
    mark(u'-');
    put(month, 2);
    mark(u'-');
    put(day, 2);
    mark(u'T');
    put(secondOfDay / 3600, 2);
    mark(u':');
    put(secondOfDay / 60 % 60, 2);
    mark(u':');
    put(secondOfDay % 60, 2);
    if (fraction != 0) {
        mark(u'.');
        int used = 6;
        qint64 digits = fraction;
        // Ends because the fraction is not zero. 1500 becomes 15 with a width of 4, so put()
        // restores the leading zeros and writes ".0015".
        while (digits % 10 == 0) {
            digits /= 10;
            --used;
        }
        put(digits, used);
    }
    // The loop runs over the literal's array, which includes its closing null; the test leaves
    // that out.
    for (char16_t c : u"+00:00")
        if (c)
            mark(c);
    // The buffer has no terminator, so the length must be passed.
    return QString(reinterpret_cast<const QChar*>(buffer), length);
}

QString scalarText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return QString::number(d); // "nan", "inf", "-inf"
        // toInteger() gives the default, 0, for a value with a fraction or beyond 64 bits. A
        // result of 0 is therefore believed only when the number itself is 0.
        const qint64 asInteger = value.toInteger(0);
        if (asInteger != 0 || d == 0)
            return QString::number(asInteger);
        // The fewest digits that read back as the same double, so 14.5 stays "14.5".
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return u"null"_s;
    case QJsonValue::Array:
    case QJsonValue::Object:
        return compactJson(value);
    }
    return {};
}

QVariant toSql(const ColumnDef& column, const QJsonValue& value) {
    // Comes before the type is looked at, so a JSON null becomes SQL NULL even in a json column.
    if (value.isNull() || value.isUndefined())
        return QVariant();
    const ColumnType type = column.type;
    switch (type) {
    case ColumnType::Text:
    case ColumnType::Uuid:
        // Other JSON values are kept as their text: 12 is stored as "12", true as "true".
        return value.isString() ? QVariant(value.toString()) : QVariant(scalarText(value));
    case ColumnType::Integer:
    case ColumnType::BigInt: {
        qint64 result = 0;
        if (value.isDouble()) {
            const double d = value.toDouble();
            // NaN and infinity are no whole number (toInteger would hand back its smallest value).
            if (!std::isfinite(d))
                invalid(type, value);
            const qint64 asInteger = value.toInteger(0);
            // The default 0 came back for a number that is not 0. A whole one such as 1e30 is out
            // of range; 2.5 is not an integer at all.
            if (asInteger == 0 && d != 0) {
                if (std::isfinite(d) && std::floor(d) == d)
                    outOfRange(type, value);
                invalid(type, value);
            }
            result = asInteger;
        } else if (value.isString()) {
            bool tooLarge = false;
            const std::optional<qint64> parsed = parseIntegerText(value.toString(), tooLarge);
            // Tested before `parsed`, which is empty in both failures.
            if (tooLarge)
                outOfRange(type, value);
            if (!parsed)
                invalid(type, value);
            result = *parsed;
        } else {
            invalid(type, value);
        }
        // Both integer types are parsed as 64 bits and only Integer is narrowed here: 3000000000
        // is accepted for BigInt and refused for Integer.
        if (type == ColumnType::Integer &&
            (result < std::numeric_limits<qint32>::min() || result > std::numeric_limits<qint32>::max()))
            outOfRange(type, value);
        return QVariant(result);
    }
    case ColumnType::Numeric: {
        if (value.isDouble() && std::isfinite(value.toDouble()))
            return QVariant(value.toDouble());
        if (value.isString())
            if (const std::optional<double> parsed = parseNumericText(value.toString()))
                return QVariant(*parsed);
        invalid(type, value);
    }
    case ColumnType::Boolean: {
        if (value.isBool())
            return QVariant(value.toBool());
        // Only 0 and 1 count as booleans among numbers; 2 is invalid input.
        if (value.isDouble() && (value.toDouble() == 0 || value.toDouble() == 1))
            return QVariant(value.toDouble() == 1);
        if (value.isString())
            if (const std::optional<bool> parsed = parseBooleanText(value.toString()))
                return QVariant(*parsed);
        invalid(type, value);
    }
    case ColumnType::Date:
        if (value.isString())
            if (std::optional<QString> parsed = parseDateText(value.toString()))
                return QVariant(*parsed);
        invalid(type, value);
    case ColumnType::Timestamptz:
        if (value.isString())
            if (const std::optional<qint64> parsed = parseTimestamp(value.toString())) {
                // Only years 1 to 9999 in UTC read back as the text every reader expects.
                static const qint64 first =
                    QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() * 1000;
                // The last millisecond times 1000, plus 999, reaches the last microsecond of the
                // year.
                static const qint64 last =
                    QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC).toMSecsSinceEpoch() *
                        1000 +
                    999;
                // An offset can push a valid text over the edge: 0001-01-01T00:00:00+01:00 falls
                // before year 1 in UTC.
                if (*parsed < first || *parsed > last)
                    throw BackendError(u"22008"_s,
                                       u"timestamp out of range: \""_s + scalarText(value) + u'"');
                return QVariant(*parsed);
            }
        invalid(type, value);
    case ColumnType::Json:
        // A string is stored with its quotes, which fromStatement() needs to parse it back as a
        // string.
        return QVariant(compactJson(value));
    }
    invalid(type, value);
}

QVariant toStored(const ColumnDef& column, const QJsonValue& value) {
    QVariant stored = toSql(column, value);
    // A limit of 0 or less means no limit.
    if (column.type != ColumnType::Text || column.maxLength <= 0 || stored.isNull())
        return stored;
    const QString text = stored.toString();
    // A UTF-16 unit is at most one character: only longer texts need counting.
    if (text.size() <= column.maxLength)
        return stored;
    // Characters as PostgreSQL counts them: code points, a surrogate pair being one.
    qsizetype characters = 0;
    qsizetype end = -1; // where the characters within the limit end
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Tested before the next character is counted, so `end` is the start of the first
        // character past the limit and never the middle of a surrogate pair.
        if (characters == column.maxLength) {
            end = i;
            break;
        }
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++characters;
    }
    // More units than the limit but not more characters: two emoji take four units and fit a limit
    // of 2.
    if (end < 0)
        return stored;
    // With a limit of 3, "abc  " is cut to "abc" and "abcd" throws.
    for (qsizetype i = end; i < text.size(); ++i)
        if (text.at(i) != u' ')
            throw BackendError(u"22001"_s, u"value too long for type character varying("_s +
                                               QString::number(column.maxLength) + u')');
    return QVariant(text.left(end));
}

QJsonValue fromStatement(ColumnType type, sqlite3_stmt* stmt, int index) {
    // Read before any value is fetched, because SQLite may convert the column in place and its
    // reported type is then undefined.
    const int storage = sqlite3_column_type(stmt, index);
    if (storage == SQLITE_NULL)
        return QJsonValue(QJsonValue::Null);
    auto text = [&]() {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
        // The byte count is asked for after the text, so that it is the length of the UTF-8 form.
        return QString::fromUtf8(data, sqlite3_column_bytes(stmt, index));
    };
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::BigInt:
        // A stored REAL is given back as it is; reading it as an integer would cut off its
        // fraction.
        if (storage == SQLITE_FLOAT)
            return QJsonValue(sqlite3_column_double(stmt, index));
        return QJsonValue(qint64(sqlite3_column_int64(stmt, index)));
    case ColumnType::Numeric:
        return QJsonValue(sqlite3_column_double(stmt, index));
    case ColumnType::Boolean:
        return QJsonValue(sqlite3_column_int64(stmt, index) != 0);
    case ColumnType::Timestamptz:
        // A timestamp column holding something other than an integer is passed on as its text.
        if (storage == SQLITE_INTEGER)
            return QJsonValue(formatTimestamp(sqlite3_column_int64(stmt, index)));
        return QJsonValue(text());
    case ColumnType::Json: {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
        const int size = sqlite3_column_bytes(stmt, index);
        QByteArray wrapped;
        wrapped.reserve(size + 2);
        // The brackets let a lone scalar be parsed as a document, the counterpart of
        // compactJson().
        wrapped.append('[').append(data, size).append(']');
        const QJsonDocument document = QJsonDocument::fromJson(wrapped);
        // Exactly one element is required: stored text "1,2" would parse as an array of two and is
        // returned as plain text instead, like text that is not JSON.
        if (document.isArray() && document.array().size() == 1)
            return document.array().first();
        return QJsonValue(QString::fromUtf8(data, size));
    }
    case ColumnType::Text:
    case ColumnType::Uuid:
    case ColumnType::Date:
        break;
    }
    return QJsonValue(text());
}

} // namespace ValueCodec
