/*
 * Turns account actions into calls on the backend client and the email verifier, and reports
 * unusable answers as AuthException with a fixed message. The user id is read from the session on
 * each call: requireUserId throws when signed out, while sessionUserId lets the caller finish
 * quietly. Profile, language and currency changes all end in updateOwnRow. Address verification
 * runs as start, optional resend, check and cleanup, and these steps share nothing but the
 * verifier's current user. Sign-in joins both sides, since an account unknown to the backend may
 * still be held by the verifier.
 */
#include "services/auth_services.h"

#include "client/backend_error.h"
#include "client/client.h"
#include "platform/verification/email_verifier.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// A session with an empty user id counts as signed out, so no query is ever filtered by an empty
// id.
std::optional<QString> sessionUserId(const Client& client) {
    const std::optional<AuthSession> session = client.auth().currentSession();
    if (!session || session->user.id.isEmpty())
        return std::nullopt;
    return session->user.id;
}

QString requireUserId(const Client& client) {
    std::optional<QString> id = sessionUserId(client);
    if (!id)
        throw AuthException(Auth_Services::notLoggedInMessage);
    return *id;
}

// Deletes the verifier's current account, keeping quiet when the deletion fails.
QCoro::Task<void> deleteQuietly(EmailVerifier& verifier) {
    // The await has to sit inside the try, because a failed task throws there. Callers can then go
    // on, for example to createUser, whether or not the deletion worked.
    try {
        co_await verifier.deleteCurrentUser();
    } catch (const std::exception&) {
        // A left-over temporary account does no harm: it expires by itself.
    }
}

} // namespace

// toStdString encodes as UTF-8, so the dash in signupFailedMessage survives in what().
AuthException::AuthException(const QString& message)
    : std::runtime_error(QString(u"Exception: "_s + message).toStdString())
    , m_message(message) {}

QString AuthException::toString() const {
    return u"Exception: "_s + m_message;
}

Auth_Services::Auth_Services(Client& client, EmailVerifier* verifier)
    : m_client(&client)
    , m_verifier(verifier) {}

Client& Auth_Services::client() const {
    return *m_client;
}

// For the steps that cannot go on without a verifier; a sign-in uses verifierIfAny() instead.
EmailVerifier& Auth_Services::verifier() const {
    return m_verifier ? *m_verifier : emailVerifier();
}

// Null tells signinn that no held sign-up can exist, and it then passes the backend's refusal on
// unchanged.
EmailVerifier* Auth_Services::verifierIfAny() const {
    if (m_verifier)
        return m_verifier;
    return hasEmailVerifier() ? &emailVerifier() : nullptr;
}

QCoro::Task<AuthResponse> Auth_Services::signup(QString email, QString password, QString name) {
    Client& backend = client();
    // Built before the co_await: GCC 12 mishandles initializer lists inside one.
    QJsonObject metadata{{u"name"_s, name}};
    AuthResponse response =
        co_await backend.auth().signUp(std::move(email), std::move(password), std::move(metadata));
    if (!response.user)
        throw AuthException(signupFailedMessage);
    co_return response;
}

QCoro::Task<AuthResponse> Auth_Services::signinn(QString email, QString password) {
    Client& backend = client();
    EmailVerifier* vendor = verifierIfAny();
    AuthResponse response;
    std::exception_ptr refusal;
    try {
        // Email and password are copied here, not moved: the held sign-up check and the second
        // attempt below still need them.
        response = co_await backend.auth().signInWithPassword(email, password);
    } catch (const BackendError& error) {
        // Only "no such account or password" can be a sign-up still held by the verifier.
        if (!vendor || error.message() != u"Invalid login credentials"_s)
            throw;
        // A catch block cannot contain co_await, so the refusal is kept and dealt with after the
        // handler.
        refusal = std::current_exception();
    }
    if (refusal) {
        HeldSignup held = HeldSignup::None;
        try {
            held = co_await vendor->settleHeldSignup(email, password);
        } catch (const std::exception&) {
            // The held sign-up cannot be read or completed: the backend's refusal stands.
        }
        if (held == HeldSignup::Unverified)
            throw BackendError(u"auth"_s, emailNotConfirmedMessage);
        // Covers None, which is also what `held` keeps when settleHeldSignup threw. The caller
        // then sees the original refusal, not the verifier's error.
        if (held != HeldSignup::AccountCreated)
            std::rethrow_exception(refusal);
        // Settling only reports that the account now exists; this second sign-in is what obtains
        // the session. If it fails, its own error reaches the caller.
        response = co_await backend.auth().signInWithPassword(std::move(email), std::move(password));
    }
    if (!response.user)
        throw AuthException(loginFailedMessage);
    co_return response;
}

