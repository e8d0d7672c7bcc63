/*
 * Exercises the local account service over a real SQLite store and session file in a temporary
 * folder. Each case starts with a new folder, a manual clock and a service that init() opens;
 * calling open() again stands for a restart of the application. Outcomes are checked on several
 * sides: the returned value, the signal, the table rows, the session file, and whether the store
 * still resolves the token. Meanwhile the log, error texts, tokens, passwords and hashes are
 * collected across the cases, and the last case compares them, so it has to stay last.
 */
#include "client/backend_error.h"
#include "platform/auth/file_session_vault.h"
#include "platform/auth/local_auth.h"
#include "platform/store/app_schema.h"
#include "platform/store/sqlite_store.h"
#include "support/await_task.h"
#include "support/manual_clock.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace {

// Everything Qt logs during the run; checked for secrets at the end.
QMutex logMutex;
// Guarded by logMutex, because Qt calls the message handler on whichever thread logs.
QStringList capturedLog;
QtMessageHandler previousHandler = nullptr;

// The lock is released before the message is passed on. A handler that logs again would otherwise
// come back here and wait forever on the mutex its own thread holds.
void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    {
        QMutexLocker lock(&logMutex);
        capturedLog.append(message);
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

// Data rows carry this as an int and the case casts it back.
enum class Tables { Minimal, Application, NoUsers };

// A small `users` table as far as accounts touch it, the application's own schema, or none.
Schema schemaFor(Tables tables) {
    if (tables == Tables::Application)
        return appSchema();
    Schema schema;
    // A schema without tables: accounts must work even where there is no users table to fill.
    if (tables == Tables::NoUsers)
        return schema;
    TableDef users;
    users.name = u"users"_s;
    users.columns = {
        {u"id"_s, ColumnType::Uuid, false, DefaultKind::None, {}, {}},
        {u"email"_s, ColumnType::Text, true, DefaultKind::None, {}, {}},
        {u"name"_s, ColumnType::Text, true, DefaultKind::None, {}, {}},
        {u"is_admin"_s, ColumnType::Boolean, false, DefaultKind::Literal, QJsonValue(false), {}},
        {u"created_at"_s, ColumnType::Timestamptz, false, DefaultKind::Now, {}, {}},
    };
    users.primaryKey = {u"id"_s};
    users.policy.kind = PolicyKind::Users;
    schema.tables = {users};
    return schema;
}

// Used for nearly every account here. It holds lower-case letters, so its upper-case form is a
// different password.
const QString password = u"correct horse 42"_s;

} // namespace

class TestLocalAuth : public QObject {
    Q_OBJECT

public:
    // Opens the store and an account service over the test folder, as a fresh start would.
    void open(Tables tables = Tables::Minimal, const QString& adminEmail = {}) {
        // The service holds a reference to the store, so it goes first; then the store closes its
        // file before a new one opens it. The folder and the clock stay, which is what makes a
        // second call act like a restart.
        m_auth.reset();
        m_store.reset();
        m_store = std::make_unique<SqliteStore>(
            SqliteStore::Options{m_dir->filePath(u"store.sqlite"_s), schemaFor(tables), true});
        m_auth = makeAuth(vaultPath(), adminEmail);
    }

    // Builds a service on the current store with a session file of the caller's choice, so a case
    // can run a second service next to m_auth.
    std::unique_ptr<LocalAuth> makeAuth(const QString& vaultFile, const QString& adminEmail = {}) {
        LocalAuth::Options options;
        options.vault = std::make_unique<FileSessionVault>(vaultFile);
        options.communityAdminEmail = adminEmail;
        // Cheap hashing keeps the many sign-ups and sign-ins quick. The case about hash cost
        // builds its own service without it.
        options.fastHashing = true;
        // A plain pointer: the clock must outlive the service, so init() drops the service before
        // it replaces the clock.
        options.clock = m_clock.get();
        options.refreshCheckPeriod = m_checkPeriod;
        return std::make_unique<LocalAuth>(*m_store, std::move(options));
    }

    QString vaultPath() const { return m_dir->filePath(u"session.json"_s); }

    // Runs an auth call that must fail and answers its error (code "auth" checked by the caller).
    template <class T>
    std::optional<BackendError> failureOf(QCoro::Task<T> task) {
        try {
            await(std::move(task));
        } catch (const BackendError& error) {
            // Error texts can reach a user just as log lines can, so they are kept for the search
            // in the last case.
            m_errorTexts << error.message() << error.details();
            return error;
        }
        return std::nullopt;
    }

    // The shortcut for cases that need an account. It leaves m_auth signed in, so a case that
    // wants to start signed out calls signOut() afterwards.
    AuthSession signUp(const QString& email = u"ana@example.com"_s, const QJsonObject& metadata = {}) {
        const AuthResponse response = await(m_auth->signUp(email, password, metadata));
        Q_ASSERT(response.session);
        remember(*response.session);
        return *response.session;
    }

    // The store keeps hashes of the tokens, so cleanup() cannot find the tokens themselves there;
    // a case has to hand over its sessions while it has them.
    void remember(const AuthSession& session) { m_secrets << session.accessToken << session.refreshToken; }

