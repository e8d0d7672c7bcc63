#pragma once

#include "client/query.h"
#include "platform/store/caller.h"
#include "platform/store/store_connection.h"

// Runs one query value on the embedded store, on the worker thread, with the hosted service's
// semantics: typed JSON results, embeds from the schema's foreign keys, filters with values cast to
// the column type, nulls-last ordering by default, single/maybe-single row counts, upserts that
// merge only the body's columns, and every value bound as a parameter. Table and column names are
// checked against the schema and never taken from input as SQL. Access policies come from the
// connection's PolicyEngine for `caller` (none when the connection does not enforce them or the
// caller is the service role). Writes run in one transaction and record their change events.
// Throws BackendError.
namespace QueryExecutor {
QueryResult execute(StoreConnection& connection, const Query& query, const Caller& caller);
}
