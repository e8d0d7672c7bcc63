/*
 * Shows a two-way choice as two checkable buttons whose look slides between them. A click goes
 * through setBusiness, which updates the checks and starts the animation, and then emits chosen().
 * The animation feeds showShare with a share from 0 to 1; one half is drawn at that share and the
 * other at its complement, so a single number describes the whole look. setBusiness itself emits
 * nothing, so an owner may call it from its chosen() handler without a loop.
 */
#include "Pages/planning/budgets/budget_mode_switch.h"

#include "Pages/planning/budgets/budget_format.h"
#include "platform/ui/look_change.h"
#include "platform/ui/style_colour.h"
#include "services/lang_service.h"

#include <chrono>

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// A half `raised` of the way from flat (grey text on the bar) to raised (dark text on white).
QString halfStyle(double raised) {
    // White without alpha, not Qt::transparent, which is black without alpha: both ends of the
    // blend share one colour and differ in alpha alone.
    QColor clear = Qt::white;
    clear.setAlpha(0);
    return u"QPushButton { background: %1; color: %2; border: none; border-radius: 10px; padding: 8px;"
           " font-weight: %3; }"_s.arg(
               StyleColour::rgba(StyleColour::blend(clear, Qt::white, raised)),
               StyleColour::rgba(StyleColour::blend(BudgetTheme::muted, BudgetTheme::ink, raised)),
               raised >= 0.5 ? u"600"_s : u"400"_s);
}

QGraphicsDropShadowEffect* shadowOf(QWidget* half) {
    auto* shadow = new QGraphicsDropShadowEffect(half);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 2);
    half->setGraphicsEffect(shadow);
    return shadow;
}

// The shadow grows with the half; a flat half draws none, and pays for none.
void raiseShadow(QGraphicsDropShadowEffect* shadow, double raised) {
    shadow->setEnabled(raised > 0);
    // The full alpha is 0x24, or 36; half way up it is 18.
    shadow->setColor(QColor(0, 0, 0, int(0x24 * raised)));
}

} // namespace

BudgetModeSwitch::BudgetModeSwitch(bool business, QWidget* parent)
    : QFrame(parent)
    , m_business(business)
    , m_share(business ? 1 : 0) {
    setObjectName(u"budgetModeSwitch"_s);
    setStyleSheet(u"QFrame#budgetModeSwitch { background: %1; border-radius: 14px; }"_s.arg(
        StyleColour::rgba(BudgetTheme::switchTrack)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    const auto half = [&](const QString& name, const QString& emoji, const QString& key, bool isBusiness) {
        auto* button = new QPushButton(emoji + u' ' + LangService::t(key), this);
        button->setObjectName(name);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, isBusiness] {
            setBusiness(isBusiness);
            emit chosen(isBusiness);
        });
        row->addWidget(button, 1);
        return button;
    };
    m_personal = half(u"budgetModePersonal"_s, u"👤"_s, u"budget_mode_personal"_s, false);
    m_businessButton = half(u"budgetModeBusiness"_s, u"💼"_s, u"budget_mode_business"_s, true);
    m_personalShadow = shadowOf(m_personal);
    m_businessShadow = shadowOf(m_businessButton);
    // Draws the first look at once, without an animation. The shadows must exist by now.
    showShare(m_share);
}

void BudgetModeSwitch::setBusiness(bool business) {
    // Set before the early return, because a click has already toggled the button: clicking the
    // chosen half again would otherwise leave it unchecked.
    m_personal->setChecked(!business);
    m_businessButton->setChecked(business);
    if (business == m_business)
        return;
    m_business = business;
    // Starts from the look on screen, so a change of mind at share 0.4 runs back from 0.4 instead
    // of jumping to 1.
    const double from = m_share;
    const double to = business ? 1 : 0;
    LookChange::run(
        m_look, this, [this, from, to](double t) { showShare(from + (to - from) * t); },
        std::chrono::milliseconds(BudgetTheme::lookMs));
}

void BudgetModeSwitch::showShare(double share) {
    m_share = share;
    m_personal->setChecked(!m_business);
    m_businessButton->setChecked(m_business);
    m_personal->setStyleSheet(halfStyle(1 - share));
    m_businessButton->setStyleSheet(halfStyle(share));
    raiseShadow(m_personalShadow, 1 - share);
    raiseShadow(m_businessShadow, share);
}
