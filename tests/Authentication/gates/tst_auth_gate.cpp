/*
 * Drives a whole MyApp over a test backend and checks the root gate through the navigator's
 * current page, route name and depth, and through the debug log. Events come either from real
 * sign-ins and sign-outs or straight from the auth signal. The gate handles them through the event
 * loop, so the tests wait for a result, or deliver the queue by hand, before they claim that
 * nothing happened. Fixtures are rebuilt around each test, because the language service and the
 * log handler are shared by the whole process.
 */
#include "Authentication/app_screens.h"
#include "Authentication/auth_gate.h"
#include "Authentication/gates/log_capture.h"
#include "Authentication/passcheckpage.h"
#include "app/main_app.h"
#include "client/client.h"
#include "platform/device/device_preferences.h"
#include "platform/ui/navigator.h"
#include "services/lang_service.h"
#include "support/await_task.h"
#include "support/fake_email_verifier.h"
#include "support/test_backend.h"

#include <memory>

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// Lets the event type travel through QVariant, which the column in events_data and the QFETCH in
// events rely on.
Q_DECLARE_METATYPE(AuthChangeEvent)

// The root gate: what it shows at build, and how it answers the auth-state stream while its route is
// on the stack, and not at all once it is gone.
class TestAuthGate : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestBackend> m_backend;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DevicePreferences> m_prefs;
    std::unique_ptr<LogCapture> m_log;

    // Null once another page is on top, so a test can use it to see whether the gate is still the
    // current page.
    static AuthGate* gateOf(MyApp& app) { return qobject_cast<AuthGate*>(app.navigator()->current()); }
    // The gate's own route has an empty name; the rows of events_data that stay on the gate depend
    // on that.
    static QString currentRouteName(MyApp& app) {
        return app.navigator()->routeName(app.navigator()->currentId());
    }
    // Fires the signal without touching the backend, so an event can carry a session that the
    // client itself does not hold.
    static void emitEvent(AuthChangeEvent event, const std::optional<AuthSession>& session) {
        emit supabase().auth().authStateChanged(event, session);
    }

