#pragma once

#include "client/auth_types.h"
#include "client/client.h"

#include <optional>
#include <stdexcept>

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

class EmailVerifier;

// A failure the account service raises itself. what() is its text form, "Exception: " followed by
// the fixed message; message() is the message alone.
class AuthException : public std::runtime_error {
public:
    explicit AuthException(const QString& message);

    const QString& message() const { return m_message; }
    QString toString() const;

private:
    QString m_message;
};

// The three currency columns written by Auth_Services::updateCurrency, by name.
struct CurrencyUpdate {
    QString code;
    QString locale;
    QString symbol;
};

// The account service: sign-up, sign-in and sign-out against the backend authentication, the
// account columns of the user's `users` row, the two workspaces, and the address check through a
// temporary account of the mail verification vendor. It keeps no state: every call reads the
// backend client's session and the verifier's current user at that moment.
class Auth_Services {
public:
    static inline const QString signupFailedMessage = QStringLiteral("Signup failed — please try again.");
    static inline const QString loginFailedMessage =
        QStringLiteral("Login failed — invalid email or password.");
    static inline const QString passwordUpdateFailedMessage = QStringLiteral("Password update failed.");
    static inline const QString notLoggedInMessage = QStringLiteral("Not logged in.");
    // An update that reached no `users` row (the account has none): nothing was kept.
    static inline const QString noProfileMessage = QStringLiteral("No profile found for this account.");
    static inline const QString deletionNotRecordedMessage =
        QStringLiteral("The deletion request could not be recorded.");
    static inline const QString noPendingVerificationMessage =
        QStringLiteral("No pending verification found.");
    // The auth layer's refusal of a sign-in whose address is not verified yet.
    static inline const QString emailNotConfirmedMessage = QStringLiteral("Email not confirmed");

    // A null verifier means the process-wide one (emailVerifier()), looked up at the first call
    // that needs it: opening its store at construction would put it on the path to the first screen.
    explicit Auth_Services(Client& client = supabase(), EmailVerifier* verifier = nullptr);

    // Backend sign-up with the user metadata {"name": name}. A response without a user fails
    // with signupFailedMessage; the backend's own refusals (a taken address) pass unchanged.
    QCoro::Task<AuthResponse> signup(QString email, QString password, QString name);
    // Password sign-in; the client then holds the new session. Texts are sent unchanged. When the
    // backend knows no such account, a sign-up the verifier holds for the address and password
    // answers instead: emailNotConfirmedMessage before its link was followed; after, its account.
    QCoro::Task<AuthResponse> signinn(QString email, QString password);
    // Ends the backend session; navigates nowhere.
    QCoro::Task<void> signout();
    // The signed-in user's `users.name`; none without a row or a name. Fails signed out.
    QCoro::Task<std::optional<QString>> getName();
    // name, email, phone, currency_code, currency_symbol, currency_locale and language of the user's row;
    // none signed out (no request is sent) or without a row.
    QCoro::Task<std::optional<QJsonObject>> getProfile();
    // The session user's address, without a request; none signed out.
    std::optional<QString> getEmail() const;
    // The updates below fail with notLoggedInMessage signed out (nothing is sent) and with
    // noProfileMessage when no row changed.
    // Writes `users.name` trimmed.
    QCoro::Task<void> updateName(QString name);
    // Writes `users.name` and `users.phone`, both trimmed, in one request.
    QCoro::Task<void> updateProfile(QString name, QString phone);
    QCoro::Task<void> updateLanguage(QString languageCode);
    // Writes the three currency columns in one request.
    QCoro::Task<void> updateCurrency(CurrencyUpdate currency);
    // Whether `password` is the signed-in user's, checked for the session's own account: the session
    // stays and no sign-in event is sent. False signed out; a refused check is false, not a failure.
    QCoro::Task<bool> verifyPassword(QString password);
    // Records the signed-in user's request to delete the account; it is kept once this returns.
    // Fails with notLoggedInMessage signed out, deletionNotRecordedMessage when no row was stored.
    QCoro::Task<void> requestAccountDeletion();
    // Sets the auth user's password; a response without a user fails with passwordUpdateFailedMessage.
    QCoro::Task<void> updatePassword(QString newPassword);

    // Upserts the signed-in user's "personal" and "business" workspaces in one request (conflict key
    // "user_id,type": existing rows keep id and creation time, names are written again). Signed out
    // it sends nothing.
    QCoro::Task<void> ensureWorkspaces();

    // Creates the temporary verification account (replacing a current one of the same address)
    // and sends it the verification message. Vendor refusals reach the caller unchanged. `name` is
    // the account's display name, for a verifier that makes the account when its link is followed.
    QCoro::Task<void> startFirebaseEmailVerification(QString email, QString password, QString name = {});
    // Sends the message again; noPendingVerificationMessage without a current vendor user.
    QCoro::Task<void> resendFirebaseEmailVerification();
    // Reloads the current vendor user and gives its verified flag; false at once without one.
    QCoro::Task<bool> isFirebaseEmailVerified();
    // Deletes the current vendor user, if any; a failed deletion is ignored.
    QCoro::Task<void> cleanupFirebaseTempUser();

private:
    Client& client() const;
    // Updates the session user's `users` row; noProfileMessage when it changed none.
    QCoro::Task<void> updateOwnRow(QJsonObject values);
    EmailVerifier& verifier() const;
    // The verifier when one is installed (a sign-in may run without any).
    EmailVerifier* verifierIfAny() const;

    Client* m_client;
    EmailVerifier* m_verifier;
};
