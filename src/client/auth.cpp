/*
 * Takes the user from the current session without checking its expiry; no session gives no user.
 */
#include "client/auth.h"

std::optional<AuthUser> Auth::currentUser() const {
    if (auto session = currentSession())
        return session->user;
    return std::nullopt;
}
