/*
 * Keeps an entry for a card while it is away from its place: drag() sets the offset, springBack()
 * animates it to 0, and the entry goes once it gets there. Each move emits changed(), so the view
 * can repaint.
 */
#include "Pages/planning/bills/bill_card_motion.h"

#include "platform/ui/navigator.h"

#include <QEasingCurve>
#include <QVariantAnimation>

BillCardMotion::BillCardMotion(QObject* parent)
    : QObject(parent) {}

double BillCardMotion::offset(qint64 id) const {
    const auto it = m_cards.constFind(id);
    return it == m_cards.constEnd() ? 0.0 : it->offset;
}

bool BillCardMotion::isSpringing(qint64 id) const {
    const auto it = m_cards.constFind(id);
    return it != m_cards.constEnd() && it->spring;
}

void BillCardMotion::stopSpring(Card& card) {
    if (!card.spring)
        return;
    // stop() does not emit finished(), so the entry and its offset survive; deleteLater() allows a
    // call from within the animation's own signal.
    card.spring->stop();
    card.spring->deleteLater();
    card.spring = nullptr;
}

void BillCardMotion::drag(qint64 id, double offset) {
    Card& card = m_cards[id];
    stopSpring(card);
    card.offset = offset;
    // `card` refers into the hash and must not be used after remove().
    if (offset == 0)
        m_cards.remove(id);
    emit changed();
}

void BillCardMotion::reset(qint64 id) {
    drag(id, 0);
}

void BillCardMotion::springBack(qint64 id) {
    const auto it = m_cards.find(id);
    if (it == m_cards.end())
        return;
    if (!Navigator::animationsEnabled())
        return reset(id);
    stopSpring(*it);
    auto* spring = new QVariantAnimation(this);
    spring->setDuration(int(springDuration.count()));
    // No overshoot: past its place the card would uncover the delete strip on the other side.
    spring->setEasingCurve(QEasingCurve::OutCubic);
    // Starts where the card is now, so a spring cut short at -30 resumes from -30.
    spring->setStartValue(it->offset);
    spring->setEndValue(0.0);
    it->spring = spring;
    connect(spring, &QVariantAnimation::valueChanged, this, [this, id, spring](const QVariant& value) {
        const auto card = m_cards.find(id);
        // Acts only while this animation is still the card's current one; a newer drag or spring
        // owns the offset.
        if (card != m_cards.end() && card->spring == spring) {
            card->offset = value.toDouble();
            emit changed();
        }
    });
    connect(spring, &QVariantAnimation::finished, this, [this, id, spring] {
        const auto card = m_cards.find(id);
        if (card != m_cards.end() && card->spring == spring)
            m_cards.erase(card);
        spring->deleteLater();
        emit changed();
    });
    spring->start();
}
