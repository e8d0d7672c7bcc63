#pragma once

#include <chrono>

#include <QDateTime>
#include <QObject>

// A timer handed out by a Clock: a screen's pause, debounce, cooldown or poll. It runs on the
// clock's monotonic time, so a test clock fires it when the test moves time on.
class ClockTimer : public QObject {
    Q_OBJECT

public:
    enum class Mode { Repeating, SingleShot };

    ClockTimer(Mode mode, QObject* parent)
        : QObject(parent)
        , m_mode(mode) {}
    ~ClockTimer() override = default;

    // (Re)starts: the first timeout comes one interval from now.
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    Mode mode() const { return m_mode; }
    // The interval of the last start.
    std::chrono::milliseconds interval() const { return m_interval; }

signals:
    void timeout();

protected:
    void setInterval(std::chrono::milliseconds interval) { m_interval = interval; }

private:
    Mode m_mode;
    std::chrono::milliseconds m_interval{0};
};

// Where "now" and timers come from. Product code reads the process-wide systemClock() unless it is
// handed another; tests hand in a manual clock they move by hand instead of sleeping.
class Clock {
public:
    virtual ~Clock() = default;

    // The wall clock, in the device's local time.
    virtual QDateTime now() const = 0;
    // The same instant in UTC. A clock that can read UTC directly says so: every store request asks
    // for it, and a local reading costs a look at the system's zone.
    virtual QDateTime nowUtc() const { return now().toUTC(); }
    // A monotonic reading from an arbitrary start, for rate limits and caches: changing the wall
    // clock neither lifts nor stretches a wait measured on it.
    virtual std::chrono::milliseconds monotonic() const = 0;

    // A stopped timer owned by `parent`.
    virtual ClockTimer* createTimer(ClockTimer::Mode mode, QObject* parent) = 0;
};

// The system's clocks and QTimers.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    QDateTime nowUtc() const override;
    std::chrono::milliseconds monotonic() const override;
    ClockTimer* createTimer(ClockTimer::Mode mode, QObject* parent) override;
};

// The process-wide system clock: the default of everything that takes a Clock.
Clock& systemClock();
