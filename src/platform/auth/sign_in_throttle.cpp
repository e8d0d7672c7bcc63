#include "platform/auth/sign_in_throttle.h"

#include <algorithm>

#include <QList>

using namespace std::chrono;

namespace {
// Addresses kept before old entries are dropped, so a flood of made-up addresses stays bounded.
constexpr int maxEntries = 1000;
} // namespace

SignInThrottle::SignInThrottle(const Clock& clock)
    : m_clock(clock) {}

int SignInThrottle::secondsToWait(const QString& address) const {
    const auto it = m_entries.constFind(address);
    if (it == m_entries.cend())
        return 0;
    const milliseconds left = it->lockedUntil - m_clock.monotonic();
    if (left <= milliseconds::zero())
        return 0;
    return int((left.count() + 999) / 1000);
}

void SignInThrottle::recordFailure(const QString& address) {
    const milliseconds now = m_clock.monotonic();
    prune(now);
    Entry& entry = m_entries[address];
    if (entry.failures > 0 && now - entry.lastFailure >= forgetAfter)
        entry = Entry{};
    ++entry.failures;
    entry.lastFailure = now;
    if (entry.failures >= freeAttempts) {
        // 1 s after the last free attempt, doubling with each further failure.
        const int doublings = std::min(entry.failures - freeAttempts, 16);
        const milliseconds wait = std::min<milliseconds>(seconds(1) * (1LL << doublings), maxWait);
        entry.lockedUntil = now + wait;
    }
}

void SignInThrottle::recordSuccess(const QString& address) {
    m_entries.remove(address);
}

void SignInThrottle::prune(milliseconds now) {
    if (m_entries.size() < maxEntries)
        return;
    m_entries.removeIf([now](const auto& it) { return now - it.value().lastFailure >= forgetAfter; });
    if (m_entries.size() < maxEntries)
        return;
    // Still full of recent failures: drop the older half rather than lift every wait at once.
    QList<milliseconds> times;
    times.reserve(m_entries.size());
    for (const Entry& entry : std::as_const(m_entries))
        times.append(entry.lastFailure);
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    const milliseconds median = times.at(times.size() / 2);
    m_entries.removeIf([median](const auto& it) { return it.value().lastFailure < median; });
}
