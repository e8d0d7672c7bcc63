#pragma once

#include <memory>
#include <optional>
#include <stdexcept>

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

// The e-mail address check that comes before every sign-up: a temporary account at a mail
// verification vendor that receives the verification message and reports whether its link was
// followed. The vendor keeps one current user per process.

// The vendor's current user as this device last saw it.
struct VerifierUser {
    QString email;
    bool emailVerified = false;
    // The verifier made the backend account itself when the link was followed (a verifier that
    // holds the sign-up does); the waiting page then has nothing left to create.
    bool accountCreated = false;
};

// What a verifier knows of a sign-up it holds for an address, asked when a sign-in was refused.
enum class HeldSignup {
    None,           // none held for the address, or the password is not its
    Unverified,     // held, its link not followed yet
    AccountCreated, // its link was followed: the account exists now
};

// A refusal of the vendor. `code` is the vendor's error code ("invalid-email", "weak-password",
// "email-already-in-use", "too-many-requests", "no-current-user", "internal-error"...);
// what() and message() give a text a screen can show.
class EmailVerifierError : public std::runtime_error {
public:
    EmailVerifierError(QString code, QString message);

    const QString& code() const { return m_code; }
    const QString& message() const { return m_message; }

private:
    QString m_code;
    QString m_message;
};

// The vendor's answer held a value of an unexpected type. Unlike EmailVerifierError, the account
// may have been created all the same; the caller looks at the current user to find out.
class EmailVerifierTypeError : public std::runtime_error {
public:
    explicit EmailVerifierTypeError(const QString& message);
};

class EmailVerifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~EmailVerifier() override = default;

    // The current user, read without a request; none when there is none.
    virtual std::optional<VerifierUser> currentUser() const = 0;
    // Creates an e-mail/password account, which becomes the current user. `metadata` is the user
    // metadata of the backend account the sign-up leads to. Throws EmailVerifierError (or
    // EmailVerifierTypeError when the answer cannot be read).
    virtual QCoro::Task<VerifierUser> createUser(QString email, QString password,
                                                 QJsonObject metadata = {}) = 0;
    // Sends the current user a message with the verification link. Throws EmailVerifierError
    // ("no-current-user" without one).
    virtual QCoro::Task<void> sendVerification() = 0;
    // Reads the current user again, so currentUser() shows a verification done elsewhere.
    // The current user becomes none when its account no longer exists.
    virtual QCoro::Task<void> reloadCurrentUser() = 0;
    // Deletes the current user's account; the current user becomes none. Throws EmailVerifierError.
    virtual QCoro::Task<void> deleteCurrentUser() = 0;

    // Where the last message was written, when this verifier writes messages to a folder instead of
    // mailing them; empty when messages travel as real mail (or none was written yet).
    virtual QString lastMessageLocation() const { return {}; }

    // For a sign-in the backend refused: whether this verifier holds a sign-up for `email` with this
    // password. A held sign-up whose link was followed but whose account could not be made then
    // (no backend in the process that applied the link) gets its account now. None by default.
    virtual QCoro::Task<HeldSignup> settleHeldSignup(QString email, QString password);

signals:
    // A verification message was written to a file (folder delivery only).
    void messageWritten(const QString& path);
};

// The verifier the process uses, installed at start-up (tests install their own).
// Calling it before installEmailVerifier() is a programming error.
EmailVerifier& emailVerifier();
void installEmailVerifier(std::unique_ptr<EmailVerifier> verifier);
bool hasEmailVerifier();
