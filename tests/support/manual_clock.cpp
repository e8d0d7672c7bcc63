/*
 * Keeps a wall time and a monotonic time that move together in advance(), while setNow() shifts
 * the wall time alone. Timers store their due time on the monotonic scale, and advance() steps
 * from one due time to the next, emitting timeouts itself. m_mutex guards the two readings, not
 * the timer list.
 */
#include "support/manual_clock.h"

#include <algorithm>

using namespace std::chrono;

ManualClock::Timer::Timer(ManualClock* clock, Mode mode, QObject* parent)
    : ClockTimer(mode, parent)
    , m_clock(clock) {}

void ManualClock::Timer::start(milliseconds interval) {
    setInterval(interval);
    m_due = m_clock->monotonic() + interval;
    m_active = true;
    ++m_starts;
}

milliseconds ManualClock::Timer::remaining() const {
    return m_active ? std::max(m_due - m_clock->monotonic(), milliseconds(0)) : milliseconds(0);
}

ManualClock::ManualClock(QDateTime wall)
    : m_wall(wall.isValid() ? std::move(wall) : QDateTime::currentDateTime()) {}

QDateTime ManualClock::now() const {
    const std::lock_guard lock(m_mutex);
    return m_wall;
}

milliseconds ManualClock::monotonic() const {
    const std::lock_guard lock(m_mutex);
    return m_monotonic;
}

ClockTimer* ManualClock::createTimer(ClockTimer::Mode mode, QObject* parent) {
    auto* timer = new Timer(this, mode, parent);
    m_timers.emplace_back(timer);
    return timer;
}

void ManualClock::setNow(const QDateTime& wall) {
    const std::lock_guard lock(m_mutex);
    m_wall = wall;
}

void ManualClock::advance(milliseconds span, const std::function<void()>& settle) {
    const milliseconds end = monotonic() + span;
    // Searches afresh each round, since a timeout may start, stop or delete timers. On equal due
    // times the timer created first wins. Advancing 250 ms over a new 100 ms repeating timer fires
    // at 100 and 200 and leaves it due at 300.
    for (;;) {
        Timer* next = nullptr;
        for (const QPointer<Timer>& timer : m_timers) {
            if (timer && timer->m_active && timer->m_due <= end && (!next || timer->m_due < next->m_due))
                next = timer;
        }
        if (!next)
            break;
        {
            // The lock ends before the timeout is emitted, because a slot that calls now() would
            // lock the same mutex again.
            const std::lock_guard lock(m_mutex);
            m_wall = m_wall.addMSecs((next->m_due - m_monotonic).count());
            m_monotonic = next->m_due;
        }
        // Updated before the signal, so a slot can restart the timer without being overwritten.
        // The 1 ms minimum keeps a repeating timer of interval 0 from looping forever.
        if (next->mode() == ClockTimer::Mode::SingleShot)
            next->m_active = false;
        else
            next->m_due += std::max(next->interval(), milliseconds(1));
        emit next->timeout();
        if (settle)
            settle();
    }
    const std::lock_guard lock(m_mutex);
    m_wall = m_wall.addMSecs((end - m_monotonic).count());
    m_monotonic = end;
}

std::vector<ManualClock::Timer*> ManualClock::timers() const {
    std::vector<Timer*> alive;
    for (const QPointer<Timer>& timer : m_timers) {
        if (timer)
            alive.push_back(timer);
    }
    return alive;
}
