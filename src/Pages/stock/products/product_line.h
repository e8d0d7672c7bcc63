#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class ElidedLabel;
class QWidget;

// One line of the catalogue's text (names, codes and figures users typed): cut at the right with
// an ellipsis, named for screen readers by its text. It asks for the whole text plus two pixels and
// grows with its row.
ElidedLabel* productLine(const QString& text, const QFont& font, const QColor& colour, QWidget* parent);
