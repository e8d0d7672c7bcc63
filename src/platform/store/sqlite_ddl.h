#pragma once

#include "platform/store/schema.h"

#include <QString>
#include <QStringList>

// The SQLite form of one table: a STRICT table with its keys, checks and enforced foreign keys.
// Timestamps are stored as whole microseconds since the epoch (UTC), booleans as 0/1, numerics
// as REAL, dates as "yyyy-MM-dd" text.
QString sqliteCreateTable(const TableDef& table);

// One column as CREATE TABLE writes it; `rowidKey` makes it the table's rowid.
QString sqliteColumnDefinition(const ColumnDef& column, bool rowidKey);
// The statement that adds `column` to a table a file already holds.
QString sqliteAddColumn(const TableDef& table, const ColumnDef& column);
// The indexes of one table, its partial unique keys among them.
QStringList sqliteCreateIndexes(const TableDef& table);
// The table's triggers, each dropped and made afresh.
QStringList sqliteCreateTriggers(const TableDef& table);

// The SQLite storage class of a column type ("TEXT", "INTEGER", "REAL").
QString sqliteStorageType(ColumnType type);