    // Asks the store directly, without going through m_auth. The lambda may capture by reference
    // because runBlocking() returns only when it has finished.
    Caller resolve(const QString& token, const QString& adminEmail = {}) {
        return m_store->runBlocking([&](StoreConnection& c) {
            return LocalAuth::resolveCaller(c, token, adminEmail, m_clock->now());
        });
    }

    // The message of the auth error (PGRST301) the store answers for `token`, or empty when it
    // resolves to a caller.
    QString refusal(const QString& token) {
        try {
            resolve(token);
        } catch (const BackendError& error) {
            // An error with another code answers with that code, so it cannot pass for one of the
            // expected messages.
            return error.code() == u"PGRST301"_s ? error.message() : error.code();
        }
        return {};
    }

    // Reads and writes the tables behind the service's back. Cases also use it for UPDATE
    // statements and then ignore the result.
    QList<QVariantList> rows(const QString& sql, const QVariantList& binds = {}) {
        return m_store->runBlocking([&](StoreConnection& c) { return c.query(sql, binds); });
    }

    // A table name cannot be bound as a parameter, so it is joined into the statement; the callers
    // pass literals.
    qint64 count(const QString& table) {
        return rows(u"SELECT count(*) FROM "_s + table).first().first().toLongLong();
    }

private slots:
    void initTestCase() {
        // Debug messages are switched on as well, so that the final search covers the most
        // talkative output.
        QLoggingCategory::setFilterRules(u"*.debug=true"_s);
        previousHandler = qInstallMessageHandler(captureMessage);
        m_secrets << password << u"new password 99"_s << u"wrong password"_s;
    }

