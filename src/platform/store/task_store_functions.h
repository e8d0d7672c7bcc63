#pragma once

class StoreFunctions;

// Defines "planning_goals_summary" on the embedded store: what the planning hub shows of the
// caller's savings goals in one workspace, by one aggregate, so the hub never reads every goal.
//
// Parameters: {"workspace_id"}. Returns {"total", "completed", "average_progress", "target_cents"}:
// the number of goals, those whose status is "completed", the mean over all goals of the saved share
// of the target, each share within 0..1 (0 for a target of 0 or less; 0 without goals), and the sum
// of the targets in whole cents (null past 2^53 cents, where it would no longer be exact).
void registerTaskFunctions(StoreFunctions& functions);
