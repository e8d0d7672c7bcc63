#include "Home/home_text.h"

#include "Home/home_theme.h"
#include "platform/ui/plain_label.h"

#include <QPalette>

namespace HomeText {

QLabel* label(const QString& name, const QString& value, int pixelSize, bool bold, QRgb colour,
              QWidget* parent) {
    auto* label = new PlainLabel(value, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    // A palette rather than a style sheet of its own: a sheet per label is parsed and polished
    // label by label, which a dashboard of many labels feels on every load.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(palette);
    return label;
}

} // namespace HomeText