    void init() {
        // Replacing the folder for each case means that no account, session or failure count is
        // carried over.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_auth.reset();
        // Time stands at 10:00 UTC until a case moves it, so expiry times can be compared exactly
        // instead of within a tolerance.
        m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC));
        // Set before open(), because makeAuth() hands the period to the service when it is built.
        m_checkPeriod = seconds(30);
        open();
    }

    // The hashes are read while the store is still open. The store can be missing here if init()
    // stopped at its folder check.
    void cleanup() {
        // Every stored hash joins the secrets that must never be logged.
        if (m_store) {
            for (const QVariantList& row : rows(u"SELECT password_hash FROM auth_users"_s))
                m_secrets << row.first().toString();
            for (const QVariantList& row :
                 rows(u"SELECT access_token_hash, refresh_token_hash FROM auth_sessions"_s))
                m_secrets << row.at(0).toString() << row.at(1).toString();
        }
        // Taken down in order of dependence: the service uses the store, and the store has its
        // file in the folder, which is deleted last.
        m_auth.reset();
        m_store.reset();
        m_dir.reset();
    }

    void signUpCreatesAccountAndUsersRow_data() {
        QTest::addColumn<int>("tables");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QJsonObject>("metadata");
        QTest::addColumn<QVariant>("name");
        const QJsonObject named{{u"name"_s, u"Ana Roy"_s}};
        QTest::addRow("name in metadata")
            << int(Tables::Minimal) << u"ana@example.com"_s << named << QVariant(u"Ana Roy"_s);
        // The address is trimmed and lower-cased before it is stored, so this row must end with
        // the same account as the one above.
        QTest::addRow("address with blanks and capitals")
            << int(Tables::Minimal) << u"  Ana@Example.COM "_s << named << QVariant(u"Ana Roy"_s);
        QTest::addRow("no name") << int(Tables::Minimal) << u"ana@example.com"_s << QJsonObject{}
                                 << QVariant();
        QTest::addRow("application schema")
            << int(Tables::Application) << u"ana@example.com"_s << named << QVariant(u"Ana Roy"_s);
        QTest::addRow("store without users table")
            << int(Tables::NoUsers) << u"ana@example.com"_s << QJsonObject{} << QVariant();
    }

    void signUpCreatesAccountAndUsersRow() {
        QFETCH(int, tables);
        QFETCH(QString, typed);
        QFETCH(QJsonObject, metadata);
        QFETCH(QVariant, name);
        open(Tables(tables));
        // Attached after open(), which has just replaced the service; a spy on the earlier object
        // would see nothing.
        QSignalSpy spy(m_auth.get(), &Auth::authStateChanged);

        const AuthResponse response = await(m_auth->signUp(typed, password, metadata));
        QVERIFY(response.session);
        QVERIFY(response.user);
        remember(*response.session);
        const AuthUser& user = *response.user;
        QCOMPARE(user.email, u"ana@example.com"_s);
        QCOMPARE(user.userMetadata, metadata);
        // There is no confirmation step: the address counts as confirmed from the moment of
        // sign-up.
        QCOMPARE(user.emailConfirmedAt, m_clock->now());
        QCOMPARE(user.createdAt, m_clock->now());
        // An access token lasts one hour, here from 10:00 to 11:00.
        QCOMPARE(response.session->expiresAt, m_clock->now().addSecs(3600));
        QVERIFY(!response.session->accessToken.isEmpty());
        QVERIFY(response.session->accessToken != response.session->refreshToken);
        QCOMPARE(m_auth->currentSession()->user.id, user.id);

        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).value<AuthChangeEvent>(), AuthChangeEvent::SignedIn);
        // The signal's second argument is an optional session, so listeners receive the new tokens
        // with the event.
        QCOMPARE(spy.at(0).at(1).value<std::optional<AuthSession>>()->accessToken,
                 response.session->accessToken);

        const auto account = rows(
            u"SELECT email, email_confirmed_at, password_hash FROM auth_users WHERE id = ?"_s, {user.id});
        QCOMPARE(account.size(), 1);
        QCOMPARE(account.first().at(0).toString(), u"ana@example.com"_s);
        QVERIFY(!account.first().at(1).isNull());
        // The prefix marks an encoded Argon2id hash, which carries its own cost settings and salt.
        QVERIFY(account.first().at(2).toString().startsWith(u"$argon2id$"_s));
        QVERIFY(!account.first().at(2).toString().contains(password));

        // Only hashes of the tokens are stored.
        const auto session = rows(u"SELECT access_token_hash, refresh_token_hash FROM auth_sessions"_s);
        QCOMPARE(session.size(), 1);
        // Recomputes what the store should hold: the SHA-256 of the token's UTF-8 bytes, as 64
        // lower-case hex digits.
        const auto sha256 = [](const QString& token) {
            return QString::fromLatin1(
                QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
        };
        QCOMPARE(session.first().at(0).toString(), sha256(response.session->accessToken));
        QCOMPARE(session.first().at(1).toString(), sha256(response.session->refreshToken));

        if (Tables(tables) != Tables::NoUsers) {
            const auto profile = rows(u"SELECT id, email, name, is_admin, created_at FROM users"_s);
            QCOMPARE(profile.size(), 1);
            QCOMPARE(profile.first().at(0).toString(), user.id);
            QCOMPARE(profile.first().at(1).toString(), u"ana@example.com"_s);
            // A missing name must be stored as NULL, not as an empty text.
            QCOMPARE(profile.first().at(2).isNull(), name.isNull());
            if (!name.isNull())
                QCOMPARE(profile.first().at(2).toString(), name.toString());
            QCOMPARE(profile.first().at(3).toLongLong(), 0);
            // Times are stored in microseconds since 1970 and Qt gives milliseconds, hence the
            // factor. For the start time of 10:00 the column holds 1772704800000000.
            QCOMPARE(profile.first().at(4).toLongLong(), m_clock->now().toMSecsSinceEpoch() * 1000);
        }
        // The session has reached the disk by the time signUp() finishes, so a restart straight
        // afterwards can find it.
        QVERIFY(QFile::exists(vaultPath()));
    }

    void signUpRejectsBadInput_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("message");
        const QString badAddress = u"Unable to validate email address: invalid format"_s;
        const QString shortPassword = u"Password should be at least 6 characters."_s;
        QTest::addRow("empty address") << u""_s << password << badAddress;
        QTest::addRow("no at sign") << u"ana.example.com"_s << password << badAddress;
        QTest::addRow("no domain") << u"ana@"_s << password << badAddress;
        QTest::addRow("domain without dot") << u"ana@example"_s << password << badAddress;
        QTest::addRow("blank inside") << u"ana roy@example.com"_s << password << badAddress;
        QTest::addRow("two at signs") << u"ana@roy@example.com"_s << password << badAddress;
        // The address is valid from this row on, so the message can only come from the password.
        QTest::addRow("empty password") << u"ana@example.com"_s << u""_s << shortPassword;
        // One character below the minimum of six.
        QTest::addRow("five characters") << u"ana@example.com"_s << u"12345"_s << shortPassword;
        // Characters, not UTF-16 units: three emoji are six units but only three characters.
        QTest::addRow("three emoji") << u"ana@example.com"_s << u"😀😀😀"_s << shortPassword;
    }

    void signUpRejectsBadInput() {
        QFETCH(QString, email);
        QFETCH(QString, secret);
        QFETCH(QString, message);
        QSignalSpy spy(m_auth.get(), &Auth::authStateChanged);
        const std::optional<BackendError> error = failureOf(m_auth->signUp(email, secret, {}));
        QVERIFY(error);
        QCOMPARE(error->code(), u"auth"_s);
        QCOMPARE(error->message(), message);
        // A refusal must leave nothing behind: no account, no users row, no signal and no session.
        QCOMPARE(count(u"auth_users"_s), 0);
        QCOMPARE(count(u"users"_s), 0);
        QCOMPARE(spy.size(), 0);
        QVERIFY(!m_auth->currentSession());
    }

    void duplicateEmailIsRefused_data() {
        QTest::addColumn<QString>("again");
        QTest::addRow("same address") << u"ana@example.com"_s;
        QTest::addRow("other case") << u"ANA@Example.com"_s;
        // The tab shows that more than plain spaces are trimmed.
        QTest::addRow("surrounding blanks") << u" ana@example.com\t"_s;
    }

    void duplicateEmailIsRefused() {
        QFETCH(QString, again);
        signUp();
        // A different password is used, so the refusal has to rest on the address alone.
        const std::optional<BackendError> error = failureOf(m_auth->signUp(again, u"another secret"_s, {}));
        QVERIFY(error);
        QCOMPARE(error->code(), u"auth"_s);
        QCOMPARE(error->message(), u"User already registered"_s);
        // The refused attempt must not add a second row to either table.
        QCOMPARE(count(u"auth_users"_s), 1);
        QCOMPARE(count(u"users"_s), 1);
    }

    void signInWithPassword_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<bool>("succeeds");
        QTest::addRow("right password") << u"ana@example.com"_s << password << true;
        // Sign-in cleans up the address as sign-up does, whereas the row with the upper-case
        // password shows that passwords are compared exactly.
        QTest::addRow("address typed differently") << u" ANA@example.com "_s << password << true;
        QTest::addRow("wrong password") << u"ana@example.com"_s << u"wrong password"_s << false;
        QTest::addRow("password in other case") << u"ana@example.com"_s << password.toUpper() << false;
        QTest::addRow("empty password") << u"ana@example.com"_s << u""_s << false;
        QTest::addRow("unknown address") << u"bob@example.com"_s << password << false;
        QTest::addRow("empty address") << u""_s << password << false;
    }

    void signInWithPassword() {
        QFETCH(QString, email);
        QFETCH(QString, secret);
        QFETCH(bool, succeeds);
        const QString userId = signUp().user.id;
        // Signing up has left a session open. Ending it first, and attaching the spy afterwards,
        // means that whatever is seen below comes from the sign-in alone.
        await(m_auth->signOut());
        QSignalSpy spy(m_auth.get(), &Auth::authStateChanged);

        if (succeeds) {
            const AuthResponse response = await(m_auth->signInWithPassword(email, secret));
            QVERIFY(response.session);
            remember(*response.session);
            QCOMPARE(response.user->id, userId);
            QCOMPARE(m_auth->currentSession()->accessToken, response.session->accessToken);
            QCOMPARE(spy.size(), 1);
            QCOMPARE(spy.at(0).at(0).value<AuthChangeEvent>(), AuthChangeEvent::SignedIn);
            // The returned token is also known to the store and leads to the same account.
            QCOMPARE(resolve(response.session->accessToken).userId, userId);
        } else {
            // One text for an unknown address and a wrong password: the answer reveals no account.
            const std::optional<BackendError> error = failureOf(m_auth->signInWithPassword(email, secret));
            QVERIFY(error);
            QCOMPARE(error->code(), u"auth"_s);
            QCOMPARE(error->message(), u"Invalid login credentials"_s);
            QVERIFY(!m_auth->currentSession());
            QCOMPARE(spy.size(), 0);
            // Sign-out removed the earlier row, so a row here could only come from the failed
            // attempt.
            QCOMPARE(count(u"auth_sessions"_s), 0);
        }
    }

    void repeatedFailuresSlowDown() {
        signUp();
        await(m_auth->signOut());
        const QString address = u"ana@example.com"_s;
        // Answers the error text, or an empty string on success, so that each step below is a
        // single comparison.
        const auto attempt = [&](const QString& secret) {
            const std::optional<BackendError> error = failureOf(m_auth->signInWithPassword(address, secret));
            return error ? error->message() : QString();
        };
        const QString invalid = u"Invalid login credentials"_s;
        for (int i = 0; i < 4; ++i)
            QCOMPARE(attempt(u"wrong password"_s), invalid);
        // The fifth failure still gets the ordinary answer; the lock it sets is felt by the
        // attempt after it.
        QCOMPARE(attempt(u"wrong password"_s), invalid);

        // The fifth failure locks the address; even the right password waits.
        QCOMPARE(attempt(password), u"Too many sign-in attempts. Try again in 1 second."_s);
        // Another address is not held up.
        QCOMPARE(failureOf(m_auth->signInWithPassword(u"bob@example.com"_s, password))->message(), invalid);

        // Each further failure doubles the wait, up to a minute; the wall clock plays no part.
        const QList<int> waits{2, 4, 8, 16, 32, 60, 60};
        // Failure five set 1 second, so the loop starts with failure six: 2, 4, 8, 16 and 32
        // seconds follow. Failure eleven would double to 64 but is held at 60, and failure twelve
        // stays there.
        for (int wait : waits) {
            // Sixty seconds outlast any wait, so the next wrong password is checked and counted
            // rather than turned away.
            m_clock->advance(seconds(60));
            // Setting the date back a year on each round must change nothing, since the wait
            // follows elapsed time and not the calendar.
            m_clock->setNow(m_clock->now().addYears(-1));
            QCOMPARE(attempt(u"wrong password"_s), invalid);
            // An attempt turned away during the wait is not counted as a failure; otherwise the
            // next round's wait would have grown by more than one step.
            QCOMPARE(attempt(password), u"Too many sign-in attempts. Try again in %1 seconds."_s.arg(wait));
            // Stops one millisecond short of the end. For a 2-second wait that is 1999 ms, and the
            // last millisecond is rounded up to "1 second", never to 0.
            m_clock->advance(milliseconds(wait * 1000 - 1));
            QCOMPARE(attempt(password), u"Too many sign-in attempts. Try again in 1 second."_s);
        }

        // A success starts the address over: four more failures are answered normally.
        m_clock->advance(seconds(60));
        const AuthResponse response = await(m_auth->signInWithPassword(address, password));
        QVERIFY(response.session);
        remember(*response.session);
        // The count is back at zero: five failures get the ordinary answer, and the lock that
        // follows lasts 1 second again instead of 60.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(attempt(u"wrong password"_s), invalid);
        QCOMPARE(attempt(password), u"Too many sign-in attempts. Try again in 1 second."_s);
    }

    void signInUpgradesHashToInteractiveCost() {
        const QString userId = signUp().user.id;
        // The application's own cost: a hash made cheaply (as in these tests) is replaced at sign-in.
        LocalAuth::Options options;
        // fastHashing keeps its default here, unlike in makeAuth(). The service shares the store
        // with m_auth, so it meets the cheap hash written by signUp().
        options.clock = m_clock.get();
        LocalAuth real(*m_store, std::move(options));
        const AuthResponse response = await(real.signInWithPassword(u"ana@example.com"_s, password));
        QVERIFY(response.session);
        remember(*response.session);
        const QString hash =
            rows(u"SELECT password_hash FROM auth_users WHERE id = ?"_s, {userId}).first().first().toString();
        // Read from left to right: Argon2 version 19, 65536 KiB (64 MiB) of memory, two passes and
        // one lane.
        QVERIFY(hash.startsWith(u"$argon2id$v=19$m=65536,t=2,p=1$"_s));
        // The cost is part of the stored hash, so the service with fast hashing can still check
        // the password against the replaced one.
        QCOMPARE(await(m_auth->signInWithPassword(u"ana@example.com"_s, password)).user->id, userId);
        remember(*m_auth->currentSession());
    }

    // The refusal needs neither an account nor a session; the case runs on an empty store.
    void oauthNeedsHostedBackend() {
        const std::optional<BackendError> error =
            failureOf(m_auth->signInWithOAuth(u"google"_s, u"tallyrow://auth-callback"_s));
        QVERIFY(error);
        QCOMPARE(error->code(), u"auth"_s);
        QCOMPARE(error->message(), u"Google sign-in needs a hosted backend"_s);
    }

    void restoreSessionInNewRun_data() {
        QTest::addColumn<qint64>("closedFor");
        QTest::addColumn<bool>("restored");
        QTest::addRow("ten minutes") << qint64(600) << true;
        // Two hours are past the one-hour access token but well within the refresh token's 30
        // days, so the session can still be renewed.
        QTest::addRow("access token ran out") << qint64(2 * 3600) << true;
        QTest::addRow("29 days") << qint64(29 * 24 * 3600) << true;
        // 30 days are 2,592,000 seconds, so this is one second past the end.
        QTest::addRow("refresh token ran out") << qint64(30 * 24 * 3600 + 1) << false;
    }

    void restoreSessionInNewRun() {
        QFETCH(qint64, closedFor);
        QFETCH(bool, restored);
        const AuthSession first = signUp(u"ana@example.com"_s, {{u"name"_s, u"Ana"_s}});

        // A new run: the store and the account service start again over the same folder.
        m_clock->setNow(m_clock->now().addSecs(closedFor));
        // The clock has already moved on, so the new service finds itself closedFor seconds later
        // from its first moment.
        open();
        // Building the service does not load the kept session; restoreSession() has to be called
        // for that.
        QVERIFY(!m_auth->currentSession());
        QSignalSpy spy(m_auth.get(), &Auth::authStateChanged);
        await(m_auth->restoreSession());

        QCOMPARE(spy.size(), 1);
        // The event is sent in both outcomes, so a listener learns that the start is over even
        // when nobody is signed in.
        QCOMPARE(spy.at(0).at(0).value<AuthChangeEvent>(), AuthChangeEvent::InitialSession);
        const auto announced = spy.at(0).at(1).value<std::optional<AuthSession>>();
        QCOMPARE(announced.has_value(), restored);
        QCOMPARE(m_auth->currentSession().has_value(), restored);
        // Renewed, the old token is unknown; left, it has run out.
        QCOMPARE(refusal(first.accessToken), restored ? u"Invalid JWT"_s : u"JWT expired"_s);
        if (!restored) {
            // A session that can no longer be renewed is also removed from disk, so the next start
            // does not try it again.
            QVERIFY(!QFile::exists(vaultPath()));
            return;
        }
        const AuthSession session = *m_auth->currentSession();
        remember(session);
        QCOMPARE(announced->accessToken, session.accessToken);
        QCOMPARE(session.user.id, first.user.id);
        // The name given at sign-up has to come back after the restart, along with the same user
        // id.
        QCOMPARE(session.user.userMetadata, first.user.userMetadata);
        QVERIFY(session.accessToken != first.accessToken);
        QVERIFY(session.refreshToken != first.refreshToken);
        // The hour counts from the renewal, not from the original sign-up.
        QCOMPARE(session.expiresAt, m_clock->now().addSecs(3600));
        QVERIFY(!session.isExpired(m_clock->now()));
        QCOMPARE(resolve(session.accessToken).userId, first.user.id);

        // The renewed session is what the next run finds.
        open();
        // A second restart proves that the renewed tokens were written to the file. With the first
        // ones still in it, the refresh token would already have been replaced and the restore
        // would fail.
        await(m_auth->restoreSession());
        QVERIFY(m_auth->currentSession());
        remember(*m_auth->currentSession());
        QCOMPARE(m_auth->currentSession()->user.id, first.user.id);
    }

    void restoreWithoutKeptSession() {
        QSignalSpy spy(m_auth.get(), &Auth::authStateChanged);
        // The folder is new and has no session file. That is a normal start and not an error: one
        // event arrives, without a session.
        await(m_auth->restoreSession());
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).value<AuthChangeEvent>(), AuthChangeEvent::InitialSession);
        QVERIFY(!spy.at(0).at(1).value<std::optional<AuthSession>>());
        QVERIFY(!m_auth->currentSession());
    }

    void signOutEndsTheSession() {
        const AuthSession session = signUp();
        QVERIFY(resolve(session.accessToken).isSignedIn()); // now cached
        QSignalSpy spy(m_auth.get(), &Auth::authStateChanged);

        await(m_auth->signOut());
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).value<AuthChangeEvent>(), AuthChangeEvent::SignedOut);
        QVERIFY(!spy.at(0).at(1).value<std::optional<AuthSession>>());
        QVERIFY(!m_auth->currentSession());
        QVERIFY(!QFile::exists(vaultPath()));
        QCOMPARE(count(u"auth_sessions"_s), 0);
        // The token was cached as valid a moment ago and has most of its hour left, so sign-out
        // has to drop the cached answer along with the row.
        QCOMPARE(refusal(session.accessToken), u"Invalid JWT"_s);

        // Nothing is restored in the next run.
        open();
        // With both the file and the row gone, a restart has nothing to renew from.
        await(m_auth->restoreSession());
        QVERIFY(!m_auth->currentSession());
    }

    void refreshRotatesTokens() {
        const AuthSession first = signUp();
        QVERIFY(resolve(first.accessToken).isSignedIn()); // now cached
        // Keeps a copy of the first session under another name before the refresh replaces it, to
        // be presented again at the end of the case.
        FileSessionVault(m_dir->filePath(u"old-session.json"_s)).saveNow(first);
        // Half the token's life has passed. A refresh at 10:30 moves the end from 11:00 to 11:30.
        m_clock->setNow(m_clock->now().addSecs(1800));
        QSignalSpy spy(m_auth.get(), &Auth::authStateChanged);

        const AuthSession second = await(m_auth->refreshSession());
        remember(second);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).value<AuthChangeEvent>(), AuthChangeEvent::TokenRefreshed);
        QCOMPARE(spy.at(0).at(1).value<std::optional<AuthSession>>()->accessToken, second.accessToken);
        QCOMPARE(m_auth->currentSession()->accessToken, second.accessToken);
        QVERIFY(second.accessToken != first.accessToken);
        QVERIFY(second.refreshToken != first.refreshToken);
        QCOMPARE(second.expiresAt, m_clock->now().addSecs(3600));
        // The first access token would have had half an hour left, so the answer is that it is
        // unknown, not that it has expired.
        QCOMPARE(refusal(first.accessToken), u"Invalid JWT"_s);
        QCOMPARE(resolve(second.accessToken).userId, first.user.id);
        // Read through a second vault object, so the value comes from the file and not from
        // memory.
        QCOMPARE(FileSessionVault(vaultPath()).loadNow()->refreshToken, second.refreshToken);

        // The old refresh token no longer opens the session.
        std::unique_ptr<LocalAuth> stale = makeAuth(m_dir->filePath(u"old-session.json"_s));
        // A second service on the same store presents the replaced refresh token. It gets no
        // session, and m_auth keeps its own.
        await(stale->restoreSession());
        QVERIFY(!stale->currentSession());
        QVERIFY(m_auth->currentSession());
    }

    // A refresh asked for while one runs (the timer's and a request's) gets that refresh's tokens:
    // a second rotation would present the replaced refresh token and sign the device out.
    void concurrentRefreshesRotateOnce() {
        const AuthSession first = signUp();
        QSignalSpy spy(m_auth.get(), &Auth::authStateChanged);
        // A QCoro task starts running as soon as it is called, so all three calls are under way
        // before the first await below.
        QCoro::Task<AuthSession> one = m_auth->refreshSession();
        QCoro::Task<AuthSession> two = m_auth->refreshSession();
        // This call joins the others to show that a freshness check during a refresh does not
        // start a rotation of its own.
        QCoro::Task<void> ensured = m_auth->ensureFreshSession();
        const AuthSession a = await(std::move(one));
        const AuthSession b = await(std::move(two));
        await(std::move(ensured));
        remember(a);
        // Both callers must get the same pair of tokens, and the single event below confirms that
        // one rotation served all three calls.
        QCOMPARE(b.accessToken, a.accessToken);
        QCOMPARE(b.refreshToken, a.refreshToken);
        QVERIFY(a.accessToken != first.accessToken);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).value<AuthChangeEvent>(), AuthChangeEvent::TokenRefreshed);
        QCOMPARE(m_auth->currentSession()->accessToken, a.accessToken);
        QCOMPARE(resolve(a.accessToken).userId, first.user.id);
    }

    void refreshAfterRefreshTokenRanOutSignsOut() {
        signUp();
        // One day beyond the 30 days that a refresh token lasts.
        m_clock->setNow(m_clock->now().addDays(31));
        QSignalSpy spy(m_auth.get(), &Auth::authStateChanged);
        const std::optional<BackendError> error = failureOf(m_auth->refreshSession());
        QVERIFY(error);
        QCOMPARE(error->code(), u"auth"_s);
        QCOMPARE(spy.size(), 1);
        // A refused refresh ends the session altogether: the event, the current session and the
        // file all follow suit.
        QCOMPARE(spy.at(0).at(0).value<AuthChangeEvent>(), AuthChangeEvent::SignedOut);
        QVERIFY(!m_auth->currentSession());
        QVERIFY(!QFile::exists(vaultPath()));

        // Now there is no session left to refresh, so the second call fails with a different
        // message.
        const std::optional<BackendError> again = failureOf(m_auth->refreshSession());
        QVERIFY(again);
        QCOMPARE(again->message(), u"Auth session missing!"_s);
    }

    void refreshesBeforeAccessTokenRunsOut() {
        // The period is read when the service is built, so it is changed first and the service
        // opened again.
        m_checkPeriod = milliseconds(5);
        open();
        const AuthSession first = signUp();
        QSignalSpy spy(m_auth.get(), &Auth::authStateChanged);

        // Half a minute before the end, inside the margin: the timer renews the tokens by itself.
        m_clock->setNow(first.expiresAt.addSecs(-30));
        // Two kinds of time are moved: the date brings the token to 30 seconds before its end, and
        // the elapsed time lets one check period pass.
        m_clock->advance(m_checkPeriod);
        // Nothing here asks for the refresh. The macro keeps the event loop running until the
        // timer's signal has arrived, or fails after its own time limit.
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).value<AuthChangeEvent>(), AuthChangeEvent::TokenRefreshed);
        const AuthSession second = *m_auth->currentSession();
        remember(second);
        QVERIFY(second.accessToken != first.accessToken);
        QCOMPARE(second.expiresAt, m_clock->now().addSecs(3600));
        QVERIFY(resolve(second.accessToken).isSignedIn());
    }

    void updatePassword() {
        // Without a session there is no account whose password could be changed.
        QCOMPARE(failureOf(m_auth->updatePassword(u"new password 99"_s))->message(),
                 u"Password update failed."_s);

        const AuthSession session = signUp();
        QCOMPARE(failureOf(m_auth->updatePassword(u"12345"_s))->message(),
                 u"Password should be at least 6 characters."_s);
        // Attached after the refused change, so the one event counted below belongs to the
        // accepted one.
        QSignalSpy spy(m_auth.get(), &Auth::authStateChanged);
        const AuthUser user = await(m_auth->updatePassword(u"new password 99"_s));
        QCOMPARE(user.id, session.user.id);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).value<AuthChangeEvent>(), AuthChangeEvent::UserUpdated);
        QCOMPARE(spy.at(0).at(1).value<std::optional<AuthSession>>()->user.id, session.user.id);

        // Signing in again is the real proof that the stored hash was replaced: the old password
        // fails and the new one opens a session.
        await(m_auth->signOut());
        QCOMPARE(failureOf(m_auth->signInWithPassword(u"ana@example.com"_s, password))->message(),
                 u"Invalid login credentials"_s);
        const AuthResponse response =
            await(m_auth->signInWithPassword(u"ana@example.com"_s, u"new password 99"_s));
        QVERIFY(response.session);
        remember(*response.session);
    }

    void resolveCaller_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<qint64>("later");
        QTest::addColumn<bool>("signedIn");
        // A token the store cannot take is refused, never read as nobody's.
        QTest::addColumn<QString>("refused");
        QTest::addRow("valid") << u"access"_s << qint64(0) << true << QString();
        // The limit itself is excluded: 3599 seconds after sign-up the token is still good, and at
        // 3600 it has expired.
        QTest::addRow("valid near the end") << u"access"_s << qint64(3599) << true << QString();
        QTest::addRow("expired") << u"access"_s << qint64(3600) << false << u"JWT expired"_s;
        QTest::addRow("refresh token is no access token")
            << u"refresh"_s << qint64(0) << false << u"Invalid JWT"_s;
        QTest::addRow("unknown") << u"unknown"_s << qint64(0) << false << u"Invalid JWT"_s;
        // No token at all is no error. It gives a caller who is not signed in.
        QTest::addRow("empty: anonymous") << u"empty"_s << qint64(0) << false << QString();
    }

    void resolveCaller() {
        QFETCH(QString, which);
        QFETCH(qint64, later);
        QFETCH(bool, signedIn);
        QFETCH(QString, refused);
        const AuthSession session = signUp();
        // Resolved once now, so a cached answer must still honour the expiry.
        QVERIFY(resolve(session.accessToken).isSignedIn());
        // The answer cached a moment ago was for a valid token, so the expired row fails if the
        // cache ignores the time.
        m_clock->setNow(m_clock->now().addSecs(later));
        const QString token = which == u"access"_s    ? session.accessToken
                              : which == u"refresh"_s ? session.refreshToken
                              : which == u"unknown"_s ? u"bm90IGEgdG9rZW4"_s
                                                      : QString();
        QCOMPARE(refusal(token), refused);
        // A refused token yields no caller, so there is nothing more to compare.
        if (!refused.isEmpty())
            return;
        const Caller caller = resolve(token);
        QCOMPARE(caller.isSignedIn(), signedIn);
        if (signedIn) {
            QCOMPARE(caller.userId, session.user.id);
            QCOMPARE(caller.email, u"ana@example.com"_s);
            QVERIFY(caller.emailVerified);
            QVERIFY(!caller.isAdmin);
        } else {
            // An anonymous caller has no id and must not be mistaken for the service either.
            QVERIFY(caller.userId.isEmpty());
            QVERIFY(!caller.isService());
        }
    }

    void communityAdmin_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<bool>("expected");
        QTest::addRow("blanks and case")
            << u" Admin@Example.com "_s << u"admin@example.com"_s << true << true;
        QTest::addRow("account typed in capitals")
            << u"admin@example.com"_s << u"ADMIN@example.com"_s << true << true;
        QTest::addRow("other address") << u"admin@example.com"_s << u"ana@example.com"_s << true << false;
        QTest::addRow("empty setting") << u""_s << u"admin@example.com"_s << true << false;
        // Blanks alone are trimmed to nothing and have to act like an empty setting, which matches
        // no account.
        QTest::addRow("blank setting") << u"  "_s << u"admin@example.com"_s << true << false;
        QTest::addRow("unverified account")
            << u"admin@example.com"_s << u"admin@example.com"_s << false << false;
    }

    void communityAdmin() {
        QFETCH(QString, setting);
        QFETCH(QString, account);
        QFETCH(bool, verified);
        QFETCH(bool, expected);
        const AuthSession session = signUp(account);
        // Sign-up confirms the address at once, so an unverified account has to be made in the
        // table. This happens before the token is first resolved, so no cached answer holds the
        // earlier state.
        if (!verified)
            rows(u"UPDATE auth_users SET email_confirmed_at = NULL"_s);
        QCOMPARE(resolve(session.accessToken, setting).isCommunityAdmin, expected);
        // The lookup by user id has no token to check but must reach the same verdict as the one
        // by token.
        const Caller byId = m_store->runBlocking(
            [&](StoreConnection& c) { return LocalAuth::callerForUser(c, session.user.id, setting); });
        // An unverified account is still signed in; it merely lacks the community administrator's
        // right.
        QVERIFY(byId.isSignedIn());
        QCOMPARE(byId.userId, session.user.id);
        QCOMPARE(byId.isCommunityAdmin, expected);
    }

    void administratorsComeFromUsersTable() {
        const AuthSession admin = signUp(u"boss@example.com"_s);
        // Set before the token is first resolved, so the lookup below reads the changed row.
        rows(u"UPDATE users SET is_admin = 1 WHERE id = ?"_s, {admin.user.id});
        // This replaces the session m_auth holds, but the first account's session stays in the
        // store and its token goes on working.
        const AuthSession other = signUp(u"ana@example.com"_s);
        QVERIFY(resolve(admin.accessToken).isAdmin);
        QVERIFY(!resolve(other.accessToken).isAdmin);
        const Caller byId = m_store->runBlocking(
            [&](StoreConnection& c) { return LocalAuth::callerForUser(c, admin.user.id, QString()); });
        QVERIFY(byId.isAdmin);
        // An id without an account gives a caller who is not signed in, rather than an error.
        const Caller nobody = m_store->runBlocking(
            [&](StoreConnection& c) { return LocalAuth::callerForUser(c, u"no-such-user"_s, QString()); });
        QVERIFY(!nobody.isSignedIn());
    }

    void vaultFileIsOwnerOnly() {
        // Even with a permissive umask, the file that holds the tokens is 0600.
        const mode_t previous = ::umask(0);
        // Sign-up creates the file and the refresh writes it again, so the mode is checked after
        // both kinds of write.
        signUp();
        await(m_auth->refreshSession());
        remember(*m_auth->currentSession());
        ::umask(previous);
        // The umask belongs to the whole process. It is put back before the comparisons, because a
        // failing one leaves the function at once.
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(vaultPath()).constData(), &info), 0);
        // The mask drops the file type bits and keeps the permissions; 0600 means that the owner
        // can read and write and nobody else can do either.
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
    }

    // Last: everything logged while the cases above ran.
    void logHoldsNoSecrets() {
        // Qt Test runs the slots in the order they are declared, so this one sees what the earlier
        // cases gathered. The minimum size guards against passing on an almost empty list, which
        // also means that the case fails when run by itself.
        QVERIFY(m_secrets.size() > 20);
        QStringList log;
        {
            QMutexLocker lock(&logMutex);
            log = capturedLog;
        }
        // An empty log would make the search below meaningless, for instance if the handler had
        // not been installed.
        QVERIFY(!log.isEmpty());
        const QString text = log.join(u'\n') + u'\n' + m_errorTexts.join(u'\n');
        for (const QString& secret : std::as_const(m_secrets)) {
            // Any text contains the empty string, so an empty entry would count as a hit.
            if (secret.isEmpty())
                continue;
            if (text.contains(secret))
                QFAIL("a password, token or hash reached the log or an error text");
        }
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SqliteStore> m_store;
    std::unique_ptr<LocalAuth> m_auth;
    std::unique_ptr<ManualClock> m_clock;
    // Matches the value init() sets. A case that changes it has to call open() again before it
    // takes effect.
    milliseconds m_checkPeriod{30000};
    // Never emptied between cases: the last case needs what all the earlier ones added.
    QStringList m_secrets;
    QStringList m_errorTexts;
};

QTEST_GUILESS_MAIN(TestLocalAuth)
#include "tst_local_auth.moc"
