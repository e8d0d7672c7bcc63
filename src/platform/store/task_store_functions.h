#pragma once

class StoreFunctions;

// Defines "planning_goals_summary" on the embedded store: what the planning hub shows of the
// caller's savings goals in one workspace, by one aggregate, so the hub never reads every goal.
//
// Parameters: {"workspace_id"}. Returns {"total", "completed", "average_progress"}: the number of
// goals, those whose status is "completed", and the mean over all goals of the saved share of the
// target, each share within 0..1 (0 for a target of 0 or less); 0 without goals.
void registerTaskFunctions(StoreFunctions& functions);
