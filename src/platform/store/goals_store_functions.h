#pragma once

class StoreFunctions;

// The most rows one call of "goals_page" gives.
inline constexpr int maxGoalsPage = 500;

// Defines "goal_add_money" on the embedded store: adds an amount to what one of the caller's goals
// has saved and sets its status from the sum, in one guarded update, so two additions at the same
// moment (two windows, two devices) both count; a read-then-write on the device would lose one.
//
// Parameters: {"id": the goal, "amount": a number}. The sum is made in whole cents; the status
// becomes "completed" when the sum reaches the target and "active" otherwise (a completed goal whose
// target was raised opens again). Returns the stored row. A goal that is not the caller's fails with
// PGRST116, as a single-row read of it would.
//
// Defines "goals_page" too: {"workspace_id", "offset", "limit" (1 to maxGoalsPage)} gives that run of
// the caller's goals in the workspace in the goals screen's order: goals not completed first, then
// the completed ones, each newest first, ties by the key (descending), so pages join exactly.
void registerGoalsFunctions(StoreFunctions& functions);
