/*
 * Drives the entrance of a screen and the glow that pulses on it, and provides a frame that
 * applies such motion to a widget. EntranceAnimations keeps linear progress values, signals each
 * change, and applies the easing when a listener reads a getter. The glow is moved by a timer
 * instead of running as an animation, so it can pause while the window is not exposed and go on
 * from the same point. EntranceFrame turns an opacity and an offset into an effect and a position
 * for its content.
 */
#include "Authentication/entrance_animations.h"

#include "Authentication/auth_theme.h"
#include "platform/ui/navigator.h"

#include <algorithm>
#include <cmath>

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QTimer>
#include <QVariantAnimation>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// Progress runs linearly from 0 to 1, because the getters apply the easing. Setting a curve here
// as well would ease the values twice.
QVariantAnimation* controller(QObject* parent, std::chrono::milliseconds duration) {
    auto* animation = new QVariantAnimation(parent);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(int(duration.count()));
    return animation;
}

double valueOf(const QVariantAnimation* animation) {
    return animation->currentValue().toDouble();
}

double eased(QEasingCurve::Type type, double t) {
    return QEasingCurve(type).valueForProgress(t);
}

double lerp(double from, double to, double t) {
    return from + (to - from) * t;
}

} // namespace

EntranceAnimations::EntranceAnimations(QWidget* screen)
    : QObject(screen)
    , m_screen(screen)
    , m_fadeCtrl(controller(this, AuthTheme::fadeDuration))
    , m_logoCtrl(controller(this, AuthTheme::logoDuration))
    , m_formCtrl(controller(this, AuthTheme::formDuration))
    , m_glowCtrl(controller(this, 2 * AuthTheme::glowHalfCycle))
    , m_glowTimer(new QTimer(this)) {
    connect(m_fadeCtrl, &QVariantAnimation::valueChanged, this, &EntranceAnimations::fadeChanged);
    connect(m_logoCtrl, &QVariantAnimation::valueChanged, this, &EntranceAnimations::logoChanged);
    connect(m_formCtrl, &QVariantAnimation::valueChanged, this, &EntranceAnimations::formChanged);
    connect(m_glowCtrl, &QVariantAnimation::valueChanged, this, &EntranceAnimations::glowChanged);
    // Forward and back in one curve; the timer sets its time.
    m_glowCtrl->setObjectName(u"glowAnimation"_s);
    // The value climbs to 1 at half time and falls back to 0 at the end, so the jump from the end
    // of a cycle to its start is not visible.
    m_glowCtrl->setKeyValueAt(0.5, 1.0);
    m_glowCtrl->setEndValue(0.0);
    m_glowTimer->setObjectName(u"glowTimer"_s);
    m_glowTimer->setInterval(AuthTheme::glowFrameInterval);
    connect(m_glowTimer, &QTimer::timeout, this, &EntranceAnimations::glowTick);
}

EntranceAnimations::~EntranceAnimations() = default;

void EntranceAnimations::start() {
    if (!Navigator::animationsEnabled()) {
        for (QVariantAnimation* animation : {m_fadeCtrl, m_logoCtrl, m_formCtrl}) {
            animation->setCurrentTime(animation->duration());
        }
        // A quarter of the full cycle gives the value 0.5, so the still glow rests midway between
        // glowFrom and glowTo.
        m_glowCtrl->setCurrentTime(int(AuthTheme::glowHalfCycle.count()) / 2);
        m_glowWanted = false;
        // valueChanged comes only when a value differs. Emitting here makes listeners read the
        // final state even if nothing moved.
        emit fadeChanged();
        emit logoChanged();
        emit formChanged();
        emit glowChanged();
        return;
    }
    m_fadeCtrl->start();
    // With this object as context, a delayed start is dropped if the object is destroyed first.
    QTimer::singleShot(AuthTheme::logoDelay, this, [this] { m_logoCtrl->start(); });
    QTimer::singleShot(AuthTheme::formDelay, this, [this] { m_formCtrl->start(); });
    if (m_glowWanted) {
        resumeGlow();
    }
}

void EntranceAnimations::setGlowRunning(bool running) {
    if (!Navigator::animationsEnabled()) {
        return;
    }
    // Remembers the wish separately from the timer, so that a pause caused by a hidden window can
    // be told from one that was asked for.
    m_glowWanted = running;
    if (running) {
        resumeGlow();
    } else {
        pauseGlow();
    }
}

bool EntranceAnimations::isGlowRunning() const {
    return m_glowTimer->isActive();
}

void EntranceAnimations::glowTick() {
    if (!windowExposed()) {
        // Minimised or covered: nothing of the glow is seen. The window's next exposure resumes it.
        pauseGlow();
        if (QWindow* window = m_screen ? m_screen->window()->windowHandle() : nullptr) {
            m_watchedWindow = window;
            window->installEventFilter(this);
        }
        return;
    }
    const qint64 cycle = m_glowCtrl->duration();
    // The position comes from elapsed time, not from counted ticks, so late ticks do not slow the
    // glow. With a cycle of 4000 ms, a phase of 3000 and 1500 elapsed, the result is 500.
    m_glowCtrl->setCurrentTime(int((m_glowPhase + m_glowClock.elapsed()) % cycle));
}

