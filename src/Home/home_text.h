#pragma once

#include <QRgb>
#include <QString>

class QLabel;
class QWidget;

namespace HomeText {
// A plain-text line of the home screens in the given size, weight and colour.
QLabel* label(const QString& name, const QString& value, int pixelSize, bool bold, QRgb colour,
              QWidget* parent = nullptr);
} // namespace HomeText
