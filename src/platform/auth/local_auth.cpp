/*
 * Runs accounts and token sessions on the embedded SQLite store, with the signed-in session held
 * in memory and, if there is a vault, kept on the device. Database and password work is packed
 * into jobs that own copies of their input; the coroutine then resumes, checks that its object
 * still exists and only then touches shared state. A new session takes one path: apply() sets it
 * and plans its refresh, keep() hands it to the vault, emitState() reports it. Concurrent
 * refreshes share one Renewal. Separately, resolveCaller() and callerForUser() turn a token or a
 * user id into a Caller.
 */
#include "platform/auth/local_auth.h"

#include "client/backend_error.h"
#include "platform/auth/caller_cache.h"
#include "platform/auth/password_hasher.h"
#include "platform/auth/sign_in_throttle.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QUuid>
#include <qcoro/qcorosignal.h>

#include <sodium.h>
#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcAuth, "tallyrow.auth")

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace {

// Counted in Unicode code points by signUp() and updatePassword(). Their error text spells out the
// 6, so a change here has to be made there too.
constexpr int minPasswordLength = 6;

// Uses the code "auth", which differs from the store's "23505". The catch blocks around the
// inserts rely on that: a failure raised here passes through them with its message unchanged.
[[noreturn]] void fail(const QString& message) {
    throw BackendError(u"auth"_s, message);
}

// The coroutine's object went away while it waited (the application is closing).
[[noreturn]] void failClosed() {
    fail(u"The account service has closed."_s);
}

// What the store answers for an access token it cannot take, as the hosted service does (401):
// never an anonymous caller, whose reads come back empty and whose writes are refused.
[[noreturn]] void failToken(const QString& message) {
    throw BackendError(u"PGRST301"_s, message);
}

// Applied before an address is written and before it is looked up or throttled, so that case and
// outer spaces do not make two accounts or two throttle entries out of one address. Skipping it in
// one place would make lookups miss rows.
QString normalizedEmail(const QString& email) {
    return email.trimmed().toLower();
}

bool looksLikeEmail(const QString& address) {
    static const QRegularExpression shape(uR"(^[^\s@]+@[^\s@.][^\s@]*\.[^\s@]+$)"_s);
    return address.size() <= 254 && shape.match(address).hasMatch();
}

QString tooManyAttempts(int seconds) {
    if (seconds == 1)
        return u"Too many sign-in attempts. Try again in 1 second."_s;
    return u"Too many sign-in attempts. Try again in %1 seconds."_s.arg(seconds);
}

// Timestamps in the store's form: whole microseconds since the epoch, UTC.
qint64 toMicros(const QDateTime& time) {
    return time.toMSecsSinceEpoch() * 1000;
}

// The inverse of toMicros(); digits below a millisecond are cut off. SQL NULL becomes an invalid
// QDateTime, which is how an unconfirmed address shows up in AuthUser.
QDateTime fromMicros(const QVariant& value) {
    if (value.isNull())
        return {};
    return QDateTime::fromMSecsSinceEpoch(value.toLongLong() / 1000, Qt::UTC);
}

// Overwrites a password's bytes once they are no longer needed.
void wipe(QByteArray& secret) {
    if (!secret.isEmpty())
        sodium_memzero(secret.data(), std::size_t(secret.size()));
    secret.clear();
}

// Turns 32 random bytes into 43 URL-safe characters: Base64 gives 44, and the one trailing "=" is
// dropped. The tokens carry no data of their own; they mean something only through the row that
// holds their hash.
QString newToken() {
    PasswordHasher::initialize();
    QByteArray bytes(32, Qt::Uninitialized);
    randombytes_buf(bytes.data(), std::size_t(bytes.size()));
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The only form in which a token reaches the store.
QString hashOf(const QString& token) {
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Names the store file for the caller cache (two stores in one process keep apart).
QString storeKey(StoreConnection& connection) {
    const char* file = sqlite3_db_filename(connection.handle(), "main");
    if (file && *file)
        return QString::fromUtf8(file);
    return u"memory:"_s + QString::number(quintptr(connection.handle()), 16);
}

// Runs at each construction, so the statements have to be repeatable. IF NOT EXISTS also means
// that an existing table is left as it is: a column added here would not reach a store created
// earlier. UNIQUE on the email backs the duplicate handling in signUp() and
// createVerifiedAccount(), and UNIQUE on the token hashes gives their lookups an index.
void createTables(StoreConnection& connection) {
    connection.execScript(uR"(
CREATE TABLE IF NOT EXISTS auth_users (
  id TEXT PRIMARY KEY NOT NULL,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  user_metadata TEXT NOT NULL DEFAULT '{}' CHECK (json_valid(user_metadata)),
  email_confirmed_at INTEGER,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
) STRICT;
CREATE TABLE IF NOT EXISTS auth_sessions (
  id TEXT PRIMARY KEY NOT NULL,
  user_id TEXT NOT NULL REFERENCES auth_users (id) ON DELETE CASCADE,
  access_token_hash TEXT NOT NULL UNIQUE,
  refresh_token_hash TEXT NOT NULL UNIQUE,
  access_expires_at INTEGER NOT NULL,
  refresh_expires_at INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  refreshed_at INTEGER
) STRICT;
CREATE INDEX IF NOT EXISTS idx_auth_sessions_user_id ON auth_sessions (user_id);
)"_s);
}

// Carries the plain tokens out of the store job. The rows hold only hashes, so tokens lost from
// here cannot be read back and the session would need a new sign-in.
struct Issued {
    AuthUser user;
    QString accessToken;
    QString refreshToken;
    QDateTime accessExpiresAt;
};

std::optional<AuthUser> readUser(StoreConnection& connection, const QString& id) {
    const auto rows = connection.query(
        u"SELECT id, email, user_metadata, email_confirmed_at, created_at FROM auth_users WHERE id = ?"_s,
        {id});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList& row = rows.first();
    AuthUser user;
    user.id = row.at(0).toString();
    user.email = row.at(1).toString();
    // Metadata that does not parse as a JSON object gives an empty object, not an error.
    user.userMetadata = QJsonDocument::fromJson(row.at(2).toString().toUtf8()).object();
    user.emailConfirmedAt = fromMicros(row.at(3));
    user.createdAt = fromMicros(row.at(4));
    return user;
}

// The schema is asked first because `users` belongs to the application and may lack the table or
// the column; querying it blindly would fail. A missing row and a NULL flag both count as not an
// administrator.
bool readIsAdmin(StoreConnection& connection, const QString& userId) {
    const TableDef* users = connection.schema().table(u"users"_s);
    if (!users || !users->column(u"is_admin"_s))
        return false;
    const auto rows = connection.query(u"SELECT is_admin FROM users WHERE id = ?"_s, {userId});
    return !rows.isEmpty() && rows.first().at(0).toLongLong() != 0;
}

// The application's own `users` row, written with the account so the two never part. Only the
// columns the schema has are written; their names are fixed here, never taken from input.
void insertProfile(StoreConnection& connection, const AuthUser& user) {
    // Opens no transaction of its own. Both callers run it inside the one that inserts the
    // account, so a failure here keeps the account from being committed as well.
    const TableDef* users = connection.schema().table(u"users"_s);
    if (!users || !users->column(u"id"_s))
        return;
    QStringList columns{u"id"_s};
    QVariantList values{user.id};
    // Name and value are appended together or not at all, which keeps the column list and the
    // placeholders in step. With only `id` and `email` in the schema, the statement becomes INSERT
    // INTO users (id, email) VALUES (?, ?).
    const auto add = [&](const QString& name, const QVariant& value) {
        if (!users->column(name))
            return;
        columns << name;
        values << value;
    };
    add(u"email"_s, user.email);
    const QJsonValue name = user.userMetadata.value(u"name"_s);
    // A missing or non-text name is bound as NULL, not as an empty string.
    add(u"name"_s, name.isString() ? QVariant(name.toString()) : QVariant());
    if (const ColumnDef* createdAt = users->column(u"created_at"_s)) {
        // The value follows the declared column type: whole microseconds for a Timestamptz column,
        // ISO text with milliseconds otherwise.
        add(u"created_at"_s, createdAt->type == ColumnType::Timestamptz
                                 ? QVariant(toMicros(user.createdAt))
                                 : QVariant(user.createdAt.toString(Qt::ISODateWithMs)));
    }
    const QStringList marks(values.size(), u"?"_s);
    connection.exec(u"INSERT INTO users ("_s + columns.join(u", "_s) + u") VALUES ("_s + marks.join(u", "_s) +
                        u')',
                    values);
}

// Adds a session row beside those the user already has, so several sign-ins can live side by side.
// The caller supplies the transaction, and the returned tokens are good only once it commits.
Issued openSession(StoreConnection& connection, const AuthUser& user, const QDateTime& now) {
    Issued out{user, newToken(), newToken(), now.addSecs(LocalAuth::accessTokenLifetime.count())};
    connection.exec(u"INSERT INTO auth_sessions (id, user_id, access_token_hash, refresh_token_hash, "
                    "access_expires_at, refresh_expires_at, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                    {QUuid::createUuid().toString(QUuid::WithoutBraces), user.id, hashOf(out.accessToken),
                     hashOf(out.refreshToken), toMicros(out.accessExpiresAt),
                     toMicros(now.addSecs(LocalAuth::refreshTokenLifetime.count())), toMicros(now)});
    return out;
}

// New tokens for the session that `refreshToken` opens, or none when it is unknown or has run out.
std::optional<Issued> rotateSession(StoreConnection& connection, const QString& refreshToken,
                                    const QDateTime& now) {
    // Lookup and update share one transaction so that two rotations cannot both accept the same
    // refresh token. The early returns below leave it uncommitted, which loses nothing as no write
    // has happened yet.
    StoreConnection::Transaction transaction(connection);
    // The comparison is strict: a refresh token whose expiry equals `now` has already run out. The
    // clean-up in signInWithPassword() uses the matching `<=`.
    const auto rows = connection.query(u"SELECT id, user_id, access_token_hash FROM auth_sessions "
                                       "WHERE refresh_token_hash = ? AND refresh_expires_at > ?"_s,
                                       {hashOf(refreshToken), toMicros(now)});
    if (rows.isEmpty())
        return std::nullopt;
    const std::optional<AuthUser> user = readUser(connection, rows.first().at(1).toString());
    if (!user)
        return std::nullopt;
    Issued out{*user, newToken(), newToken(), now.addSecs(LocalAuth::accessTokenLifetime.count())};
    // The row is updated in place, so the session keeps its id while both old hashes vanish.
    // Presenting the replaced refresh token again finds no row, and each rotation starts a full
    // new refresh lifetime.
    connection.exec(
        u"UPDATE auth_sessions SET access_token_hash = ?, refresh_token_hash = ?, access_expires_at = ?, "
        "refresh_expires_at = ?, refreshed_at = ? WHERE id = ?"_s,
        {hashOf(out.accessToken), hashOf(out.refreshToken), toMicros(out.accessExpiresAt),
         toMicros(now.addSecs(LocalAuth::refreshTokenLifetime.count())), toMicros(now), rows.first().at(0)});
    transaction.commit();
    // After the commit the old access token matches no row, but a cached entry would still answer
    // for it for up to `timeToLive`. Its hash was read before the update because the row no longer
    // has it.
    CallerCache::instance().removeToken(storeKey(connection), rows.first().at(2).toString());
    return out;
}

Caller makeCaller(const CallerCache::Entry& entry, const QString& communityAdminEmail) {
    Caller caller;
    caller.role = Caller::Role::User;
    caller.userId = entry.userId;
    caller.email = entry.email;
    caller.emailVerified = entry.emailVerified;
    caller.isAdmin = entry.isAdmin;
    // Both sides are trimmed and case-folded before they are compared. An empty or blank setting
    // matches nobody, and an unconfirmed address does not get the role even when the text is
    // equal.
    const QString admin = communityAdminEmail.trimmed().toCaseFolded();
    caller.isCommunityAdmin =
        !admin.isEmpty() && entry.emailVerified && entry.email.trimmed().toCaseFolded() == admin;
    return caller;
}

// One renewal of the session's tokens, shared by everyone who asks while it runs: a second renewal
// would present the refresh token the first has just replaced, and end the session.
class Renewal : public QObject {
    Q_OBJECT

public:
    void finish(std::optional<AuthSession> session, std::exception_ptr error) {
        // The outcome has to be stored before the signal goes out, since the waiters it wakes call
        // result() to read it.
        m_session = std::move(session);
        m_error = std::move(error);
        emit finished();
    }

    // Valid only after finish(), which must have been given a session or an error; with neither,
    // the optional is empty when it is dereferenced. It may be called repeatedly, so each waiter
    // gets its own copy or the same exception.
    AuthSession result() const {
        if (m_error)
            std::rethrow_exception(m_error);
        return *m_session;
    }

signals:
    void finished();

private:
    std::optional<AuthSession> m_session;
    std::exception_ptr m_error;
};

} // namespace

// The state behind LocalAuth, which the coroutines change between their waits. `store` and `clock`
// are references and `vault` is a borrowed pointer, so their objects have to outlive this one;
// `vault` may be null, and each use checks for that.
struct LocalAuth::Private {
    Private(LocalAuth* owner, SqliteStore& store, const Options& options)
        : q(owner)
        , store(store)
        , hasher(options.fastHashing ? PasswordHasher::Cost::Minimal : PasswordHasher::Cost::Interactive)
        , clock(options.clock ? *options.clock : systemClock())
        , throttle(clock)
        , vault(options.vault.get())
        , checkPeriod(std::max(options.refreshCheckPeriod, milliseconds(1))) {}

    QDateTime now() const { return clock.nowUtc(); }

    // Neither saves nor announces the session: callers follow with keep() and emitState(). The
    // generation moves on before any wait, so a slower operation that started under the previous
    // session can tell that it has been overtaken.
    AuthSession apply(const Issued& issued) {
        session = AuthSession{issued.accessToken, issued.refreshToken, issued.accessExpiresAt, issued.user};
        ++generation;
        schedule();
        return *session;
    }

    // Changes memory only. The store rows and the vault are for the caller to clear, and the
    // raised generation makes a renewal still in flight discard its answer.
    void forget() {
        session.reset();
        ++generation;
        refreshTimer->stop();
    }

    // Wakes at the planned refresh time, or sooner to look at the wall clock again: a timer does
    // not count time the machine spent suspended.
    void schedule() {
        if (!session) {
            refreshTimer->stop();
            return;
        }
        const qint64 untilRefresh =
            now().msecsTo(session->expiresAt) - duration_cast<milliseconds>(refreshMargin).count();
        // With 10 minutes left, a margin of 1 minute and a period of 30 s, untilRefresh is 540000
        // ms and the timer is set to 30000 ms. A time already past is clamped to 0 and fires at
        // once.
        refreshTimer->start(milliseconds(std::clamp<qint64>(untilRefresh, 0, checkPeriod.count())));
    }

    void onRefreshTimer() {
        if (!session || renewal)
            return; // a refresh under way plans the next one itself
        // The timer often fires just for a look at the clock, so the due time is worked out again;
        // if it is still ahead, the next wait is planned and nothing else happens.
        if (now() < session->expiresAt.addSecs(-refreshMargin.count())) {
            schedule();
            return;
        }
        q->refreshInBackground();
    }

    // A vault that reports failure leads to a warning and no more: the session in memory goes on
    // working and is merely absent at the next start.
    QCoro::Task<void> keep(AuthSession kept) {
        if (!vault)
            co_return;
        if (!co_await vault->save(std::move(kept)))
            qCWarning(lcAuth) << "the session could not be kept on this device";
    }

    void emitState(AuthChangeEvent event) {
        // Slots get a copy, so one that signs in or out while handling the signal does not change
        // the value that later slots receive. It is the session at this moment, not the one the
        // operation began with.
        const std::optional<AuthSession> current = session;
        emit q->authStateChanged(event, current);
    }

    LocalAuth* q;
    SqliteStore& store;
    PasswordHasher hasher;
    Clock& clock;
    SignInThrottle throttle;
    SessionVault* vault;
    milliseconds checkPeriod;
    ClockTimer* refreshTimer = nullptr;
    std::optional<AuthSession> session;
    // Grows with every change of session, so an answer that arrives after a newer change loses.
    quint64 generation = 0;
    // The refresh under way, if any.
    std::shared_ptr<Renewal> renewal;
};

LocalAuth::LocalAuth(SqliteStore& store, Options options, QObject* parent)
    : Auth(parent)
    , m_options(std::move(options)) {
    PasswordHasher::initialize();
    // Built from m_options and not from `options`, which was moved from above; the vault pointer
    // and the clock reference have to point to what this object holds on to.
    d = std::make_unique<Private>(this, store, m_options);
    // Blocks until the tables exist, so that jobs queued after construction can rely on them.
    store.runBlocking([](StoreConnection& connection) { createTables(connection); });
    d->refreshTimer = d->clock.createTimer(ClockTimer::Mode::SingleShot, this);
    d->refreshTimer->setObjectName(u"sessionRefreshTimer"_s);
    connect(d->refreshTimer, &ClockTimer::timeout, this, [this] { d->onRefreshTimer(); });
}

// Defaulted here and not in the class, because unique_ptr needs the complete Private to destroy
// it.
LocalAuth::~LocalAuth() = default;

QCoro::Task<AuthResponse> LocalAuth::signUp(QString email, QString password, QJsonObject metadata) {
    // Becomes null when this object is destroyed. It is tested after each wait and before `d` is
    // used again, as the coroutine can resume after its object has gone.
    QPointer<LocalAuth> self(this);
    const QString address = normalizedEmail(email);
    if (!looksLikeEmail(address))
        fail(u"Unable to validate email address: invalid format"_s);
    // toUcs4() counts code points, so a character outside the basic plane counts once and not as
    // two UTF-16 units.
    if (password.toUcs4().size() < minPasswordLength)
        fail(u"Password should be at least 6 characters."_s);
    const QDateTime now = d->now();
    // The job captures values only, with no `this`, so it can still finish after LocalAuth is
    // gone. It is mutable because wipe() changes the captured password.
    auto job = [hasher = d->hasher, address, secret = password.toUtf8(), metadata = std::move(metadata),
                now](StoreConnection& c) mutable {
        // An early answer that spares the slow hashing. It is not the guarantee: another sign-up
        // may insert the address before the transaction below, and then the UNIQUE constraint
        // decides.
        if (!c.query(u"SELECT 1 FROM auth_users WHERE email = ?"_s, {address}).isEmpty())
            fail(u"User already registered"_s);
        // Hashing is slow on purpose, so it is done before the transaction starts and does not
        // keep the store locked meanwhile.
        const QByteArray hash = hasher.hash(secret);
        wipe(secret);
        // The embedded store sends no mail, so the address counts as confirmed at once.
        const AuthUser user{QUuid::createUuid().toString(QUuid::WithoutBraces), address, metadata, now, now};
        try {
            // Account, profile and first session are committed together. A failure in any of the
            // three leaves none of them behind.
            StoreConnection::Transaction transaction(c);
            c.exec(u"INSERT INTO auth_users (id, email, password_hash, user_metadata, email_confirmed_at, "
                   "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                   {user.id, user.email, QString::fromLatin1(hash),
                    QString::fromUtf8(QJsonDocument(user.userMetadata).toJson(QJsonDocument::Compact)),
                    toMicros(now), toMicros(now), toMicros(now)});
            insertProfile(c, user);
            Issued out = openSession(c, user, now);
            transaction.commit();
            return out;
        } catch (const BackendError& error) {
            // 23505 is the PostgreSQL code for a unique violation. It is turned into the answer
            // the early check gives, so a caller sees one message whichever of the two caught the
            // duplicate.
            if (error.code() == u"23505"_s)
                fail(u"User already registered"_s);
            throw;
        }
    };
    const Issued issued = co_await d->store.run(std::move(job));
    if (!self)
        failClosed();
    const AuthSession session = d->apply(issued);
    qCInfo(lcAuth) << "account created:" << session.user.id;
    co_await d->keep(session);
    if (!self)
        failClosed();
    d->emitState(AuthChangeEvent::SignedIn);
    co_return AuthResponse{session, session.user};
}

