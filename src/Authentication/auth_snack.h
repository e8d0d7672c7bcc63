#pragma once

#include <QString>

class QWidget;
class SnackBar;

// The coloured floating snack bars of the account screens: an icon, the message, a rounded panel in
// the error red or the success green.
namespace AuthSnack {

enum class Kind { Error, Success };

struct Style {
    Kind kind = Kind::Error;
    int radius = 12;
    bool bold = true;
};

// Shows `message` (plain text) in the window of `anyWidgetInWindow`, replacing the one shown.
SnackBar* show(QWidget* anyWidgetInWindow, const QString& message, const Style& style);

} // namespace AuthSnack
