/*
 * Operations that would create, message or delete a pending account fail through refuse() with the
 * stored reason, while reloading succeeds because currentUser() is always empty.
 */
#include "platform/verification/unavailable_email_verifier.h"

using namespace Qt::StringLiterals;

UnavailableEmailVerifier::UnavailableEmailVerifier(QString reason, QObject* parent)
    : EmailVerifier(parent)
    , m_reason(std::move(reason)) {}

void UnavailableEmailVerifier::refuse() const {
    throw EmailVerifierError(u"internal-error"_s, m_reason);
}

QCoro::Task<VerifierUser> UnavailableEmailVerifier::createUser(QString, QString, QJsonObject) {
    // The throw happens inside a coroutine, so the caller meets it when awaiting the task.
    refuse();
    co_return VerifierUser{};
}

QCoro::Task<void> UnavailableEmailVerifier::sendVerification() {
    refuse();
    co_return;
}

QCoro::Task<void> UnavailableEmailVerifier::reloadCurrentUser() {
    // Nothing to read again: there is no current user.
    co_return;
}

QCoro::Task<void> UnavailableEmailVerifier::deleteCurrentUser() {
    refuse();
    co_return;
}