QCoro::Task<void> Auth_Services::signout() {
    Client& backend = client();
    co_await backend.auth().signOut();
}

QCoro::Task<std::optional<QString>> Auth_Services::getName() {
    Client& backend = client();
    const QString uid = requireUserId(backend);
    const QJsonValue row = co_await backend.from(u"users"_s).select(u"name"_s).eq(u"id"_s, uid).maybeSingle();
    // A missing row needs no check of its own: toObject() of a non-object is an empty object,
    // whose "name" is undefined. That and a null name both give none, while an empty string is
    // returned as a name.
    const QJsonValue name = row.toObject().value(u"name"_s);
    if (!name.isString())
        co_return std::nullopt;
    co_return name.toString();
}

QCoro::Task<std::optional<QJsonObject>> Auth_Services::getProfile() {
    Client& backend = client();
    const std::optional<QString> uid = sessionUserId(backend);
    if (!uid)
        co_return std::nullopt;
    const QJsonValue row =
        co_await backend.from(u"users"_s)
            .select(u"name, email, phone, currency_code, currency_symbol, currency_locale, language"_s)
            .eq(u"id"_s, *uid)
            .maybeSingle();
    if (!row.isObject())
        co_return std::nullopt;
    co_return row.toObject();
}

std::optional<QString> Auth_Services::getEmail() const {
    const std::optional<AuthSession> session = client().auth().currentSession();
    if (!session || session->user.email.isEmpty())
        return std::nullopt;
    return session->user.email;
}

QCoro::Task<void> Auth_Services::updateOwnRow(QJsonObject values) {
    Client& backend = client();
    const QString uid = requireUserId(backend);
    // executeWithMeta is used for its affected count, which is the only sign that the filter
    // matched a row.
    const QueryResult result =
        co_await backend.from(u"users"_s).update(values).eq(u"id"_s, uid).executeWithMeta();
    // The store answers an update of no row without an error; the caller must not hear "saved".
    if (result.affected < 1)
        throw AuthException(noProfileMessage);
}

QCoro::Task<void> Auth_Services::updateName(QString name) {
    // Built before the wait: GCC 12 cannot keep an initializer list across it.
    const QJsonObject values{{u"name"_s, name.trimmed()}};
    co_await updateOwnRow(values);
}

QCoro::Task<void> Auth_Services::updateProfile(QString name, QString phone) {
    // Only the outer whitespace goes: "  Ada  " is stored as "Ada". A blank phone is written as an
    // empty string, so it clears the old number rather than leaving it.
    const QJsonObject values{{u"name"_s, name.trimmed()}, {u"phone"_s, phone.trimmed()}};
    co_await updateOwnRow(values);
}

QCoro::Task<void> Auth_Services::updateLanguage(QString languageCode) {
    const QJsonObject values{{u"language"_s, languageCode}};
    co_await updateOwnRow(values);
}

QCoro::Task<void> Auth_Services::updateCurrency(CurrencyUpdate currency) {
    const QJsonObject values{{u"currency_code"_s, currency.code},
                             {u"currency_symbol"_s, currency.symbol},
                             {u"currency_locale"_s, currency.locale}};
    co_await updateOwnRow(values);
}

