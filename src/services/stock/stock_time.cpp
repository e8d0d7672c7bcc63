#include "services/stock/stock_time.h"

#include "services/lang_service.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace StockTime {

QString bound(const QDateTime& instant) {
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

namespace {

// The run of ASCII digits at `at`, `width` long, as a number; -1 when one is not a digit.
int digitsAt(QStringView text, qsizetype at, qsizetype width) {
    int value = 0;
    for (qsizetype i = at; i < at + width; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
qint64 daysFromCivil(qint64 year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The store's own form, read by hand: "yyyy-MM-ddTHH:mm:ss", an optional fraction, then "Z" or an
// offset "+HH:mm". Milliseconds since the epoch, rounded as Qt's reader rounds them; nothing for any
// other form, which Qt's reader then takes. A page of rows reads a timestamp per row, and Qt's
// general reader costs most of the page's conversion.
std::optional<qint64> storedInstant(QStringView text) {
    if (text.size() < 20 || text[4] != u'-' || text[7] != u'-' || (text[10] != u'T' && text[10] != u' ') ||
        text[13] != u':' || text[16] != u':')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    if (year < 1 || !QDate::isValid(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return std::nullopt;
    qsizetype at = 19;
    int msec = 0;
    if (text[at] == u'.') {
        const qsizetype start = ++at;
        double fraction = 0;
        double scale = 0.1;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
            fraction += (text[at].unicode() - u'0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == start || at - start > 9)
            return std::nullopt;
        msec = qRound(fraction * 1000.0);
    }
    qint64 offsetSeconds = 0;
    if (at == text.size() - 1 && text[at] == u'Z') {
        offsetSeconds = 0;
    } else if (at == text.size() - 6 && (text[at] == u'+' || text[at] == u'-') && text[at + 3] == u':') {
        const int offsetHours = digitsAt(text, at + 1, 2);
        const int offsetMinutes = digitsAt(text, at + 4, 2);
        if (offsetHours < 0 || offsetHours > 23 || offsetMinutes < 0 || offsetMinutes > 59)
            return std::nullopt;
        offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) * (text[at] == u'-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    const qint64 seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return (seconds - offsetSeconds) * 1000 + msec;
}

} // namespace

QDateTime parse(const QString& text, const QTimeZone& zone) {
    if (const std::optional<qint64> instant = storedInstant(QStringView(text).trimmed()))
        return QDateTime::fromMSecsSinceEpoch(*instant, zone);
    QString normalised = text.trimmed();
    if (normalised.size() > 10 && normalised.at(10) == u' ')
        normalised[10] = u'T';
    const QDateTime parsed = QDateTime::fromString(normalised, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return {};
    if (parsed.timeSpec() == Qt::LocalTime)
        return QDateTime(parsed.date(), parsed.time(), zone);
    return parsed.toTimeZone(zone);
}

QString clockText(const QTime& time, const QLocale& figures) {
    if (!time.isValid())
        return {};
    // The platform's Hindi data writes the day half in Latin letters, so the tables name it; the
    // English marker stays where no table is loaded.
    const QString half = time.hour() < 12 ? LangService::t(u"stock_time_am"_s, {}, u"AM"_s)
                                          : LangService::t(u"stock_time_pm"_s, {}, u"PM"_s);
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return LangService::withDigitsOf(
               QString::number(hour) + u':' + u"%1"_s.arg(time.minute(), 2, 10, QChar(u'0')), figures) +
           u' ' + half;
}

} // namespace StockTime
