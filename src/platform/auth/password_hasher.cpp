/*
 * Makes and checks Argon2id password strings through libsodium. The constructor picks the limits
 * and starts the library, so every finished object can hash at once. Each string carries its own
 * salt and limits, which lets verify() check it whatever cost the object has. Failing to start or
 * to hash throws BackendError; a failed check is just false.
 */
#include "platform/auth/password_hasher.h"

#include "client/backend_error.h"

#include <sodium.h>

using namespace Qt::StringLiterals;

PasswordHasher::PasswordHasher(Cost cost)
    : m_cost(cost)
    , m_opsLimit(cost == Cost::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN)
    , m_memLimit(cost == Cost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE
                                           : crypto_pwhash_MEMLIMIT_MIN) {
    initialize();
}

void PasswordHasher::initialize() {
    // A function-local static runs sodium_init() exactly once, even when threads race here.
    static const int status = sodium_init();
    // sodium_init() answers 1 when the library is already running, so only a negative status is a
    // failure. The status is kept, so later calls throw again without retrying.
    if (status < 0)
        throw BackendError(u"XX000"_s, u"The cryptography library could not start."_s);
}

QByteArray PasswordHasher::hash(const QByteArray& password) const {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.constData(), static_cast<unsigned long long>(password.size()),
                              m_opsLimit, m_memLimit, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw BackendError(u"XX000"_s, u"Could not hash the password."_s);
    // Copies up to the first NUL and drops the rest of the buffer, so the result is always shorter
    // than crypto_pwhash_STRBYTES, as verify() demands.
    return QByteArray(out);
}

bool PasswordHasher::verify(const QByteArray& hash, const QByteArray& password) const {
    if (hash.isEmpty() || std::size_t(hash.size()) >= crypto_pwhash_STRBYTES)
        return false;
    // The stored text must be NUL-terminated for libsodium; QByteArray guarantees it.
    return crypto_pwhash_str_verify(hash.constData(), password.constData(),
                                    static_cast<unsigned long long>(password.size())) == 0;
}

bool PasswordHasher::needsRehash(const QByteArray& hash) const {
    // The test cost never weakens a hash made at the real one.
    if (m_cost == Cost::Minimal)
        return false;
    // Also true for text libsodium cannot parse, since it then answers -1.
    return crypto_pwhash_str_needs_rehash(hash.constData(), m_opsLimit, m_memLimit) != 0;
}

void PasswordHasher::verifyNothing(const QByteArray& password) const {
    static const QByteArray interactive = PasswordHasher(Cost::Interactive).hash("no account here");
    static const QByteArray minimal = PasswordHasher(Cost::Minimal).hash("no account here");
    // The limits inside the string set the time spent, so the string must match this object's
    // cost. The result is dropped on purpose.
    verify(m_cost == Cost::Interactive ? interactive : minimal, password);
}
