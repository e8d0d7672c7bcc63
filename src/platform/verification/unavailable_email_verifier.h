#pragma once

#include "platform/verification/email_verifier.h"

// Stands in when the verification store cannot be opened (a damaged file, a full disk): the rest of
// the application runs, and every sign-up step is refused with the one reason, which the sign-up
// screens show as they show any refusal.
class UnavailableEmailVerifier final : public EmailVerifier {
public:
    explicit UnavailableEmailVerifier(QString reason, QObject* parent = nullptr);

    const QString& reason() const { return m_reason; }

    std::optional<VerifierUser> currentUser() const override { return std::nullopt; }
    QCoro::Task<VerifierUser> createUser(QString email, QString password, QJsonObject metadata = {}) override;
    QCoro::Task<void> sendVerification() override;
    QCoro::Task<void> reloadCurrentUser() override;
    QCoro::Task<void> deleteCurrentUser() override;

private:
    [[noreturn]] void refuse() const;

    QString m_reason;
};
