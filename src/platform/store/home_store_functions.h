#pragma once

class StoreFunctions;

// Defines "home_dashboard" on the embedded store: everything the home tab shows for one of the
// caller's workspaces in one request, read in one transaction, so the tab's figures never mix two
// moments and its load is one round trip instead of one per source.
//
// Parameters: {"workspace_id", "records_from", "records_to", "sales_from", "sales_to",
// "recent", "goals", "tasks"}; the bounds are ISO 8601 (from inclusive, to exclusive), the three
// counts 0 to 50. Returns
// {"name": the caller's name or null,
//  "records": "records_totals" over [records_from, records_to),
//  "sales": the "today" sums of "sales_history_stats" over [sales_from, sales_to),
//  "recent": the newest "recent" records of the workspace, all columns,
//  "goals": the newest "goals" goals not completed (status other than "completed"),
//  "tasks": the first "tasks" tasks not completed, in the task list's order}.
// The figures come from those two functions themselves, so each has one definition; "functions"
// must hold them when "home_dashboard" is called.
void registerHomeFunctions(StoreFunctions& functions);
