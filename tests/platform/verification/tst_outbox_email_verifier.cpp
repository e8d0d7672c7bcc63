/*
 * Runs OutboxEmailVerifier through its whole cycle: a sign-up becomes a pending record, each send
 * writes a message file with a link, and presenting that link verifies the address. The tests act
 * as the recipient, reading the token out of the written message and handing it back as a URL.
 * Verifiers built in the same test share one temporary directory, so a second one stands for a
 * restart or another process working on the same records. Expiry and send limits are reached by
 * advancing a manual clock, never by waiting. Coroutine calls go through await(), which lets each
 * step finish before the next is checked.
 */
#include "platform/auth/password_hasher.h"
#include "platform/verification/outbox_email_verifier.h"
#include "support/await_task.h"
#include "support/manual_clock.h"
#include "support/test_backend.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace {

// Longer than the six-character minimum that validation_data() probes, and distinctive enough to
// be searched for in message text and in the raw bytes of the store.
const QString password = u"pass-word-1"_s;

// Returns an empty string both when the file cannot be opened and when no link matches, because
// captured(1) of a failed match is null. Tests that search for the token check it for emptiness
// first.
QString tokenIn(const QString& messagePath) {
    QFile file(messagePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The question mark is escaped because it is part of the link. Nothing anchors the end, so a
    // token longer than 43 characters would come back cut to its first 43.
    static const QRegularExpression link(u"quenvar-tallyrow://verify-email\\?token=([A-Za-z0-9_-]{43})"_s);
    return link.match(QString::fromUtf8(file.readAll())).captured(1);
}

// Plain concatenation is enough because the characters tokenIn() accepts need no percent-encoding
// in a query.
QUrl linkFor(const QString& token) {
    return QUrl(u"quenvar-tallyrow://verify-email?token="_s + token);
}

// Everything SQLite has written for the record file, main file and journal alike.
QByteArray storeBytes(const QString& storePath) {
    QByteArray bytes;
    // In write-ahead mode a committed row can sit in the -wal file before it reaches the main
    // file, so reading the main file alone could miss both a stored hash and a leaked secret. The
    // empty suffix stands for the main file.
    for (const QString& suffix : {u""_s, u"-wal"_s, u"-journal"_s}) {
        QFile file(storePath + suffix);
        // Which side files exist depends on the journal mode and the moment, so one that does not
        // open is skipped rather than treated as a failure.
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}

// A free coroutine: its arguments live in its own frame, not in a lambda's captures.
QCoro::Task<bool> containsAccount(QStringList accounts, QString email) {
    // The comparison is exact and case-sensitive, so an address counts as taken only in the
    // spelling held in the list.
    co_return accounts.contains(email);
}

// Turns a refusal into a value that QCOMPARE can check. An empty result means that no
// EmailVerifierError was thrown; an exception of another type passes through and fails the test.
QString codeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const EmailVerifierError& error) {
        return error.code();
    }
    return {};
}

} // namespace

// Qt Test calls init() and cleanup() around every test function and every data row, so no records,
// messages or clock changes carry over from one to the next.
class TestOutboxEmailVerifier : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sendWritesAPrivateMessageWithALink();
    void onlyTheTokensHashIsStored();
    void rightTokenVerifiesOnce();
    void linksThatDoNotVerify_data();
    void linksThatDoNotVerify();
    void expiredLinkIsRefused();
    void pendingRecordExpires();
    void abandonedAttemptIsReplaced();
    void anotherProcessVerifies();
    void deleteRemovesTheRecord();
    void validation_data();
    void validation();
    void alreadyInUseOnlyForARealAccount();
    void tooManySends();
    void withoutCurrentUser();
    void heldSignupBecomesItsAccount_data();
    void heldSignupBecomesItsAccount();

private:
    // Each call opens another verifier on the same directory and clock, so two calls in one test
    // see the same stored records but keep their own current user.
    std::unique_ptr<OutboxEmailVerifier> make(int maxSends = 5);

    // Deleting this object removes the directory with the store and the outbox in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Verifiers receive this as a raw pointer, so it has to outlive them. They are locals of the
    // test functions and are gone before the next init() replaces the clock.
    std::unique_ptr<ManualClock> m_clock;
    QStringList m_accounts;
};

