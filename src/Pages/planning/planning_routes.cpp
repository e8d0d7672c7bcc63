/*
 * Creates each planning page for the workspace id in the arguments, with no parent passed, so the
 * caller must take ownership of the widget.
 */
#include "Pages/planning/planning_routes.h"

#include "Pages/planning/bills/bills_page.h"
#include "Pages/planning/budgets/budgetpage.h"
#include "Pages/planning/goals/goals.h"

namespace PlanningRoutes {

QWidget* budgets(const PlanningPageArgs& args) {
    return new Budgetpage(args.workspaceId);
}

QWidget* bills(const PlanningPageArgs& args) {
    return new BillsPage(args.workspaceId);
}

QWidget* goals(const PlanningPageArgs& args) {
    return new Goals(args.workspaceId);
}

} // namespace PlanningRoutes
