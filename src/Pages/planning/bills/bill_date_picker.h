#pragma once

#include <functional>

#include <QDate>

class QWidget;

// The day picker of the bills page and its sheets: a window-modal calendar from 1 January 2020 to
// 1 January 2100, opened on `initial`. `picked` runs with the chosen day; cancelling runs nothing.
// The dialog is named "billDatePicker", its calendar "billDateCalendar".
namespace BillDatePicker {
void open(QWidget* parent, const QDate& initial, std::function<void(const QDate&)> picked);
} // namespace BillDatePicker
