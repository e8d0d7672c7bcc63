/*
 * Runs one number to its target with a QVariantAnimation; both animated steps and jumps end in
 * apply(), which stores the value, repaints the owner and emits changed().
 */
#include "Pages/setup/setup_tween.h"

#include "platform/ui/navigator.h"

#include <QVariantAnimation>
#include <QWidget>

SetupTween::SetupTween(QWidget* owner, std::chrono::milliseconds duration, QEasingCurve curve, double initial)
    : QObject(owner)
    , m_owner(owner)
    , m_value(initial)
    , m_target(initial)
    , m_animation(new QVariantAnimation(this)) {
    m_animation->setDuration(int(duration.count()));
    m_animation->setEasingCurve(curve);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { apply(value.toDouble()); });
}

void SetupTween::setTarget(double target) {
    // Compared with the target, not the value, so repeating a call during a run does not restart
    // it.
    if (target == m_target) {
        return;
    }
    if (!Navigator::animationsEnabled() || !m_owner->isVisible()) {
        jump(target);
        return;
    }
    m_target = target;
    m_animation->stop();
    // Starting from the present value lets a reversal halfway go on without a leap.
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(target);
    m_animation->start();
}

void SetupTween::jump(double value) {
    m_animation->stop();
    m_target = value;
    apply(value);
}

void SetupTween::apply(double value) {
    if (value == m_value) {
        return;
    }
    m_value = value;
    m_owner->update();
    emit changed(value);
}
