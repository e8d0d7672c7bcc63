#pragma once

#include <QString>

// The planning, coach and receipt store functions of the embedded store
// (budget_store_functions.h, goals_store_functions.h, bills_store_functions.h,
// task_store_functions.h, coach_store_functions.h, receipt_store_functions.h) as PostgreSQL
// functions of a hosted project. They take one JSON object, answer the same JSON and fail with the
// same codes, and read and write only the caller's own rows (auth.uid()) with the caller's rights.
// They use the helpers of postgresStoreFunctions(), which the migration writes first.
QString postgresPlanningFunctions();
