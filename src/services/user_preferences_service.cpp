/*
 * Moves preferences between the signed-in user's `users` row and UserPreferences values. Each
 * operation takes the user id from the session first and answers at once when there is none;
 * otherwise it awaits a single request keyed by that id. Exceptions end inside the coroutine, so a
 * caller can't tell a failed read from a user who really has the default values.
 */
#include "services/user_preferences_service.h"

#include "client/client.h"

#include <exception>

#include <QDebug>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// A text column missing from this list would reach fromMap as absent and quietly take its default.
const QString kColumns =
    u"currency_code, currency_symbol, currency_locale, country, business_type, setup_complete, language"_s;

void logFailure(const QString& prefix, const std::exception& error) {
    qDebug().noquote() << prefix + QString::fromUtf8(error.what());
}

} // namespace

UserPreferencesService::UserPreferencesService(Client& client)
    : m_client(&client) {}

// A session whose user id is empty counts as signed out, so no request is ever keyed by "".
std::optional<QString> UserPreferencesService::uid() const {
    const std::optional<AuthSession> session = m_client->auth().currentSession();
    if (!session || session->user.id.isEmpty())
        return std::nullopt;
    return session->user.id;
}

QCoro::Task<UserPreferences> UserPreferencesService::fetch() const {
    const std::optional<QString> userId = uid();
    if (!userId)
        co_return UserPreferences::defaults();
    try {
        const QJsonValue row =
            co_await m_client->from(u"users"_s).select(kColumns).eq(u"id"_s, *userId).single();
        // toObject() would turn any other value into an empty object; the throw gives that case a
        // log line.
        if (!row.isObject())
            throw std::runtime_error("the users row is not an object");
        co_return UserPreferences::fromMap(row.toObject());
    } catch (const std::exception& error) {
        logFailure(u"UserPreferencesService.fetch: "_s, error);
    }
    co_return UserPreferences::defaults();
}

QCoro::Task<bool> UserPreferencesService::save(UserPreferences prefs) const {
    const std::optional<QString> userId = uid();
    if (!userId)
        co_return false;
    try {
        QJsonObject row = prefs.toMap();
        // toMap holds only the preferences, so the key is added here; as the conflict column it
        // makes a repeated save update the same row.
        row.insert(u"id"_s, *userId);
        co_await m_client->from(u"users"_s).upsert(row, u"id"_s).execute();
        co_return true;
    } catch (const std::exception& error) {
        logFailure(u"UserPreferencesService.save: "_s, error);
    }
    co_return false;
}

QCoro::Task<bool> UserPreferencesService::isSetupComplete() const {
    const std::optional<QString> userId = uid();
    if (!userId)
        co_return false;
    try {
        const QJsonValue row =
            co_await m_client->from(u"users"_s).select(u"setup_complete"_s).eq(u"id"_s, *userId).single();
        const QJsonValue flag = row.toObject().value(u"setup_complete"_s);
        if (flag.isNull() || flag.isUndefined())
            co_return false;
        // toBool() would read 1 or "true" as false without a trace, so a wrong type goes through
        // the log instead.
        if (!flag.isBool())
            throw std::invalid_argument("setup_complete: expected a boolean");
        co_return flag.toBool();
    } catch (const std::exception& error) {
        logFailure(u"UserPreferencesService.isSetupComplete: "_s, error);
    }
    co_return false;
}
