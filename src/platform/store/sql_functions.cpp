#include "platform/store/sql_functions.h"

void registerSqlFunctions(sqlite3*) {}
