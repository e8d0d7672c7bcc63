#pragma once

class QWidget;

// The dashboard's way to the supplier directory. The directory is not built yet: a stand-in page
// with a way back takes its place, and makePage() is the one place to swap the real page in.
namespace DashboardSuppliers {

// The page the suppliers action opens.
QWidget* makePage();
// Pushes makePage() over the navigator that holds `from`, fading it in over 260 ms; false, doing
// nothing, when no navigator holds `from`.
bool open(QWidget* from);

} // namespace DashboardSuppliers