private slots:
    // With animations on, route changes would take time and the checks on the current page could
    // run in the middle of one.
    void initTestCase() { Navigator::setAnimationsEnabled(false); }

    void init() {
        m_backend = std::make_unique<TestBackend>();
        m_dir = std::make_unique<QTemporaryDir>();
        m_prefs = std::make_unique<DevicePreferences>(m_dir->filePath(u"preferences.ini"_s));
        LangService::reset();
        // The service gets a plain pointer to the preferences, which cleanup must take back before
        // it destroys them.
        LangService::setPreferences(m_prefs.get());
        // Installed last, so lines from the set-up above are not captured.
        m_log = std::make_unique<LogCapture>();
    }

    void cleanup() {
        // The previous message handler is back before pages are destroyed, so their last lines are
        // not recorded.
        m_log.reset();
        // Pages the navigator released go with the events they left behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LangService::setPreferences(nullptr);
        m_prefs.reset();
        m_backend.reset();
    }

    void rootHasExactlyTheFiveRoutes() {
        MyApp app;
        QVERIFY(app.windowTitle().isEmpty());
        for (const QString& name : AppScreens::routeNames())
            QVERIFY2(app.navigator()->hasRoute(name), qPrintable(name));
        // Together with the loop above this fixes the set: a sixth route fails here, a missing one
        // fails there.
        QCOMPARE(AppScreens::routeNames().size(), 5);
        QVERIFY(!app.navigator()->hasRoute(u"/Home"_s));
        QVERIFY(!app.navigator()->hasRoute(u"/"_s));
        // Pushing an unknown name must report failure and leave the gate alone on the stack.
        QCOMPARE(app.navigator()->pushNamed(u"/Unknown"_s), Navigator::kNoRoute);
        QCOMPARE(app.navigator()->depth(), 1);
    }

    void verificationRouteHandsItsArgumentsOver() {
        // The fake must be in place before the page is built, and the inner scope ends the app
        // before the fake is taken away again.
        installEmailVerifier(std::make_unique<FakeEmailVerifier>());
        {
            MyApp app;
            const QVariantMap args{
                {u"email"_s, u"ada@example.com"_s}, {u"password"_s, u"secret-123"_s}, {u"name"_s, u"Ada"_s}};
            QVERIFY(app.navigator()->pushNamed(AppScreens::emailVerifyWaitRoute, args) !=
                    Navigator::kNoRoute);
            QWidget* page = app.navigator()->current();
            // Checked by class name, so the page's header is not needed here.
            QVERIFY(page->inherits("EmailVerifyWaitPage"));
            bool shown = false;
            // The address may sit inside a longer sentence, so any label containing it is enough.
            for (const QLabel* label : page->findChildren<QLabel*>())
                shown = shown || label->text().contains(u"ada@example.com"_s);
            QVERIFY(shown);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        installEmailVerifier(nullptr);
    }

    void withoutSessionShowsSignIn() {
        MyApp app;
        AuthGate* gate = gateOf(app);
        QVERIFY(gate);
        QVERIFY(!gate->didNavigate());
        // The content is checked by what it must not be: without a session the session gate has no
        // place here.
        QVERIFY(!qobject_cast<Passcheckpage*>(gate->content()));
        QVERIFY(m_log->contains(u"🔐 AuthGate build — user: null"_s));
    }

    void firstSignInReplacesTheStackOnce() {
        m_backend->signUp(u"ada@example.com"_s);
        // Signing up leaves the user signed in, so the session is ended first to let the app start
        // on the sign-in side.
        m_backend->signOut();
        MyApp app;
        app.show();
        QVERIFY(gateOf(app));

        m_backend->signIn(u"ada@example.com"_s);
        // The event arrives queued, so the route changes only after the event loop has run. A
        // depth of 1 then shows that the gate was replaced, not covered.
        QTRY_COMPARE(currentRouteName(app), AppScreens::passcheckRoute);
        QCOMPARE(app.navigator()->depth(), 1);
        QVERIFY(m_log->contains(u"🔐 AuthGate stream — event: signedIn"_s));

        // The gate is gone with its route: later events reach only the session gate.
        const QWidget* sessionGate = app.navigator()->current();
        // Drops the lines of the first sign-in, so the check for gate lines at the end sees only
        // what the sign-out caused.
        m_log->clear();
        m_backend->signOut();
        // Waiting for the session gate to react proves that the sign-out was delivered; only then
        // does the absence of gate lines below mean anything.
        QTRY_COMPARE(qobject_cast<const Passcheckpage*>(sessionGate)->view(), Passcheckpage::View::Login);
        QCOMPARE(app.navigator()->current(), sessionGate);
        QCOMPARE(currentRouteName(app), AppScreens::passcheckRoute);
        QVERIFY(m_log->startingWith(u"🔐"_s).isEmpty());
    }

    void storedSessionShowsTheSessionGateAtOnce() {
        // The session exists before the app is built, so the gate finds it in its constructor and
        // counts as navigated without any event.
        const QString id = m_backend->signUp(u"ada@example.com"_s);
        MyApp app;
        app.show();
        AuthGate* gate = gateOf(app);
        QVERIFY(gate);
        QVERIFY(gate->didNavigate());
        QVERIFY(qobject_cast<Passcheckpage*>(gate->content()));
        QVERIFY(m_log->contains(u"🔐 AuthGate build — user: "_s + id));

        // A sign-in that follows opens no second session gate.
        m_backend->signIn(u"ada@example.com"_s);
        // The skip line is the only visible sign that the event was handled, so the test waits for
        // it before checking that depth and gate are unchanged.
        QTRY_VERIFY(m_log->contains(u"🔐 AuthGate signedIn — navigation already handled, skipping."_s));
        QCOMPARE(app.navigator()->depth(), 1);
        QCOMPARE(gateOf(app), gate);
    }

    // Each row gives an event, its session, the route expected afterwards and a log line that
    // proves the event was handled.
    void events_data() {
        QTest::addColumn<AuthChangeEvent>("event");
        QTest::addColumn<QString>("sessionUser"); // "-" for no session
        QTest::addColumn<QString>("route");       // the route shown afterwards; empty: still the gate
        QTest::addColumn<QString>("line");

        QTest::addRow("signedIn") << AuthChangeEvent::SignedIn << u"user-1"_s << AppScreens::passcheckRoute
                                  << u"🔐 AuthGate stream — event: signedIn"_s;
        // An empty id means a session that exists but names no user, unlike "-", which sends no
        // session. Both must end in the same warning and stay on the gate.
        QTest::addRow("signedIn without user id")
            << AuthChangeEvent::SignedIn << QString() << QString()
            << u"⚠️ AuthGate signedIn — session has no user ID, skipping."_s;
        QTest::addRow("signedIn without session")
            << AuthChangeEvent::SignedIn << u"-"_s << QString()
            << u"⚠️ AuthGate signedIn — session has no user ID, skipping."_s;
        // A sign-out leads to the login route even though the gate has not navigated before;
        // didNavigate only holds back sign-ins.
        QTest::addRow("signedOut though never navigated")
            << AuthChangeEvent::SignedOut << u"-"_s << AppScreens::loginRoute
            << u"🔐 AuthGate stream — event: signedOut"_s;
        QTest::addRow("tokenRefreshed") << AuthChangeEvent::TokenRefreshed << u"user-1"_s << QString()
                                        << u"🔐 AuthGate stream — unhandled event: tokenRefreshed"_s;
        QTest::addRow("initialSession") << AuthChangeEvent::InitialSession << u"-"_s << QString()
                                        << u"🔐 AuthGate stream — unhandled event: initialSession"_s;
        QTest::addRow("userUpdated") << AuthChangeEvent::UserUpdated << u"user-1"_s << QString()
                                     << u"🔐 AuthGate stream — unhandled event: userUpdated"_s;
    }

    void events() {
        QFETCH(AuthChangeEvent, event);
        QFETCH(QString, sessionUser);
        QFETCH(QString, route);
        QFETCH(QString, line);

        MyApp app;
        app.show();
        AuthGate* gate = gateOf(app);
        // Every row needs a gate without a session; init's fresh backend provides that.
        QVERIFY(gate && !gate->didNavigate());
        std::optional<AuthSession> session;
        if (sessionUser != u"-"_s) {
            session.emplace();
            session->user.id = sessionUser;
        }
        emitEvent(event, session);
        // The line comes first: in rows that stay on the gate the route is already right before
        // the event arrives, so checking it alone would prove nothing.
        QTRY_VERIFY2(m_log->contains(line), qPrintable(m_log->lines().join(u'\n')));
        QTRY_COMPARE(currentRouteName(app), route);
        QCOMPARE(app.navigator()->depth(), 1);
        if (route.isEmpty()) {
            QCOMPARE(gateOf(app), gate);
            // An ignored event must not use up the gate's single navigation, or a later sign-in
            // would be skipped.
            QVERIFY(!gate->didNavigate());
        }
    }

    void administratorSignsOutToTheSignInScreen() {
        const QString id = m_backend->signUp(u"root@example.com"_s);
        // The role is granted before the app starts, so the first resolution already finds it.
        m_backend->makeAdmin(id);
        MyApp app;
        app.resize(900, 640);
        app.show();
        auto* sessionGate = qobject_cast<Passcheckpage*>(gateOf(app)->content());
        QVERIFY(sessionGate);
        // The session gate looks the role up asynchronously, so the admin view appears only after
        // a while.
        QTRY_COMPARE(sessionGate->view(), Passcheckpage::View::Admin);

        auto* signOut = sessionGate->viewWidget()->findChild<QAbstractButton*>(u"adminSignOut"_s);
        QVERIFY(signOut);
        QTest::mouseClick(signOut, Qt::LeftButton);
        QDialog* dialog = nullptr;
        // The search is repeated on each poll, because the dialog does not exist until the click
        // has been handled.
        QTRY_VERIFY((dialog = app.findChild<QDialog*>(u"confirmDialog"_s)) && dialog->isVisible());
        bool asked = false;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            asked = asked || label->text() == u"Are you sure you want to sign out of the admin panel?"_s;
        QVERIFY(asked);
        auto* confirm = dialog->findChild<QAbstractButton*>(u"dialogConfirm"_s);
        QVERIFY(confirm);
        QTest::mouseClick(confirm, Qt::LeftButton);

        // The login route replaces the whole stack, so no way back to the admin view remains.
        QTRY_COMPARE(currentRouteName(app), AppScreens::loginRoute);
        QCOMPARE(app.navigator()->depth(), 1);
        QVERIFY(!supabase().auth().currentSession());
    }

    void eventsAfterTheGateIsGoneDoNothing() {
        MyApp app;
        app.show();
        // A QPointer turns null when the gate is deleted, so the check after the replacement can
        // tell a gate still waiting for deletion from one already gone.
        QPointer<AuthGate> gate = gateOf(app);
        // Another screen replaces the whole stack (as the setup or the drawer's sign-out do).
        app.navigator()->replaceAllNamed(AppScreens::signupRoute);
        // The gate has left the stack but still exists as an object, so it could still receive
        // events. That is the state this test is about.
        QVERIFY(gate && app.navigator()->current() != gate.data());
        m_log->clear();
        AuthSession session;
        session.user.id = u"user-1"_s;
        // These three cover an event that would navigate to the session gate, one that would go to
        // login and one that would only log.
        emitEvent(AuthChangeEvent::SignedIn, session);
        emitEvent(AuthChangeEvent::SignedOut, std::nullopt);
        emitEvent(AuthChangeEvent::TokenRefreshed, session);
        // The gates receive auth events queued: deliver them.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(currentRouteName(app), AppScreens::signupRoute);
        // Warnings start with a different sign than ordinary gate lines, so both prefixes are
        // checked.
        QVERIFY2(m_log->startingWith(u"🔐"_s).isEmpty(), qPrintable(m_log->lines().join(u'\n')));
        QVERIFY(m_log->startingWith(u"⚠️ AuthGate"_s).isEmpty());
    }
};

QTEST_MAIN(TestAuthGate)
#include "tst_auth_gate.moc"
