/*
 * Starts the real Application inside the test process, or the built binary as a child, on
 * configuration and data folders below one temporary directory, then checks the captured log, the
 * root widget and the files on disk. init points XDG_CONFIG_HOME and XDG_DATA_HOME at that
 * directory, so a test first writes whatever start-up is to find there and only then starts.
 * Language, client, log capture and layout direction are shared by the whole process, which is why
 * init and cleanup reset them around each test. Tests with several cases take their rows from the
 * function of the same name ending in _data.
 */
#include "Authentication/app_screens.h"
#include "Authentication/auth_gate.h"
#include "Authentication/gates/log_capture.h"
#include "app/application.h"
#include "app/background_push_handler.h"
#include "app/crash_app.h"
#include "app/main_app.h"
#include "app/store_problem_app.h"
#include "app/store_upgrade_app.h"
#include "client/client.h"
#include "platform/device/device_preferences.h"
#include "platform/push/push_messaging.h"
#include "platform/store/app_schema.h"
#include "platform/store/sqlite_store.h"
#include "platform/ui/navigator.h"
#include "platform/verification/email_verifier.h"
#include "services/lang_service.h"
#include "support/await_task.h"

#include <memory>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// Creates missing parent folders and replaces an existing file. A failed QVERIFY returns from this
// helper only: the test is marked as failed, but its caller runs on. The file closes on return, so
// the content is on disk before the application opens it.
void writeFile(const QString& path, const QByteArray& text) {
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}
} // namespace

// The real start-up on fresh configuration and data folders: its numbered lines, the failures that
// end on the crash screen, and the translation failure it survives.
class TestStartup : public QObject {
    Q_OBJECT

private:
    // Declared first so that it is destroyed last, the order cleanup keeps too: the application
    // has files open below this folder while it runs.
    std::unique_ptr<QTemporaryDir> m_home;
    // Captures from init on, before any start. In a test that starts twice it holds the lines of
    // both runs.
    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<Application> m_app;

    QString configDir() const { return m_home->filePath(u"config/quenvar-tallyrow"_s); }

    // Waits until start-up has ended and checks only that some root is shown. That may be the main
    // window, the crash screen or a store screen, so the caller casts root() to the type it
    // expects. Files that start-up should find must be written before this call.
    void start() {
        m_app = std::make_unique<Application>();
        await(m_app->start());
        QVERIFY(m_app->root());
    }

private slots:
    void initTestCase() {
        Navigator::setAnimationsEnabled(false);
        // No desktop keychain of whoever runs the tests: the session stays in each test's folder.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tallyrow-test-bus");
    }

