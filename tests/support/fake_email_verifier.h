#pragma once

#include "platform/verification/email_verifier.h"

#include <QStringList>

// A scriptable verifier for tests of the account service and the verification page. It keeps
// accounts in memory and records every call in `calls` ("create:<email>", "send:<email>",
// "reload:<email>", "delete:<email>").
class FakeEmailVerifier : public EmailVerifier {
    Q_OBJECT
public:
    explicit FakeEmailVerifier(QObject* parent = nullptr);

    std::optional<VerifierUser> currentUser() const override;
    QCoro::Task<VerifierUser> createUser(QString email, QString password, QJsonObject metadata = {}) override;
    QCoro::Task<void> sendVerification() override;
    QCoro::Task<void> reloadCurrentUser() override;
    QCoro::Task<void> deleteCurrentUser() override;
    QString lastMessageLocation() const override { return messageLocation; }

    // The current account turns verified at the N-th reload after this is set (1 = the next one);
    // 0 never.
    void verifyAfterReloads(int reloads);
    // Marks the current account verified now, as a click on the link would.
    void verifyCurrent();
    // Makes the current user the given address (an account created earlier, elsewhere).
    void setCurrentUser(std::optional<VerifierUser> user);

    // Scripted failures.
    bool failDelete = false;
    bool failReload = false;
    bool failSend = false;
    // The next createUser() creates the account but then throws EmailVerifierTypeError.
    bool typeErrorOnCreate = false;
    // The next createUser() throws EmailVerifierTypeError without creating anything.
    bool typeErrorWithoutAccount = false;
    // The next createUser() throws EmailVerifierError with this code (empty: none).
    QString createErrorCode;
    QString messageLocation;

    QStringList calls;
    // Addresses whose accounts still exist at the vendor (created and not deleted).
    QStringList accounts;

private:
    std::optional<VerifierUser> m_current;
    int m_reloadsUntilVerified = 0;
};
