/*
 * Runs the animations behind the task list and answers, per task id, which opacity, fill, scale or
 * offset to paint right now. Fades, ticks and springs share startTransition() and valueOf(): a
 * running animation gives the value, otherwise the caller's resting value holds. An entry
 * therefore has to leave its map as soon as its animation ends or is replaced. Presses have a map
 * of their own, with the action each still owes in m_owed. Changes are announced through
 * changed(), which a view answers by repainting.
 */
#include "Pages/planning/tasks/task_motion.h"

#include "platform/ui/navigator.h"

#include <QEasingCurve>
#include <QVariantAnimation>

namespace {

// The press runs down and back up again: the first half of the animation eases toward the
// pressed scale, the second back to rest.
double pressCurve(double progress) {
    static const QEasingCurve halves(QEasingCurve::InOutQuad);
    // Folds 0..1 into up and down again: 0.25 and 0.75 both give 0.5, eased to 0.5, so the scale
    // is 1 - 0.22 * 0.5 = 0.89; 0.5 gives 1 and the full 0.78.
    const double half = progress < 0.5 ? progress * 2 : (1 - progress) * 2;
    return 1 - (1 - TaskMotion::pressedScale) * halves.valueForProgress(qBound(0.0, half, 1.0));
}

} // namespace

TaskMotion::TaskMotion(QObject* parent)
    : QObject(parent) {}

TaskMotion::~TaskMotion() = default;

double TaskMotion::valueOf(const QHash<QString, Transition>& running, const QString& id, double atRest) {
    const auto it = running.constFind(id);
    if (it == running.constEnd())
        return atRest;
    return it->animation->currentValue().toDouble();
}

double TaskMotion::listOpacity() const {
    return m_show ? m_show->currentValue().toDouble() : 1.0;
}

// A show already running is dropped and the fade starts again from 0.
void TaskMotion::showList() {
    if (m_show) {
        m_show->stop();
        m_show->deleteLater();
        m_show = nullptr;
    }
    if (Navigator::animationsEnabled()) {
        m_show = new QVariantAnimation(this);
        m_show->setStartValue(0.0);
        m_show->setEndValue(1.0);
        m_show->setDuration(showMs);
        m_show->setEasingCurve(QEasingCurve::OutCubic);
        QVariantAnimation* show = m_show;
        connect(show, &QVariantAnimation::valueChanged, this, [this] { emit changed(QString()); });
        connect(show, &QVariantAnimation::finished, this, [this, show] {
            // Clears the member only if it still points at this animation, so a newer show is not
            // forgotten.
            if (m_show == show)
                m_show = nullptr;
            show->deleteLater();
            emit changed(QString());
        });
        m_show->start();
    }
    emit changed(QString());
}

double TaskMotion::cardOpacity(const QString& id, bool completed) const {
    return valueOf(m_fades, id, completed ? completedOpacity : 1.0);
}

double TaskMotion::tickFill(const QString& id, bool ticked) const {
    return valueOf(m_ticks, id, ticked ? 1.0 : 0.0);
}

QVariantAnimation* TaskMotion::startTransition(QHash<QString, Transition>& running, const QString& id,
                                               double from, double to, int ms, int easing) {
    // An animation stopped before its end does not emit finished(), so the old one must be taken
    // out and deleted here.
    if (const auto it = running.find(id); it != running.end()) {
        it->animation->stop();
        it->animation->deleteLater();
        running.erase(it);
    }
    // With nothing in the map, valueOf() falls back to the resting value, so the change appears at
    // once; callers must emit changed() themselves.
    if (!Navigator::animationsEnabled())
        return nullptr;
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(ms);
    animation->setEasingCurve(QEasingCurve::Type(easing));
    connect(animation, &QVariantAnimation::valueChanged, this, [this, id] { emit changed(id); });
    // Points at one of this object's own maps, which live as long as the connection that uses it.
    QHash<QString, Transition>* map = &running;
    connect(animation, &QVariantAnimation::finished, this, [this, map, id, animation] {
        // Erases the entry only if it is still this animation's; from then on the resting value is
        // used, which the caller should make equal to the end value.
        if (const auto it = map->find(id); it != map->end() && it->animation == animation)
            map->erase(it);
        animation->deleteLater();
        emit changed(id);
    });
    running.insert(id, Transition{animation, from, to});
    animation->start();
    return animation;
}