void TestOutboxEmailVerifier::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    // A fixed start in UTC keeps expiry results independent of the machine's date and time zone.
    m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC));
    m_accounts.clear();
}

// Runs after the test function has returned, even after a failed check, so its local verifiers are
// destroyed before their directory is removed.
void TestOutboxEmailVerifier::cleanup() {
    m_dir.reset();
}

std::unique_ptr<OutboxEmailVerifier> TestOutboxEmailVerifier::make(int maxSends) {
    OutboxEmailVerifier::Options options;
    options.dataDir = m_dir->path();
    options.clock = m_clock.get();
    options.maxSendsPerHour = maxSends;
    // The record outlives the link by far, 24 hours against 2, so a test can let a link expire
    // while the sign-up behind it is still pending.
    options.pendingLifetime = hours(24);
    options.linkLifetime = hours(2);
    const QStringList accounts = m_accounts;
    // The list is captured by value, so the callback depends neither on the fixture nor on later
    // changes to m_accounts.
    options.accountExists = [accounts](QString email) { return containsAccount(accounts, std::move(email)); };
    return std::make_unique<OutboxEmailVerifier>(std::move(options));
}

void TestOutboxEmailVerifier::sendWritesAPrivateMessageWithALink() {
    auto verifier = make();
    QSignalSpy written(verifier.get(), &EmailVerifier::messageWritten);
    const VerifierUser user = await(verifier->createUser(u" Amina@Example.com "_s, password));
    QCOMPARE(user.email, u"Amina@Example.com"_s);
    QCOMPARE(user.emailVerified, false);
    QCOMPARE(verifier->currentUser()->email, u"Amina@Example.com"_s);

    // An expected log message has to be registered before the call that prints it, and the test
    // fails if it never appears.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^📧 verification message written to .*\\.eml$"_s));
    await(verifier->sendVerification());
    const QString path = verifier->lastMessageLocation();
    QCOMPARE(written.size(), 1);
    QCOMPARE(written.at(0).at(0).toString(), path);
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(m_dir->path()).filePath(u"outbox"_s));
    // On Unix, Qt reports the current user's rights in the User flags beside the Owner flags.
    // Masking them leaves owner, group and others, so a single bit for group or others fails the
    // comparison.
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The directory needs the execute bit as well, since without it the owner could not open the
    // files inside.
    QCOMPARE(QFile::permissions(verifier->outboxDir()) &
                 ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains(u"To: <Amina@Example.com>"_s));
    QVERIFY(text.contains(u"Subject: "_s));
    QVERIFY(!tokenIn(path).isEmpty());
    QVERIFY(!text.contains(password));

    // A second send writes a second file with another token.
    await(verifier->sendVerification());
    // The first file must stay untouched, because the next check reads its token again to compare
    // it with the new one.
    QVERIFY(verifier->lastMessageLocation() != path);
    QVERIFY(tokenIn(verifier->lastMessageLocation()) != tokenIn(path));
}

void TestOutboxEmailVerifier::heldSignupBecomesItsAccount_data() {
    QTest::addColumn<bool>("storeAnswers");
    QTest::addRow("made when the link is followed") << true;
    QTest::addRow("no account store then: made at the first sign-in") << false;
}

