#pragma once

class StoreFunctions;

// Defines the tasks page's functions on the embedded store, each run with the caller's rights.
//
// - "planning_goals_summary" {"workspace_id"}: what the planning hub shows of the caller's savings
//   goals in one workspace, by one aggregate, so the hub never reads every goal. Returns {"total",
//   "completed", "average_progress", "target_cents"}: the number of goals, those whose status is
//   "completed", the mean over all goals of the saved share of the target, each share within 0..1
//   (0 for a target of 0 or less; 0 without goals), and the sum of the targets in whole cents (null
//   past 2^53 cents, where it would no longer be exact).
// - "tasks_page" {"workspace_id", "from" (default 0), "count" (1..1000, default 50)}: one page of
//   the caller's tasks in that workspace, open before completed (a null completion is open), then
//   by due time with undated last, then newest first, then by id. Returns {"tasks": the rows as a
//   select of "*" gives them, "has_more": whether rows follow the page, "open" and "completed":
//   the counts of the workspace's open and completed tasks, from the same snapshot}.
void registerTaskFunctions(StoreFunctions& functions);
