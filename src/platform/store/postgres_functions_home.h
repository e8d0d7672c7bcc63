#pragma once

#include <QString>

// "home_dashboard" of the embedded store (home_store_functions.h) as a PostgreSQL function of a
// hosted project: the same parameters, the same JSON answer and the same refusals, over the
// caller's own rows (auth.uid()) with the caller's rights. Its sums come from records_totals and
// sales_history_stats, which the migration writes first (postgresStoreFunctions()).
QString postgresHomeFunctions();
