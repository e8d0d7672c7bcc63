#include "client/client.h"
#include "services/auth_services.h"
#include "support/await_task.h"
#include "support/fake_email_verifier.h"
#include "support/test_backend.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Passes every request on to the fixture's store and counts the queries, so a test can tell that
// a call sent none.
class CountingBackend : public Backend {
public:
    // The inner backend is borrowed, not owned, so it must outlive this object. In these tests it
    // belongs to m_test, which stays until cleanup().
    explicit CountingBackend(Backend& inner)
        : m_inner(inner) {}

    // An ordinary function and not a coroutine: the request is counted at the call itself, even if
    // it fails later. The table name has to be copied before the query is moved on.
    QCoro::Task<QueryResult> execute(Query query) override {
        ++queries;
        tables << query.table;
        return m_inner.execute(std::move(query));
    }
    // Not counted, like sign-in and uploads: the counter covers table queries only.
    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject params) override {
        return m_inner.rpc(std::move(name), std::move(params));
    }
    // The session is the fixture's own, so a user signed in through m_test is also signed in for a
    // service built on this backend.
    Auth& auth() override { return m_inner.auth(); }
    quint64 subscribeChanges(ChangeSubscriptionSpec subscription, QObject* context,
                             ChangeCallback callback) override {
        return m_inner.subscribeChanges(std::move(subscription), context, std::move(callback));
    }
    // Ids come from the inner backend unchanged, so they can be handed straight back to it.
    void unsubscribeChanges(quint64 id) override { m_inner.unsubscribeChanges(id); }
    QCoro::Task<QString> upload(QString bucket, QString path, QByteArray bytes,
                                FileOptions options) override {
        return m_inner.upload(std::move(bucket), std::move(path), std::move(bytes), std::move(options));
    }
    QString publicUrl(const QString& bucket, const QString& path) const override {
        return m_inner.publicUrl(bucket, path);
    }

    int queries = 0;
    QStringList tables;

private:
    Backend& m_inner;
};

// Uses the shared client and not a counting one, so looking at a row does not add to a test's
// query count. The request asks for a single row by its id.
QJsonObject userRow(const QString& uid) {
    return await(supabase().from(u"users"_s).select(u"*"_s).eq(u"id"_s, uid).single().execute()).toObject();
}

// Ascending order by type puts "business" before "personal", which lets tests address the two rows
// by index.
QJsonArray workspaceRows(const QString& uid) {
    return await(supabase()
                     .from(u"workspaces"_s)
                     .select(u"id, name, type, created_at"_s)
                     .eq(u"user_id"_s, uid)
                     .order(u"type"_s, true)
                     .execute())
        .toArray();
}

// The text a screen shows for a failure.
template <class F>
QString failureOf(F&& call) {
    // what() carries the text form, so an AuthException arrives here with its "Exception: "
    // prefix, which message() leaves out. An empty result means that nothing was thrown.
    try {
        call();
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

} // namespace

// The first group of tests works with the store and its session; the second passes the fake
// verifier to the service as well. Both fixtures are built again for every test, so each starts
// signed out and without recorded calls.
class TestAuthServices : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void signupCreatesTheAccountWithItsRow();
    void duplicateSignupFailsClearly();
    void signinnOpensASession();
    void wrongPasswordKeepsTheCurrentSession();
    void signoutEndsTheSession();
    void nameAndProfile();
    void signedOutReadsSendNothing();
    void updatesWriteTheUsersRow();
    void updatesFailSignedOut_data();
    void updatesFailSignedOut();
    void updatePasswordChangesTheSignIn();
    void ensureWorkspacesTwiceKeepsTwoRows();
    void ensureWorkspacesSignedOutSendsNothing();
    void ownErrorsHaveTheirTextForm();

    void startDeletesTheSameAddressFirst();
    void startWithAnotherAddressLeavesTheEarlierAccount();
    void startIgnoresAFailedDeletion();
    void typeErrorStillSendsWhenTheAccountExists();
    void typeErrorWithoutTheAccountFails();
    void vendorRefusalsPassUnchanged();
    void verifiedFlagFollowsTheReload();
    void resendAndCleanup();
    void cleanupWithoutCurrentUserAndFailingDeletion();

private:
    std::unique_ptr<TestBackend> m_test;
    // A plain view of the object owned by m_ownedVerifier, valid between init() and cleanup(). The
    // service receives it as a pointer and tests use it to set failures and read calls.
    FakeEmailVerifier* m_verifier = nullptr;
    std::unique_ptr<FakeEmailVerifier> m_ownedVerifier;
};

