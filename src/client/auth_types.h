#pragma once

#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

struct AuthUser {
    QString id;
    QString email;
    QJsonObject userMetadata;
    QDateTime emailConfirmedAt;
    QDateTime createdAt;
};

// Tokens live only in memory, in the keychain or in the 0600 session file; never in a log line.
struct AuthSession {
    QString accessToken;
    QString refreshToken;
    QDateTime expiresAt;
    AuthUser user;

    bool isExpired(const QDateTime& now) const { return !expiresAt.isValid() || now >= expiresAt; }
};

enum class AuthChangeEvent { InitialSession, SignedIn, SignedOut, TokenRefreshed, UserUpdated };

struct AuthResponse {
    std::optional<AuthSession> session;
    std::optional<AuthUser> user;
};

Q_DECLARE_METATYPE(AuthSession)