    // The variables must be set before an Application is made, since its folders are found through
    // them. The two folders are only named here, not created, so a test that writes nothing sees a
    // first start.
    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_home->filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", m_home->filePath(u"data"_s).toUtf8());
        LangService::reset();
        m_log = std::make_unique<LogCapture>();
    }

    // The order matters: the application goes first, while log capture, client and folder still
    // exist, and the folder goes last.
    void cleanup() {
        // The layout direction belongs to the whole process, so a test that ended in a
        // right-to-left language would otherwise mirror the next one.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        m_app.reset();
        // Objects released with deleteLater wait for an event loop that may not run again before
        // the next test. This deletes them now, before the client is taken away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_log.reset();
        installClient(nullptr);
        LangService::reset();
        m_home.reset();
    }

    void startsToTheSignInScreen() {
        start();
        QVERIFY(!m_app->crashed());
        QVERIFY(m_log->inOrder({
            u"🚀 [1] Loading .env"_s,
            u"✅ [1] .env loaded"_s,
            u"🚀 [2] Initializing Firebase"_s,
            u"✅ [2] Firebase initialized + background handler registered"_s,
            u"🚀 [3] Initializing Supabase"_s,
            u"✅ [3] Supabase initialized"_s,
            u"✅ [6] LangService initialized"_s,
            u"🔐 AuthGate build — user: null"_s,
            u"✅ [7] App launched"_s,
        }));
        QVERIFY(m_log->startingWith(u"❌"_s).isEmpty());
        // Compares function addresses: step 2 must have registered exactly this handler, not just
        // some handler.
        QVERIFY(backgroundPushHandler() == &firebaseMessagingBackgroundHandler);

        auto* root = qobject_cast<MyApp*>(m_app->root());
        QVERIFY(root);
        QVERIFY(root->isVisible());
        QVERIFY(root->windowTitle().isEmpty());
        // With nobody signed in the gate stays the current and only page, so it has not navigated
        // and the depth is 1.
        auto* gate = qobject_cast<AuthGate*>(root->navigator()->current());
        QVERIFY(gate);
        QVERIFY(!gate->didNavigate());
        QCOMPARE(root->navigator()->depth(), 1);
        // The store was created in the data folder.
        QVERIFY(QFile::exists(m_home->filePath(u"data/quenvar-tallyrow/tallyrow.sqlite3"_s)));
    }

    void fatalFailures_data() {
        QTest::addColumn<QByteArray>("env"); // empty: no .env override (and the shipped one is used)
        QTest::addColumn<QString>("error");
        // Tells whether step 1 got as far as logging that .env was loaded. A missing key fails
        // before that line, the hosted url only after it.
        QTest::addColumn<bool>("configRead");

        QTest::addRow("no apikey") << QByteArray("url=embedded://local\n") << u"Missing \"apikey\" in .env"_s
                                   << false;
        QTest::addRow("no url") << QByteArray("apikey=local-anon-key\n") << u"Missing \"url\" in .env"_s
                                << false;
        // A key that is present with an empty value counts as missing.
        QTest::addRow("empty apikey")
            << QByteArray("url=embedded://local\napikey=\n") << u"Missing \"apikey\" in .env"_s << false;
        // Both keys are missing here and the error names url, which fixes the order of the checks:
        // url first, then apikey.
        QTest::addRow("empty file") << QByteArray("\n") << u"Missing \"url\" in .env"_s << false;
        QTest::addRow("hosted url") << QByteArray("url=https://example.invalid\napikey=k\n")
                                    << u"This build runs only on the embedded store (url=embedded://local)"_s
                                    << true;
    }

    // The same error text must reach the application, the crash screen, its label and the log, so
    // each is compared with the row's text.
    void fatalFailures() {
        QFETCH(QByteArray, env);
        QFETCH(QString, error);
        QFETCH(bool, configRead);
        writeFile(configDir() + u"/.env"_s, env);

        start();
        QVERIFY(m_app->crashed());
        QCOMPARE(m_app->errorText(), error);
        auto* crash = qobject_cast<CrashApp*>(m_app->root());
        QVERIFY(crash);
        QVERIFY(crash->isVisible());
        QVERIFY(crash->windowTitle().isEmpty());
        QCOMPARE(crash->findChild<QLabel*>(u"crashTitle"_s)->text(), u"Something went wrong on startup"_s);
        QCOMPARE(crash->findChild<QLabel*>(u"crashError"_s)->text(), error);
        QCOMPARE(crash->errorText(), error);

        QVERIFY(m_log->contains(u"❌ FATAL startup error: "_s + error));
        // Exactly one stack line is expected, with something after its prefix, and it must follow
        // the fatal line.
        const QStringList stack = m_log->startingWith(u"❌ Stack: "_s);
        QCOMPARE(stack.size(), 1);
        QVERIFY(stack.first().size() > u"❌ Stack: "_s.size());
        QVERIFY(m_log->inOrder({u"❌ FATAL startup error: "_s + error, stack.first()}));
        // An equality, not a plain check: for "no apikey" the loaded line must be absent, for
        // "hosted url" it must be there.
        QCOMPARE(m_log->contains(u"✅ [1] .env loaded"_s), configRead);
        QVERIFY(!m_log->contains(u"✅ [7] App launched"_s));
        // The crash text names the key, never the file's values.
        QVERIFY(!m_app->errorText().contains(u"local-anon-key"_s));
    }

    // A verification store that cannot be opened is named in the log, refuses sign-up with that
    // reason and is left as it was; the application runs on.
    void damagedVerificationStoreIsNotFatal_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addRow("garbage") << QByteArray("this is not a database, only some text").repeated(200);
        // Begins with the 15 letters of a SQLite header and goes on with 4096 bytes of 0xff, so
        // looking at those letters alone would take it for a database.
        QTest::addRow("garbage header") << QByteArray("SQLite format 3").append(QByteArray(4096, '\xff'));
    }

    void damagedVerificationStoreIsNotFatal() {
        QFETCH(QByteArray, content);
        const QString file = m_home->filePath(u"data/quenvar-tallyrow/email-verification.db"_s);
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        writeFile(file, content);
        start();
        // Polled because the verifier need not be installed yet when start returns. The log line
        // below is waited for separately for the same reason.
        QTRY_VERIFY(hasEmailVerifier());
        QVERIFY(!m_app->crashed());
        QTRY_VERIFY(!m_log->startingWith(u"❌ E-mail verification is unavailable: "_s).isEmpty());
        QVERIFY(
            m_log->startingWith(u"❌ E-mail verification is unavailable: "_s).constFirst().contains(file));
        // QFAIL is reached only if createUser completes. The refusal has to arrive as an
        // EmailVerifierError whose message has the same wording as the log line, without the mark
        // in front.
        try {
            await(emailVerifier().createUser(u"ada@example.com"_s, u"secret-123"_s));
            QFAIL("sign-up went on without a verification store");
        } catch (const EmailVerifierError& e) {
            QVERIFY2(e.message().startsWith(u"E-mail verification is unavailable: "_s),
                     qPrintable(e.message()));
        }
        // A refused sign-up must not leave a user behind.
        QVERIFY(!emailVerifier().currentUser());
        // The damaged file is kept as it was.
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
        QVERIFY(qobject_cast<MyApp*>(m_app->root()));
    }

    // A store file that cannot be used gets a screen that names it and its cause, and a way on:
    // a damaged one is kept aside (never deleted) and a fresh store starts; the session kept for
    // it stays on disk until then.
    void damagedStoreIsKeptAside_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("cause");
        QTest::addRow("garbage") << QByteArray("this is not a database, only some text").repeated(200)
                                 << u"not a database"_s;
        // SQLite itself opens a file of zero bytes as a new database. This row holds start-up to
        // reporting it as damage instead of quietly beginning with no data.
        QTest::addRow("empty") << QByteArray() << u"the file is empty"_s;
    }

    void damagedStoreIsKeptAside() {
        QFETCH(QByteArray, content);
        QFETCH(QString, cause);
        const QString data = m_home->filePath(u"data/quenvar-tallyrow"_s);
        const QString store = data + u"/tallyrow.sqlite3"_s;
        writeFile(store, content);
        // Stands for the session that belongs to the damaged store. It must still exist while the
        // problem screen is shown, before the user has chosen anything.
        writeFile(data + u"/session.json"_s, "{\"kept\": true}");
        start();
        auto* screen = qobject_cast<StoreProblemApp*>(m_app->root());
        QVERIFY(screen);
        QVERIFY(screen->isVisible());
        QVERIFY(screen->findChild<QLabel*>(u"storeProblemFile"_s)->text().contains(store));
        QVERIFY2(screen->findChild<QLabel*>(u"storeProblemCause"_s)->text().contains(cause),
                 qPrintable(screen->findChild<QLabel*>(u"storeProblemCause"_s)->text()));
        QCOMPARE(screen->findChild<QLabel*>(u"storeProblemTitle"_s)->text(), u"Your data file is damaged"_s);
        // The logged line has the form "path (cause", so the prefix pins the path and the check
        // below it the cause.
        const QStringList logged = m_log->startingWith(u"❌ Store cannot be used: "_s + store + u" ("_s);
        QCOMPARE(logged.size(), 1);
        QVERIFY(logged.first().contains(cause));
        QVERIFY(QFile::exists(data + u"/session.json"_s));
        QVERIFY(!m_log->contains(u"✅ [7] App launched"_s));

        // The click sets off another start, which finishes later, so the root is polled until it
        // is the main window. The problem screen is no longer the root after that and is not used
        // again.
        screen->findChild<QPushButton*>(u"storeProblemSetAside"_s)->click();
        QTRY_VERIFY(qobject_cast<MyApp*>(m_app->root()));
        QVERIFY(!m_app->crashed());
        // The end of the kept file's name varies, hence the pattern. Exactly one match with the
        // old content shows that it was moved once and not rewritten.
        const QStringList kept = QDir(data).entryList({u"tallyrow.sqlite3.damaged-*"_s}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QFile aside(data + u'/' + kept.first());
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), content);
        QVERIFY(m_log->contains(u"⚠️ Damaged store kept aside as "_s + aside.fileName()));
        // The path holds a fresh store again. In the "empty" row the size also tells it from the
        // old file, which had 0 bytes.
        QVERIFY(QFileInfo(store).size() > 0);
    }

    // A store from an earlier version is brought up to date before the first screen, behind a
    // screen that says so, and then opens as usual.
    void earlierStoreIsBroughtUpToDate() {
        const QString store = m_home->filePath(u"data/quenvar-tallyrow/tallyrow.sqlite3"_s);
        // A first full run creates a genuine store at the current version, which is then turned
        // into an older one by hand.
        start();
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The client must be gone before the header is edited. While the store is open in WAL
        // mode, its newest pages may lie in the -wal file and would hide a change made to the main
        // file.
        installClient(nullptr);
        // The version an earlier build wrote, in the header's user version.
        {
            QFile file(store);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // SQLite keeps the user version as four big-endian bytes at offset 60. With a schema
            // version of 3, for example, the bytes written are 00 00 00 02.
            QVERIFY(file.seek(60));
            const quint32 earlier = qToBigEndian<quint32>(quint32(appSchema().version - 1));
            QCOMPARE(file.write(reinterpret_cast<const char*>(&earlier), 4), qint64(4));
        }
        // Makes sure that the edit took effect. Without it the test could pass on a store that
        // needed no upgrade.
        QVERIFY(SqliteStore::needsUpgrade(store, appSchema()));

        QStringList shown;
        m_app = std::make_unique<Application>();
        // Connected before start, because the upgrade screen is shown and replaced while start is
        // still running. That is also why the start() helper is not used here. The class name is
        // copied at once, so no pointer to a replaced root is kept.
        connect(m_app.get(), &Application::rootShown, this, [&shown](QWidget* root) {
            shown.append(QString::fromUtf8(root->metaObject()->className()));
        });
        await(m_app->start());
        QCOMPARE(shown, (QStringList{u"StoreUpgradeApp"_s, u"MyApp"_s}));
        QVERIFY(!m_app->crashed());
        QVERIFY(m_log->inOrder({u"🚀 Bringing the store up to date"_s, u"✅ [7] App launched"_s}));
        QVERIFY(!SqliteStore::needsUpgrade(store, appSchema()));
    }

    // Try again opens the store anew: here the user moved the damaged file away by hand.
    void tryAgainAfterTheFileWasFixed() {
        const QString store = m_home->filePath(u"data/quenvar-tallyrow/tallyrow.sqlite3"_s);
        writeFile(store, QByteArray("SQLite format 3").append(QByteArray(4096, '\xff')));
        start();
        auto* screen = qobject_cast<StoreProblemApp*>(m_app->root());
        QVERIFY(screen);
        // Frees the store's path, so the retry finds no file and creates a new store, while the
        // damaged one survives under its new name.
        QVERIFY(QFile::rename(store, store + u".mine"_s));
        screen->findChild<QPushButton*>(u"storeProblemRetry"_s)->click();
        QTRY_VERIFY(qobject_cast<MyApp*>(m_app->root()));
        QVERIFY(m_log->contains(u"✅ [7] App launched"_s));
    }

    // A data folder the user cannot write is named with its cause; keeping a file aside would
    // not help there, so it is not offered, and the folder stays read-only.
    void readOnlyDataFolder() {
        // Permission bits do not hold root back, so the folder would be writable and the expected
        // screen would not appear.
        if (::geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        const QString data = m_home->filePath(u"data/quenvar-tallyrow"_s);
        QVERIFY(QDir().mkpath(data));
        // The folder can be listed and entered, but nothing can be created in it. It has to exist
        // before start, or start-up would create it with rights of its own.
        const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
        QVERIFY(QFile::setPermissions(data, readOnly));
        start();
        auto* screen = qobject_cast<StoreProblemApp*>(m_app->root());
        QVERIFY(screen);
        QCOMPARE(screen->findChild<QLabel*>(u"storeProblemTitle"_s)->text(),
                 u"Your data file can't be opened"_s);
        QVERIFY(!screen->findChild<QPushButton*>(u"storeProblemSetAside"_s));
        QVERIFY(screen->findChild<QPushButton*>(u"storeProblemRetry"_s));
        // The mask leaves the owner's three bits. Equality with readOnly means the write bit is
        // still off: start-up did not grant itself the right.
        QCOMPARE(QFile::permissions(data) & (readOnly | QFileDevice::WriteOwner), readOnly);
        // Gives the write right back so that cleanup can delete whatever the folder holds.
        QVERIFY(QFile::setPermissions(data, readOnly | QFileDevice::WriteOwner));
    }

    // The data folder is the owner's alone: what start-up creates, and what an earlier build left
    // readable to others.
    void dataFolderIsOwnerOnly() {
        const QString data = m_home->filePath(u"data/quenvar-tallyrow"_s);
        QVERIFY(QDir().mkpath(data + u"/storage/old"_s));
        writeFile(data + u"/tallyrow.log"_s, "an earlier run\n");
        writeFile(data + u"/storage/old/photo.png"_s, "png");
        // Mode 0755, set on all three folders, so start-up has to tighten nested folders as well
        // as the top one.
        const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                          QFileDevice::ExeOther;
        for (const QString& folder : QStringList{data, data + u"/storage"_s, data + u"/storage/old"_s})
            QVERIFY(QFile::setPermissions(folder, open));
        start();
        // The verification store may be created after start returns, and the scan below has to
        // include it.
        QTRY_VERIFY(hasEmailVerifier());
        // The scan must run while the application is up: SQLite removes the -wal and -shm files
        // when the last connection closes cleanly.
        QVERIFY(QFile::exists(data + u"/tallyrow.sqlite3-wal"_s));
        QVERIFY(QFile::exists(data + u"/email-verification.db"_s));
        const auto ownerFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        const auto ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        // QFile reports the owner's rights twice over (as owner and as user); only the owner's count.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFile::permissions(data) & (others | ownerFolder), ownerFolder);
        // Hidden entries and subfolders are included so that nothing escapes the check. The folder
        // itself is not among the results, which is why it was checked just before.
        QDirIterator it(data, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            const auto rights = QFile::permissions(info.filePath()) & (others | ownerFolder);
            // Folders must be exactly 0700 and files exactly 0600. A file its owner may execute
            // fails as well, because the mask keeps that bit.
            QVERIFY2(rights == (info.isDir() ? ownerFolder : ownerFile), qPrintable(info.filePath()));
            files += info.isFile() ? 1 : 0;
        }
        // Guards against a scan that found too little and therefore had nothing to object to.
        QVERIFY(files >= 5); // store, its WAL and SHM, the log, the verification store, the old file
    }

    void translationFailureIsNotFatal() {
        // A stored language whose table is unreadable, and an unreadable English table too.
        DevicePreferences(Application::preferencesPath()).setString(u"app_lang"_s, u"sw"_s);
        // Two ways of being unreadable: this text is no JSON at all, while the English table is
        // valid JSON but an array instead of an object.
        writeFile(configDir() + u"/assets/lang/sw.json"_s, "{ not json");
        writeFile(configDir() + u"/assets/lang/en.json"_s, "[\"not an object\"]");

        start();
        QVERIFY(!m_app->crashed());
        QVERIFY(qobject_cast<MyApp*>(m_app->root()));
        const QStringList failed = m_log->startingWith(u"⚠️ [6] LangService failed (non-fatal): "_s);
        QCOMPARE(failed.size(), 1);
        QVERIFY(failed.first().size() > u"⚠️ [6] LangService failed (non-fatal): "_s.size());
        QVERIFY(!m_log->contains(u"✅ [6] LangService initialized"_s));
        QVERIFY(m_log->inOrder({failed.first(), u"✅ [7] App launched"_s}));
        // The failure is logged as a warning, so no line may carry the mark used for errors.
        QVERIFY(m_log->startingWith(u"❌"_s).isEmpty());
        // Texts fall back to their fallbacks or keys.
        QVERIFY(!LangService::hasTable());
        // With no table loaded, a key that has no fallback text comes back unchanged.
        QCOMPARE(LangService::t(u"nav_home"_s), u"nav_home"_s);
    }

    // The window mirrors for a language written right to left, and back when the language changes.
    void rightToLeftLanguageMirrorsTheWindow() {
        // The language is stored before start, so start-up itself has to turn the layout. The
        // later change to "hi" shows that a switch at run time turns it back.
        DevicePreferences(Application::preferencesPath()).setString(u"app_lang"_s, u"ar"_s);
        start();
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QVERIFY(m_app->root()->isRightToLeft());
        await(LangService::setLanguage(u"hi"_s));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    }

    // Differs from translationFailureIsNotFatal only in that no language is stored. Step 6 then
    // counts as done although the English table is unreadable and none is loaded.
    void missingEnglishWithoutAStoredLanguageStillInitialises() {
        writeFile(configDir() + u"/assets/lang/en.json"_s, "not json");
        start();
        QVERIFY(m_log->contains(u"✅ [6] LangService initialized"_s));
        QVERIFY(!LangService::hasTable());
    }

    // A later start on the same data folder hands its request to the running instance and ends
    // with its answer; with no instance running a link is applied without starting. A link
    // option that cannot be read ends at once. None of them starts the application.
    void laterStartOnTheSameDataFolder_data() {
        QTest::addColumn<bool>("instanceRuns");
        QTest::addColumn<QStringList>("arguments");
        // The child ends with 0 when its request was met, 1 when the link was rejected and 2 when
        // the option itself cannot be read.
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("line");
        // Well formed, but with a token that no verifier in this folder has issued, so the
        // expected answer is a rejection, with or without a running instance.
        const QStringList unknownLink{u"--open-link"_s, u"quenvar-tallyrow://verify-email?token=unknown"_s};
        QTest::addRow("link, no instance")
            << false << unknownLink << 1 << u"🔗 Verification link: rejected"_s;
        QTest::addRow("link, instance running")
            << true << unknownLink << 1 << u"🔗 Link handed to the running instance: rejected"_s;
        QTest::addRow("plain start, instance running")
            << true << QStringList() << 0 << u"its window is brought to the front"_s;
        QTest::addRow("link option without a link")
            << false << QStringList{u"--open-link"_s} << 2 << u"❌ --open-link needs a link"_s;
        // An instance runs here, yet the result is 2: the option is judged before anything is
        // handed over.
        QTest::addRow("link option with no link in it")
            << true << QStringList{u"--open-link=verify-me"_s} << 2 << u"❌ \"verify-me\" is not a link"_s;
    }

    void laterStartOnTheSameDataFolder() {
        QFETCH(bool, instanceRuns);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, line);
        if (instanceRuns) {
            start();
            QVERIFY(!m_app->crashed());
            QVERIFY(m_log->contains(u"🔗 Receiving links"_s));
            // Minimised first, so that coming to the front is a change the test can see.
            m_app->root()->showMinimized();
        }
        QProcess later;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"XDG_CONFIG_HOME"_s, m_home->filePath(u"config"_s));
        env.insert(u"XDG_DATA_HOME"_s, m_home->filePath(u"data"_s));
        // In a build with the address sanitizer, a leak report at exit would replace the exit code
        // that is compared below.
        env.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
        later.setProcessEnvironment(env);
        later.start(QStringLiteral(TALLYROW_APP_BINARY), arguments);
        QVERIFY(later.waitForStarted());
        // Polling keeps this process's event loop running. The running instance lives in this
        // process, so a blocking waitForFinished would keep it from answering the child until the
        // wait timed out.
        QTRY_VERIFY_WITH_TIMEOUT(later.state() == QProcess::NotRunning, 60000);
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        const QString output = QString::fromUtf8(later.readAllStandardError());
        QVERIFY2(output.contains(line), qPrintable(output));
        QCOMPARE(later.exitCode(), exitCode);
        QVERIFY(!output.contains(u"🚀 [1] Loading .env"_s));
        // With exit code 2 no request reached the instance, so its window has no reason to come
        // up.
        if (instanceRuns && exitCode != 2) {
            // The running instance's window came to the front, and it kept its session store.
            QVERIFY(!m_app->root()->isMinimized());
            QVERIFY(qobject_cast<MyApp*>(m_app->root()));
        }
    }

    // The measuring switch: the real binary marks its steps in order up to its first frame, which
    // startup-compare waits for; without the switch it writes no mark.
    void startupMarks_data() {
        QTest::addColumn<bool>("switchedOn");
        QTest::addRow("switched on") << true;
        QTest::addRow("switched off") << false;
    }

    void startupMarks() {
        QFETCH(bool, switchedOn);
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"XDG_CONFIG_HOME"_s, m_home->filePath(u"config"_s));
        env.insert(u"XDG_DATA_HOME"_s, m_home->filePath(u"data"_s));
        env.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
        // Takes out a value inherited from the caller's environment, which would otherwise switch
        // the marks on in the "switched off" row.
        env.remove(u"TALLYROW_STARTUP_MARKS"_s);
        if (switchedOn)
            env.insert(u"TALLYROW_STARTUP_MARKS"_s, u"1"_s);
        app.setProcessEnvironment(env);
        QString output;
        // The application does not end by itself, so its output is gathered as it arrives. The
        // lambda runs whenever the polling below lets events through.
        connect(&app, &QProcess::readyReadStandardError, this,
                [&] { output += QString::fromUtf8(app.readAllStandardError()); });
        app.start(QStringLiteral(TALLYROW_APP_BINARY), {});
        QVERIFY(app.waitForStarted());
        // Runs on every way out, including a failed check, and before app is destroyed, because it
        // is declared later. The child gets 30 seconds to end before it is killed.
        const auto stop = qScopeGuard([&] {
            app.terminate();
            if (!app.waitForFinished(30000))
                app.kill();
        });
        // Without the switch there is no mark to wait for, so the launch line tells that start-up
        // is complete.
        const QString awaited = switchedOn ? u"startup-mark first-frame "_s : u"✅ [7] App launched"_s;
        QTRY_VERIFY2_WITH_TIMEOUT(output.contains(awaited), qPrintable(output), 60000);
        QStringList names;
        qint64 previous = 0;
        for (const QString& line : output.split(u'\n')) {
            if (!line.startsWith(u"startup-mark "_s))
                continue;
            // A mark has three parts: "startup-mark main 12" gives the name main and the value 12.
            // The next value may be 12 again but not 11.
            const QStringList parts = line.split(u' ');
            QCOMPARE(parts.size(), 3);
            bool number = false;
            const qint64 at = parts[2].toLongLong(&number);
            QVERIFY2(number && at >= previous, qPrintable(line));
            previous = at;
            names.append(parts[1]);
        }
        const QStringList expected =
            switchedOn ? QStringList{u"main"_s,         u"toolkit"_s,       u"process"_s,    u"data-folder"_s,
                                     u"config"_s,       u"upgrade-check"_s, u"client"_s,     u"session"_s,
                                     u"translations"_s, u"fonts"_s,         u"root-built"_s, u"root-shown"_s,
                                     u"first-frame"_s}
                       : QStringList{};
        // Compares names and order exactly, so a step that is missing, added or marked twice
        // fails. Switched off, the list must be empty.
        QCOMPARE(names, expected);
    }

    void backgroundHandlerLogsFourLines_data() {
        QTest::addColumn<bool>("hasNotification");
        QTest::addColumn<bool>("hasTitle");
        QTest::addColumn<QStringList>("lines");
        QTest::addRow("full") << true << true
                              << QStringList{u"📩 [BG] Message received: m-1"_s, u"   Title : Bill due"_s,
                                             u"   Body  : Pay today"_s,
                                             u"   Data  : {\"route\":\"/bills\"}"_s};
        QTest::addRow("no title") << true << false
                                  << QStringList{u"📩 [BG] Message received: m-1"_s, u"   Title : null"_s,
                                                 u"   Body  : Pay today"_s,
                                                 u"   Data  : {\"route\":\"/bills\"}"_s};
        // Without a notification, title and body are both logged as null, and the data line is
        // still written.
        QTest::addRow("no notification")
            << false << false
            << QStringList{u"📩 [BG] Message received: m-1"_s, u"   Title : null"_s, u"   Body  : null"_s,
                           u"   Data  : {\"route\":\"/bills\"}"_s};
    }

    // Calls the handler directly, with no application started. Comparing the whole capture also
    // proves that it logs nothing besides these four lines.
    void backgroundHandlerLogsFourLines() {
        QFETCH(bool, hasNotification);
        QFETCH(bool, hasTitle);
        QFETCH(QStringList, lines);
        PushMessage message;
        message.messageId = u"m-1"_s;
        message.data = QJsonObject{{u"route"_s, u"/bills"_s}};
        if (hasNotification) {
            PushNotificationContent content;
            // Without a title the field stays unset instead of being an empty string, which is
            // what the log shows as null.
            if (hasTitle)
                content.title = u"Bill due"_s;
            content.body = u"Pay today"_s;
            message.notification = content;
        }
        firebaseMessagingBackgroundHandler(message);
        QCOMPARE(m_log->lines(), lines);
    }
};

// Provides main with an application object, which the widgets in these tests need, and runs the
// private slots as test functions.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
