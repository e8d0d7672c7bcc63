#pragma once

#include <QString>

// Who a store request runs for. The backend resolves it from the session on every request.
struct Caller {
    enum class Role {
        Service,   // bypasses access policies: fixtures, migrations, the store's own bookkeeping
        Anonymous, // no session
        User,      // a signed-in user
    };
    Role role = Role::Anonymous;
    QString userId;
    QString email;
    bool emailVerified = false;
    bool isAdmin = false;
    // The installation's community administrator (a configured, verified e-mail address).
    bool isCommunityAdmin = false;

    static Caller service() { return Caller{Role::Service, {}, {}, false, false, false}; }
    bool isService() const { return role == Role::Service; }
    bool isSignedIn() const { return role == Role::User; }
};