// A verifier that holds sign-ups keeps the password only as its hash, and makes the account once.
void TestOutboxEmailVerifier::heldSignupBecomesItsAccount() {
    QFETCH(bool, storeAnswers);
    struct Made {
        QString email;
        QByteArray hash;
        QJsonObject metadata;
    };
    // Held by shared pointers because the callback is moved away with the options, while the test
    // still reads the list and flips the answer later.
    auto made = std::make_shared<QList<Made>>();
    auto answers = std::make_shared<bool>(storeAnswers);
    OutboxEmailVerifier::Options options;
    options.dataDir = m_dir->path();
    options.clock = m_clock.get();
    options.fastHashing = true;
    // A lambda coroutine reads its captures from the closure object and not from its own frame.
    // This body has no co_await, so it uses them without suspending in between.
    options.createAccount = [made, answers](QString email, QByteArray hash,
                                            QJsonObject metadata) -> QCoro::Task<void> {
        // Thrown inside a coroutine, this reaches the verifier when it awaits the task, not at the
        // call itself.
        if (!*answers)
            throw std::runtime_error("No account store is open in this process");
        made->append(Made{email, hash, metadata});
        co_return;
    };
    OutboxEmailVerifier verifier(std::move(options));
    await(verifier.createUser(u"Amina@Example.com"_s, password, QJsonObject{{u"name"_s, u"Amina"_s}}));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^📧 "_s));
    await(verifier.sendVerification());
    const QByteArray bytes = storeBytes(verifier.storePath());
    // The password must be absent while an Argon2id hash is present; the second check shows that
    // the bytes read really contain the held sign-up.
    QVERIFY(!bytes.contains(password.toUtf8()));
    QVERIFY(bytes.contains("$argon2id$"));

    // The lower-case address finds the sign-up made with capitals. Before the link is followed the
    // right password learns that it is unverified, while a wrong one gets None, the same answer as
    // for an address with nothing held.
    QCOMPARE(await(verifier.settleHeldSignup(u"amina@example.com"_s, password)), HeldSignup::Unverified);
    QCOMPARE(await(verifier.settleHeldSignup(u"amina@example.com"_s, u"not-the-password"_s)),
             HeldSignup::None);

    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^✅ email address verified through its link$"_s));
    if (storeAnswers)
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(u"^✅ account created for the verified address$"_s));
    else
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^❌ account of the verified address"_s));
    const QUrl link = linkFor(tokenIn(verifier.lastMessageLocation()));
    // The result is Verified in both rows: a failing account store does not undo the verification,
    // and only accountCreated tells the two cases apart.
    QCOMPARE(await(verifier.presentLink(link)), OutboxEmailVerifier::LinkResult::Verified);
    QVERIFY(verifier.currentUser()->emailVerified);
    QCOMPARE(verifier.currentUser()->accountCreated, storeAnswers);
    // The hash stayed held after the failed attempt, so a sign-in with the right password can
    // finish the job once the store answers. The callback sees the change through the shared
    // pointer.
    if (!storeAnswers) {
        QVERIFY(made->isEmpty());
        *answers = true;
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(u"^✅ account created for the verified address$"_s));
        QCOMPARE(await(verifier.settleHeldSignup(u"Amina@Example.com"_s, password)),
                 HeldSignup::AccountCreated);
    }

    // Both rows meet here with one account, whether it was made at the link or at the sign-in.
    QCOMPARE(made->size(), 1);
    // The account gets the lower-case address although the sign-up was typed with capitals.
    QCOMPARE(made->first().email, u"amina@example.com"_s);
    QCOMPARE(made->first().metadata.value(u"name"_s).toString(), u"Amina"_s);
    // The hash is checked with verify() because Argon2 salts each one: hashing the same password
    // again would give different bytes.
    QVERIFY(PasswordHasher(PasswordHasher::Cost::Minimal).verify(made->first().hash, password.toUtf8()));
    // Once made, nothing is held any more: no second account.
    QCOMPARE(await(verifier.settleHeldSignup(u"amina@example.com"_s, password)), HeldSignup::None);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^⚠️ verification link refused$"_s));
    QCOMPARE(await(verifier.presentLink(link)), OutboxEmailVerifier::LinkResult::Rejected);
    QCOMPARE(made->size(), 1);
}