void TestAuthServices::init() {
    m_test = std::make_unique<TestBackend>();
    m_ownedVerifier = std::make_unique<FakeEmailVerifier>();
    m_verifier = m_ownedVerifier.get();
}

// The services are locals of the test functions, so they are gone before the verifier and the
// store they point to.
void TestAuthServices::cleanup() {
    m_ownedVerifier.reset();
    m_test.reset();
}

void TestAuthServices::signupCreatesTheAccountWithItsRow() {
    Auth_Services service;
    // The third argument travels as "name" in the user metadata, and from there it reaches the
    // users row checked below.
    const AuthResponse response = await(service.signup(u"amina@example.com"_s, u"secret-123"_s, u"Amina"_s));
    QVERIFY(response.user);
    QCOMPARE(response.user->email, u"amina@example.com"_s);
    QCOMPARE(response.user->userMetadata.value(u"name"_s).toString(), u"Amina"_s);

    // The row exists from the moment the account does, with the name from the metadata.
    await(service.signinn(u"amina@example.com"_s, u"secret-123"_s));
    const QJsonObject row = userRow(response.user->id);
    QCOMPARE(row.value(u"name"_s).toString(), u"Amina"_s);
    QCOMPARE(row.value(u"email"_s).toString(), u"amina@example.com"_s);
    // A new account starts with its setup still open.
    QCOMPARE(row.value(u"setup_complete"_s).toBool(), false);
}

void TestAuthServices::duplicateSignupFailsClearly() {
    Auth_Services service;
    await(service.signup(u"amina@example.com"_s, u"secret-123"_s, u"Amina"_s));
    await(service.signout());
    try {
        // Differs from the first sign-up in capitals only, so the address must be compared without
        // regard to case.
        await(service.signup(u"Amina@Example.com"_s, u"other-pass"_s, u"Someone"_s));
        // Reached only if nothing was thrown. Without it, a second account would let the test pass
        // silently.
        QFAIL("a second account for the same address was created");
    } catch (const BackendError& error) {
        QCOMPARE(error.message(), u"User already registered"_s);
    }
    // The first account still signs in with its own password.
    QVERIFY(await(service.signinn(u"amina@example.com"_s, u"secret-123"_s)).user);
}

void TestAuthServices::signinnOpensASession() {
    const QString uid = m_test->signUp(u"juma@example.com"_s);
    // Signing up leaves a session open, so it is closed first; otherwise the session checked below
    // could be the earlier one.
    m_test->signOut();
    Auth_Services service;
    QSignalSpy events(&supabase().auth(), &Auth::authStateChanged);
    const AuthResponse response = await(service.signinn(u"juma@example.com"_s, u"secret-123"_s));
    QVERIFY(response.user);
    QCOMPARE(response.user->id, uid);
    QVERIFY(response.session);
    QCOMPARE(supabase().auth().currentSession()->user.id, uid);
    // The event may arrive through the event loop after the call has returned, so the check keeps
    // the loop running until one appears. The last event is the one that counts.
    QTRY_VERIFY(!events.isEmpty());
    QCOMPARE(events.last().at(0).value<AuthChangeEvent>(), AuthChangeEvent::SignedIn);
}

void TestAuthServices::wrongPasswordKeepsTheCurrentSession() {
    const QString uid = m_test->signUp(u"juma@example.com"_s);
    Auth_Services service;
    // The settings page confirms the current password this way; a wrong one must not sign out.
    QVERIFY_THROWS_EXCEPTION(BackendError, await(service.signinn(u"juma@example.com"_s, u"wrong-pass"_s)));
    // The session is checked for presence before its user is read, since a failed sign-in that
    // ended it would leave nothing to read.
    QVERIFY(supabase().auth().currentSession());
    QCOMPARE(supabase().auth().currentSession()->user.id, uid);
    // An unknown address fails with the same message.
    const QString unknown =
        failureOf([&] { await(service.signinn(u"nobody@example.com"_s, u"wrong-pass"_s)); });
    const QString wrong = failureOf([&] { await(service.signinn(u"juma@example.com"_s, u"wrong-pass2"_s)); });
    // Two empty strings would also compare equal, so this makes sure that the calls really failed.
    QVERIFY(!unknown.isEmpty());
    // With the same text for both cases, a failed sign-in does not tell whether the address has an
    // account.
    QCOMPARE(unknown, wrong);
}

