/*
 * Keeps the press, bar, fade and swipe state of the goal cards in hashes by goal id, and drives
 * each of them except the swipe with a QVariantAnimation. Animated values are written into the
 * hash entry and followed by changed(), so painting reads stored figures. A press runs down, then
 * up, and activated() is emitted when the upward run ends as a click. Bars and fades start from
 * the drawing calls themselves, when barFraction() or cardOpacity() is given a target or state
 * that differs from the stored one.
 */
#include "Pages/planning/goals/goal_card_motion.h"

#include "Pages/planning/goals/goals_theme.h"
#include "platform/ui/navigator.h"

#include <algorithm>
#include <cmath>

#include <QEasingCurve>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {
// NaN must not get through: it never equals itself, so barFraction() would see a new target on
// every call and restart the bar. Either infinity also gives 0, while a finite 1.4 gives 1.
double clamped(double progress) {
    return std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
}
} // namespace

GoalCardMotion::GoalCardMotion(std::chrono::milliseconds press, double pressedScale,
                               std::chrono::milliseconds bar, QObject* parent)
    : QObject(parent)
    , m_pressDuration(press)
    , m_pressedScale(pressedScale)
    , m_barDuration(bar) {}

// The prefix keeps a goal's two presses apart in one hash: id 7 gives "card:7" and "add:7".
QString GoalCardMotion::keyOf(const QString& id, Part part) {
    return (part == Part::Card ? u"card:"_s : u"add:"_s) + id;
}

GoalCardMotion::Press& GoalCardMotion::pressOf(const QString& id, Part part) {
    const QString key = keyOf(id, part);
    auto it = m_presses.find(key);
    if (it != m_presses.end())
        return *it;
    // The entry and its animation are made on the first press and reused for later ones. The
    // handlers capture the key or id rather than this reference, since a later insert can move the
    // hash's entries.
    Press& press = m_presses[key];
    press.animation = new QVariantAnimation(this);
    press.animation->setDuration(int(m_pressDuration.count()));
    press.animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(press.animation, &QVariantAnimation::valueChanged, this, [this, key](const QVariant& value) {
        m_presses[key].scale = value.toDouble();
        emit changed();
    });
    connect(press.animation, &QVariantAnimation::finished, this, [this, id, part] { onFinished(id, part); });
    return press;
}

// Starts from the scale now shown, so a press caught halfway turns without a jump. The stop comes
// first because start() does nothing on a running animation, and stop() emits no finished(), so
// onFinished() isn't called for the run that is cut short.
void GoalCardMotion::animateTo(Press& press, double scale) {
    press.animation->stop();
    press.animation->setStartValue(press.scale);
    press.animation->setEndValue(scale);
    press.animation->start();
}

void GoalCardMotion::press(const QString& id, Part part) {
    Press& press = pressOf(id, part);
    // A new press drops whatever an earlier one still owed.
    press.clicked = false;
    press.released = false;
    press.goingDown = true;
    animateTo(press, m_pressedScale);
}

void GoalCardMotion::release(const QString& id, Part part, bool inside) {
    Press& press = pressOf(id, part);
    press.clicked = inside;
    press.released = true;
    // While the press is still shrinking, the release is only recorded and onFinished() turns it
    // back at the bottom, so even a quick tap shows the full press. Once it is down, the return
    // starts here.
    if (!press.goingDown || press.animation->state() != QAbstractAnimation::Running) {
        press.goingDown = false;
        animateTo(press, 1);
    }
}

void GoalCardMotion::click(const QString& id, Part part) {
    press(id, part);
    release(id, part, true);
}

// Called at the end of both runs. For click(), the first call finds goingDown and released set and
// starts the return; the second finds goingDown cleared and emits activated(). A press still held
// stops at the bottom until release() starts the return.
void GoalCardMotion::onFinished(const QString& id, Part part) {
    Press& press = pressOf(id, part);
    if (press.goingDown) {
        press.goingDown = false;
        if (press.released)
            animateTo(press, 1);
        return;
    }
    if (!press.released || !press.clicked)
        return;
    // Cleared before the signal, so one click is reported once even if a listener starts another
    // press.
    press.clicked = false;
    emit activated(id, part);
}