// Takes a finished hash in place of a password, so the length rule cannot be applied here. It
// opens no session and leaves the current one, the vault and the listeners untouched; the new user
// still has to sign in.
QCoro::Task<void> LocalAuth::createVerifiedAccount(QString email, QByteArray passwordHash,
                                                   QJsonObject metadata) {
    QPointer<LocalAuth> self(this);
    const QString address = normalizedEmail(email);
    if (!looksLikeEmail(address))
        fail(u"Unable to validate email address: invalid format"_s);
    // Only a hash in libsodium's own form is taken as a password.
    if (!passwordHash.startsWith("$argon2"))
        fail(u"Signup requires a valid password"_s);
    const QDateTime now = d->now();
    auto job = [address, hash = std::move(passwordHash), metadata = std::move(metadata),
                now](StoreConnection& c) {
        const AuthUser user{QUuid::createUuid().toString(QUuid::WithoutBraces), address, metadata, now, now};
        try {
            StoreConnection::Transaction transaction(c);
            if (!c.query(u"SELECT 1 FROM auth_users WHERE email = ?"_s, {address}).isEmpty())
                fail(u"User already registered"_s);
            c.exec(u"INSERT INTO auth_users (id, email, password_hash, user_metadata, email_confirmed_at, "
                   "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                   {user.id, user.email, QString::fromLatin1(hash),
                    QString::fromUtf8(QJsonDocument(user.userMetadata).toJson(QJsonDocument::Compact)),
                    toMicros(now), toMicros(now), toMicros(now)});
            insertProfile(c, user);
            transaction.commit();
            return user.id;
        } catch (const BackendError& error) {
            if (error.code() == u"23505"_s)
                fail(u"User already registered"_s);
            throw;
        }
    };
    const QString id = co_await d->store.run(std::move(job));
    if (!self)
        failClosed();
    qCInfo(lcAuth) << "account created:" << id;
}