void TestAuthServices::signoutEndsTheSession() {
    m_test->signUp(u"juma@example.com"_s);
    Auth_Services service;
    // The address comes without awaiting anything and disappears together with the session.
    QCOMPARE(service.getEmail(), std::optional<QString>(u"juma@example.com"_s));
    await(service.signout());
    QVERIFY(!supabase().auth().currentSession());
    QCOMPARE(service.getEmail(), std::nullopt);
}

void TestAuthServices::nameAndProfile() {
    const QString uid = m_test->signUp(u"juma@example.com"_s, u"secret-123"_s, u"Juma"_s);
    Auth_Services service;
    QCOMPARE(await(service.getName()), std::optional<QString>(u"Juma"_s));

    const QJsonObject values{{u"currency_code"_s, u"TZS"_s},
                             {u"currency_symbol"_s, u"TSh"_s},
                             {u"currency_locale"_s, u"sw_TZ"_s},
                             {u"language"_s, u"sw"_s}};
    // Written directly to the store and not through the service, so the profile checks do not
    // depend on the update methods.
    await(supabase().from(u"users"_s).update(values).eq(u"id"_s, uid).execute());
    const std::optional<QJsonObject> profile = await(service.getProfile());
    QVERIFY(profile);
    QStringList keys = profile->keys();
    keys.sort();
    // The complete key set is compared, so a column added to the profile or missing from it fails
    // here, not just a wrong value.
    QCOMPARE(keys, (QStringList{u"currency_code"_s, u"currency_locale"_s, u"currency_symbol"_s, u"email"_s,
                                u"language"_s, u"name"_s, u"phone"_s}));
    QCOMPARE(profile->value(u"name"_s).toString(), u"Juma"_s);
    QCOMPARE(profile->value(u"email"_s).toString(), u"juma@example.com"_s);
    QCOMPARE(profile->value(u"currency_locale"_s).toString(), u"sw_TZ"_s);
    QCOMPARE(profile->value(u"language"_s).toString(), u"sw"_s);

    // A row without a name gives none.
    await(supabase()
              .from(u"users"_s)
              .update(QJsonObject{{u"name"_s, QJsonValue::Null}})
              .eq(u"id"_s, uid)
              .execute());
    // A null name becomes nullopt and not an empty string, which keeps "no name" apart from a name
    // that is blank.
    QCOMPARE(await(service.getName()), std::nullopt);
}

void TestAuthServices::signedOutReadsSendNothing() {
    // The client owns the counting backend, which in turn borrows the fixture's backend.
    Client counting(std::make_unique<CountingBackend>(m_test->backend()));
    // The static cast is valid because the line above built the client with exactly this type. The
    // reference lasts as long as the client.
    auto& backend = static_cast<CountingBackend&>(counting.backend());
    Auth_Services service(counting);

    // The three reads answer a missing session differently: the profile and the email are nullopt,
    // while getName() throws. None of them may reach the store.
    QCOMPARE(await(service.getProfile()), std::nullopt);
    QCOMPARE(failureOf([&] { await(service.getName()); }), u"Exception: Not logged in."_s);
    QCOMPARE(service.getEmail(), std::nullopt);
    QCOMPARE(backend.queries, 0);
}

void TestAuthServices::updatesWriteTheUsersRow() {
    const QString uid = m_test->signUp(u"juma@example.com"_s);
    Client counting(std::make_unique<CountingBackend>(m_test->backend()));
    auto& backend = static_cast<CountingBackend&>(counting.backend());
    Auth_Services service(counting);

    // Blanks and tabs around the name are removed before it is stored, so "  Juma Ali \t" ends up
    // as "Juma Ali".
    await(service.updateName(u"  Juma Ali \t"_s));
    await(service.updateLanguage(u"fr"_s));
    // Named fields: the settings page passes code, locale and symbol in that order.
    await(service.updateCurrency(CurrencyUpdate{.code = u"KES"_s, .locale = u"en_KE"_s, .symbol = u"KSh"_s}));
    // One request for each update, the currency's three columns together.
    QCOMPARE(backend.queries, 3);

    // Read after the count has been checked, from the fixture's store, to show that the service's
    // own client wrote to the same row.
    const QJsonObject row = userRow(uid);
    QCOMPARE(row.value(u"name"_s).toString(), u"Juma Ali"_s);
    QCOMPARE(row.value(u"language"_s).toString(), u"fr"_s);
    QCOMPARE(row.value(u"currency_code"_s).toString(), u"KES"_s);
    QCOMPARE(row.value(u"currency_locale"_s).toString(), u"en_KE"_s);
    QCOMPARE(row.value(u"currency_symbol"_s).toString(), u"KSh"_s);
}

