#pragma once

#include "services/planning/task.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// How a task's due day is shown on its card.
namespace TaskDue {

enum class Tone { Grey, Slate, Red, Orange };

// The pill's colours: completed grey; overdue (a due day before today) red; due within a day
// orange; else slate.
Tone tone(const Task& task, const QDateTime& now);
// The pill's text in the shown language; empty without a due date.
QString text(const Task& task, const QDate& today);

} // namespace TaskDue
