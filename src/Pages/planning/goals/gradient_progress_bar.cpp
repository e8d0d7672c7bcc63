/*
 * Paints a rounded track and a gradient fill whose width follows an animated fraction.
 * setProgress() sets a clamped target and restarts the animation from the fraction shown; each
 * step stores the new fraction and asks for a repaint, and painting reads only that fraction.
 */
#include "Pages/planning/goals/gradient_progress_bar.h"

#include "Pages/planning/goals/goals_theme.h"

#include <algorithm>
#include <cmath>

#include <QEasingCurve>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace T = GoalsTheme;

namespace {
// NaN would pass through std::clamp unchanged, so non-finite values become 0, infinity included.
// Otherwise 1.4 gives 1 and -0.2 gives 0.
double clamped(double progress) {
    return std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
}
} // namespace

GradientProgressBar::GradientProgressBar(double progress, const QColor& colour, double shownFrom,
                                         QWidget* parent)
    : QWidget(parent)
    , m_colour(colour)
    , m_fraction(clamped(shownFrom)) {
    setFixedHeight(T::Size::barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(int(T::Motion::bar.count()));
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_fraction = value.toDouble();
        update();
    });
    // Comes last because setProgress() uses the animation created above.
    setProgress(progress, colour);
}

void GradientProgressBar::setProgress(double progress, const QColor& colour) {
    m_colour = colour;
    m_target = clamped(progress);
    m_animation->stop();
    // Starting from the shown fraction avoids a jump: a bar at 0.4 on its way to 0.8 that is given
    // 0.6 runs on from 0.4.
    m_animation->setStartValue(m_fraction);
    m_animation->setEndValue(m_target);
    m_animation->start();
    update();
}

QSize GradientProgressBar::sizeHint() const {
    return {120, T::Size::barHeight};
}

void GradientProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = rect();
    const qreal radius = track.height() / 2;
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, radius, radius);
    painter.fillPath(trackPath, QColor::fromRgb(T::Colour::track));
    const qreal width = track.width() * m_fraction;
    if (width <= 0)
        return;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // At 0.25 a track 200 wide is filled for 50, measured from the right edge in a right-to-left
    // layout. The gradient turns with it, so the paler end stays at the start side.
    const QRectF fill(rtl ? track.right() - width : track.left(), track.top(), width, track.height());
    QColor soft = m_colour;
    soft.setAlphaF(0.7);
    QLinearGradient gradient(rtl ? fill.topRight() : fill.topLeft(), rtl ? fill.topLeft() : fill.topRight());
    gradient.setColorAt(0, soft);
    gradient.setColorAt(1, m_colour);
    QPainterPath fillPath;
    fillPath.addRoundedRect(fill, radius, radius);
    painter.fillPath(fillPath, gradient);
}