void TestOutboxEmailVerifier::onlyTheTokensHashIsStored() {
    auto verifier = make();
    await(verifier->createUser(u"amina@example.com"_s, password));
    await(verifier->sendVerification());
    const QString token = tokenIn(verifier->lastMessageLocation());
    // An empty token would be found in any byte array, so this check makes a missing link fail
    // here instead of at the search below.
    QVERIFY(!token.isEmpty());
    const QByteArray bytes = storeBytes(verifier->storePath());
    // Without any bytes the two checks for absence would pass without proving anything.
    QVERIFY(!bytes.isEmpty());
    QVERIFY(!bytes.contains(token.toUtf8()));
    QVERIFY(!bytes.contains(password.toUtf8()));
    // The store keeps the SHA-256 of the token's text as lower-case hex, so a presented token can
    // be looked up by hashing it again.
    QVERIFY(bytes.contains(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex()));
    QCOMPARE(QFile::permissions(verifier->storePath()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestOutboxEmailVerifier::rightTokenVerifiesOnce() {
    auto verifier = make();
    await(verifier->createUser(u"amina@example.com"_s, password));
    await(verifier->sendVerification());
    const QString first = tokenIn(verifier->lastMessageLocation());
    await(verifier->sendVerification());
    const QString second = tokenIn(verifier->lastMessageLocation());

    // Nothing turns verified by itself.
    await(verifier->reloadCurrentUser());
    QCOMPARE(verifier->currentUser()->emailVerified, false);

    // The earlier message's link still works.
    QCOMPARE(await(verifier->presentLink(linkFor(first))), OutboxEmailVerifier::LinkResult::Verified);
    // Reading the record again shows that the verified state was stored and not just set in
    // memory.
    await(verifier->reloadCurrentUser());
    QCOMPARE(verifier->currentUser()->emailVerified, true);
    // Once the address is verified, its links are spent.
    QCOMPARE(await(verifier->presentLink(linkFor(first))), OutboxEmailVerifier::LinkResult::Rejected);
    // This link was never used itself. Verifying through the first one spends every link of the
    // address.
    QCOMPARE(await(verifier->presentLink(linkFor(second))), OutboxEmailVerifier::LinkResult::Rejected);
}

void TestOutboxEmailVerifier::linksThatDoNotVerify_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<OutboxEmailVerifier::LinkResult>("result");
    using R = OutboxEmailVerifier::LinkResult;
    // Has the length and alphabet of a real token, so its form gives no reason for refusal; it
    // matches no record.
    const QString unknown = QString(43, u'A');
    // Rejected means a link of the right shape whose token is no good, while NotALink means that
    // the scheme, host, path or missing token makes it something else. Malformed tokens such as
    // "abc" belong to the first group.
    QTest::newRow("unknown token") << u"quenvar-tallyrow://verify-email?token="_s + unknown << R::Rejected;
    QTest::newRow("short token") << u"quenvar-tallyrow://verify-email?token=abc"_s << R::Rejected;
    QTest::newRow("token with a quote")
        << u"quenvar-tallyrow://verify-email?token=%27%20OR%201=1"_s << R::Rejected;
    QTest::newRow("no token") << u"quenvar-tallyrow://verify-email"_s << R::NotALink;
    QTest::newRow("other scheme") << u"https://verify-email?token="_s + unknown << R::NotALink;
    QTest::newRow("other host") << u"quenvar-tallyrow://reset-password?token="_s + unknown << R::NotALink;
    QTest::newRow("with a path") << u"quenvar-tallyrow://verify-email/x?token="_s + unknown << R::NotALink;
}

void TestOutboxEmailVerifier::linksThatDoNotVerify() {
    QFETCH(QString, link);
    QFETCH(OutboxEmailVerifier::LinkResult, result);
    auto verifier = make();
    await(verifier->createUser(u"amina@example.com"_s, password));
    await(verifier->sendVerification());
    // A real message is pending at this point, so a lookup that matched too loosely would show up
    // as a verified address below.
    QCOMPARE(await(verifier->presentLink(QUrl(link))), result);
    await(verifier->reloadCurrentUser());
    QCOMPARE(verifier->currentUser()->emailVerified, false);
}

void TestOutboxEmailVerifier::expiredLinkIsRefused() {
    auto verifier = make();
    await(verifier->createUser(u"amina@example.com"_s, password));
    await(verifier->sendVerification());
    const QString token = tokenIn(verifier->lastMessageLocation());
    // 7201 seconds, one past the two-hour link lifetime of 7200 and well inside the 24 hours of
    // the record. The answer is therefore Expired and not Rejected.
    m_clock->advance(seconds(2 * 3600 + 1));
    QCOMPARE(await(verifier->presentLink(linkFor(token))), OutboxEmailVerifier::LinkResult::Expired);
    await(verifier->reloadCurrentUser());
    QCOMPARE(verifier->currentUser()->emailVerified, false);
    // A fresh message works again.
    await(verifier->sendVerification());
    // The clock is not moved back, so this passes only if the lifetime counts from the new message
    // and not from the sign-up.
    QCOMPARE(await(verifier->presentLink(linkFor(tokenIn(verifier->lastMessageLocation())))),
             OutboxEmailVerifier::LinkResult::Verified);
}

void TestOutboxEmailVerifier::pendingRecordExpires() {
    auto verifier = make();
    await(verifier->createUser(u"amina@example.com"_s, password));
    // 86401 seconds, one past the 24-hour lifetime. The expired record is noticed at the reload,
    // which then leaves no current user.
    m_clock->advance(seconds(24 * 3600 + 1));
    await(verifier->reloadCurrentUser());
    QVERIFY(!verifier->currentUser());
}

void TestOutboxEmailVerifier::abandonedAttemptIsReplaced() {
    QString oldToken;
    {
        // The inner scope destroys this verifier before the next one opens the same directory, as
        // when the application is closed halfway.
        auto abandoned = make();
        await(abandoned->createUser(u"amina@example.com"_s, password));
        await(abandoned->sendVerification());
        oldToken = tokenIn(abandoned->lastMessageLocation());
    }
    // The application starts again; the same address starts over without any refusal.
    auto verifier = make();
    // The current user is not restored from disk, although the record of the earlier attempt is
    // still there.
    QVERIFY(!verifier->currentUser());
    await(verifier->createUser(u"amina@example.com"_s, password));
    await(verifier->sendVerification());
    // Starting over replaced the earlier record and its tokens, so the old message no longer
    // verifies even though its two hours have not passed.
    QCOMPARE(await(verifier->presentLink(linkFor(oldToken))), OutboxEmailVerifier::LinkResult::Rejected);
    QCOMPARE(await(verifier->presentLink(linkFor(tokenIn(verifier->lastMessageLocation())))),
             OutboxEmailVerifier::LinkResult::Verified);
}

void TestOutboxEmailVerifier::anotherProcessVerifies() {
    auto running = make();
    auto second = make(); // the instance started by the desktop with the link
    await(running->createUser(u"amina@example.com"_s, password));
    await(running->sendVerification());
    QCOMPARE(await(second->presentLink(linkFor(tokenIn(running->lastMessageLocation())))),
             OutboxEmailVerifier::LinkResult::Verified);
    // The running instance still holds its copy from the sign-up. Only a reload fetches what the
    // other one wrote to the shared store.
    QCOMPARE(running->currentUser()->emailVerified, false);
    await(running->reloadCurrentUser());
    QCOMPARE(running->currentUser()->emailVerified, true);
}

void TestOutboxEmailVerifier::deleteRemovesTheRecord() {
    auto verifier = make();
    await(verifier->createUser(u"amina@example.com"_s, password));
    await(verifier->sendVerification());
    const QString token = tokenIn(verifier->lastMessageLocation());
    await(verifier->deleteCurrentUser());
    QVERIFY(!verifier->currentUser());
    // The message file's token is still well formed, but no record is left for its hash to match.
    QCOMPARE(await(verifier->presentLink(linkFor(token))), OutboxEmailVerifier::LinkResult::Rejected);
}

void TestOutboxEmailVerifier::validation_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("code");
    QTest::newRow("no at sign") << u"amina.example.com"_s << password << u"invalid-email"_s;
    QTest::newRow("no domain dot") << u"amina@example"_s << password << u"invalid-email"_s;
    QTest::newRow("blank inside") << u"ami na@example.com"_s << password << u"invalid-email"_s;
    // A line break inside the address would start a new header line in the message, so it has to
    // be refused before anything is written.
    QTest::newRow("header break") << u"amina@example.com\r\nBcc: x@y.z"_s << password << u"invalid-email"_s;
    QTest::newRow("empty") << QString() << password << u"invalid-email"_s;
    QTest::newRow("five characters") << u"amina@example.com"_s << u"12345"_s << u"weak-password"_s;
    // An empty code stands for success: six characters is the shortest accepted password, five is
    // refused in the row above.
    QTest::newRow("six characters") << u"amina@example.com"_s << u"123456"_s << QString();
}

void TestOutboxEmailVerifier::validation() {
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, code);
    auto verifier = make();
    // The fetched password hides the file-level constant of the same name, so each row tests its
    // own value.
    QCOMPARE(codeOf([&] { await(verifier->createUser(email, password)); }), code);
    // A refused sign-up must not leave a current user behind, and an accepted one must set it.
    QCOMPARE(verifier->currentUser().has_value(), code.isEmpty());
}

