#pragma once

#include "client/auth_types.h"

#include <optional>

// Keeps the session on the device between runs.
class SessionVault {
public:
    virtual ~SessionVault() = default;
    virtual std::optional<AuthSession> load() = 0;
    // Returns false when the session could not be kept.
    virtual bool save(const AuthSession& session) = 0;
    virtual void clear() = 0;
};
