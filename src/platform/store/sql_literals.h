#pragma once

#include "platform/store/schema.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// The two schema writers (SQLite tables, Postgres migration) write names, literals and a partial
// key's rows through these, so both targets always say the same thing.
enum class SqlDialect { Sqlite, Postgres };

namespace SqlLiterals {

// A double-quoted identifier; embedded quotes doubled.
QString quoted(const QString& name);
QString quotedList(const QStringList& names);
// A plain index's columns and its name; a column written "units DESC" is kept in descending order.
QString indexColumns(const QStringList& columns);
QString indexName(const QString& table, const QStringList& columns);
// The column an index entry names, without its order.
QString indexedColumn(const QString& entry);
// A single-quoted text literal; embedded quotes doubled.
QString text(const QString& value);
// A column default or a condition's value: booleans as the dialect writes them (1/0, true/false),
// numbers with 17 digits, null, or text.
QString literal(const QJsonValue& value, SqlDialect dialect);
// The rows a partial key covers, as an index's where clause.
QString rowCondition(const TableDef& table, const QList<RowCondition>& where, SqlDialect dialect);

} // namespace SqlLiterals
