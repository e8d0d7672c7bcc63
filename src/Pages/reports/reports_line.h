#pragma once

#include <QRgb>
#include <QString>

class ElidedLabel;
class QWidget;

// One line of the reports' text (names, amounts, captions): cut at the right with an ellipsis, in a
// pixel size, weight and colour of the theme. It asks for the whole text plus one pixel and grows
// with its row.
ElidedLabel* reportsLine(const QString& text, int pixelSize, bool bold, QRgb colour, QWidget* parent);
