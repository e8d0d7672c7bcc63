#include "Pages/planning/planning_routes.h"

#include "Pages/planning/bills/bills_page.h"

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

QWidget* budgets(const PlanningPageArgs&) {
    return standIn("budgetsStandIn");
}

QWidget* bills(const PlanningPageArgs& args) {
    return new BillsPage(args.workspaceId);
}

QWidget* goals(const PlanningPageArgs&) {
    return standIn("goalsStandIn");
}

} // namespace PlanningRoutes
