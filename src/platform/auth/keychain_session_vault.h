#pragma once

#include "platform/auth/file_session_vault.h"

#include <chrono>

#include <QString>

namespace QKeychain {
class Job;
}

// The session in the desktop keychain (QtKeychain), under `service` and `key`. When the keychain
// does not answer — no secret service on the session bus, no D-Bus at all, a bus that does not
// answer, an error, or no reply within `timeout` — the 0600 file at `fallbackPath` keeps it
// instead. After one timeout the keychain is not asked again in this run, so a dead service costs
// one wait, not one per call. A marker beside the file (`<fallbackPath>.in-keychain`, no secret in
// it) says the keychain holds this data folder's session; without it the keychain is not asked,
// so a signed-out start never waits on it.
class KeychainSessionVault : public SessionVault {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{3000};

    KeychainSessionVault(QString service, QString fallbackPath,
                         std::chrono::milliseconds timeout = defaultTimeout,
                         QString key = QStringLiteral("session"));

    QCoro::Task<std::optional<AuthSession>> load() override;
    QCoro::Task<bool> save(AuthSession session) override;
    QCoro::Task<void> clear() override;

    // False once the keychain has failed to answer in time.
    bool keychainAnswers() const { return !m_keychainSilent; }

private:
    enum class Outcome { Done, NotFound, Failed };
    struct Answer {
        Outcome outcome = Outcome::Failed;
        QString text;
    };
    // Starts `job` and waits for it, at most m_timeout. Takes ownership of the job.
    QCoro::Task<Answer> run(QKeychain::Job* job);

    QString m_service;
    QString m_key;
    QString m_marker;
    FileSessionVault m_fallback;
    std::chrono::milliseconds m_timeout;
    bool m_keychainSilent = false;
};
