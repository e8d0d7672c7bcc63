#pragma once

#include <QByteArray>

class QWidget;

// Where start-up spends its time, for whoever measures it: with TALLYROW_STARTUP_MARKS set, each
// mark writes "startup-mark <name> <monotonic µs>" to stderr (CLOCK_MONOTONIC, the clock a parent
// process that started this one can compare with), and "first-frame" once the first root's first
// paint has been handled. Without the variable every call is a test of one flag.
namespace StartupMarks {

bool enabled();
void mark(const char* name);
// Marks "first-frame" after the first paint of `root` (or of a widget inside it) was delivered.
void watchFirstFrame(QWidget* root);

} // namespace StartupMarks