void TaskMotion::completionChanged(const QString& id, bool completed) {
    // Each starts from where it is now, so a quick second tick turns back smoothly.
    const double opacity = cardOpacity(id, !completed);
    // Both values are read before either transition starts, using the old state as the resting
    // one. Completing a card at rest fades it from 1 to 0.5; undoing that at 0.75 runs from 0.75
    // back to 1.
    const double fill = tickFill(id, !completed);
    startTransition(m_fades, id, opacity, completed ? completedOpacity : 1.0, fadeMs,
                    QEasingCurve::InOutQuad);
    startTransition(m_ticks, id, fill, completed ? 1.0 : 0.0, tickMs, QEasingCurve::OutBack);
    emit changed(id);
}

double TaskMotion::pressScale(const QString& id) const {
    const QVariantAnimation* animation = m_presses.value(id);
    return animation ? pressCurve(animation->currentValue().toDouble()) : 1.0;
}

bool TaskMotion::isPressing(const QString& id) const {
    return m_presses.contains(id);
}

QVariantAnimation* TaskMotion::pressAnimation(const QString& id) const {
    return m_presses.value(id);
}

void TaskMotion::press(const QString& id, std::function<void()> action) {
    // A press again drops what the earlier one still owed.
    m_owed.insert(id, std::move(action));
    if (!Navigator::animationsEnabled()) {
        // Acted on after the event that pressed: the view is not changed under its own handler.
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                // Two presses before the event loop runs queue two calls, but the first takes the
                // newest action and the second finds an empty function. After clear() there is
                // nothing to take either.
                if (std::function<void()> owed = m_owed.take(id))
                    owed();
            },
            Qt::QueuedConnection);
        return;
    }
    QVariantAnimation* animation = m_presses.value(id);
    if (!animation) {
        animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setDuration(2 * pressHalfMs);
        connect(animation, &QVariantAnimation::valueChanged, this, [this, id] { emit changed(id); });
        connect(animation, &QVariantAnimation::finished, this, [this, id, animation] {
            // Acts only while this animation is the one registered for the id.
            if (m_presses.value(id) != animation)
                return;
            m_presses.remove(id);
            animation->deleteLater();
            // Both the press and its action are out of the maps before the action runs, so the
            // action may press the same box again or call clear().
            std::function<void()> owed = m_owed.take(id);
            emit changed(id);
            if (owed)
                owed();
        });
        m_presses.insert(id, animation);
    }
    // Restarting reuses the same animation, so it finishes once for a burst of presses, and that
    // one finish runs the last action.
    animation->stop();
    animation->start();
    emit changed(id);
}

double TaskMotion::swipeOffset(const QString& id) const {
    return valueOf(m_springs, id, m_swipes.value(id, 0.0));
}

void TaskMotion::setSwipe(const QString& id, double pixels) {
    // A spring's value wins over the dragged one in swipeOffset(), so a card caught while
    // springing back would not follow the pointer unless the spring is removed.
    if (const auto it = m_springs.find(id); it != m_springs.end()) {
        it->animation->stop();
        it->animation->deleteLater();
        m_springs.erase(it);
    }
    if (pixels <= 0)
        m_swipes.remove(id);
    else
        m_swipes.insert(id, pixels);
    emit changed(id);
}

void TaskMotion::springBack(const QString& id) {
    // Read before the drag value is removed; afterwards the resting offset is 0, where the spring
    // ends.
    const double from = swipeOffset(id);
    m_swipes.remove(id);
    if (from > 0)
        startTransition(m_springs, id, from, 0.0, springMs, QEasingCurve::OutCubic);
    emit changed(id);
}

void TaskMotion::clear() {
    m_swipes.clear();
    for (QHash<QString, Transition>* running : {&m_fades, &m_ticks, &m_springs}) {
        for (const Transition& transition : std::as_const(*running)) {
            transition.animation->stop();
            transition.animation->deleteLater();
        }
        running->clear();
    }
    for (QVariantAnimation* animation : std::as_const(m_presses)) {
        animation->stop();
        animation->deleteLater();
    }
    m_presses.clear();
    // Stopped presses do not finish, so nothing else would ever take their actions out.
    m_owed.clear();
    emit changed(QString());
}
