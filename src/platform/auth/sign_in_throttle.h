#pragma once

#include "platform/device/clock.h"

#include <chrono>

#include <QHash>
#include <QString>

// Slows down repeated wrong passwords for one address: after `freeAttempts` failures each further
// attempt waits 1, 2, 4 … seconds (at most `maxWait`) before it is even checked. A success, or a
// quiet `forgetAfter`, starts the address over. Runs on a monotonic clock, so changing the wall
// clock neither lifts nor stretches a wait. Used from one thread.
class SignInThrottle {
public:
    static constexpr int freeAttempts = 5;
    static constexpr std::chrono::seconds maxWait{60};
    static constexpr std::chrono::minutes forgetAfter{15};

    explicit SignInThrottle(const Clock& clock);

    // Whole seconds (rounded up) before `address` may try again; 0 when it may try now.
    int secondsToWait(const QString& address) const;
    void recordFailure(const QString& address);
    void recordSuccess(const QString& address);

private:
    struct Entry {
        int failures = 0;
        std::chrono::milliseconds lastFailure{0};
        std::chrono::milliseconds lockedUntil{0};
    };
    void prune(std::chrono::milliseconds now);

    const Clock& m_clock;
    QHash<QString, Entry> m_entries;
};