void TestAuthServices::updatesFailSignedOut_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("name") << u"name"_s;
    QTest::newRow("language") << u"language"_s;
    QTest::newRow("currency") << u"currency"_s;
}

void TestAuthServices::updatesFailSignedOut() {
    // One row per update method, so a method that loses its session check fails under its own
    // name.
    QFETCH(QString, operation);
    Client counting(std::make_unique<CountingBackend>(m_test->backend()));
    auto& backend = static_cast<CountingBackend&>(counting.backend());
    Auth_Services service(counting);
    try {
        // The currency case fills CurrencyUpdate by position, in the order code, locale, symbol. A
        // swapped pair would still compile, since all three are strings.
        if (operation == u"name"_s)
            await(service.updateName(u"Juma"_s));
        else if (operation == u"language"_s)
            await(service.updateLanguage(u"sw"_s));
        else
            await(service.updateCurrency(CurrencyUpdate{u"TZS"_s, u"sw_TZ"_s, u"TSh"_s}));
        QFAIL("an update succeeded without a session");
    } catch (const AuthException& error) {
        // message() is the bare text; the same error shown through what() would start with
        // "Exception: ".
        QCOMPARE(error.message(), u"Not logged in."_s);
    }
    // The refusal has to come before the request is sent, not as an answer from the store.
    QCOMPARE(backend.queries, 0);
}

void TestAuthServices::updatePasswordChangesTheSignIn() {
    m_test->signUp(u"juma@example.com"_s);
    Auth_Services service;
    // The open session is enough here; the current password is not asked for.
    await(service.updatePassword(u"new-secret-456"_s));
    await(service.signout());
    // The old password must stop working, since a change that merely added a second valid one
    // would pass the next check too.
    QVERIFY_THROWS_EXCEPTION(BackendError, await(service.signinn(u"juma@example.com"_s, u"secret-123"_s)));
    QVERIFY(await(service.signinn(u"juma@example.com"_s, u"new-secret-456"_s)).user);
}

void TestAuthServices::ensureWorkspacesTwiceKeepsTwoRows() {
    const QString uid = m_test->signUp(u"juma@example.com"_s);
    // The temporary service lives until the end of the full expression, and so until await() has
    // returned.
    await(Auth_Services().ensureWorkspaces());
    const QJsonArray first = workspaceRows(uid);
    QCOMPARE(first.size(), 2);
    QCOMPARE(first.at(0)[u"type"_s].toString(), u"business"_s);
    QCOMPARE(first.at(0)[u"name"_s].toString(), u"Business"_s);
    QCOMPARE(first.at(1)[u"type"_s].toString(), u"personal"_s);
    QCOMPARE(first.at(1)[u"name"_s].toString(), u"Personal"_s);

    // A renamed workspace gets its name written again; ids and creation times stay.
    await(supabase()
              .from(u"workspaces"_s)
              .update(QJsonObject{{u"name"_s, u"My shop"_s}})
              .eq(u"user_id"_s, uid)
              .eq(u"type"_s, u"business"_s)
              .execute());
    await(Auth_Services().ensureWorkspaces());
    const QJsonArray second = workspaceRows(uid);
    QCOMPARE(second.size(), 2);
    // Equal ids and creation times show that the rows were kept and not deleted and inserted
    // again. Comparing names with the first result means that "My shop" has gone back to
    // "Business".
    for (qsizetype i = 0; i < 2; ++i) {
        QCOMPARE(second.at(i)[u"id"_s].toInteger(), first.at(i)[u"id"_s].toInteger());
        QCOMPARE(second.at(i)[u"created_at"_s].toString(), first.at(i)[u"created_at"_s].toString());
        QCOMPARE(second.at(i)[u"name"_s].toString(), first.at(i)[u"name"_s].toString());
    }

    // Another user's workspaces are their own.
    m_test->signOut();
    // The new sign-up also opens the session that the next call works for.
    const QString other = m_test->signUp(u"neema@example.com"_s);
    await(Auth_Services().ensureWorkspaces());
    QCOMPARE(workspaceRows(other).size(), 2);
}

