/*
 * Tests two places to keep a signed-in session between runs: a JSON file, and a keychain vault
 * that falls back to such a file. Sessions are saved, loaded through a second vault object where
 * persistence matters, and compared field by field with a fixed sample. The file tests also check
 * permissions and damaged content. The keychain tests point the session bus address at nothing or
 * at a silent local socket, so they exercise the fallback and the time limit without a real
 * keychain. That address is process-wide, so a test that changes it puts it back at the end.
 */
#include "platform/auth/file_session_vault.h"
#include "platform/auth/keychain_session_vault.h"
#include "support/await_task.h"

#include <sys/stat.h>

#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Gives equal values on every call, so tests can compare a loaded session with a fresh sample
// instead of keeping the saved one.
AuthSession sampleSession() {
    AuthSession session;
    session.accessToken = u"access-token-value"_s;
    session.refreshToken = u"refresh-token-value"_s;
    // The 250 ms are there to be lost: a vault that stored whole seconds would load 11:00:00.000
    // and fail the comparison.
    session.expiresAt = QDateTime(QDate(2026, 3, 5), QTime(11, 0, 0, 250), Qt::UTC);
    session.user.id = u"3f0c1f0e-1111-4222-8333-444455556666"_s;
    session.user.email = u"ana@example.com"_s;
    // Quotes and a non-ASCII character check that the text survives JSON escaping and encoding.
    session.user.userMetadata = QJsonObject{{u"name"_s, u"Ana \"Roy\" ✓"_s}};
    session.user.emailConfirmedAt = QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
    session.user.createdAt = session.user.emailConfirmedAt;
    return session;
}

// Compares field by field, so a failure names the field that differs. A field added to the session
// needs its own line here, or its loss in a vault goes unnoticed.
void compareSessions(const AuthSession& actual, const AuthSession& expected) {
    QCOMPARE(actual.accessToken, expected.accessToken);
    QCOMPARE(actual.refreshToken, expected.refreshToken);
    QCOMPARE(actual.expiresAt, expected.expiresAt);
    QCOMPARE(actual.user.id, expected.user.id);
    QCOMPARE(actual.user.email, expected.user.email);
    QCOMPARE(actual.user.userMetadata, expected.user.userMetadata);
    QCOMPARE(actual.user.emailConfirmedAt, expected.user.emailConfirmedAt);
    QCOMPARE(actual.user.createdAt, expected.user.createdAt);
}

// Permission bits of the file, or 0 if stat fails, so a missing file cannot pass a check for 0600.
// The mask drops the file type: a regular file's 0100600 becomes 0600.
mode_t modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 0777;
}

} // namespace

