#include "Home/home_text.h"

#include "Home/home_theme.h"
#include "platform/ui/plain_label.h"

using namespace Qt::StringLiterals;

namespace HomeText {

QLabel* label(const QString& name, const QString& value, int pixelSize, bool bold, QRgb colour,
              QWidget* parent) {
    auto* label = new PlainLabel(value, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(u"color: %1; background: transparent;"_s.arg(HomeTheme::css(colour)));
    return label;
}

} // namespace HomeText
