#pragma once

#include "platform/auth/session_vault.h"

#include <QString>

// The session in one JSON file readable only by its owner (0600), replaced atomically, so a crash
// mid-write leaves the previous session and no other local user ever reads the tokens.
class FileSessionVault : public SessionVault {
public:
    explicit FileSessionVault(QString path);

    QCoro::Task<std::optional<AuthSession>> load() override;
    QCoro::Task<bool> save(AuthSession session) override;
    QCoro::Task<void> clear() override;

    // The same, without a coroutine (the keychain vault falls back to these).
    std::optional<AuthSession> loadNow() const;
    bool saveNow(const AuthSession& session) const;
    void clearNow() const;

    const QString& path() const { return m_path; }

private:
    QString m_path;
};