double GoalCardMotion::scale(const QString& id, Part part) const {
    const auto it = m_presses.constFind(keyOf(id, part));
    return it == m_presses.constEnd() ? 1.0 : it->scale;
}

bool GoalCardMotion::isAnimating(const QString& id, Part part) const {
    const auto it = m_presses.constFind(keyOf(id, part));
    return it != m_presses.constEnd() && it->animation->state() == QAbstractAnimation::Running;
}

double GoalCardMotion::barFraction(const QString& id, double progress) {
    const double target = clamped(progress);
    auto it = m_bars.find(id);
    if (it == m_bars.end())
        it = m_bars.insert(id, Bar{});
    else if (it->target == target)
        return it->fraction;
    // A new target (or a bar shown the first time) moves on from what is drawn now.
    it->target = target;
    if (!it->animation) {
        it->animation = new QVariantAnimation(this);
        it->animation->setDuration(int(m_barDuration.count()));
        it->animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(it->animation, &QVariantAnimation::valueChanged, this, [this, id](const QVariant& value) {
            m_bars[id].fraction = value.toDouble();
            emit changed();
        });
        connect(it->animation, &QVariantAnimation::finished, this, [this, id] {
            // An idle bar keeps only its figures; thousands of cards need no thousand timers.
            Bar& bar = m_bars[id];
            bar.fraction = bar.target;
            // The animation is the sender of this signal, so it is deleted later rather than
            // inside its own handler. The null pointer makes the next new target create another.
            bar.animation->deleteLater();
            bar.animation = nullptr;
            emit changed();
        });
    }
    it->animation->stop();
    it->animation->setStartValue(it->fraction);
    it->animation->setEndValue(target);
    it->animation->start();
    return it->fraction;
}

// An unknown id gives 0, the target of a default Bar.
double GoalCardMotion::barTarget(const QString& id) const {
    return m_bars.value(id).target;
}

double GoalCardMotion::cardOpacity(const QString& id, bool completed) {
    const double rest = completed ? GoalsTheme::Motion::completedOpacity : 1.0;
    auto it = m_fades.find(id);
    if (it == m_fades.end()) {
        // Shown the first time: a goal loaded completed was not completed just now.
        m_fades.insert(id, Fade{completed, rest, nullptr});
        return rest;
    }
    if (it->completed == completed)
        return it->opacity;
    it->completed = completed;
    if (!Navigator::animationsEnabled()) {
        // A fade still running would overwrite the opacity with its next value. As stop() emits no
        // finished(), the cleanup that handler does is repeated here.
        if (it->animation) {
            it->animation->stop();
            it->animation->deleteLater();
            it->animation = nullptr;
        }
        it->opacity = rest;
        return rest;
    }
    if (!it->animation) {
        it->animation = new QVariantAnimation(this);
        it->animation->setDuration(int(GoalsTheme::Motion::completedFade.count()));
        it->animation->setEasingCurve(QEasingCurve::InOutQuad);
        connect(it->animation, &QVariantAnimation::valueChanged, this, [this, id](const QVariant& value) {
            m_fades[id].opacity = value.toDouble();
            emit changed();
        });
        connect(it->animation, &QVariantAnimation::finished, this, [this, id] {
            // As the bars: an idle card keeps no timer.
            Fade& fade = m_fades[id];
            // Uses the state stored now, not the one at creation, because a reopened goal reuses
            // the same animation in the other direction.
            fade.opacity = fade.completed ? GoalsTheme::Motion::completedOpacity : 1.0;
            fade.animation->deleteLater();
            fade.animation = nullptr;
            emit changed();
        });
    }
    // A quick reopen turns back from where the fade is.
    const double from = it->opacity;
    QVariantAnimation* animation = it->animation;
    animation->stop();
    animation->setStartValue(from);
    animation->setEndValue(rest);
    animation->start();
    return m_fades.value(id).opacity;
}

QVariantAnimation* GoalCardMotion::fadeOf(const QString& id) const {
    return m_fades.value(id).animation;
}

void GoalCardMotion::setSwipe(const QString& id, double offset) {
    // swipe() gives 0 for a missing id, so a card back at rest needs no entry.
    if (offset == 0)
        m_swipes.remove(id);
    else
        m_swipes.insert(id, offset);
    emit changed();
}
