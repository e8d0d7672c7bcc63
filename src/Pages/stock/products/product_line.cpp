/*
 * Builds an ElidedLabel on the heap with one fixed set of rules, so lines made here differ only in
 * text, font, colour and parent.
 */
#include "Pages/stock/products/product_line.h"

#include "platform/ui/elided_label.h"

ElidedLabel* productLine(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
    auto* label = new ElidedLabel(text,
                                  ElidedLabel::Rules{.elideAtReadingEnd = false,
                                                     .lineBreaksAsBlanks = true,
                                                     .width = ElidedLabel::Width::WholeText,
                                                     .slack = 2,
                                                     .textIsAccessibleName = true,
                                                     .vertical = QSizePolicy::Fixed},
                                  parent);
    // The constructor is given neither font nor colour, so both are set here before the caller
    // gets the label.
    label->setFont(font);
    label->setColour(colour);
    return label;
}
