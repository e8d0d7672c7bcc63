/*
 * Keeps email verifications in a SQLite file and delivers their links as message files in an
 * outbox folder. createUser() stores a pending record and makes it current, sendVerification()
 * adds a hashed link and writes the message, and presentLink() matches a returned token to its
 * record. When an account callback is configured, the sign-up's password hash is held until the
 * address is verified; presentLink() or, failing that, settleHeldSignup() then makes the account.
 * Database work runs as store jobs holding copies, and after a wait the coroutines check that the
 * verifier still exists before they touch its state.
 */
#include "platform/verification/outbox_email_verifier.h"

#include "client/backend_error.h"
#include "platform/auth/password_hasher.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"

#include <array>

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace {

// createUser() repeats this number in its message text, so the two must change together.
constexpr int minPasswordLength = 6;
// Must stay a multiple of four, since newToken() fills whole 32-bit words, and looksLikeToken()
// depends on the encoded length.
constexpr int tokenBytes = 32; // 256 bits
constexpr qint64 hourMs = 3600 * 1000;

// Must be lower case: QUrl lowercases the host it parses, and isVerificationLink() compares with
// this exactly.
const QString linkHost = u"verify-email"_s;

QString normalized(const QString& email) {
    return email.trimmed().toLower();
}

// The same shape the local accounts accept; no blanks or line breaks, so the address is also safe
// in a message header.
bool looksLikeEmail(const QString& address) {
    static const QRegularExpression shape(uR"(^[^\s@]+@[^\s@.][^\s@]*\.[^\s@]+$)"_s);
    return address.size() <= 254 && shape.match(address).hasMatch();
}

// Base64 carries 6 bits a character, so 32 bytes (256 bits) need 43 characters once the padding is
// dropped. Anything of another shape is turned away before the database is asked.
bool looksLikeToken(const QString& token) {
    static const QRegularExpression shape(u"^[A-Za-z0-9_-]{43}$"_s);
    return shape.match(token).hasMatch();
}

// Draws eight 32-bit words from the system's generator and encodes their 32 bytes with the URL
// alphabet, so the token can stand in a query without escaping.
QString newToken() {
    std::array<quint32, tokenBytes / sizeof(quint32)> words{};
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), tokenBytes);
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The only form in which a token is kept.
QString hashOf(const QString& token) {
    // An unsalted digest gives the same result each time, which lets presentLink() find the row by
    // its primary key. A fast hash is enough here because the input is 256 random bits, unlike a
    // password.
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Being noreturn, it can end a branch or a function that otherwise has to return a value, as in
// writeMessage().
[[noreturn]] void refuse(const QString& code, const QString& message) {
    throw EmailVerifierError(code, message);
}

[[noreturn]] void noCurrentUser() {
    refuse(u"no-current-user"_s, u"No verification account is signed in on this device."_s);
}

// Can run at each start, since existing tables and indexes are left as they are. Links and held
// sign-ups belong to a pending record and rely on the cascade to go with it, which SQLite performs
// only while foreign keys are enforced on the connection. verification_sends has no such reference
// on purpose: it is keyed by address, so deleting or replacing a record does not reset the hourly
// count.
void createTables(StoreConnection& c) {
    c.execScript(uR"(
CREATE TABLE IF NOT EXISTS pending_verifications (
  id TEXT PRIMARY KEY NOT NULL,
  email TEXT NOT NULL UNIQUE,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  verified_at INTEGER
) STRICT;
CREATE TABLE IF NOT EXISTS verification_links (
  token_hash TEXT PRIMARY KEY NOT NULL,
  record_id TEXT NOT NULL REFERENCES pending_verifications (id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL
) STRICT;
CREATE INDEX IF NOT EXISTS idx_verification_links_record ON verification_links (record_id);
CREATE TABLE IF NOT EXISTS verification_sends (
  email TEXT NOT NULL,
  sent_at INTEGER NOT NULL
) STRICT;
CREATE INDEX IF NOT EXISTS idx_verification_sends_email ON verification_sends (email, sent_at);
CREATE TABLE IF NOT EXISTS pending_signups (
  record_id TEXT PRIMARY KEY NOT NULL REFERENCES pending_verifications (id) ON DELETE CASCADE,
  password_hash TEXT NOT NULL,
  user_metadata TEXT NOT NULL DEFAULT '{}',
  account_created INTEGER NOT NULL DEFAULT 0
) STRICT;
)"_s);
}

// Once the account exists the hash has no use left here.
void markAccountCreated(StoreConnection& c, const QString& id) {
    // Both readers of held sign-ups test these values: presentLink() needs a non-empty hash and a
    // zero flag, and settleHeldSignup() selects rows whose flag is zero. After this update neither
    // makes the account again.
    c.exec(u"UPDATE pending_signups SET account_created = 1, password_hash = '' WHERE record_id = ?"_s, {id});
}

// The bytes are overwritten before the array lets go of its buffer; clear() alone would just
// release it.
void wipe(QByteArray& secret) {
    secret.fill('\0');
    secret.clear();
}

// Verified, and the held sign-up's account made (or owed still); the links have done their work.
void markVerified(StoreConnection& c, const QString& id, qint64 now, bool accountCreated) {
    // The IS NULL condition keeps the time of the first verification when the record is marked
    // again.
    c.exec(u"UPDATE pending_verifications SET verified_at = ? WHERE id = ? AND verified_at IS NULL"_s,
           {now, id});
    // With false the held hash stays in place, so settleHeldSignup() can still make the account
    // later.
    if (accountCreated)
        markAccountCreated(c, id);
    // Removes all links of the record, including those from earlier sends. Following a used link
    // again therefore finds no row and gives Rejected.
    c.exec(u"DELETE FROM verification_links WHERE record_id = ?"_s, {id});
}

QByteArray messageText(const QString& to, const QString& link, const QDateTime& now) {
    // The first empty entry ends the headers and the last one makes the text finish with a line
    // break. The address goes into the To header as it is, so callers must pass one that
    // looksLikeEmail() has accepted.
    const QStringList lines{
        u"From: Quenvar Tallyrow <no-reply@localhost>"_s,
        u"To: <"_s + to + u'>',
        u"Subject: Verify your email for Quenvar Tallyrow"_s,
        u"Date: "_s + now.toString(Qt::RFC2822Date),
        u"MIME-Version: 1.0"_s,
        u"Content-Type: text/plain; charset=UTF-8"_s,
        u"Content-Transfer-Encoding: 8bit"_s,
        QString(),
        u"Hello,"_s,
        QString(),
        u"Follow this link to verify your email address for Quenvar Tallyrow:"_s,
        QString(),
        link,
        QString(),
        u"If you did not ask to verify this address, you can ignore this message."_s,
        QString(),
    };
    return lines.join(u"\r\n"_s).toUtf8();
}

// Writes the message owner-only under a name nobody else picks.
QString writeMessage(const QString& outbox, const QByteArray& text, const QDateTime& now) {
    if (!QDir().mkpath(outbox))
        refuse(u"internal-error"_s, u"Could not create the outbox folder."_s);
    // Applied to a folder that already existed as well, because mkpath() leaves the permissions of
    // such a folder alone.
    QFile::setPermissions(outbox, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString stamp = now.toString(u"yyyyMMdd-HHmmss-zzz"_s);
    // A failed open moves on to a fresh random name, up to eight times. A failed write ends the
    // loop at once, since another name would not help with, say, a full disk.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // The random number is padded to eight hex digits, so 0x1a2b gives "00001a2b" and names
        // keep the same length.
        const QString name = u"verification-%1-%2.eml"_s.arg(
            stamp, QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0'));
        const QString path = QDir(outbox).filePath(name);
        QFile file(path);
        // NewOnly makes the open fail if the name exists, so an earlier message is not
        // overwritten. The permissions are given at creation rather than afterwards, leaving no
        // moment in which the file is open to others.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            continue;
        // flush() brings out errors that buffering would hide from write(). The partial file is
        // removed so that the outbox does not keep a cut-off message.
        if (file.write(text) != text.size() || !file.flush()) {
            file.close();
            file.remove();
            break;
        }
        file.close();
        return path;
    }
    refuse(u"internal-error"_s, u"Could not write the verification message."_s);
}

} // namespace

// State behind the verifier. Store jobs take copies of what they need from here instead of a
// pointer to it, because the verifier may be destroyed while a job is waiting or running.
struct OutboxEmailVerifier::Private {
    // The record this process is working with. It lives in memory alone: a new verifier starts
    // without one even if the database holds pending records, and createUser() sets it.
    struct Current {
        QString recordId;
        QString email;
        bool verified = false;
        bool accountCreated = false;
    };

    explicit Private(Options o)
        : options(std::move(o))
        , hasher(options.fastHashing ? PasswordHasher::Cost::Minimal : PasswordHasher::Cost::Interactive) {
        // The clock is held by pointer, so one supplied by the caller must outlive the verifier.
        if (!options.clock)
            options.clock = &systemClock();
        // The scheme is written into every link: only a well-formed one is used.
        static const QRegularExpression schemeShape(u"^[a-z][a-z0-9+.-]{0,63}$"_s);
        // Lowercased before the check, so "MyApp" is accepted as "myapp". An ill-formed value, or
        // one above 64 characters, falls back to the default scheme without an error.
        options.scheme = options.scheme.trimmed().toLower();
        if (!schemeShape.match(options.scheme).hasMatch())
            options.scheme = Options().scheme;
        path = QDir(options.dataDir).filePath(u"email-verification.db"_s);
        outbox = QDir(options.dataDir).filePath(u"outbox"_s);
        if (options.createAccount)
            PasswordHasher::initialize();
        // An empty file holds no pending check (the store refuses an empty file as damaged).
        if (const QFileInfo file(path); file.isFile() && file.size() == 0)
            QFile::remove(path);
        // The store gets an empty schema and the tables are made by createTables(). That call
        // blocks, so the tables exist before the constructor returns and before a job can ask for
        // them.
        store = std::make_unique<SqliteStore>(SqliteStore::Options{path, Schema{}, false});
        store->runBlocking([](StoreConnection& c) { createTables(c); });
    }

    qint64 nowMs() const { return options.clock->nowUtc().toMSecsSinceEpoch(); }

    Options options;
    PasswordHasher hasher;
    QString path;
    QString outbox;
    std::unique_ptr<SqliteStore> store;
    std::optional<Current> current;
    QString lastMessage;
};

OutboxEmailVerifier::OutboxEmailVerifier(Options options, QObject* parent)
    : EmailVerifier(parent)
    , d(std::make_unique<Private>(std::move(options))) {}

OutboxEmailVerifier::~OutboxEmailVerifier() = default;

// Answers from memory, without asking the database. A verification done by another process shows
// up here after reloadCurrentUser().
std::optional<VerifierUser> OutboxEmailVerifier::currentUser() const {
    if (!d->current)
        return std::nullopt;
    return VerifierUser{d->current->email, d->current->verified, d->current->accountCreated};
}

// Checks the input, asks the optional accountExists callback, then replaces what the store held
// for the address. The new record becomes current only after the store job succeeds, so a failure
// leaves the earlier current user in place. No message goes out until sendVerification() is
// called.
QCoro::Task<VerifierUser> OutboxEmailVerifier::createUser(QString email, QString password,
                                                          QJsonObject metadata) {
    QPointer<OutboxEmailVerifier> self(this);
    // The trimmed address keeps the case the user typed, for display and for the To header; the
    // normalized one is the key in the database.
    const QString shown = email.trimmed();
    const QString address = normalized(email);
    if (!looksLikeEmail(address))
        refuse(u"invalid-email"_s, u"The email address is badly formatted."_s);
    if (password.size() < minPasswordLength)
        refuse(u"weak-password"_s, u"Password should be at least 6 characters."_s);
    // Kept only as the hash of a held sign-up, never as it was typed.
    const bool hold = bool(d->options.createAccount);
    // The copy must be taken before the parameter is overwritten below. Without a createAccount
    // callback nothing needs the password, and no copy is made.
    QByteArray secret = hold ? password.toUtf8() : QByteArray();
    password.fill(u'\0');
    password.clear();
    const QString heldMetadata = QString::fromUtf8(QJsonDocument(metadata).toJson(QJsonDocument::Compact));

    if (d->options.accountExists) {
        // A local copy lives in the coroutine's own frame, so the callable survives if the
        // verifier and its options are destroyed during the wait.
        const auto accountExists = d->options.accountExists;
        const bool exists = co_await accountExists(address);
        if (!self)
            refuse(u"internal-error"_s, u"The verifier has closed."_s);
        if (exists)
            refuse(u"email-already-in-use"_s, u"The email address is already in use by another account."_s);
    }

    const qint64 now = d->nowMs();
    const qint64 expires = now + duration_cast<milliseconds>(d->options.pendingLifetime).count();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The job owns its values and its own hasher, so it needs nothing from the verifier while it
    // runs. It is mutable because it wipes its copy of the password.
    auto job = [address, id, now, expires, hold, hasher = d->hasher, secret = std::move(secret),
                heldMetadata](StoreConnection& c) mutable {
        // Hashed on the worker: Argon2id is slow on purpose.
        const QByteArray hash = hold ? hasher.hash(secret) : QByteArray();
        wipe(secret);
        // Opened after the slow hashing, so the transaction is not held open meanwhile. Cleanup,
        // removal of the earlier attempt and the inserts are committed together, so a failure on
        // the way does not lose the earlier attempt.
        StoreConnection::Transaction transaction(c);
        c.exec(u"DELETE FROM pending_verifications WHERE expires_at <= ?"_s, {now});
        c.exec(u"DELETE FROM verification_links WHERE expires_at <= ?"_s, {now});
        // Sends this old no longer count towards the hourly limit, so dropping them cannot let an
        // extra message through.
        c.exec(u"DELETE FROM verification_sends WHERE sent_at <= ?"_s, {now - hourMs});
        // A new attempt takes the place of an earlier one for the address, with its links.
        c.exec(u"DELETE FROM pending_verifications WHERE email = ?"_s, {address});
        // The email column is unique; without the delete just before, a second sign-up for an
        // address would fail here.
        c.exec(u"INSERT INTO pending_verifications (id, email, created_at, expires_at) VALUES (?, ?, ?, ?)"_s,
               {id, address, now, expires});
        if (hold)
            c.exec(
                u"INSERT INTO pending_signups (record_id, password_hash, user_metadata) VALUES (?, ?, ?)"_s,
                {id, QString::fromLatin1(hash), heldMetadata});
        transaction.commit();
    };
    co_await d->store->run(std::move(job));
    if (!self)
        refuse(u"internal-error"_s, u"The verifier has closed."_s);
    d->current = Private::Current{id, shown, false, false};
    co_return VerifierUser{shown, false};
}

// Issues a new link for the current record and writes its message. Earlier links stay valid until
// they expire or the address is verified, so a user may follow an older message.
QCoro::Task<void> OutboxEmailVerifier::sendVerification() {
    QPointer<OutboxEmailVerifier> self(this);
    if (!d->current)
        noCurrentUser();
    const QString token = newToken();
    const QString link = d->options.scheme + u"://"_s + linkHost + u"?token="_s + token;
    // Read once, so the expiry, the send record, the Date header and the file name all rest on the
    // same moment.
    const QDateTime clock = d->options.clock->nowUtc();
    const qint64 now = clock.toMSecsSinceEpoch();
    const qint64 linkExpires = now + duration_cast<milliseconds>(d->options.linkLifetime).count();
    // The database receives only the token's hash; the token itself travels inside the message
    // text. The job copies the current record's values, as the current user may change before it
    // runs.
    auto job = [id = d->current->recordId, hash = hashOf(token),
                text = messageText(d->current->email, link, clock.toLocalTime()), outbox = d->outbox,
                max = d->options.maxSendsPerHour, now, linkExpires, clock](StoreConnection& c) {
        StoreConnection::Transaction transaction(c);
        // The record may have expired or been replaced by a newer attempt since it became current,
        // perhaps by another process.
        const auto rows =
            c.query(u"SELECT email FROM pending_verifications WHERE id = ? AND expires_at > ?"_s, {id, now});
        if (rows.isEmpty())
            refuse(u"user-not-found"_s, u"The pending verification no longer exists."_s);
        const QString address = rows.first().value(0).toString();
        const qint64 sent =
            c.query(u"SELECT count(*) FROM verification_sends WHERE email = ? AND sent_at > ?"_s,
                    {address, now - hourMs})
                .first()
                .value(0)
                .toLongLong();
        // With a limit of 3, the fourth send within an hour is refused. A send exactly one hour
        // old no longer counts, which agrees with the cleanup in createUser().
        if (sent >= max)
            refuse(u"too-many-requests"_s,
                   u"Too many verification messages were sent to this address. Try again later."_s);
        c.exec(u"INSERT INTO verification_links (token_hash, record_id, expires_at) VALUES (?, ?, ?)"_s,
               {hash, id, linkExpires});
        c.exec(u"INSERT INTO verification_sends (email, sent_at) VALUES (?, ?)"_s, {address, now});
        // Written before the commit: a message that could not be written leaves no link behind.
        const QString path = writeMessage(outbox, text, clock.toLocalTime());
        // The reverse case of the one above: if the commit fails, the file is removed, so no
        // message stays behind with a link the database does not know.
        try {
            transaction.commit();
        } catch (...) {
            QFile::remove(path);
            throw;
        }
        return path;
    };
    const QString path = co_await d->store->run(std::move(job));
    if (!self)
        co_return;
    d->lastMessage = path;
    qDebug().noquote() << u"📧 verification message written to "_s + path;
    emit messageWritten(path);
}

// Brings the current user in line with the database, where presentLink() in another process may
// have changed it. Without a current user it does nothing, whereas sending and deleting refuse.
QCoro::Task<void> OutboxEmailVerifier::reloadCurrentUser() {
    QPointer<OutboxEmailVerifier> self(this);
    if (!d->current)
        co_return;
    const QString id = d->current->recordId;
    const qint64 now = d->nowMs();
    struct State {
        bool verified = false;
        bool accountCreated = false;
    };
    // The left join keeps records without a held sign-up, for which the account flag reads as 0.
    // No row means the record is gone or has reached its expiry, which the caller treats alike.
    auto job = [id, now](StoreConnection& c) -> std::optional<State> {
        const auto rows =
            c.query(u"SELECT p.verified_at IS NOT NULL, coalesce(s.account_created, 0) "
                    u"FROM pending_verifications p LEFT JOIN pending_signups s ON s.record_id = p.id "
                    u"WHERE p.id = ? AND p.expires_at > ?"_s,
                    {id, now});
        if (rows.isEmpty())
            return std::nullopt;
        return State{rows.first().value(0).toLongLong() != 0, rows.first().value(1).toLongLong() != 0};
    };
    const std::optional<State> state = co_await d->store->run(std::move(job));
    // During the wait another call may have set a different current user or cleared it; this
    // answer would then belong to the wrong record.
    if (!self || !d->current || d->current->recordId != id)
        co_return;
    if (!state) {
        d->current.reset(); // expired, replaced by a newer attempt, or deleted elsewhere
    } else {
        d->current->verified = state->verified;
        d->current->accountCreated = state->accountCreated;
    }
}

// Deletes the pending record, and through the cascade its links and held sign-up. The sends stay,
// so deleting and signing up again does not lift the hourly limit.
QCoro::Task<void> OutboxEmailVerifier::deleteCurrentUser() {
    QPointer<OutboxEmailVerifier> self(this);
    if (!d->current)
        noCurrentUser();
    const QString id = d->current->recordId;
    auto job = [id](StoreConnection& c) {
        c.exec(u"DELETE FROM pending_verifications WHERE id = ?"_s, {id});
    };
    co_await d->store->run(std::move(job));
    // A newer current user, set while the delete was running, is left alone.
    if (self && d->current && d->current->recordId == id)
        d->current.reset();
}

QString OutboxEmailVerifier::lastMessageLocation() const {
    return d->lastMessage;
}

// Accepts the form sendVerification() writes, with or without a slash after the host. It checks
// that a token item is present, not what it contains, so a link with an empty token passes here
// and presentLink() answers Rejected.
bool OutboxEmailVerifier::isVerificationLink(const QUrl& url, const QString& scheme) {
    return url.isValid() && url.scheme().compare(scheme, Qt::CaseInsensitive) == 0 &&
           url.host() == linkHost && (url.path().isEmpty() || url.path() == u"/"_s) &&
           QUrlQuery(url).hasQueryItem(u"token"_s);
}

// Works for a link to any record in the store, not just the current user's, so a process started
// only to apply a link can use it. Without a held sign-up the record is marked within the lookup's
// transaction. With one, the work takes three steps: look up, make the account, then mark.
QCoro::Task<OutboxEmailVerifier::LinkResult> OutboxEmailVerifier::presentLink(QUrl url) {
    QPointer<OutboxEmailVerifier> self(this);
    if (!isVerificationLink(url, d->options.scheme)) {
        qDebug().noquote() << u"⚠️ not a verification link"_s;
        co_return LinkResult::NotALink;
    }
    const QString token = QUrlQuery(url).queryItemValue(u"token"_s, QUrl::FullyDecoded);
    if (!looksLikeToken(token)) {
        qDebug().noquote() << u"⚠️ verification link refused"_s;
        co_return LinkResult::Rejected;
    }
    const qint64 now = d->nowMs();
    // Carries the lookup's result from the store job back to the coroutine. The fields after
    // owesAccount are filled only when it is true.
    struct Outcome {
        LinkResult result = LinkResult::Rejected;
        QString recordId;
        // A held sign-up whose account is still to be made; the address is marked verified after.
        bool owesAccount = false;
        QString email;
        QByteArray passwordHash;
        QString metadata;
    };
    // Whether an account callback exists is captured as a plain bool, because the job must not
    // reach into the options.
    auto job = [hash = hashOf(token), now, holds = bool(d->options.createAccount)](StoreConnection& c) {
        StoreConnection::Transaction transaction(c);
        const auto rows = c.query(
            u"SELECT l.record_id, l.expires_at, p.expires_at, p.email, s.password_hash, s.user_metadata, "
            u"s.account_created FROM verification_links l JOIN pending_verifications p ON p.id = l.record_id "
            u"LEFT JOIN pending_signups s ON s.record_id = p.id WHERE l.token_hash = ?"_s,
            {hash});
        if (rows.isEmpty())
            return Outcome{};
        const QVariantList& row = rows.first();
        const QString id = row.value(0).toString();
        // Either the link or its record may have run out, and a time equal to now counts as
        // expired. Only this link is removed, so presenting it a second time gives Rejected
        // instead of Expired.
        if (row.value(1).toLongLong() <= now || row.value(2).toLongLong() <= now) {
            c.exec(u"DELETE FROM verification_links WHERE token_hash = ?"_s, {hash});
            transaction.commit();
            return Outcome{LinkResult::Expired, id, false, {}, {}, {}};
        }
        const QString held = row.value(4).toString();
        // An empty hash means there is no held sign-up or its account was already made. Without a
        // callback the record is simply marked verified below, and the hash stays for
        // settleHeldSignup() in a process that has one.
        if (holds && !held.isEmpty() && row.value(6).toLongLong() == 0) {
            // Nothing is written yet: a waiting page sees the address verified only once the
            // account is there, so it never tries to make the account at the same time.
            return Outcome{LinkResult::Verified,   id, true, row.value(3).toString(), held.toLatin1(),
                           row.value(5).toString()};
        }
        markVerified(c, id, now, false);
        transaction.commit();
        return Outcome{LinkResult::Verified, id, false, {}, {}, {}};
    };
    const Outcome outcome = co_await d->store->run(std::move(job));
    bool accountCreated = false;
    // This branch needs the options again and so requires the verifier to exist. The other results
    // are already settled in the database and can be returned even if it is gone.
    if (outcome.owesAccount) {
        if (!self)
            refuse(u"internal-error"_s, u"The verifier has closed."_s);
        const auto createAccount = d->options.createAccount;
        const QJsonObject metadata = QJsonDocument::fromJson(outcome.metadata.toUtf8()).object();
        std::exception_ptr failure;
        try {
            co_await createAccount(outcome.email, outcome.passwordHash, metadata);
            accountCreated = true;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // The address is verified all the same; the account is made at the first sign-in
            // with the sign-up's password, or by the waiting page.
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& error) {
                qDebug().noquote() << u"❌ account of the verified address could not be created: "_s +
                                          QString::fromUtf8(error.what());
            }
        }
        if (!self)
            refuse(u"internal-error"_s, u"The verifier has closed."_s);
        // Runs after a failed account creation too, with accountCreated false: the address becomes
        // verified and its links go, but the hash is kept. The link cannot be used for another
        // try, so the account is left to settleHeldSignup().
        auto mark = [id = outcome.recordId, now, accountCreated](StoreConnection& c) {
            StoreConnection::Transaction transaction(c);
            markVerified(c, id, now, accountCreated);
            transaction.commit();
        };
        co_await d->store->run(std::move(mark));
    }
    switch (outcome.result) {
    case LinkResult::Verified:
        qDebug().noquote() << u"✅ email address verified through its link"_s;
        if (accountCreated)
            qDebug().noquote() << u"✅ account created for the verified address"_s;
        break;
    case LinkResult::Expired:
        qDebug().noquote() << u"⚠️ verification link expired"_s;
        break;
    default:
        qDebug().noquote() << u"⚠️ verification link refused"_s;
        break;
    }
    // The database may have been updated for a record other than the current one, in which case
    // the state in memory stays as it is.
    if (self && outcome.result == LinkResult::Verified && d->current &&
        d->current->recordId == outcome.recordId) {
        d->current->verified = true;
        // The old value is kept in the combination, so a link that made no account does not clear
        // a flag set earlier.
        d->current->accountCreated = d->current->accountCreated || accountCreated;
    }
    co_return outcome.result;
}

// Finishes a sign-up whose address was verified but whose account is still missing, using the
// password given at sign-in. None means there is nothing to settle for this address and password,
// and Unverified means the password fits but the link has not been followed.
QCoro::Task<HeldSignup> OutboxEmailVerifier::settleHeldSignup(QString email, QString password) {
    QPointer<OutboxEmailVerifier> self(this);
    if (!d->options.createAccount)
        co_return HeldSignup::None;
    struct Held {
        HeldSignup state = HeldSignup::None;
        QString recordId;
        QString email;
        QByteArray passwordHash;
        QString metadata;
    };
    auto job = [address = normalized(email), secret = password.toUtf8(), now = d->nowMs(),
                hasher = d->hasher](StoreConnection& c) mutable {
        // The inner join leaves out records without a held sign-up, and the flag leaves out those
        // whose account exists.
        const auto rows =
            c.query(u"SELECT p.id, p.verified_at IS NOT NULL, s.password_hash, s.user_metadata "
                    u"FROM pending_verifications p JOIN pending_signups s ON s.record_id = p.id "
                    u"WHERE p.email = ? AND p.expires_at > ? AND s.account_created = 0"_s,
                    {address, now});
        const QByteArray hash = rows.isEmpty() ? QByteArray() : rows.first().value(2).toString().toLatin1();
        // Checked before the verified state is looked at, so a wrong password gets the same None
        // as an unknown address and learns nothing about a pending sign-up.
        const bool matches = !hash.isEmpty() && hasher.verify(hash, secret);
        wipe(secret);
        if (!matches)
            return Held{};
        const QVariantList& row = rows.first();
        if (row.value(1).toLongLong() == 0)
            return Held{HeldSignup::Unverified, {}, {}, {}, {}};
        // At this point the state means that the account is due. The coroutine returns it to the
        // caller only after createAccount has finished.
        return Held{HeldSignup::AccountCreated, row.value(0).toString(), address, hash,
                    row.value(3).toString()};
    };
    // The job above has already taken its UTF-8 copy, so the parameter can be cleared before the
    // wait.
    password.fill(u'\0');
    password.clear();
    const Held held = co_await d->store->run(std::move(job));
    if (held.state != HeldSignup::AccountCreated)
        co_return held.state;
    if (!self)
        refuse(u"internal-error"_s, u"The verifier has closed."_s);
    // Verified while no backend could take the account (the link was applied by a process of its
    // own): it is made now.
    const auto createAccount = d->options.createAccount;
    const QJsonObject metadata = QJsonDocument::fromJson(held.metadata.toUtf8()).object();
    // An exception here goes to the caller, unlike in presentLink(). The row is then not marked
    // and keeps its hash, so a later sign-in can try again until the record expires.
    co_await createAccount(held.email, held.passwordHash, metadata);
    if (!self)
        refuse(u"internal-error"_s, u"The verifier has closed."_s);
    // Only the account flag and hash change: verified_at is already set, and markVerified()
    // removed the links when it set it.
    auto mark = [id = held.recordId](StoreConnection& c) { markAccountCreated(c, id); };
    co_await d->store->run(std::move(mark));
    qDebug().noquote() << u"✅ account created for the verified address"_s;
    co_return HeldSignup::AccountCreated;
}

QString OutboxEmailVerifier::storePath() const {
    return d->path;
}

QString OutboxEmailVerifier::outboxDir() const {
    return d->outbox;
}
