#pragma once

#include "client/client.h"
#include "services/user_preferences.h"

#include <optional>

#include <QString>
#include <qcoro/qcorotask.h>

// Reads and writes the signed-in user's preferences in `users`. No call fails: reads fall back to
// the defaults or false and a save answers false, each failure with one debug line. A call reads
// the client only before its first wait, so it may outlive the service object.
class UserPreferencesService {
public:
    explicit UserPreferencesService(Client& client = supabase());

    // The signed-in user's preferences; the defaults when signed out (no request) or on any error.
    QCoro::Task<UserPreferences> fetch() const;
    // Upserts the seven columns with "id" = the user; false when signed out or on any error.
    QCoro::Task<bool> save(UserPreferences prefs) const;
    // The user's setup flag; false when signed out, null, or on any error.
    QCoro::Task<bool> isSetupComplete() const;

private:
    // The user id of the current session, none when signed out.
    std::optional<QString> uid() const;

    Client* m_client;
};
