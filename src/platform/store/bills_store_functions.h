#pragma once

class StoreFunctions;

// Defines the bills page's functions on the embedded store, each run with the caller's rights.
//
// - "bills_summary" {"workspace_id", "today": "yyyy-MM-dd"}: the three sums of the caller's bills
//   in that workspace, in whole cents: {"pending_cents": pending and due today or later (or with no
//   due date), "overdue_cents": pending and due before today, "this_month_cents": any status, due
//   in the calendar month of today}. A null status counts as pending. "today" is the caller's
//   local day, so the days are the user's calendar days.
void registerBillsFunctions(StoreFunctions& functions);
