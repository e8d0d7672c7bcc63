#pragma once

struct sqlite3;

// Registers the SQL functions the executor uses (pattern matching with the hosted service's rules,
// case folding beyond ASCII) on a new connection.
void registerSqlFunctions(sqlite3* db);
