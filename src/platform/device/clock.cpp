/*
 * Implements the clock interface on the real system: wall time from Qt, monotonic time from
 * steady_clock, and timers that wrap a QTimer.
 */
#include "platform/device/clock.h"

#include <QTimer>

namespace {

class SystemTimer final : public ClockTimer {
public:
    SystemTimer(Mode mode, QObject* parent)
        : ClockTimer(mode, parent)
        , m_timer(new QTimer(this)) {
        m_timer->setSingleShot(mode == Mode::SingleShot);
        // Qt's default coarse timers may be off by 5% of the interval.
        m_timer->setTimerType(Qt::PreciseTimer);
        connect(m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
    }

    void start(std::chrono::milliseconds interval) override {
        // Recorded before the start, so interval() already holds the new value when timeout()
        // fires.
        setInterval(interval);
        m_timer->start(interval);
    }
    void stop() override { m_timer->stop(); }
    bool isActive() const override { return m_timer->isActive(); }

private:
    // A child of this object, deleted along with it.
    QTimer* m_timer;
};

} // namespace

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

QDateTime SystemClock::nowUtc() const {
    return QDateTime::currentDateTimeUtc();
}

std::chrono::milliseconds SystemClock::monotonic() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

ClockTimer* SystemClock::createTimer(ClockTimer::Mode mode, QObject* parent) {
    return new SystemTimer(mode, parent);
}

Clock& systemClock() {
    // Built at the first call, so it can be used even while other statics are being initialized.
    static SystemClock clock;
    return clock;
}
