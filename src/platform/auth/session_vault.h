#pragma once

#include "client/auth_types.h"

#include <optional>

#include <QByteArray>
#include <qcoro/qcorotask.h>

// Keeps the session on the device between runs. Asynchronous because a keychain answers over IPC;
// every call ends (implementations bound their waits).
class SessionVault {
public:
    virtual ~SessionVault() = default;
    virtual QCoro::Task<std::optional<AuthSession>> load() = 0;
    // Answers false when the session could not be kept.
    virtual QCoro::Task<bool> save(AuthSession session) = 0;
    virtual QCoro::Task<void> clear() = 0;

    // The stored form of a session (JSON), shared by the vaults.
    static QByteArray encode(const AuthSession& session);
    // None for anything that is not a complete stored session.
    static std::optional<AuthSession> decode(const QByteArray& data);
};
