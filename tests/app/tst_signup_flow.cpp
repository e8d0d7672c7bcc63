#include "app/backend_factory.h"
#include "app/main_app.h"
#include "client/client.h"
#include "platform/device/device_preferences.h"
#include "platform/embedded/embedded_backend.h"
#include "platform/ui/navigator.h"
#include "platform/ui/snack_bar.h"
#include "platform/verification/outbox_email_verifier.h"
#include "services/lang_service.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <memory>

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString kName = u"Ada Lovelace"_s;
const QString kEmail = u"ada@example.com"_s;
const QString kPassword = u"secret-123"_s;

// How the user goes on once the verification message is written.
enum class Path {
    StayOnPage,       // follows the link while the waiting page is shown
    LeavePage,        // goes back, signs in too early, then follows the link
    Restart,          // closes the application; a later run applies the link
    LinkInOwnProcess, // the link is applied by a process with no account store, before the next run
};

} // namespace

Q_DECLARE_METATYPE(Path)

// Sign-up to first sign-in through the real root, with the shipped verifier over the embedded store
// of one data folder: whichever way the user goes, the account exists once the address is
// verified, and each screen says what is true.
class TestSignupFlow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Navigator::setAnimationsEnabled(false); }

    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_prefs = std::make_unique<DevicePreferences>(m_dir->filePath(u"preferences.ini"_s));
        LangService::reset();
        LangService::setPreferences(m_prefs.get());
        // The shipped English texts, as the application shows them.
        await(LangService::load(u"en"_s));
    }

    void cleanup() {
        stopApp();
        LangService::setPreferences(nullptr);
        m_prefs.reset();
        m_dir.reset();
    }

    void firstSignInWorksWhicheverWayTheUserGoes_data() {
        QTest::addColumn<Path>("path");
        QTest::addRow("stays on the verification page") << Path::StayOnPage;
        QTest::addRow("leaves the page, follows the link later") << Path::LeavePage;
        QTest::addRow("restarts between sign-up and link") << Path::Restart;
        QTest::addRow("link applied by a process of its own") << Path::LinkInOwnProcess;
    }

    void firstSignInWorksWhicheverWayTheUserGoes() {
        QFETCH(Path, path);
        startApp();
        signUpOnScreen();
        const QUrl link = writtenLink();
        QVERIFY(link.isValid());

        switch (path) {
        case Path::StayOnPage: {
            QCOMPARE(await(m_verifier->presentLink(link)), OutboxEmailVerifier::LinkResult::Verified);
            click(u"verifyCheckNow"_s);
            // The page's own flow, not the gate: its message, then the sign-in screen alone.
            QTRY_COMPARE(topRoute(), u"/Login"_s);
            QCOMPARE(m_app->navigator()->depth(), 1);
            QCOMPARE(snackText(), u"Email verified! Account created 🎉"_s);
            QVERIFY(!supabase().auth().currentSession());
            break;
        }
        case Path::LeavePage:
            click(u"verifyBack"_s);
            QTRY_COMPARE(topRoute(), u"/Signup"_s);
            click(u"signupSignIn"_s);
            QTRY_COMPARE(topRoute(), u"/Login"_s);
            signInOnScreen();
            QTRY_COMPARE(snackText(), u"Email not confirmed"_s);
            QCOMPARE(topRoute(), u"/Login"_s);
            QCOMPARE(await(m_verifier->presentLink(link)), OutboxEmailVerifier::LinkResult::Verified);
            break;
        case Path::Restart:
            stopApp();
            startApp();
            signInOnScreen();
            QTRY_COMPARE(snackText(), u"Email not confirmed"_s);
            QVERIFY(!supabase().auth().currentSession());
            QCOMPARE(await(m_verifier->presentLink(link)), OutboxEmailVerifier::LinkResult::Verified);
            break;
        case Path::LinkInOwnProcess: {
            stopApp();
            // As a second start does when no instance runs: a verifier of its own, no client.
            {
                OutboxEmailVerifier alone(verifierOptions());
                QCOMPARE(await(alone.presentLink(link)), OutboxEmailVerifier::LinkResult::Verified);
            }
            startApp();
            break;
        }
        }

        signInOnScreen();
        QTRY_COMPARE(topRoute(), u"/Passcheckpage"_s);
        const std::optional<AuthSession> session = supabase().auth().currentSession();
        QVERIFY(session);
        QCOMPARE(session->user.email, kEmail);
        const QJsonValue row = await(supabase()
                                         .from(u"users"_s)
                                         .select(u"name, email"_s)
                                         .eq(u"id"_s, session->user.id)
                                         .single()
                                         .execute());
        QCOMPARE(row[u"name"_s].toString(), kName);
        QCOMPARE(row[u"email"_s].toString(), kEmail);
    }