QCoro::Task<bool> LocalAuth::accountExists(QString email) {
    auto job = [address = normalizedEmail(email)](StoreConnection& c) {
        return !c.query(u"SELECT 1 FROM auth_users WHERE email = ?"_s, {address}).isEmpty();
    };
    co_return co_await d->store.run(std::move(job));
}

QCoro::Task<AuthResponse> LocalAuth::signInWithPassword(QString email, QString password) {
    QPointer<LocalAuth> self(this);
    const QString address = normalizedEmail(email);
    // Asked before any job is queued, so an address that has to wait costs no hashing. The refusal
    // itself is not recorded as another failure.
    if (const int wait = d->throttle.secondsToWait(address); wait > 0)
        fail(tooManyAttempts(wait));
    const QDateTime now = d->now();
    auto job = [hasher = d->hasher, address, secret = password.toUtf8(),
                now](StoreConnection& c) mutable -> std::optional<Issued> {
        const auto rows = c.query(u"SELECT id, password_hash FROM auth_users WHERE email = ?"_s, {address});
        if (rows.isEmpty()) {
            // An unknown address is passed through the hasher too and ends in the same empty
            // result as a wrong password, so both lead to the same message.
            hasher.verifyNothing(secret);
            wipe(secret);
            return std::nullopt;
        }
        const QByteArray hash = rows.first().at(1).toString().toLatin1();
        const bool matches = hasher.verify(hash, secret);
        // A hash made at another cost is replaced while the password is at hand.
        const QByteArray newHash = matches && hasher.needsRehash(hash) ? hasher.hash(secret) : QByteArray();
        wipe(secret);
        if (!matches)
            return std::nullopt;
        const QString id = rows.first().at(0).toString();
        StoreConnection::Transaction transaction(c);
        if (!newHash.isEmpty())
            c.exec(u"UPDATE auth_users SET password_hash = ?, updated_at = ? WHERE id = ?"_s,
                   {QString::fromLatin1(newHash), toMicros(now), id});
        // Drops run-out sessions of all users, not just this one; sign-in is the only place that
        // clears them out.
        c.exec(u"DELETE FROM auth_sessions WHERE refresh_expires_at <= ?"_s, {toMicros(now)});
        // Read again inside the transaction because the account may have been removed while the
        // password was being checked. The sign-in then fails like one with a wrong password.
        const std::optional<AuthUser> user = readUser(c, id);
        if (!user)
            return std::nullopt;
        Issued out = openSession(c, *user, now);
        transaction.commit();
        return out;
    };
    const std::optional<Issued> issued = co_await d->store.run(std::move(job));
    if (!self)
        failClosed();
    if (!issued) {
        // Recorded only once the job has answered. An exception from the store leaves the
        // coroutine earlier, so a database error is not counted against the address.
        d->throttle.recordFailure(address);
        qCInfo(lcAuth) << "a sign-in was refused";
        fail(u"Invalid login credentials"_s);
    }
    d->throttle.recordSuccess(address);
    const AuthSession session = d->apply(*issued);
    qCInfo(lcAuth) << "signed in:" << session.user.id;
    co_await d->keep(session);
    if (!self)
        failClosed();
    d->emitState(AuthChangeEvent::SignedIn);
    co_return AuthResponse{session, session.user};
}

