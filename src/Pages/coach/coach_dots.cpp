/*
 * Draws two small looping animations. Each widget owns one QVariantAnimation that its constructor
 * starts and that loops without end; a new value only asks for a repaint, and paintEvent reads the
 * current value back to get an opacity or a height. No other drawing state is kept, so a repaint
 * for any other reason shows the same moment of the cycle.
 */
#include "Pages/coach/coach_dots.h"

#include <cmath>
#include <numbers>

#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int kDot = 7;
constexpr int kGap = 3;
constexpr int kBob = 5;
constexpr int kBobMs = 500;
constexpr int kStaggerMs = 160;

} // namespace

PulsingDot::PulsingDot(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(5, 5);
    m_anim = new QVariantAnimation(this);
    // Up and back down, 1.2 s each way.
    m_anim->setDuration(2400);
    m_anim->setStartValue(0.35);
    m_anim->setKeyValueAt(0.5, 1.0);
    m_anim->setEndValue(0.35);
    // The easing bends the progress of the whole loop, not of each half. It leaves 0.5 at 0.5, so
    // the peak still falls at 1200 ms.
    m_anim->setEasingCurve(QEasingCurve::InOutSine);
    m_anim->setLoopCount(-1);
    connect(m_anim, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    m_anim->start();
}

void PulsingDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_anim->currentValue().toDouble());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x4A, 0xDE, 0x80));
    painter.drawEllipse(rect());
}

TypingDots::TypingDots(QWidget* parent)
    : QWidget(parent) {
    // 39 by 14 pixels: each dot has a 3 pixel gap on both sides, and one spare pixel stays above
    // the highest and below the lowest position.
    setFixedSize(3 * (kDot + 2 * kGap), kDot + kBob + 2);
    m_anim = new QVariantAnimation(this);
    m_anim->setDuration(2 * kBobMs);
    m_anim->setStartValue(0);
    m_anim->setEndValue(2 * kBobMs);
    m_anim->setLoopCount(-1);
    connect(m_anim, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    m_anim->start();
}

void TypingDots::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor teal(0x0D, 0x94, 0x88);
    teal.setAlphaF(0.4);
    painter.setBrush(teal);
    const int elapsed = m_anim->currentValue().toInt();
    for (int i = 0; i < 3; ++i) {
        // Each dot runs its own up-and-back cycle, started 160 ms after the one before.
        const int local = elapsed - i * kStaggerMs;
        const double phase = local < 0 ? 0.0 : double(local % (2 * kBobMs)) / (2 * kBobMs);
        // The cosine makes the lift leave and reach 0 gently: phase 0 gives 0, 0.25 gives 2.5 and
        // 0.5 the full 5 pixels.
        const double lift = kBob * (0.5 - 0.5 * std::cos(phase * 2 * std::numbers::pi));
        // Mirrored, the first dot to rise is the rightmost.
        const int slot = isRightToLeft() ? 2 - i : i;
        const double x = kGap + slot * (kDot + 2 * kGap);
        painter.drawEllipse(QRectF(x, kBob - lift + 1, kDot, kDot));
    }
}
