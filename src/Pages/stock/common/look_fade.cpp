/*
 * Runs one 0-to-1 animation and repaints the control on each step, so the control's own painting
 * can blend the two looks. setLook() moves the pair of looks on and restarts the run, or jumps to
 * the end when nothing would be seen moving.
 */
#include "Pages/stock/common/look_fade.h"

#include "Pages/stock/common/shop_paint.h"

#include <QVariantAnimation>
#include <QWidget>

LookFade::LookFade(QWidget* control, std::chrono::milliseconds duration, int look)
    : QObject(control)
    , m_control(control)
    , m_animation(new QVariantAnimation(this))
    , m_from(look)
    , m_to(look) {
    m_animation->setDuration(static_cast<int>(duration.count()));
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        m_control->update();
    });
}

void LookFade::setLook(int look) {
    // Asking again for the look already being faded to leaves a running fade undisturbed.
    if (look == m_to) {
        return;
    }
    m_animation->stop();
    // A fade cut short starts again from whichever look showed more.
    m_from = m_progress >= 0.5 ? m_to : m_from;
    // Replaced only after m_from has read the old target: going 0 to 1, cut at 0.6 by look 2,
    // fades from 1 to 2.
    m_to = look;
    if (!ShopMotion::enabled() || !m_control->isVisible()) {
        m_progress = 1.0;
        m_control->update();
        return;
    }
    m_progress = 0.0;
    m_animation->start();
}
