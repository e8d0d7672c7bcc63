#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QtGlobal>

// The stock dashboard's small rules as plain functions: which layout a width gets, how many
// columns a grid has, how full a low-stock bar is and how figures are written.
namespace DashboardRules {

// The wide panels from this many pixels of the dashboard's own width, the narrow cards below.
inline constexpr int wideFrom = 352;
bool isWide(int width);

// Columns of the key figure tiles for the grid's width: 6 above 1200, 3 above 760, else 2.
int kpiColumns(int width);
// Columns of the quick action cards: 3 above 1100, 2 above 700, else 1.
int quickActionColumns(int width);
// Columns of the insight cards: 2 above 900, else 1.
int insightColumns(int width);

// A low-stock item is critical below 4 units, else a warning.
bool isCritical(qint64 stock);
// How full a low-stock bar is: the stock over the reorder level within 0..1. With no reorder
// level, nothing in stock counts as full and a negative stock as empty.
double stockFill(qint64 stock, qint64 reorderLevel);

// A percentage with no decimals and "%" ("100%").
QString percentText(double percent, const QLocale& figures = QLocale::c());
// The medal of ranks 1 to 3, empty for the others.
QString medal(int rank);
// The narrow overview's date: "2026-03-03".
QString overviewDate(const QDate& date, const QLocale& figures = QLocale::c());

} // namespace DashboardRules
