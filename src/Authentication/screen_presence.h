#pragma once

class QWidget;

// Whether `screen` is still part of its navigator's stack, also while other pages cover it, and not
// put aside by the page that holds it (a gate that shows something else in its place). Screens ask
// this after every wait before they touch the window or navigate.
bool isScreenShown(const QWidget* screen);
