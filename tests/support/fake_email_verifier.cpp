/*
 * Plays an account service from two pieces of state: m_current, the signed-in user, and accounts,
 * the addresses that still exist. createUser() fills both, deleteCurrentUser() clears them again,
 * and reloadCurrentUser() checks the first against the second. Once there is a user to act on, a
 * call is logged in `calls` before its scripted failure applies, so refused attempts show up there
 * too. The create failures are used up by one call, while failSend, failReload and failDelete hold
 * until the test resets them.
 */
#include "support/fake_email_verifier.h"

using namespace Qt::StringLiterals;

FakeEmailVerifier::FakeEmailVerifier(QObject* parent)
    : EmailVerifier(parent) {}

std::optional<VerifierUser> FakeEmailVerifier::currentUser() const {
    return m_current;
}

QCoro::Task<VerifierUser> FakeEmailVerifier::createUser(QString email, QString password,
                                                        QJsonObject metadata) {
    Q_UNUSED(password);
    Q_UNUSED(metadata);
    calls << u"create:"_s + email;
    // Checked first: with typeErrorWithoutAccount set as well, this call throws the code and the
    // next one throws the type error.
    if (!createErrorCode.isEmpty()) {
        const QString code = std::exchange(createErrorCode, QString());
        throw EmailVerifierError(code, u"The verifier refused: "_s + code);
    }
    if (std::exchange(typeErrorWithoutAccount, false))
        throw EmailVerifierTypeError(u"type 'int' is not a subtype of type 'Map'"_s);
    accounts << email;
    m_current = VerifierUser{email, false};
    if (std::exchange(typeErrorOnCreate, false))
        throw EmailVerifierTypeError(u"type 'Null' is not a subtype of type 'String'"_s);
    // GCC 12 moves from an lvalue that is not a local in co_return: return a copy.
    VerifierUser created = *m_current;
    co_return created;
}

QCoro::Task<void> FakeEmailVerifier::sendVerification() {
    if (!m_current)
        throw EmailVerifierError(u"no-current-user"_s, u"No current user."_s);
    calls << u"send:"_s + m_current->email;
    if (failSend)
        throw EmailVerifierError(u"too-many-requests"_s, u"Too many requests."_s);
    if (!messageLocation.isEmpty())
        emit messageWritten(messageLocation);
    co_return;
}

QCoro::Task<void> FakeEmailVerifier::reloadCurrentUser() {
    if (!m_current)
        co_return;
    calls << u"reload:"_s + m_current->email;
    if (failReload)
        throw EmailVerifierError(u"network-request-failed"_s, u"The network request failed."_s);
    // An address taken out of `accounts` signs the user out here, before the countdown below is
    // touched.
    if (!accounts.contains(m_current->email)) {
        m_current.reset();
        co_return;
    }
    // With 2 set, the first reload leaves 1 and the second reaches 0 and verifies. A reload that
    // failed above does not count.
    if (m_reloadsUntilVerified > 0 && --m_reloadsUntilVerified == 0)
        m_current->emailVerified = true;
}

QCoro::Task<void> FakeEmailVerifier::deleteCurrentUser() {
    if (!m_current)
        throw EmailVerifierError(u"no-current-user"_s, u"No current user."_s);
    calls << u"delete:"_s + m_current->email;
    if (failDelete)
        throw EmailVerifierError(u"requires-recent-login"_s, u"The deletion was refused."_s);
    accounts.removeOne(m_current->email);
    m_current.reset();
    co_return;
}

void FakeEmailVerifier::verifyAfterReloads(int reloads) {
    m_reloadsUntilVerified = reloads;
}

void FakeEmailVerifier::verifyCurrent() {
    if (m_current)
        m_current->emailVerified = true;
}

void FakeEmailVerifier::setCurrentUser(std::optional<VerifierUser> user) {
    m_current = std::move(user);
    // Listed here because the next reload would otherwise drop the user as deleted.
    if (m_current && !accounts.contains(m_current->email))
        accounts << m_current->email;
}
