#pragma once

class StoreFunctions;

// Defines the budget planner's functions on the embedded store, each run with the caller's rights
// in the one transaction the store opens for the call.
//
// - "budget_create" {"workspace_id", "name", "start_date", "end_date", "income", "needs_amount",
//   "wants_amount", "savings_amount", "core_amount", "growth_amount"}: inserts the budget with status
//   "active" unless the caller already has an active budget in that workspace; the check and the
//   insert are one step, so two creations at once cannot both pass it, and the store's key of one
//   active budget answers the same way for any other writer. Returns the stored row;
//   fails with BackendError "P0001" "active budget exists" when one is active.
// - "budget_spent" {"workspace_id", "budget_ids": [id …]}: what the caller's records of that
//   workspace spent against each budget, per bucket (the group in any letter case; other groups
//   count nowhere, a null amount counts 0), summed in whole cents:
//   [{"budget_id", "group", "cents"}], only the groups with records.
void registerBudgetFunctions(StoreFunctions& functions);