void EntranceAnimations::pauseGlow() {
    if (m_glowTimer->isActive()) {
        m_glowTimer->stop();
        // Keeps the position last shown; resumeGlow restarts the clock from zero and glowTick adds
        // this phase to it.
        m_glowPhase = m_glowCtrl->currentTime();
    }
}

void EntranceAnimations::resumeGlow() {
    // Restarting the clock of a running glow would throw it back to the stored phase, so a
    // repeated call does nothing.
    if (!m_glowTimer->isActive()) {
        m_glowClock.start();
        m_glowTimer->start();
    }
}

bool EntranceAnimations::windowExposed() const {
    const QWindow* window = m_screen ? m_screen->window()->windowHandle() : nullptr;
    return window && window->isExposed();
}

bool EntranceAnimations::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watchedWindow && event->type() == QEvent::Expose) {
        // The flag is set before the event is sent.
        if (static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            m_watchedWindow = nullptr;
            // The glow may have been switched off while the window was hidden; then only the
            // filter is removed.
            if (m_glowWanted) {
                resumeGlow();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

double EntranceAnimations::fade() const {
    return eased(QEasingCurve::OutCubic, valueOf(m_fadeCtrl));
}

double EntranceAnimations::slide() const {
    return lerp(AuthTheme::fadeSlideFrom, 0.0, eased(QEasingCurve::OutCubic, valueOf(m_fadeCtrl)));
}

// The elastic curve overshoots before it settles, so the scale can briefly exceed 1.0 and the
// drawing needs room for that.
double EntranceAnimations::logoScale() const {
    QEasingCurve elastic(QEasingCurve::OutElastic);
    elastic.setPeriod(0.4);
    elastic.setAmplitude(1.0);
    return lerp(AuthTheme::logoScaleFrom, 1.0, elastic.valueForProgress(valueOf(m_logoCtrl)));
}

double EntranceAnimations::formFade() const {
    return eased(QEasingCurve::OutCubic, valueOf(m_formCtrl));
}

double EntranceAnimations::formSlide() const {
    return lerp(AuthTheme::formSlideFrom, 0.0, eased(QEasingCurve::OutCubic, valueOf(m_formCtrl)));
}

double EntranceAnimations::glow() const {
    return lerp(AuthTheme::glowFrom, AuthTheme::glowTo, eased(QEasingCurve::InOutSine, valueOf(m_glowCtrl)));
}

// Takes the content as its child and copies its size policy and limits once; later changes to
// those on the content are not followed.
EntranceFrame::EntranceFrame(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_effect(new QGraphicsOpacityEffect(this)) {
    m_content->setParent(this);
    setGraphicsEffect(m_effect);
    setSizePolicy(m_content->sizePolicy());
    setMinimumSize(m_content->minimumSize());
    setMaximumSize(m_content->maximumSize());
    setState(1.0, 0.0);
}

void EntranceFrame::setPreferredWidth(int width) {
    m_preferredWidth = width;
    updateGeometry();
}

void EntranceFrame::setState(double opacity, double offsetFraction) {
    // A finished fade draws directly: an opacity effect renders through an off-screen image.
    m_effect->setEnabled(opacity < 0.999);
    m_effect->setOpacity(opacity);
    // qFuzzyCompare is relative and does not work against 0, the resting offset, so both sides are
    // shifted by 1.
    if (!qFuzzyCompare(1.0 + m_offset, 1.0 + offsetFraction)) {
        m_offset = offsetFraction;
        place();
    }
}

QSize EntranceFrame::sizeHint() const {
    QSize hint = m_content->sizeHint();
    // The width is settled first, because the height of wrapping content depends on it. The
    // preferred width can only widen the hint.
    hint.setWidth(std::max(hint.width(), m_preferredWidth));
    if (m_content->hasHeightForWidth()) {
        hint.setHeight(m_content->heightForWidth(hint.width()));
    }
    return hint;
}

QSize EntranceFrame::minimumSizeHint() const {
    return m_content->minimumSizeHint();
}

bool EntranceFrame::hasHeightForWidth() const {
    return m_content->hasHeightForWidth();
}

int EntranceFrame::heightForWidth(int width) const {
    return m_content->heightForWidth(width);
}

bool EntranceFrame::event(QEvent* event) {
    // The content has no layout around it: pass its size changes on.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void EntranceFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The offset is a fraction of the height, so a new size needs a new position.
    place();
}

void EntranceFrame::place() {
    // An offset of 0.1 in a frame 200 pixels high moves the content down by 20. It keeps the
    // frame's full size, and what passes the edge is clipped.
    const int dy = int(std::lround(m_offset * height()));
    m_content->setGeometry(0, dy, width(), height());
}
