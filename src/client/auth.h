#pragma once

#include "client/auth_types.h"

#include <QObject>
#include <qcoro/qcorotask.h>

// The backend's account service: e-mail/password accounts with metadata, OAuth, the current session
// and its events. Failures throw BackendError with code "auth" and a message a screen can show.
class Auth : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Auth() override = default;

    // Creates the account (and its `users` row); opens a session when no address confirmation is due.
    virtual QCoro::Task<AuthResponse> signUp(QString email, QString password, QJsonObject metadata) = 0;
    virtual QCoro::Task<AuthResponse> signInWithPassword(QString email, QString password) = 0;
    // Opens the provider's page in the browser; the session arrives through the return address.
    virtual QCoro::Task<void> signInWithOAuth(QString provider, QString redirectTo) = 0;
    virtual QCoro::Task<AuthUser> updatePassword(QString newPassword) = 0;
    // Whether `password` is the signed-in user's, checked against the session's own account. The
    // session stays as it is either way, and no auth event is sent; false when signed out.
    virtual QCoro::Task<bool> verifyPassword(QString password) = 0;
    virtual QCoro::Task<void> signOut() = 0;
    virtual QCoro::Task<AuthSession> refreshSession() = 0;
    // Reads the session kept on the device; emits InitialSession with it (or with none).
    virtual QCoro::Task<void> restoreSession() = 0;

    virtual std::optional<AuthSession> currentSession() const = 0;
    std::optional<AuthUser> currentUser() const;

signals:
    void authStateChanged(AuthChangeEvent event, const std::optional<AuthSession>& session);
};
