#pragma once

#include <QtGlobal>

class QWidget;

// The workspace a planning page opens for: budgets, bills and goals belong to one workspace.
struct PlanningPageArgs {
    qint64 workspaceId = 0;
    bool isBusiness = false;
};

// How the planning hub opens its other pages; each returns a new page the caller pushes.
namespace PlanningRoutes {
QWidget* budgets(const PlanningPageArgs& args);
QWidget* bills(const PlanningPageArgs& args);
QWidget* goals(const PlanningPageArgs& args);
} // namespace PlanningRoutes
