/*
 * Keeps one process-wide map from store and token hash to the caller behind it, guarded by one
 * mutex; entries leave by age on lookup, by token, by user, or together when the map is full.
 */
#include "platform/auth/caller_cache.h"

CallerCache& CallerCache::instance() {
    static CallerCache cache;
    return cache;
}

std::optional<CallerCache::Entry> CallerCache::find(const QString& store, const QString& tokenHash) {
    QMutexLocker lock(&m_mutex);
    const auto it = m_slots.constFind(keyOf(store, tokenHash));
    if (it == m_slots.cend())
        return std::nullopt;
    if (std::chrono::steady_clock::now() - it->storedAt >= timeToLive) {
        // Nothing sweeps the map in the background, so an entry that is too old goes when it is
        // next looked up.
        m_slots.erase(it);
        return std::nullopt;
    }
    return it->entry;
}

void CallerCache::insert(const QString& store, const QString& tokenHash, Entry entry) {
    QMutexLocker lock(&m_mutex);
    if (m_slots.size() >= maxEntries)
        m_slots.clear(); // every entry is cheap to look up again
    m_slots.insert(keyOf(store, tokenHash), Slot{std::move(entry), std::chrono::steady_clock::now()});
}

void CallerCache::removeToken(const QString& store, const QString& tokenHash) {
    QMutexLocker lock(&m_mutex);
    m_slots.remove(keyOf(store, tokenHash));
}

void CallerCache::removeUser(const QString& store, const QString& userId) {
    QMutexLocker lock(&m_mutex);
    // The newline closes the store name, so store "a" does not match the keys of store "ab".
    const QString prefix = store + u'\n';
    m_slots.removeIf(
        [&](const auto& it) { return it.key().startsWith(prefix) && it.value().entry.userId == userId; });
}
