#include "services/stock/stock_time.h"

#include "services/lang_service.h"

using namespace Qt::StringLiterals;

namespace StockTime {

QString bound(const QDateTime& instant) {
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime parse(const QString& text, const QTimeZone& zone) {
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
