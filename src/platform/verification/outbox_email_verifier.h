#pragma once

#include "platform/device/clock.h"
#include "platform/verification/email_verifier.h"

#include <chrono>
#include <functional>
#include <memory>

#include <QDateTime>
#include <QUrl>

// The verifier of an installation without a mail vendor. Pending verifications live in a small
// SQLite file of the data folder (several processes may use it at once); a verification message
// is an .eml file in `<dataDir>/outbox/` (0600) with a link `<scheme>://verify-email?token=…`.
// Only the SHA-256 of a token is stored, never the password; following the link (presentLink)
// is the only way an address becomes verified. A pending record expires, and a new attempt for
// the same address replaces the old one, so an abandoned attempt never locks an address out.
// With `createAccount` set, the record also holds the sign-up (an Argon2id hash of the password
// and the user metadata), and following the link makes the account, wherever the user is then:
// still on the waiting page, elsewhere in the application, or in a later run.
class OutboxEmailVerifier : public EmailVerifier {
    Q_OBJECT
public:
    struct Options {
        QString dataDir;
        // The application's own URL scheme, as the desktop file registers it.
        QString scheme = QStringLiteral("quenvar-tallyrow");
        // Whether a real account of the backend has this (normalised) address; none = never.
        std::function<QCoro::Task<bool>(QString email)> accountExists;
        // The wall clock of expiry and send limits; the system clock when null.
        Clock* clock = nullptr;
        // How long a pending record and a link stay good.
        std::chrono::seconds pendingLifetime{24 * 3600};
        std::chrono::seconds linkLifetime{24 * 3600};
        // Messages per address within one hour.
        int maxSendsPerHour = 5;
        // Makes the confirmed backend account of a sign-up whose link was followed, from its
        // (normalised) address, password hash and user metadata; throws when it cannot. None:
        // sign-ups are not held, and the waiting page creates the account itself.
        std::function<QCoro::Task<void>(QString email, QByteArray passwordHash, QJsonObject metadata)>
            createAccount;
        // Cheap hashing of held passwords, for tests; the default is the accounts' own cost.
        bool fastHashing = false;
    };

    enum class LinkResult {
        Verified,
        // No record knows the token (wrong, used, replaced or deleted).
        Rejected,
        Expired,
        // Not a verification link of this application.
        NotALink,
    };

    // Opens or creates the record file. Throws BackendError when it cannot be opened.
    explicit OutboxEmailVerifier(Options options, QObject* parent = nullptr);
    ~OutboxEmailVerifier() override;

    std::optional<VerifierUser> currentUser() const override;
    QCoro::Task<VerifierUser> createUser(QString email, QString password, QJsonObject metadata = {}) override;
    QCoro::Task<void> sendVerification() override;
    QCoro::Task<void> reloadCurrentUser() override;
    QCoro::Task<void> deleteCurrentUser() override;
    QString lastMessageLocation() const override;
    QCoro::Task<HeldSignup> settleHeldSignup(QString email, QString password) override;

    // Marks the address of a valid, unexpired token verified; the token then stops working.
    QCoro::Task<LinkResult> presentLink(QUrl url);
    // Whether `url` has the shape of a verification link of `scheme` (the token is not checked).
    static bool isVerificationLink(const QUrl& url, const QString& scheme);

    QString storePath() const;
    QString outboxDir() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