QCoro::Task<void> LocalAuth::signInWithOAuth(QString provider, QString redirectTo) {
    Q_UNUSED(provider);
    Q_UNUSED(redirectTo);
    fail(u"Google sign-in needs a hosted backend"_s);
    // Not reached, but it makes this function a coroutine: the error is stored in the task and
    // thrown where the caller awaits it, not at the call.
    co_return;
}

// Checks the signed-in user's password without changing the session or its tokens. Attempts count
// under the same address as in signInWithPassword(), so the two share one limit; with nobody
// signed in the answer is false, not an error.
QCoro::Task<bool> LocalAuth::verifyPassword(QString password) {
    QPointer<LocalAuth> self(this);
    if (!d->session)
        co_return false;
    const QString id = d->session->user.id;
    const QString address = normalizedEmail(d->session->user.email);
    if (const int wait = d->throttle.secondsToWait(address); wait > 0)
        fail(tooManyAttempts(wait));
    auto job = [hasher = d->hasher, id, secret = password.toUtf8()](StoreConnection& c) mutable {
        const auto rows = c.query(u"SELECT password_hash FROM auth_users WHERE id = ?"_s, {id});
        if (rows.isEmpty()) {
            hasher.verifyNothing(secret);
            wipe(secret);
            return false;
        }
        const bool matches = hasher.verify(rows.first().at(0).toString().toLatin1(), secret);
        wipe(secret);
        return matches;
    };
    const bool matches = co_await d->store.run(std::move(job));
    if (!self)
        failClosed();
    if (matches)
        d->throttle.recordSuccess(address);
    else
        d->throttle.recordFailure(address);
    co_return matches;
}