private:
    OutboxEmailVerifier::Options verifierOptions() const {
        OutboxEmailVerifier::Options options = emailVerifierOptions(m_dir->path(), u"quenvar-tallyrow"_s);
        options.fastHashing = true;
        return options;
    }

    // One run of the application over the data folder: its store, the kept session, the verifier
    // and the root.
    void startApp() {
        auto backend = openTestStore(m_dir->path());
        m_store = backend.get();
        installClient(std::make_unique<Client>(std::move(backend)));
        await(supabase().auth().restoreSession());
        auto verifier = std::make_unique<OutboxEmailVerifier>(verifierOptions());
        m_verifier = verifier.get();
        installEmailVerifier(std::move(verifier));
        m_app = std::make_unique<MyApp>();
        m_app->resize(1100, 720);
        m_app->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
    }

    void stopApp() {
        if (!m_app) {
            return;
        }
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        deliverPendingAnswers(*m_store);
        installEmailVerifier(nullptr);
        m_verifier = nullptr;
        installClient(nullptr);
        m_store = nullptr;
    }

    void signUpOnScreen() {
        click(u"loginSignUp"_s);
        QTRY_COMPARE(topRoute(), u"/Signup"_s);
        type(u"signupName"_s, kName);
        type(u"signupEmail"_s, kEmail);
        type(u"signupPassword"_s, kPassword);
        type(u"signupConfirm"_s, kPassword);
        click(u"signupSubmit"_s);
        QTRY_COMPARE(topRoute(), u"/EmailVerifyWait"_s);
    }

    void signInOnScreen() {
        if (SnackBar* bar = SnackBar::current(m_app.get())) {
            bar->dismiss();
        }
        type(u"loginEmail"_s, kEmail);
        type(u"loginPassword"_s, kPassword);
        click(u"loginSignIn"_s);
    }

    // The link of the message the verifier wrote to its outbox.
    QUrl writtenLink() const {
        QFile message(m_verifier->lastMessageLocation());
        if (!message.open(QIODevice::ReadOnly)) {
            return {};
        }
        static const QRegularExpression shape(u"quenvar-tallyrow://verify-email\\?token=[A-Za-z0-9_-]+"_s);
        return QUrl(shape.match(QString::fromUtf8(message.readAll())).captured());
    }

    QWidget* top() const { return m_app->navigator()->current(); }
    QString topRoute() const { return m_app->navigator()->routeName(m_app->navigator()->currentId()); }

    QString snackText() const {
        const SnackBar* bar = SnackBar::current(m_app.get());
        return bar ? bar->text() : QString();
    }

    void type(const QString& field, const QString& text) {
        auto* input = top()->findChild<QLineEdit*>(field);
        QVERIFY2(input, qPrintable(field));
        input->clear();
        QTest::keyClicks(input, text);
    }

    void click(const QString& name) {
        auto* button = top()->findChild<QAbstractButton*>(name);
        QVERIFY2(button, qPrintable(name));
        QVERIFY2(button->isEnabled(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DevicePreferences> m_prefs;
    EmbeddedBackend* m_store = nullptr;
    OutboxEmailVerifier* m_verifier = nullptr;
    std::unique_ptr<MyApp> m_app;
};

QTEST_MAIN(TestSignupFlow)
#include "tst_signup_flow.moc"
