#pragma once

#include <cstddef>

#include <QByteArray>

// Argon2id password (and PIN) hashes in libsodium's self-describing string form. Hashing is slow
// on purpose: call it on a worker thread, never on the UI thread.
class PasswordHasher {
public:
    enum class Cost {
        Interactive, // libsodium's interactive limits: the default for real accounts
        Minimal,     // the smallest limits, for tests (sanitizers make the real cost slow)
    };

    explicit PasswordHasher(Cost cost = Cost::Interactive);

    // Initializes libsodium once per process. Throws BackendError when it cannot start.
    static void initialize();

    // The hash of `password`. Throws BackendError when libsodium runs out of memory.
    QByteArray hash(const QByteArray& password) const;
    bool verify(const QByteArray& hash, const QByteArray& password) const;
    // Whether `hash` was made with other limits than this hasher's (never true for the minimal cost).
    bool needsRehash(const QByteArray& hash) const;
    // Spends the time of one verification, so an unknown address answers as slowly as a wrong password.
    void verifyNothing(const QByteArray& password) const;

private:
    Cost m_cost;
    unsigned long long m_opsLimit;
    std::size_t m_memLimit;
};
