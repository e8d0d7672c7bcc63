#pragma once

#include <chrono>
#include <optional>

#include <QHash>
#include <QMutex>
#include <QString>

// Who an access token belongs to, remembered for a few seconds: the caller is resolved on every
// store request, and the answer changes only at sign-in, refresh and sign-out (which drop their
// entries) or when an operator changes `users.is_admin` (seen within `timeToLive`). Keyed by the
// store file and the token's SHA-256, never the token. Safe to use from any thread.
class CallerCache {
public:
    struct Entry {
        QString userId;
        QString email;
        bool emailVerified = false;
        bool isAdmin = false;
        qint64 accessExpiresAt = 0; // microseconds since the epoch, UTC
    };

    static constexpr std::chrono::seconds timeToLive{5};
    static constexpr int maxEntries = 512;

    static CallerCache& instance();

    std::optional<Entry> find(const QString& store, const QString& tokenHash);
    void insert(const QString& store, const QString& tokenHash, Entry entry);
    void removeToken(const QString& store, const QString& tokenHash);
    void removeUser(const QString& store, const QString& userId);

private:
    struct Slot {
        Entry entry;
        std::chrono::steady_clock::time_point storedAt;
    };
    static QString keyOf(const QString& store, const QString& tokenHash) { return store + u'\n' + tokenHash; }

    QMutex m_mutex;
    QHash<QString, Slot> m_slots;
};