QCoro::Task<AuthUser> LocalAuth::updatePassword(QString newPassword) {
    QPointer<LocalAuth> self(this);
    if (!d->session)
        fail(u"Password update failed."_s);
    if (newPassword.toUcs4().size() < minPasswordLength)
        fail(u"Password should be at least 6 characters."_s);
    // The job below accepts only an access token that is still valid, so an expired one is renewed
    // first. If the renewal fails, its exception ends the password change.
    if (d->session->isExpired(d->now())) {
        co_await refreshSession();
        if (!self)
            failClosed();
    }
    // Read after the possible renewal, which raises the number itself; taken earlier, it would
    // make our own refresh look like a change of session.
    const quint64 generation = d->generation;
    auto job = [hasher = d->hasher, accessHash = hashOf(d->session->accessToken),
                secret = newPassword.toUtf8(),
                now = d->now()](StoreConnection& c) mutable -> std::optional<AuthUser> {
        // The user comes from the stored session, not from memory. A session revoked or run out in
        // the store therefore gives no row, and the password stays as it was.
        const auto rows = c.query(u"SELECT user_id FROM auth_sessions "
                                  "WHERE access_token_hash = ? AND access_expires_at > ?"_s,
                                  {accessHash, toMicros(now)});
        if (rows.isEmpty()) {
            wipe(secret);
            return std::nullopt;
        }
        const QByteArray hash = hasher.hash(secret);
        wipe(secret);
        const QString id = rows.first().at(0).toString();
        c.exec(u"UPDATE auth_users SET password_hash = ?, updated_at = ? WHERE id = ?"_s,
               {QString::fromLatin1(hash), toMicros(now), id});
        return readUser(c, id);
    };
    const std::optional<AuthUser> user = co_await d->store.run(std::move(job));
    if (!self)
        failClosed();
    if (!user)
        fail(u"Password update failed."_s);
    qCInfo(lcAuth) << "password changed:" << user->id;
    // If someone signed out or in during the wait, the password has been changed all the same, but
    // the result belongs to the earlier session: it must not overwrite the current user, and no
    // event is sent.
    if (generation == d->generation && d->session) {
        d->session->user = *user;
        co_await d->keep(*d->session);
        if (!self)
            failClosed();
        d->emitState(AuthChangeEvent::UserUpdated);
    }
    co_return *user;
}

