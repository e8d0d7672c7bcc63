/*
 * Converts a session to compact JSON and back. encode() and decode() must agree on every key, and
 * times pass through instant() and readInstant() as UTC text. Missing or mistyped fields read as
 * empty values, and decode() turns down the session only when a token or the user id is empty.
 */
#include "platform/auth/session_vault.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {
// An invalid time becomes JSON null, which readInstant() turns back into an invalid time, so an
// unset confirmation survives the round trip. 14:00 at UTC+2 is stored as 12:00:00.000Z.
QJsonValue instant(const QDateTime& time) {
    return time.isValid() ? QJsonValue(time.toUTC().toString(Qt::ISODateWithMs)) : QJsonValue();
}

QDateTime readInstant(const QJsonValue& value) {
    return value.isString() ? QDateTime::fromString(value.toString(), Qt::ISODateWithMs).toUTC()
                            : QDateTime();
}
} // namespace

QByteArray SessionVault::encode(const AuthSession& session) {
    const QJsonObject user{
        {u"id"_s, session.user.id},
        {u"email"_s, session.user.email},
        {u"user_metadata"_s, session.user.userMetadata},
        {u"email_confirmed_at"_s, instant(session.user.emailConfirmedAt)},
        {u"created_at"_s, instant(session.user.createdAt)},
    };
    const QJsonObject root{
        {u"version"_s, 1},
        {u"access_token"_s, session.accessToken},
        {u"refresh_token"_s, session.refreshToken},
        {u"expires_at"_s, instant(session.expiresAt)},
        {u"user"_s, user},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<AuthSession> SessionVault::decode(const QByteArray& data) {
    const QJsonDocument document = QJsonDocument::fromJson(data);
    // Empty, truncated or malformed data parses to a null document, so this one check covers those
    // as well as a top-level array.
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonObject user = root.value(u"user"_s).toObject();
    AuthSession session;
    session.accessToken = root.value(u"access_token"_s).toString();
    session.refreshToken = root.value(u"refresh_token"_s).toString();
    session.expiresAt = readInstant(root.value(u"expires_at"_s));
    session.user.id = user.value(u"id"_s).toString();
    session.user.email = user.value(u"email"_s).toString();
    session.user.userMetadata = user.value(u"user_metadata"_s).toObject();
    session.user.emailConfirmedAt = readInstant(user.value(u"email_confirmed_at"_s));
    session.user.createdAt = readInstant(user.value(u"created_at"_s));
    // The expiry is not judged here: a session whose access token has run out is still returned,
    // because its refresh token may renew it.
    if (session.accessToken.isEmpty() || session.refreshToken.isEmpty() || session.user.id.isEmpty())
        return std::nullopt;
    return session;
}