void TestAuthServices::ensureWorkspacesSignedOutSendsNothing() {
    Client counting(std::make_unique<CountingBackend>(m_test->backend()));
    auto& backend = static_cast<CountingBackend&>(counting.backend());
    // Returns quietly without a session, unlike the update methods, which throw "Not logged in.".
    await(Auth_Services(counting).ensureWorkspaces());
    QCOMPARE(backend.queries, 0);
}

void TestAuthServices::ownErrorsHaveTheirTextForm() {
    const AuthException error(Auth_Services::signupFailedMessage);
    // what() and toString() add the "Exception: " prefix and message() does not. The dash is
    // outside ASCII, so this also checks that the text survives the way through std::string as
    // UTF-8.
    QCOMPARE(QString::fromStdString(error.what()), u"Exception: Signup failed — please try again."_s);
    QCOMPARE(error.toString(), u"Exception: Signup failed — please try again."_s);
    QCOMPARE(error.message(), u"Signup failed — please try again."_s);
    // The constants hold the bare text without the prefix, which the exception adds itself.
    QCOMPARE(Auth_Services::loginFailedMessage, u"Login failed — invalid email or password."_s);
    QCOMPARE(Auth_Services::passwordUpdateFailedMessage, u"Password update failed."_s);
}

void TestAuthServices::startDeletesTheSameAddressFirst() {
    Auth_Services service(supabase(), m_verifier);
    await(service.startFirebaseEmailVerification(u"amina@example.com"_s, u"secret-123"_s));
    // With no current user there is nothing to delete, so the first start goes straight to
    // creating and sending.
    QCOMPARE(m_verifier->calls, (QStringList{u"create:amina@example.com"_s, u"send:amina@example.com"_s}));

    m_verifier->calls.clear();
    await(service.startFirebaseEmailVerification(u"amina@example.com"_s, u"secret-123"_s));
    // Deletion has to come first: the verifier would otherwise be asked to create an address it
    // still holds from the earlier start.
    QCOMPARE(m_verifier->calls, (QStringList{u"delete:amina@example.com"_s, u"create:amina@example.com"_s,
                                             u"send:amina@example.com"_s}));
    // One entry and not two, so the deletion took effect before the account was created again.
    QCOMPARE(m_verifier->accounts, QStringList{u"amina@example.com"_s});
}

void TestAuthServices::startWithAnotherAddressLeavesTheEarlierAccount() {
    Auth_Services service(supabase(), m_verifier);
    await(service.startFirebaseEmailVerification(u"amina@example.com"_s, u"secret-123"_s));
    m_verifier->calls.clear();
    // The exact address only: another spelling is another account.
    await(service.startFirebaseEmailVerification(u"Amina@example.com"_s, u"secret-123"_s));
    // No deletion appears, because the current user's address differs in its first letter.
    QCOMPARE(m_verifier->calls, (QStringList{u"create:Amina@example.com"_s, u"send:Amina@example.com"_s}));
    // The earlier account stays in the verifier, while the current user moves on to the new
    // spelling.
    QCOMPARE(m_verifier->accounts, (QStringList{u"amina@example.com"_s, u"Amina@example.com"_s}));
    QCOMPARE(m_verifier->currentUser()->email, u"Amina@example.com"_s);
}

void TestAuthServices::startIgnoresAFailedDeletion() {
    Auth_Services service(supabase(), m_verifier);
    await(service.startFirebaseEmailVerification(u"amina@example.com"_s, u"secret-123"_s));
    // The request is still made and recorded, but it fails. Leftovers of an earlier attempt must
    // not stop a new one.
    m_verifier->failDelete = true;
    m_verifier->calls.clear();
    await(service.startFirebaseEmailVerification(u"amina@example.com"_s, u"secret-123"_s));
    QCOMPARE(m_verifier->calls, (QStringList{u"delete:amina@example.com"_s, u"create:amina@example.com"_s,
                                             u"send:amina@example.com"_s}));
}

void TestAuthServices::typeErrorStillSendsWhenTheAccountExists() {
    Auth_Services service(supabase(), m_verifier);
    // Creation reports a type error although the account is there. The service then looks at the
    // current user, finds the requested address and goes on to send.
    m_verifier->typeErrorOnCreate = true;
    await(service.startFirebaseEmailVerification(u"amina@example.com"_s, u"secret-123"_s));
    QCOMPARE(m_verifier->calls, (QStringList{u"create:amina@example.com"_s, u"send:amina@example.com"_s}));
}

