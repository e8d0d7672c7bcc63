/*
 * Turns a tool button into a white, frameless glyph of the icon font. The glyph is picked once
 * from the button's own layout direction, so a later change of direction needs another call.
 */
#include "Pages/settings/settings_back_arrow.h"

#include "Pages/settings/settings_hub_theme.h"
#include "platform/ui/icon_font.h"

#include <QToolButton>

using namespace Qt::StringLiterals;

namespace SettingsBackArrow {

void dress(QToolButton* back) {
    namespace T = SettingsHubTheme;
    back->setArrowType(Qt::NoArrow);
    back->setFont(IconFont::font(22));
    back->setText(IconFont::glyph(back->isRightToLeft() ? T::Icon::backRtl : T::Icon::back));
    back->setStyleSheet(
        u"QToolButton { color: %1; background: transparent; border: none; padding: 4px; }"_s.arg(
            T::css(T::headerText)));
}

} // namespace SettingsBackArrow
