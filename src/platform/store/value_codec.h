#pragma once

#include "platform/store/schema.h"

#include <optional>

#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <QVariant>

struct sqlite3_stmt;

// JSON values as the client gives them ⇄ the values the embedded store keeps, per column type.
// Timestamps are whole microseconds since the epoch (UTC), booleans 0/1, numerics REAL, dates
// "yyyy-MM-dd" text. Values arrive the way the hosted service reads them: as text cast to the
// column's type, so "12" is an integer and "abc" for a number column is an error, never 0.
namespace ValueCodec {

// The value to bind for `column`. Throws BackendError "22P02" (not a value of the type), "22003"
// (out of range) or "22007" (not a date or time).
QVariant toSql(const ColumnDef& column, const QJsonValue& value);

// The value to write into `column`: toSql(), with text held to the column's limit as PostgreSQL
// holds a varchar(n): spaces past the limit are cut off, anything else there throws BackendError
// "22001". Filter values are not limited, as on the hosted service.
QVariant toStored(const ColumnDef& column, const QJsonValue& value);

// The JSON form of the stored value in `index` of the current row of `stmt`.
QJsonValue fromStatement(ColumnType type, sqlite3_stmt* stmt, int index);

// An instant from ISO 8601 text. Text with `Z` or an offset is that instant; text without one, and
// a date alone (midnight), is read in the device's local time.
std::optional<qint64> parseTimestamp(QStringView text);

// "yyyy-MM-ddTHH:mm:ss[.ffffff]+00:00", the fraction only when it is not zero, trailing zeros trimmed.
QString formatTimestamp(qint64 microsSinceEpoch);

// The text of a JSON scalar the way the hosted service receives it in a URL (12, 14.5, true).
QString scalarText(const QJsonValue& value);

} // namespace ValueCodec