QCoro::Task<bool> Auth_Services::verifyPassword(QString password) {
    Client& backend = client();
    if (!sessionUserId(backend))
        co_return false;
    co_return co_await backend.auth().verifyPassword(std::move(password));
}

QCoro::Task<void> Auth_Services::requestAccountDeletion() {
    Client& backend = client();
    const QString uid = requireUserId(backend);
    const QJsonObject row{{u"user_id"_s, uid}};
    const QueryResult result =
        co_await backend.from(u"account_deletion_requests"_s).insert(row).executeWithMeta();
    if (result.affected < 1)
        throw AuthException(deletionNotRecordedMessage);
}

QCoro::Task<void> Auth_Services::updatePassword(QString newPassword) {
    Client& backend = client();
    // The session is not looked at first, unlike in the row updates; an answer whose user has an
    // empty id counts as failure.
    const AuthUser user = co_await backend.auth().updatePassword(std::move(newPassword));
    if (user.id.isEmpty())
        throw AuthException(passwordUpdateFailedMessage);
}

QCoro::Task<void> Auth_Services::ensureWorkspaces() {
    Client& backend = client();
    const std::optional<QString> uid = sessionUserId(backend);
    if (!uid)
        co_return;
    // The rows share the user id and differ in type, so they never conflict with each other.
    // Repeated calls add no rows, but a personal workspace renamed to "Home" becomes "Personal"
    // again.
    const QJsonArray rows{
        QJsonObject{{u"user_id"_s, *uid}, {u"type"_s, u"personal"_s}, {u"name"_s, u"Personal"_s}},
        QJsonObject{{u"user_id"_s, *uid}, {u"type"_s, u"business"_s}, {u"name"_s, u"Business"_s}},
    };
    co_await backend.from(u"workspaces"_s).upsert(rows, u"user_id,type"_s).execute();
}

QCoro::Task<void> Auth_Services::startFirebaseEmailVerification(QString email, QString password,
                                                                QString name) {
    EmailVerifier& vendor = verifier();
    // Deletes before creating, and only for the same address. The comparison is exact, so an
    // address differing in letter case is left for createUser to handle.
    if (const std::optional<VerifierUser> current = vendor.currentUser(); current && current->email == email)
        co_await deleteQuietly(vendor);

    try {
        QJsonObject metadata{{u"name"_s, name}};
        // The email is copied because the handler below compares it with the current user; the
        // password is not needed again and is moved.
        co_await vendor.createUser(email, std::move(password), std::move(metadata));
    } catch (const EmailVerifierTypeError&) {
        // The answer could not be read, but the account may exist all the same.
        const std::optional<VerifierUser> current = vendor.currentUser();
        // A current user with this address shows that the creation took effect, so the message is
        // still sent. With none, or another address, the original error goes on to the caller.
        if (!current || current->email != email)
            throw;
    }
    // Takes no address: it acts on the verifier's current user, so it must follow a successful
    // creation.
    co_await vendor.sendVerification();
}

QCoro::Task<void> Auth_Services::resendFirebaseEmailVerification() {
    EmailVerifier& vendor = verifier();
    if (!vendor.currentUser())
        throw AuthException(noPendingVerificationMessage);
    co_await vendor.sendVerification();
}

QCoro::Task<bool> Auth_Services::isFirebaseEmailVerified() {
    EmailVerifier& vendor = verifier();
    if (!vendor.currentUser())
        co_return false;
    co_await vendor.reloadCurrentUser();
    // Read again after the reload, because the value tested above was a copy from before it. If
    // the reload left no current user, the answer is false.
    const std::optional<VerifierUser> current = vendor.currentUser();
    co_return current && current->emailVerified;
}

QCoro::Task<void> Auth_Services::cleanupFirebaseTempUser() {
    EmailVerifier& vendor = verifier();
    // Without a current user nothing is awaited, so repeated cleanup is harmless, also with a
    // verifier that refuses every deletion.
    if (vendor.currentUser())
        co_await deleteQuietly(vendor);
}
