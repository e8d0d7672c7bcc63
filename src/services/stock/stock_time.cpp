#include "services/stock/stock_time.h"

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

} // namespace StockTime
