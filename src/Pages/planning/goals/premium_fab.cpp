/*
 * Builds a round icon button by handing a label styled as a filled circle to the tap-scaling base
 * class, together with this button's own press duration and scale, then adds an accessible name, a
 * tooltip and a shadow.
 */
#include "Pages/planning/goals/premium_fab.h"

#include "Pages/planning/goals/goals_theme.h"
#include "platform/ui/icon_font.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>

using namespace Qt::StringLiterals;
namespace T = GoalsTheme;

namespace {
QLabel* circle(char32_t icon) {
    auto* label = new QLabel(IconFont::glyph(icon));
    label->setFont(IconFont::font(26));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(T::Size::fab, T::Size::fab);
    // A corner radius of half the side, 28 for 56, makes the square label a circle.
    label->setStyleSheet(u"QLabel { color: %1; background: %2; border-radius: %3px; }"_s.arg(
        QColor::fromRgb(T::Colour::white).name(), QColor::fromRgb(T::Colour::primary).name(),
        QString::number(T::Size::fab / 2)));
    return label;
}
} // namespace

PremiumFab::PremiumFab(char32_t icon, const QString& accessibleName, QWidget* parent)
    : TapScaleCard(circle(icon), T::Motion::fabPress, T::Motion::fabScale, parent) {
    setFixedSize(T::Size::fab, T::Size::fab);
    // The icon glyph says nothing to a screen reader, so the name is given separately.
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    // A soft teal shadow under the circle; it follows the circle as it presses.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setObjectName(u"goalsAddShadow"_s);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 6);
    // Alpha 0x66 is 102 of 255, so the shadow is 40% opaque.
    shadow->setColor(QColor::fromRgba(ThemePalette::withAlpha(T::Colour::primary, 0x66)));
    setGraphicsEffect(shadow);
}
