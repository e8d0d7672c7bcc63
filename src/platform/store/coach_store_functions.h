#pragma once

class StoreFunctions;

// The coach's four summaries of one of the caller's workspaces, each one aggregate on the
// embedded store, so a question never reads every row of a table. All take {"workspace_id"}.
//
// - "coach_money" {"from"}: records of type sale, expense and investment created at or after
//   "from" (ISO 8601; no offset means local time), summed in cents per type and label:
//   [{"type", "label", "cents"}] in the order each label was first written. A sale's label is its
//   item name, else its category, else "Sales"; another type's its category, else
//   "Uncategorized" (a blank text counts as missing; the label keeps its blanks).
// - "coach_bills" {"today", "horizon"} (yyyy-MM-dd): {"count", "cents"} over every bill, and the
//   pending bills (status pending or none) due before today ("overdue") and from today to the
//   horizon ("due_soon"), each {"count", "rows": the first 50 of [{"name", "cents", "due_date"}]}.
// - "coach_goals": {"count", "completed", "progress_tenths": the sum of every goal's progress in
//   tenths of a percent, "open": the first 4 open goals, "done": the first 50 completed ones},
//   each goal {"title", "tenths", "current_cents", "target_cents", "deadline"}. A goal is completed
//   when its status is "completed" or it reached its target.
// - "coach_tasks": {"count", "completed", "pending_titles": the first 5 pending titles}.
void registerCoachFunctions(StoreFunctions& functions);
