#pragma once

#include <QString>

// The named store functions of the embedded store (records_store_functions.h,
// stock_store_functions.h, product_store_functions.h and the sales_*store_functions.h) as
// PostgreSQL functions of a hosted project, with the money and count helpers they use: each takes
// the call's parameters as one JSON object, as the hosted service passes a single JSON body,
// answers the same JSON, and runs with the caller's rights over the caller's own rows (auth.uid()).
QString postgresStoreFunctions();
