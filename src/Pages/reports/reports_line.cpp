/*
 * Creates an elided label with the one set of layout rules the reports' lines share, then gives it
 * its font size, weight and colour.
 */
#include "Pages/reports/reports_line.h"

#include "platform/ui/elided_label.h"

ElidedLabel* reportsLine(const QString& text, int pixelSize, bool bold, QRgb colour, QWidget* parent) {
    auto* label = new ElidedLabel(text,
                                  ElidedLabel::Rules{.elideAtReadingEnd = false,
                                                     .lineBreaksAsBlanks = true,
                                                     .width = ElidedLabel::Width::WholeText,
                                                     .slack = 1,
                                                     .vertical = QSizePolicy::Fixed},
                                  parent);
    label->setPixelSize(pixelSize, bold);
    // fromRgba keeps the alpha of the colour, which QColor's constructor from a QRgb would drop.
    label->setColour(QColor::fromRgba(colour));
    return label;
}
