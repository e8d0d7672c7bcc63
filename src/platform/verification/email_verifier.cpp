/*
 * Keeps the process's single verifier in a function-local static, which installing fills,
 * emailVerifier() dereferences and hasEmailVerifier() tests; the error types and the default
 * answer about held sign-ups sit beside it.
 */
#include "platform/verification/email_verifier.h"

#include <QtGlobal>

namespace {
std::unique_ptr<EmailVerifier>& installed() {
    static std::unique_ptr<EmailVerifier> verifier;
    return verifier;
}
} // namespace

EmailVerifierError::EmailVerifierError(QString code, QString message)
    : std::runtime_error(message.toStdString())
    , m_code(std::move(code))
    , m_message(std::move(message)) {}

EmailVerifierTypeError::EmailVerifierTypeError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

QCoro::Task<HeldSignup> EmailVerifier::settleHeldSignup(QString email, QString password) {
    Q_UNUSED(email);
    Q_UNUSED(password);
    co_return HeldSignup::None;
}

EmailVerifier& emailVerifier() {
    Q_ASSERT_X(installed(), "emailVerifier", "no verifier installed");
    return *installed();
}

void installEmailVerifier(std::unique_ptr<EmailVerifier> verifier) {
    // Replacing a verifier destroys the previous one, so references obtained from emailVerifier()
    // must not be kept across this call.
    installed() = std::move(verifier);
}

bool hasEmailVerifier() {
    return installed() != nullptr;
}
