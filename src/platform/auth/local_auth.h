#pragma once

#include "client/auth.h"
#include "platform/auth/session_vault.h"
#include "platform/device/clock.h"
#include "platform/store/caller.h"

#include <chrono>
#include <memory>

#include <QDateTime>

class SqliteStore;
class StoreConnection;

// Accounts of the embedded store: e-mail/password with Argon2id hashes, user metadata, sessions with
// access and refresh tokens. Hashing runs on the store's worker thread, never on the UI thread. The
// tables (`auth_users`, `auth_sessions`) live beside the application's and are not part of its
// schema, so no client query reaches them. Only SHA-256 hashes of tokens are stored.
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
        // The wall clock of token expiry, the monotonic one of the sign-in throttle and the refresh
        // timer's; the system clock when null.
        Clock* clock = nullptr;
        // How often the refresh timer looks at the wall clock at most; it also wakes at the planned
        // refresh time. Short enough that a suspended machine refreshes soon after waking.
        std::chrono::milliseconds refreshCheckPeriod = std::chrono::seconds(30);
    };

    static constexpr std::chrono::seconds accessTokenLifetime{3600};
    static constexpr std::chrono::seconds refreshTokenLifetime{30 * 24 * 3600};
    // The access token is renewed this long before it runs out.
    static constexpr std::chrono::seconds refreshMargin{60};

    // Creates the account tables where missing. Throws BackendError.
    LocalAuth(SqliteStore& store, Options options, QObject* parent = nullptr);
    ~LocalAuth() override;

    // Validates, hashes, and creates the account with its `users` row in one transaction; the
    // address counts as confirmed at once and a session opens (SignedIn).
    QCoro::Task<AuthResponse> signUp(QString email, QString password, QJsonObject metadata) override;
    // The same error for an unknown address and a wrong password; slows down repeated failures.
    QCoro::Task<AuthResponse> signInWithPassword(QString email, QString password) override;
    // Always fails: providers need a hosted backend.
    QCoro::Task<void> signInWithOAuth(QString provider, QString redirectTo) override;
    QCoro::Task<AuthUser> updatePassword(QString newPassword) override;
    // Repeated failures slow down as sign-ins do, counted for the session's address.
    QCoro::Task<bool> verifyPassword(QString password) override;
    // Drops the user's sessions from the store and the device (SignedOut).
    QCoro::Task<void> signOut() override;
    // New access and refresh tokens; the old refresh token stops working (TokenRefreshed). A call
    // made while a refresh runs gets that refresh's outcome.
    QCoro::Task<AuthSession> refreshSession() override;
    // Before a request that carries the session's token: refreshes first when the access token has
    // run out or runs out within refreshMargin, or waits for the refresh under way, so the request
    // never goes out as nobody's. A failed refresh throws its error (code "auth"; an ended session
    // has signed out). Without a session there is nothing to do.
    QCoro::Task<void> ensureFreshSession();
    // Renews the session kept on the device when its refresh token still holds.
    QCoro::Task<void> restoreSession() override;
    std::optional<AuthSession> currentSession() const override;

    // Whether an account has this address (compared as sign-up stores it). The address check of a
    // sign-up asks here, because no query reaches the account tables.
    QCoro::Task<bool> accountExists(QString email);
    // Creates the confirmed account (and its `users` row) of a sign-up whose address was verified
    // after the sign-up screen was left: the password arrives only as its Argon2id hash. No session
    // opens; the new user signs in. Refuses a taken address as signUp() does.
    QCoro::Task<void> createVerifiedAccount(QString email, QByteArray passwordHash, QJsonObject metadata);

    // The caller of a store request made with `accessToken`, resolved on the worker thread.
    // An empty token gives an anonymous caller; an unknown or expired one throws BackendError
    // "PGRST301" ("Invalid JWT", "JWT expired").
    static Caller resolveCaller(StoreConnection& connection, const QString& accessToken,
                                const QString& communityAdminEmail, const QDateTime& now);
    // The caller of the signed-in user `userId` (for change events delivered later).
    static Caller callerForUser(StoreConnection& connection, const QString& userId,
                                const QString& communityAdminEmail);

    const QString& communityAdminEmail() const { return m_options.communityAdminEmail; }

private:
    struct Private;
    QCoro::Task<AuthSession> renew();
    QCoro::Task<void> refreshInBackground();

    Options m_options;
    std::unique_ptr<Private> d;
};
