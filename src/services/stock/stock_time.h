#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace StockTime {

// An instant as a query bound: UTC ISO-8601 with milliseconds and "Z", which every backend reads
// as the same instant (a text without an offset would depend on the reader's zone).
QString bound(const QDateTime& instant);

// A stored timestamp in `zone`: ISO-8601 with or without an offset (a blank instead of the "T"
// too); a text without an offset is a wall-clock time of `zone`. Invalid when it does not parse.
QDateTime parse(const QString& text, const QTimeZone& zone);

// A clock time on the twelve-hour clock in the shown language ("3:07 PM"), its digits those of
// `figures`.
QString clockText(const QTime& time, const QLocale& figures);

} // namespace StockTime