void TestAuthServices::typeErrorWithoutTheAccountFails() {
    Auth_Services service(supabase(), m_verifier);
    // A current user of another address does not count as the new account.
    m_verifier->setCurrentUser(VerifierUser{u"other@example.com"_s, false});
    m_verifier->typeErrorWithoutAccount = true;
    QVERIFY_THROWS_EXCEPTION(EmailVerifierTypeError, await(service.startFirebaseEmailVerification(
                                                         u"amina@example.com"_s, u"secret-123"_s)));
    // No send follows, since the message would have gone to the other user.
    QCOMPARE(m_verifier->calls, QStringList{u"create:amina@example.com"_s});
}

void TestAuthServices::vendorRefusalsPassUnchanged() {
    Auth_Services service(supabase(), m_verifier);
    m_verifier->createErrorCode = u"email-already-in-use"_s;
    try {
        // Only type errors get the second look at the current user; a refusal with a code leaves
        // the service as it came.
        await(service.startFirebaseEmailVerification(u"amina@example.com"_s, u"secret-123"_s));
        QFAIL("the refusal was swallowed");
    } catch (const EmailVerifierError& error) {
        QCOMPARE(error.code(), u"email-already-in-use"_s);
    }
    // The refusal also ends the sequence, so no message is sent.
    QCOMPARE(m_verifier->calls, QStringList{u"create:amina@example.com"_s});
}

void TestAuthServices::verifiedFlagFollowsTheReload() {
    Auth_Services service(supabase(), m_verifier);
    // Without a current user the answer is false, with no request to the verifier.
    QCOMPARE(await(service.isFirebaseEmailVerified()), false);
    QVERIFY(m_verifier->calls.isEmpty());

    await(service.startFirebaseEmailVerification(u"amina@example.com"_s, u"secret-123"_s));
    // Each check reloads once before it reads the flag, so with this setting the first check still
    // gives false and the second gives true.
    m_verifier->verifyAfterReloads(2);
    QCOMPARE(await(service.isFirebaseEmailVerified()), false);
    QCOMPARE(await(service.isFirebaseEmailVerified()), true);
    QCOMPARE(m_verifier->calls.count(u"reload:amina@example.com"_s), 2);

    m_verifier->failReload = true;
    // A failed reload is thrown on and not reported as "not verified", so the caller can tell a
    // failure from an address still waiting.
    QVERIFY_THROWS_EXCEPTION(EmailVerifierError, await(service.isFirebaseEmailVerified()));
}

void TestAuthServices::resendAndCleanup() {
    Auth_Services service(supabase(), m_verifier);
    await(service.startFirebaseEmailVerification(u"amina@example.com"_s, u"secret-123"_s));
    await(service.resendFirebaseEmailVerification());
    // One message from the start and one from the resend.
    QCOMPARE(m_verifier->calls.count(u"send:amina@example.com"_s), 2);

    await(service.cleanupFirebaseTempUser());
    QVERIFY(m_verifier->accounts.isEmpty());
    m_verifier->calls.clear();
    // After the cleanup no current user is left, so the resend fails inside the service and the
    // verifier is not called, as the empty list below confirms.
    QCOMPARE(failureOf([&] { await(service.resendFirebaseEmailVerification()); }),
             u"Exception: No pending verification found."_s);
    QCOMPARE(await(service.isFirebaseEmailVerified()), false);
    QVERIFY(m_verifier->calls.isEmpty());
}

void TestAuthServices::cleanupWithoutCurrentUserAndFailingDeletion() {
    Auth_Services service(supabase(), m_verifier);
    await(service.cleanupFirebaseTempUser());
    QVERIFY(m_verifier->calls.isEmpty());

    await(service.startFirebaseEmailVerification(u"amina@example.com"_s, u"secret-123"_s));
    m_verifier->failDelete = true;
    // The failing deletion must not throw out of this call: an exception here would fail the test
    // before the next check.
    await(service.cleanupFirebaseTempUser());
    // Shows that the deletion was really attempted and not skipped.
    QVERIFY(m_verifier->calls.contains(u"delete:amina@example.com"_s));
}

// The core application set up here provides the event loop that awaited calls and QTRY_VERIFY
// depend on, without needing a display.
QTEST_GUILESS_MAIN(TestAuthServices)
#include "tst_auth_services.moc"
