#pragma once

#include "client/client.h"
#include "platform/embedded/embedded_backend.h"

#include <memory>

#include <QTemporaryDir>

// The embedded store every fixture opens: the application's schema in `folder`, cheap hashing, the
// session kept in a file there; token expiry on `clock` (the system clock when null).
std::unique_ptr<EmbeddedBackend> openTestStore(const QString& folder, Clock* clock = nullptr);

// Lets every answer `store` still owes reach its coroutine: screens closed by a test may still wait
// on requests, and each must see its screen gone and end before the store goes.
void deliverPendingAnswers(EmbeddedBackend& store);

// A fresh embedded store with the application's schema in a temporary folder, installed as the
// process-wide client for the lifetime of the fixture. Accounts hash cheaply; the session is kept
// in a file of the same folder.
class TestBackend {
public:
    // Token expiry and the session refresh run on `clock` (the system clock when null).
    explicit TestBackend(Clock* clock = nullptr);
    ~TestBackend();
    TestBackend(const TestBackend&) = delete;
    TestBackend& operator=(const TestBackend&) = delete;

    Client& client() { return supabase(); }
    EmbeddedBackend& backend() { return *m_backend; }
    QString dataDir() const { return m_dir.path(); }

    // Creates an account and leaves it signed in; returns its user id.
    QString signUp(const QString& email, const QString& password = QStringLiteral("secret-123"),
                   const QString& name = QStringLiteral("Test User"));
    QString signIn(const QString& email, const QString& password = QStringLiteral("secret-123"));
    void signOut();
    // Sets `users.is_admin` as an operator would (no client may).
    void makeAdmin(const QString& userId, bool admin = true);
    // Delivers every answer the store still owes (also run when the fixture goes).
    void settle();

private:
    QTemporaryDir m_dir;
    EmbeddedBackend* m_backend = nullptr;
};