class TestSessionVault : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // No keychain can answer here: the session bus address leads nowhere. The real desktop
        // keychain of whoever runs the tests is never touched.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tallyrow-test-bus");
    }

    void fileVaultKeepsSession() {
        QTemporaryDir dir;
        // Neither nested nor folder exists in the new temporary directory, so save has to create
        // both.
        FileSessionVault vault(dir.filePath(u"nested/folder/session.json"_s));
        QVERIFY(!await(vault.load()));
        QVERIFY(await(vault.save(sampleSession())));
        // A second vault on the same path has no memory of the save, so what it loads must come
        // from the file.
        const std::optional<AuthSession> loaded = await(FileSessionVault(vault.path()).load());
        QVERIFY(loaded);
        compareSessions(*loaded, sampleSession());

        await(vault.clear());
        QVERIFY(!QFile::exists(vault.path()));
        QVERIFY(!await(vault.load()));
        await(vault.clear()); // clearing nothing is fine
    }

    void fileVaultIsOwnerOnly_data() {
        QTest::addColumn<int>("existingMode");
        // Zero means that no file is there beforehand; the other values are the mode of a file the
        // save has to replace.
        QTest::addRow("new file") << 0;
        QTest::addRow("replaces a world-readable file") << 0644;
        QTest::addRow("replaces an executable file") << 0777;
    }

    void fileVaultIsOwnerOnly() {
        QFETCH(int, existingMode);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"session.json"_s);
        // Lifts the process's umask so that it cannot hide a loose mode: under a mask of 077, a
        // file created with 0666 would come out as 0600 and pass.
        const mode_t previous = ::umask(0);
        if (existingMode != 0) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("{}");
            old.close();
            // Sets the mode outright, since open() chooses its own. The file must then go from
            // 0644 or 0777 to 0600, not keep the mode it had.
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(existingMode)), 0);
        }
        // The result is held until the umask is restored, because a failing QVERIFY returns from
        // the function at once.
        const bool saved = FileSessionVault(path).saveNow(sampleSession());
        ::umask(previous);
        QVERIFY(saved);
        QCOMPARE(modeOf(path), mode_t(0600));
        QVERIFY(FileSessionVault(path).loadNow());
    }

    void fileVaultIgnoresDamagedFile_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addRow("empty") << QByteArray();
        QTest::addRow("not JSON") << QByteArray("access_token=abc");
        QTest::addRow("an array") << QByteArray("[1, 2]");
        // This row and the next are well-formed JSON objects that lack one required part, so
        // parsing alone is not enough to accept a file.
        QTest::addRow("no refresh token") << QByteArray(R"({"access_token":"a","user":{"id":"u"}})");
        QTest::addRow("no user") << QByteArray(R"({"access_token":"a","refresh_token":"r"})");
    }

    void fileVaultIgnoresDamagedFile() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"session.json"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // Damaged content has the same outcome as no file: an empty result, not an exception, so
        // the user simply counts as signed out.
        QVERIFY(!await(FileSessionVault(path).load()));
    }

    void keychainFallsBackToFile() {
        QTemporaryDir dir;
        const QString fallback = dir.filePath(u"session.json"_s);
        KeychainSessionVault vault(u"tallyrow-test"_s, fallback, std::chrono::seconds(2));

        QVERIFY(!await(vault.load()));
        // Save reports success although no keychain can be reached, because the session was kept
        // in the file. The next two checks confirm that the file exists and is as private as one
        // written by the file vault.
        QVERIFY(await(vault.save(sampleSession())));
        QVERIFY(QFile::exists(fallback));
        QCOMPARE(modeOf(fallback), mode_t(0600));

        // A later run finds it through the same vault.
        KeychainSessionVault nextRun(u"tallyrow-test"_s, fallback, std::chrono::seconds(2));
        const std::optional<AuthSession> loaded = await(nextRun.load());
        QVERIFY(loaded);
        compareSessions(*loaded, sampleSession());

        // Clearing has to remove the fallback file too, or the next load would bring the
        // signed-out session back.
        await(nextRun.clear());
        QVERIFY(!QFile::exists(fallback));
        QVERIFY(!await(nextRun.load()));
    }

    // Only a run that kept its session in the keychain asks the keychain at start: a signed-out
    // start, or one whose session lives in the file, never waits on it (here: on a bus that would
    // never answer).
    void keychainIsNotAskedWithoutASessionInIt() {
        QTemporaryDir dir;
        // The socket listens but nothing in the test replies on it, so a vault that asks the
        // keychain runs into its 300 ms limit instead of failing at once.
        QLocalServer silentBus;
        QVERIFY(silentBus.listen(dir.filePath(u"bus"_s)));
        const QByteArray previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(dir.filePath(u"bus"_s)));
        const QString fallback = dir.filePath(u"session.json"_s);

        KeychainSessionVault fresh(u"tallyrow-test"_s, fallback, std::chrono::milliseconds(300));
        QVERIFY(!await(fresh.load()));
        await(fresh.clear());
        // Still true because neither load nor clear asked: one unanswered request turns it false,
        // as the save by earlier shows below.
        QVERIFY(fresh.keychainAnswers());

        // Kept in the file by a run whose keychain did not answer: the next run reads the file.
        {
            // Saving does try the keychain first. It gets no answer within the limit, writes the
            // file instead and remembers the silence in keychainAnswers().
            KeychainSessionVault earlier(u"tallyrow-test"_s, fallback, std::chrono::milliseconds(300));
            QVERIFY(await(earlier.save(sampleSession())));
            QVERIFY(!earlier.keychainAnswers());
        }
        // This marker beside the fallback file must be absent after a save that ended in the file,
        // since the session is not in the keychain.
        QVERIFY(!QFile::exists(fallback + u".in-keychain"_s));
        KeychainSessionVault next(u"tallyrow-test"_s, fallback, std::chrono::milliseconds(300));
        const std::optional<AuthSession> loaded = await(next.load());
        QVERIFY(loaded);
        compareSessions(*loaded, sampleSession());
        // The session was loaded with the flag still true, so it came from the file without a
        // request to the silent bus.
        QVERIFY(next.keychainAnswers());

        silentBus.close();
        // Restores the address set in initTestCase, so that later tests do not use a socket whose
        // folder is about to be deleted.
        qputenv("DBUS_SESSION_BUS_ADDRESS", previous);
    }

    void keychainThatNeverAnswersTimesOut() {
        // A session bus that accepts the connection and never says a word.
        QTemporaryDir dir;
        QLocalServer silentBus;
        QVERIFY(silentBus.listen(dir.filePath(u"bus"_s)));
        const QByteArray previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(dir.filePath(u"bus"_s)));
        const QString fallback = dir.filePath(u"session.json"_s);
        // The short limit bounds the wait in save; without one, a bus that stays silent would hold
        // the test up indefinitely.
        KeychainSessionVault vault(u"tallyrow-test"_s, fallback, std::chrono::milliseconds(300));

        QVERIFY(await(vault.save(sampleSession())));
        // From here on the vault treats the keychain as absent, so the load and clear below work
        // on the file alone.
        QVERIFY(!vault.keychainAnswers());
        QCOMPARE(modeOf(fallback), mode_t(0600));
        // The silent keychain is not asked again: the file answers.
        const std::optional<AuthSession> loaded = await(vault.load());
        QVERIFY(loaded);
        compareSessions(*loaded, sampleSession());
        await(vault.clear());
        QVERIFY(!QFile::exists(fallback));

        silentBus.close();
        qputenv("DBUS_SESSION_BUS_ADDRESS", previous);
    }
};

QTEST_GUILESS_MAIN(TestSessionVault)
#include "tst_session_vault.moc"