QCoro::Task<void> LocalAuth::signOut() {
    QPointer<LocalAuth> self(this);
    const std::optional<AuthSession> old = d->session;
    // Forgotten before the first wait, so the session is gone from memory at once and a renewal in
    // flight cannot bring it back. The copy in `old` is what still names the user for the store.
    d->forget();
    if (old) {
        try {
            auto job = [userId = old->user.id](StoreConnection& c) {
                CallerCache::instance().removeUser(storeKey(c), userId);
                // Selects by user and not by session, so this ends the user's sessions on other
                // clients of the same store as well.
                c.exec(u"DELETE FROM auth_sessions WHERE user_id = ?"_s, {userId});
            };
            co_await d->store.run(std::move(job));
        } catch (const BackendError& error) {
            // Signed out on this device all the same; the stored sessions run out with their tokens.
            qCWarning(lcAuth) << "the sessions could not be dropped from the store:" << error.code();
        }
        if (!self)
            co_return;
        qCInfo(lcAuth) << "signed out:" << old->user.id;
    }
    // Done even when no session was in memory, because the vault may hold one that was never
    // restored and would otherwise return at the next start.
    if (d->vault)
        co_await d->vault->clear();
    if (!self)
        co_return;
    d->emitState(AuthChangeEvent::SignedOut);
}

