/*
 * Drives a colour that swings between two ends: each new value of the looping animation requests a
 * repaint, and a subclass's paintEvent() asks fill() for the colour of that moment. Showing the
 * widget starts the loop and hiding it stops it.
 */
#include "Pages/stock/analytics/analytics_shimmer.h"

#include "Pages/stock/analytics/analytics_theme.h"

#include <QVariantAnimation>

AnalyticsShimmer::AnalyticsShimmer(QWidget* parent)
    : QWidget(parent)
    , m_pulse(new QVariantAnimation(this))
    , m_from(Qt::white)
    , m_to(0xE2, 0xE8, 0xF0) {
    // There and back is one loop: 0 to 2, read as 0 to 1 and down again.
    m_pulse->setStartValue(0.0);
    m_pulse->setEndValue(2.0);
    m_pulse->setDuration(2 * AnalyticsTheme::shimmerMs);
    m_pulse->setLoopCount(-1);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void AnalyticsShimmer::setColours(const QColor& from, const QColor& to) {
    m_from = from;
    m_to = to;
    update();
}

QColor AnalyticsShimmer::fill() const {
    // A stopped pulse reads as 0, which makes the fill exactly m_from.
    const double v = m_pulse->state() == QAbstractAnimation::Running ? m_pulse->currentValue().toDouble() : 0;
    // At v = 1.5 the way back is half done, so t = 0.5; a red going from 255 to 226 is then 240.5,
    // which the added 0.5 below rounds to 241.
    const double t = v <= 1 ? v : 2 - v;
    const auto mix = [t](int a, int b) { return int(a + (b - a) * t + 0.5); };
    return QColor(mix(m_from.red(), m_to.red()), mix(m_from.green(), m_to.green()),
                  mix(m_from.blue(), m_to.blue()), mix(m_from.alpha(), m_to.alpha()));
}

bool AnalyticsShimmer::isMoving() const {
    return m_pulse->state() == QAbstractAnimation::Running;
}

void AnalyticsShimmer::showEvent(QShowEvent* event) {
    // Only a shown placeholder moves.
    m_pulse->start();
    QWidget::showEvent(event);
}

void AnalyticsShimmer::hideEvent(QHideEvent* event) {
    m_pulse->stop();
    QWidget::hideEvent(event);
}
