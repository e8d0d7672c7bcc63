#pragma once

class StoreFunctions;

// Defines "goal_add_money" on the embedded store: adds an amount to what one of the caller's goals
// has saved and sets its status from the sum, in one guarded update, so two additions at the same
// moment (two windows, two devices) both count; a read-then-write on the device would lose one.
//
// Parameters: {"id": the goal, "amount": a number}. The sum is made in whole cents; the status
// becomes "completed" when the sum reaches the target and "active" otherwise (a completed goal whose
// target was raised opens again). Returns the stored row. A goal that is not the caller's fails with
// PGRST116, as a single-row read of it would.
void registerGoalsFunctions(StoreFunctions& functions);