QCoro::Task<AuthSession> LocalAuth::refreshSession() {
    // The local shared_ptr keeps the Renewal alive during the wait, even if LocalAuth is
    // destroyed. Nothing of this object is touched afterwards, so no QPointer is needed here.
    if (const std::shared_ptr<Renewal> running = d->renewal) {
        co_await qCoro(running.get(), &Renewal::finished);
        co_return running->result();
    }
    QPointer<LocalAuth> self(this);
    const auto renewal = std::make_shared<Renewal>();
    d->renewal = renewal;
    std::optional<AuthSession> session;
    std::exception_ptr error;
    try {
        session = co_await renew();
    } catch (...) {
        error = std::current_exception();
    }
    // Cleared before finish() wakes the waiters: one that asks for another refresh at once has to
    // start a new one, since a finished Renewal does not signal again. It runs on failure too, or
    // later refreshes would wait forever.
    if (self && d->renewal == renewal)
        d->renewal.reset();
    renewal->finish(std::move(session), std::move(error));
    co_return renewal->result();
}

QCoro::Task<void> LocalAuth::ensureFreshSession() {
    // A refresh under way is waited for as well: the token in hand stops working when it ends.
    if (!d->renewal && (!d->session || d->now() < d->session->expiresAt.addSecs(-refreshMargin.count())))
        co_return;
    co_await refreshSession();
}

// Does the work behind refreshSession(), which is its only caller and makes sure that one runs at
// a time; calling it directly would bypass that.
QCoro::Task<AuthSession> LocalAuth::renew() {
    QPointer<LocalAuth> self(this);
    if (!d->session)
        fail(u"Auth session missing!"_s);
    const quint64 generation = d->generation;
    std::optional<Issued> issued;
    // The exception is kept and dealt with after the block, because co_await is not allowed inside
    // a catch handler and the checks for a closed object have to come first.
    std::exception_ptr storeError;
    try {
        auto job = [token = d->session->refreshToken, now = d->now()](StoreConnection& c) {
            return rotateSession(c, token, now);
        };
        issued = co_await d->store.run(std::move(job));
    } catch (...) {
        storeError = std::current_exception();
    }
    if (!self)
        failClosed();
    if (storeError) {
        // A store failure says nothing about the session, so it is kept and the renewal is tried
        // again after checkPeriod. Only an empty answer from the store, handled below, ends it.
        d->refreshTimer->start(d->checkPeriod); // try again later
        std::rethrow_exception(storeError);
    }
    // The session was replaced or dropped during the wait. Applying these tokens would bring back
    // a user who has signed out or push aside a newer sign-in.
    if (generation != d->generation)
        fail(u"Auth session missing!"_s);
    if (!issued) {
        // The refresh token is gone or has run out: this device is signed out.
        qCInfo(lcAuth) << "the session has ended";
        // Memory first, then the vault, then the event, so that listeners told of the sign-out
        // find no session left. The caller still gets an exception after that.
        d->forget();
        if (d->vault)
            co_await d->vault->clear();
        if (self)
            d->emitState(AuthChangeEvent::SignedOut);
        fail(u"Invalid Refresh Token: Refresh Token Not Found"_s);
    }
    const AuthSession session = d->apply(*issued);
    co_await d->keep(session);
    if (!self)
        failClosed();
    d->emitState(AuthChangeEvent::TokenRefreshed);
    co_return session;
}

QCoro::Task<void> LocalAuth::refreshInBackground() {
    // Errors end here: a timer has nobody to tell. A refused token has signed the device out
    // already; a store failure was planned again by refreshSession().
    try {
        co_await refreshSession();
    } catch (const BackendError& error) {
        qCWarning(lcAuth) << "the session could not be refreshed:" << error.code();
    } catch (const std::exception&) {
        qCWarning(lcAuth) << "the session could not be refreshed";
    }
}

