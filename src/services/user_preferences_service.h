#pragma once

#include "services/user_preferences.h"

#include <optional>

#include <QString>
#include <qcoro/qcorotask.h>

// Reads and writes the signed-in user's preferences in `users`. No call fails: reads fall back to
// the defaults or false and a save answers false, each failure with one debug line.
class UserPreferencesService {
public:
    UserPreferencesService() = delete;

    // The signed-in user's preferences; the defaults when signed out (no request) or on any error.
    static QCoro::Task<UserPreferences> fetch();
    // Upserts the seven columns with "id" = the user; false when signed out or on any error.
    static QCoro::Task<bool> save(UserPreferences prefs);
    // The user's setup flag; false when signed out, null, or on any error.
    static QCoro::Task<bool> isSetupComplete();

private:
    // The user id of the current session, none when signed out.
    static std::optional<QString> uid();
};