void TestOutboxEmailVerifier::alreadyInUseOnlyForARealAccount() {
    TestBackend backend;
    backend.signUp(u"juma@example.com"_s);
    OutboxEmailVerifier::Options options;
    options.dataDir = m_dir->path();
    // The callback keeps this raw pointer. The backend is declared before the verifier and so is
    // destroyed after it.
    LocalAuth* auth = &backend.backend().localAuth();
    options.accountExists = [auth](QString email) { return auth->accountExists(std::move(email)); };
    OutboxEmailVerifier verifier(std::move(options));

    // The account was made in lower case, so the capitals show that the check does not depend on
    // spelling.
    QCOMPARE(codeOf([&] { await(verifier.createUser(u"Juma@Example.com"_s, password)); }),
             u"email-already-in-use"_s);
    QVERIFY(!verifier.currentUser());
    // A pending attempt of another address is no account: it never blocks that address.
    await(verifier.createUser(u"neema@example.com"_s, password));
    await(verifier.createUser(u"neema@example.com"_s, password));
    QCOMPARE(verifier.currentUser()->email, u"neema@example.com"_s);
}

void TestOutboxEmailVerifier::tooManySends() {
    auto verifier = make(3);
    await(verifier->createUser(u"amina@example.com"_s, password));
    for (int i = 0; i < 3; ++i)
        await(verifier->sendVerification());
    // The clock has not moved, so all three sends fall into the same hour and the fourth goes over
    // the limit of 3.
    QCOMPARE(codeOf([&] { await(verifier->sendVerification()); }), u"too-many-requests"_s);
    // Starting over does not reset the count.
    await(verifier->createUser(u"amina@example.com"_s, password));
    QCOMPARE(codeOf([&] { await(verifier->sendVerification()); }), u"too-many-requests"_s);
    // Another address has its own count.
    await(verifier->createUser(u"neema@example.com"_s, password));
    await(verifier->sendVerification());
    // An hour later the first address may receive messages again.
    m_clock->advance(seconds(3601));
    // The sign-up is repeated because the other address became the current user, and
    // sendVerification() acts on the current user only.
    await(verifier->createUser(u"amina@example.com"_s, password));
    await(verifier->sendVerification());
}

void TestOutboxEmailVerifier::withoutCurrentUser() {
    auto verifier = make();
    QVERIFY(!verifier->currentUser());
    // Reloading without a current user does nothing and does not throw, unlike sending and
    // deleting below.
    await(verifier->reloadCurrentUser());
    QCOMPARE(codeOf([&] { await(verifier->sendVerification()); }), u"no-current-user"_s);
    QCOMPARE(codeOf([&] { await(verifier->deleteCurrentUser()); }), u"no-current-user"_s);
    QVERIFY(verifier->lastMessageLocation().isEmpty());
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestOutboxEmailVerifier)
#include "tst_outbox_email_verifier.moc"