// Run at start to take up the session of the last run. Each way out with the object still alive
// emits InitialSession first, with or without a session, so listeners can wait for that one event.
QCoro::Task<void> LocalAuth::restoreSession() {
    QPointer<LocalAuth> self(this);
    std::optional<AuthSession> saved;
    if (d->vault)
        saved = co_await d->vault->load();
    if (!self)
        co_return;
    if (!saved) {
        d->emitState(AuthChangeEvent::InitialSession);
        co_return;
    }
    const quint64 generation = d->generation;
    std::optional<Issued> issued;
    std::exception_ptr storeError;
    try {
        // Always renewed: an access token that ran out while the application was closed is
        // replaced, and a session revoked meanwhile is found out now.
        auto job = [token = saved->refreshToken, now = d->now()](StoreConnection& c) {
            return rotateSession(c, token, now);
        };
        issued = co_await d->store.run(std::move(job));
    } catch (...) {
        storeError = std::current_exception();
    }
    if (!self)
        co_return;
    if (storeError || generation != d->generation) {
        // The kept session stays for the next start; a sign-in made meanwhile wins.
        d->emitState(AuthChangeEvent::InitialSession);
        if (storeError)
            std::rethrow_exception(storeError);
        co_return;
    }
    if (!issued) {
        // The store no longer accepts the kept refresh token, so keeping it would only repeat this
        // failure at each start.
        if (d->vault)
            co_await d->vault->clear();
        if (!self)
            co_return;
        d->emitState(AuthChangeEvent::InitialSession);
        co_return;
    }
    const AuthSession session = d->apply(*issued);
    qCInfo(lcAuth) << "session restored:" << session.user.id;
    // The rotation has just replaced the refresh token that the vault holds, so the new one has to
    // be saved, or the next start would present a token the store no longer knows.
    co_await d->keep(session);
    if (!self)
        co_return;
    d->emitState(AuthChangeEvent::InitialSession);
}

// Returns a copy that may already have expired; ensureFreshSession() is what renews it. Later
// changes of session do not reach the copy.
std::optional<AuthSession> LocalAuth::currentSession() const {
    return d->session;
}

// Uses only its arguments and the shared cache, none of the signed-in state. No token gives a
// default Caller, while a token that is unknown or has expired throws, so that a client can tell
// that it has to refresh.
Caller LocalAuth::resolveCaller(StoreConnection& connection, const QString& accessToken,
                                const QString& communityAdminEmail, const QDateTime& now) {
    if (accessToken.isEmpty())
        return {};
    const QString tokenHash = hashOf(accessToken);
    const QString store = storeKey(connection);
    CallerCache& cache = CallerCache::instance();
    // Looked up by hash in the cache first, then in the store. Only a found row is cached; an
    // unknown token is asked for again each time.
    std::optional<CallerCache::Entry> entry = cache.find(store, tokenHash);
    if (!entry) {
        const auto rows = connection.query(u"SELECT u.id, u.email, u.email_confirmed_at, s.access_expires_at "
                                           "FROM auth_sessions s JOIN auth_users u ON u.id = s.user_id "
                                           "WHERE s.access_token_hash = ?"_s,
                                           {tokenHash});
        if (rows.isEmpty())
            failToken(u"Invalid JWT"_s);
        const QVariantList& row = rows.first();
        entry = CallerCache::Entry{row.at(0).toString(), row.at(1).toString(), !row.at(2).isNull(),
                                   readIsAdmin(connection, row.at(0).toString()), row.at(3).toLongLong()};
        cache.insert(store, tokenHash, *entry);
    }
    // Checked on cached entries too, as one can expire while it is remembered: cached at 9:59:58
    // with expiry at 10:00:00, it is still in the cache at 10:00:01 but is refused here.
    if (toMicros(now) >= entry->accessExpiresAt)
        failToken(u"JWT expired"_s);
    // The community administrator is worked out on each call and not cached, so a changed setting
    // takes effect at once.
    return makeCaller(*entry, communityAdminEmail);
}

// For callers known by id and not by token. It reads the store each time, bypasses the cache, and
// gives a default Caller for an unknown id where resolveCaller() would throw.
Caller LocalAuth::callerForUser(StoreConnection& connection, const QString& userId,
                                const QString& communityAdminEmail) {
    const auto rows =
        connection.query(u"SELECT id, email, email_confirmed_at FROM auth_users WHERE id = ?"_s, {userId});
    if (rows.isEmpty())
        return {};
    const QVariantList& row = rows.first();
    // The Entry only carries the fields to makeCaller(), which does not read accessExpiresAt, so
    // the 0 is never taken for an expiry. It must not go into the cache, where it would count as
    // expired.
    const CallerCache::Entry entry{row.at(0).toString(), row.at(1).toString(), !row.at(2).isNull(),
                                   readIsAdmin(connection, userId), 0};
    return makeCaller(entry, communityAdminEmail);
}

#include "local_auth.moc"
