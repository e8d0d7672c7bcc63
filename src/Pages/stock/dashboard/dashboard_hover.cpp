/*
 * Turns a card's hovered flag into a progress value that eases between 0 and 1, repainting the
 * card as it moves. The object is a child of the card it points to, so the card pointer holds for
 * its whole life.
 */
#include "Pages/stock/dashboard/dashboard_hover.h"

#include "Pages/stock/common/shop_paint.h"

#include <QVariantAnimation>
#include <QWidget>

DashboardHover::DashboardHover(QWidget* card, std::chrono::milliseconds duration)
    : QObject(card)
    , m_card(card)
    , m_animation(new QVariantAnimation(this)) {
    m_animation->setDuration(int(duration.count()));
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        m_card->update();
    });
}

void DashboardHover::setHovered(bool hovered) {
    if (hovered == m_hovered) {
        return;
    }
    m_hovered = hovered;
    const double target = hovered ? 1.0 : 0.0;
    // A run still going would write its own values over the progress set below.
    m_animation->stop();
    if (!ShopMotion::enabled() || !m_card->isVisible()) {
        m_progress = target;
        m_card->update();
        return;
    }
    // Leaving at 0.4 runs from 0.4 down to 0, still over the full duration.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->start();
}
