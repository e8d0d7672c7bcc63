#pragma once

#include "platform/device/clock.h"

#include <functional>
#include <mutex>
#include <vector>

#include <QPointer>

// A clock the test moves by hand: the wall clock is set or advanced, and the timers it hands out
// fire only when time is advanced past their due time, in time order. No test sleeps on it.
class ManualClock final : public Clock {
public:
    // A timer of the manual clock; `starts()` counts (re)starts, so a test sees a debounce restart.
    class Timer final : public ClockTimer {
    public:
        Timer(ManualClock* clock, Mode mode, QObject* parent);

        void start(std::chrono::milliseconds interval) override;
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }

        int starts() const { return m_starts; }
        // Time left until it fires.
        std::chrono::milliseconds remaining() const;

    private:
        friend class ManualClock;
        ManualClock* m_clock;
        std::chrono::milliseconds m_due{0};
        bool m_active = false;
        int m_starts = 0;
    };

    // Starts at `wall` (local time); an invalid instant starts at the system's now.
    explicit ManualClock(QDateTime wall = {});

    QDateTime now() const override;
    std::chrono::milliseconds monotonic() const override;
    ClockTimer* createTimer(ClockTimer::Mode mode, QObject* parent) override;

    // Sets the wall clock only, as a user changing the system time would: timers and the
    // monotonic reading stay where they are.
    void setNow(const QDateTime& wall);

    // Moves both clocks on by `span`, firing every due timer on the way; `settle` runs after each
    // timeout, so the work it started can finish before the next one.
    void advance(std::chrono::milliseconds span, const std::function<void()>& settle = {});

    // The timers handed out so far that still exist, oldest first.
    std::vector<Timer*> timers() const;

private:
    mutable std::mutex m_mutex; // the wall clock may be read from a store worker
    QDateTime m_wall;
    std::chrono::milliseconds m_monotonic{0};
    std::vector<QPointer<Timer>> m_timers;
};
