#pragma once

#include "client/auth.h"
#include "platform/auth/session_vault.h"
#include "platform/store/caller.h"

#include <QDateTime>

#include <functional>
#include <memory>

class SqliteStore;
class StoreConnection;

// Accounts of the embedded store: e-mail/password with Argon2id hashes, user metadata, sessions with
// access and refresh tokens. Hashing runs on the store's worker thread, never on the UI thread.
class LocalAuth : public Auth {
    Q_OBJECT
public:
    struct Options {
        // Kept between runs (keychain or 0600 file); none keeps the session in memory only.
        std::unique_ptr<SessionVault> vault;
        // The installation's community administrator address (compared ignoring case and blanks).
        QString communityAdminEmail;
        // Cheap hashing for tests; the default is libsodium's interactive cost.
        bool fastHashing = false;
        std::function<QDateTime()> clock;
    };

    LocalAuth(SqliteStore& store, Options options, QObject* parent = nullptr);
    ~LocalAuth() override;

    QCoro::Task<AuthResponse> signUp(QString email, QString password, QJsonObject metadata) override;
    QCoro::Task<AuthResponse> signInWithPassword(QString email, QString password) override;
    QCoro::Task<void> signInWithOAuth(QString provider, QString redirectTo) override;
    QCoro::Task<AuthUser> updatePassword(QString newPassword) override;
    QCoro::Task<void> signOut() override;
    QCoro::Task<AuthSession> refreshSession() override;
    QCoro::Task<void> restoreSession() override;
    std::optional<AuthSession> currentSession() const override;

    // The caller of a store request made with `accessToken`, resolved on the worker thread.
    // An empty, unknown or expired token gives an anonymous caller.
    static Caller resolveCaller(StoreConnection& connection, const QString& accessToken,
                                const QString& communityAdminEmail, const QDateTime& now);
    // The caller of the signed-in user `userId` (for change events delivered later).
    static Caller callerForUser(StoreConnection& connection, const QString& userId,
                                const QString& communityAdminEmail);

    const QString& communityAdminEmail() const { return m_options.communityAdminEmail; }

private:
    struct Private;
    std::unique_ptr<Private> d;
    Options m_options;
};
