#include "Pages/planning/planning_routes.h"

#include "Pages/planning/budgets/budgetpage.h"
#include "Pages/planning/goals/goals.h"

#include <QLabel>

namespace {

// Stands in for a planning page until it lands.
QWidget* standIn(const char* name) {
    auto* page = new QLabel;
    page->setObjectName(QString::fromLatin1(name));
    page->setAlignment(Qt::AlignCenter);
    return page;
}

} // namespace

namespace PlanningRoutes {

QWidget* budgets(const PlanningPageArgs& args) {
    return new Budgetpage(args.workspaceId);
}

QWidget* bills(const PlanningPageArgs&) {
    return standIn("billsStandIn");
}

QWidget* goals(const PlanningPageArgs& args) {
    return new Goals(args.workspaceId);
}

} // namespace PlanningRoutes
