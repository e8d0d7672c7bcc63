/*
 * Follows one session gate from its splash to the view it settles on, using a real store behind
 * the client. A test prepares a user and preferences, opens the gate on a navigator and waits for
 * the view; the log, signal spies and direct reads of the store show how it got there. Renamed
 * workspaces serve as markers for a second ensure pass, and a store that holds back answers fixes
 * the order in which competing resolutions finish. Language and currency are shared by the whole
 * process, so each test starts from reset values.
 */
#include "Authentication/gate_views.h"
#include "Authentication/gates/log_capture.h"
#include "Authentication/passcheckpage.h"
#include "client/client.h"
#include "platform/device/device_preferences.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "platform/ui/navigator.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/user_preferences_service.h"
#include "support/await_task.h"
#include "support/held_backend.h"
#include "support/shown_texts.h"
#include "support/test_backend.h"

#include <memory>

#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Sign-up and sign-in on the held store share this, so a user made by one can return through the
// other.
const QString kPassword = u"secret-123"_s;

// The currency code doubles as the symbol, so one short argument is enough to recognise whose
// preferences arrived.
UserPreferences prefs(const QString& code, const QString& language, bool setupComplete) {
    return UserPreferences(UserPreferences::Fields{.currencyCode = code,
                                                   .currencySymbol = code,
                                                   .currencyLocale = u"en_US"_s,
                                                   .country = std::nullopt,
                                                   .businessType = std::nullopt,
                                                   .setupComplete = setupComplete,
                                                   .language = language});
}

// Saves for whoever is signed in, so it must directly follow that user's sign-up. It waits until
// the row is written.
void savePrefs(const UserPreferences& value) {
    QVERIFY(await(UserPreferencesService().save(value)));
}

// Opens a gate on the navigation stack, where it counts as in place.
struct GateOnStack {
    Navigator navigator;
    // A plain pointer, usable only as long as the navigator keeps the page.
    Passcheckpage* gate;

    GateOnStack()
        : gate(new Passcheckpage) {
        // The gate is pushed before the window is shown, and it starts resolving without waiting
        // for the event loop.
        navigator.resize(900, 640);
        navigator.push(gate, Navigator::Transition::None);
        navigator.show();
    }
};

} // namespace

// The session gate against a real store: the routing table, its auth events, failures with the
// retry, the workspaces it ensures, and resolutions that lost to a newer one.
class TestPasscheckpage : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestBackend> m_backend;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DevicePreferences> m_prefs;
    std::unique_ptr<LogCapture> m_log;
    // Set only by tests that call installHeldBackend, so cleanup must allow for null.
    std::unique_ptr<HeldStore> m_held;
    QString m_ada;
    QString m_bob;

    // Sign-up opens the new user's session, which is what makes the save land in the right row.
    QString signUp(const QString& email, const UserPreferences& value) {
        const QString id = m_backend->signUp(email);
        savePrefs(value);
        return id;
    }

    // Reads the store directly, past the client and its session, so it also works for a user who
    // is signed out. No row gives an empty text, which lets a test poll until the workspace
    // exists.
    QString workspaceName(const QString& userId, const QString& type) {
        const QList<QVariantList> rows = m_backend->backend().store().runBlocking([&](StoreConnection& c) {
            return c.query(u"SELECT name FROM workspaces WHERE user_id = ? AND type = ?"_s, {userId, type});
        });
        return rows.isEmpty() ? QString() : rows.first().value(0).toString();
    }

    // Replaces the fixture's client by one over a store whose `users` answers can be held back,
    // with two set-up users: bob (USD, "fr") and ada (TZS, "sw"), ada signed in.
    void installHeldBackend() {
        m_held = std::make_unique<HeldStore>();
        // The order matters: each sign-up takes over the session, so the user created last is the
        // one signed in when the gate opens.
        m_bob = heldSignUp(u"bob@example.com"_s, prefs(u"USD"_s, u"fr"_s, true));
        m_ada = heldSignUp(u"ada@example.com"_s, prefs(u"TZS"_s, u"sw"_s, true));
    }
    static QString heldSignUp(const QString& email, const UserPreferences& value) {
        // Uses the global client, because the fixture's own backend is no longer the one behind
        // it.
        const AuthResponse response = await(supabase().auth().signUp(email, kPassword, {}));
        savePrefs(value);
        return response.user ? response.user->id : QString();
    }
    static void signIn(const QString& email) {
        await(supabase().auth().signInWithPassword(email, kPassword));
    }

    // Leaves a marker: ensuring the workspaces writes the standard names back, so "Renamed"
    // survives only if no further pass ran.
    void renameWorkspaces(const QString& userId) {
        m_backend->backend().store().runBlocking([&](StoreConnection& c) {
            c.exec(u"UPDATE workspaces SET name = 'Renamed' WHERE user_id = ?"_s, {userId});
        });
    }

private slots:
    void initTestCase() { Navigator::setAnimationsEnabled(false); }

    void init() {
        m_backend = std::make_unique<TestBackend>();
        m_dir = std::make_unique<QTemporaryDir>();
        m_prefs = std::make_unique<DevicePreferences>(m_dir->filePath(u"preferences.ini"_s));
        LangService::reset();
        LangService::setPreferences(m_prefs.get());
        // The notifier outlives each test; without this, a currency left by the previous one could
        // satisfy a check too early.
        CurrencyProvider::notifier().update(UserPreferences::defaults());
        m_log = std::make_unique<LogCapture>();
    }

    void cleanup() {
        // Held answers are let go first, so no request is still waiting when its store is
        // destroyed.
        if (m_held)
            m_held->backend().release();
        // From here on the tear-down writes to the normal log only. The deferred deletions then
        // run while the backends still exist.
        m_log.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Undoes the folder set by the failure test, whose temporary directory is gone by now.
        LangService::setTableFolder(QString());
        LangService::setPreferences(nullptr);
        LangService::reset();
        m_prefs.reset();
        // Goes before the backend it was installed over, the reverse of the order in which they
        // were made.
        m_held.reset();
        m_backend.reset();
    }

    void routing_data() {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("setupComplete");
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<Passcheckpage::View>("view");

        // The administrator rows differ only in the setup flag, to show that the role decides
        // first and the flag counts only for others.
        QTest::addRow("administrator, not set up") << true << false << true << Passcheckpage::View::Admin;
        QTest::addRow("administrator, set up") << true << true << true << Passcheckpage::View::Admin;
        QTest::addRow("set up") << false << true << true << Passcheckpage::View::Home;
        QTest::addRow("not set up") << false << false << true << Passcheckpage::View::Setup;
        // A session without a row ends in the setup view and not in the error view: both reads
        // fall back to false.
        QTest::addRow("no users row") << false << false << false << Passcheckpage::View::Setup;
    }

    void routing() {
        QFETCH(bool, admin);
        QFETCH(bool, setupComplete);
        QFETCH(bool, hasRow);
        QFETCH(Passcheckpage::View, view);

        const QString id = signUp(u"ada@example.com"_s, prefs(u"TZS"_s, u"sw"_s, setupComplete));
        if (admin)
            m_backend->makeAdmin(id);
        // Deletes the data but not the session, so the gate still knows the user id while its
        // reads of the row fail.
        if (!hasRow) {
            m_backend->backend().store().runBlocking([&](StoreConnection& c) {
                c.exec(u"DELETE FROM workspaces WHERE user_id = ?"_s, {id});
                c.exec(u"DELETE FROM users WHERE id = ?"_s, {id});
            });
        }

        GateOnStack stack;
        // Checked before any wait: the splash must be there from the start, whatever the user
        // turns out to be.
        QCOMPARE(stack.gate->view(), Passcheckpage::View::Splash);
        QVERIFY(qobject_cast<LoadingView*>(stack.gate->viewWidget()));
        QTRY_COMPARE(stack.gate->view(), view);
        QCOMPARE(stack.gate->resolvedUserId(), std::optional<QString>(id));

        // Without a row neither flag can be read, so both are expected as false.
        const bool adminShown = admin && hasRow;
        const bool setUp = setupComplete && hasRow;
        // Fixes the order of the steps: the language is set before the role and flag are known,
        // and routing comes last. Other lines may come between.
        QVERIFY(m_log->inOrder({
            u"🔍 Resolving user: "_s + id,
            u"🌐 Language set to: "_s + (hasRow ? u"sw"_s : u"en"_s),
            u"✅ isAdmin: "_s + (adminShown ? u"true"_s : u"false"_s) + u"  |  setupComplete: "_s +
                (setUp ? u"true"_s : u"false"_s),
            u"🚦 Routing — isAdmin: "_s + (adminShown ? u"true"_s : u"false"_s) + u" | setupComplete: "_s +
                (setUp ? u"true"_s : u"false"_s),
        }));
        QCOMPARE(LangService::currentLanguage(), hasRow ? u"sw"_s : u"en"_s);
        // The preferences reached the one notifier.
        QCOMPARE(CurrencyProvider::notifier().prefs().currencyCode(), hasRow ? u"TZS"_s : u"INR"_s);
        // Exactly one line per failed read: the failures are reported, yet they do not stop the
        // resolution.
        if (!hasRow) {
            QCOMPARE(m_log->startingWith(u"Language fetch error: "_s).size(), 1);
            QCOMPARE(m_log->startingWith(u"Admin check error: "_s).size(), 1);
        }
    }

    // A dot rises for a quarter of the cycle, falls for the next and rests for the second half.
    // Opacity runs from 0.3 to 1.0 and scale from 1.0 to 1.5, and each further dot starts a third
    // of a cycle later.
    void splashDots_data() {
        QTest::addColumn<double>("cycle");
        QTest::addColumn<int>("dot");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("scale");
        QTest::addRow("first dot rising") << 0.0 << 0 << 0.3 << 1.0;
        QTest::addRow("first dot at its top") << 0.25 << 0 << 1.0 << 1.5;
        QTest::addRow("first dot fallen") << 0.5 << 0 << 0.3 << 1.0;
        QTest::addRow("first dot resting") << 0.75 << 0 << 0.3 << 1.0;
        // A third of a cycle after the first dot's top at 0.25, the second dot is at its own.
        QTest::addRow("second dot a third later") << 0.25 + 1.0 / 3 << 1 << 1.0 << 1.5;
        QTest::addRow("third dot two thirds later") << 0.25 + 2.0 / 3 << 2 << 1.0 << 1.5;
        QTest::addRow("second dot resting at the start") << 0.0 << 1 << 0.3 << 1.0;
        // At cycle 0 the third dot is at 0 - 2/3, which wraps to 1/3. That is in its fall from
        // 0.25 to 0.5, with (0.5 - 1/3) / 0.25 = 2/3 of the height left.
        QTest::addRow("third dot falling at the start")
            << 0.0 << 2 << 0.3 + 0.7 * (2.0 / 3) << 1.0 + 0.5 * (2.0 / 3);
    }

    void splashDots() {
        QFETCH(double, cycle);
        QFETCH(int, dot);
        QFETCH(double, opacity);
        QFETCH(double, scale);
        QVERIFY(qAbs(AnimatedDots::opacity(cycle, dot) - opacity) < 1e-3);
        QVERIFY(qAbs(AnimatedDots::scale(cycle, dot) - scale) < 1e-3);
    }

    void splashRings() {
        // The second ring runs 0.3 of the cycle ahead, on a straight line, and restarts.
        const SplashLogo::Ring start = SplashLogo::secondRing(0.0);
        // At 0.3 of the way the scale is 0.85 + 0.12 = 0.97 and the opacity 0.5 - 0.15 = 0.35.
        QVERIFY(qAbs(start.scale - (0.85 + 0.4 * 0.3)) < 1e-9);
        QVERIFY(qAbs(start.opacity - (0.5 - 0.5 * 0.3)) < 1e-9);
        // 0.8 + 0.3 = 1.1 wraps to 0.1, so the scale is 0.85 + 0.04 = 0.89 and does not grow past
        // the end of the cycle.
        const SplashLogo::Ring wrapped = SplashLogo::secondRing(0.8);
        QVERIFY(qAbs(wrapped.scale - (0.85 + 0.4 * 0.1)) < 1e-9);
        QVERIFY(qAbs(SplashLogo::firstRing(0.0).scale - 0.85) < 1e-9);
        QVERIFY(qAbs(SplashLogo::firstRing(0.0).opacity - 0.5) < 1e-9);
        // Just before the restart the ring must be almost invisible, so that its jump back to the
        // small size does not show.
        QVERIFY(qAbs(SplashLogo::firstRing(0.999).opacity) < 1e-2);
    }

    // The splash and the error view of the gate read in Hindi and Arabic.
    void gateViewsReadInTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addRow("Hindi") << u"hi"_s;
        QTest::addRow("Arabic") << u"ar"_s;
    }
    void gateViewsReadInTheLanguage() {
        QFETCH(QString, code);
        // A guard, because a failing QVERIFY returns early and would otherwise leave the language
        // loaded.
        const auto restore = qScopeGuard([] { LangService::reset(); });
        // The table is loaded before the views are built, so their first texts already come from
        // it.
        await(LangService::load(code));
        LoadingView splash;
        GateErrorView error;
        for (QWidget* view : {static_cast<QWidget*>(&splash), static_cast<QWidget*>(&error)}) {
            view->resize(420, 780);
            view->show();
            // Neither language is written in Latin letters, so a shown text with Latin words was
            // left untranslated.
            const QStringList english = ShownTexts::withLatinWords(ShownTexts::of(view), {});
            QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));
        }
        // The Latin check would also pass for a title that is empty; comparing with the table
        // entry rules out a wrong or missing one.
        QCOMPARE(splash.findChild<QLabel*>(u"splashTitle"_s)->text(), LangService::t(u"splash_title"_s));
    }

    void preferencesUpdateRebuildsWithoutANewView() {
        signUp(u"ada@example.com"_s, prefs(u"TZS"_s, u"en"_s, true));
        GateOnStack stack;
        QTRY_COMPARE(stack.gate->view(), Passcheckpage::View::Home);
        QWidget* shell = stack.gate->viewWidget();
        // Removes the routing line of the first resolution, so the count below covers only the
        // update.
        m_log->clear();
        CurrencyProvider::notifier().update(prefs(u"USD"_s, u"en"_s, true));
        // No wait here: the notifier reaches the gate within the update call, and one update
        // causes one rebuild.
        QCOMPARE(m_log->startingWith(u"🚦 Routing — "_s).size(), 1);
        // The same pointer means that the shell, and with it whatever the user had open, was kept.
        QCOMPARE(stack.gate->viewWidget(), shell);
    }

    void tokenRefreshKeepsTheShell() {
        signUp(u"ada@example.com"_s, prefs(u"TZS"_s, u"en"_s, true));
        GateOnStack stack;
        QTRY_COMPARE(stack.gate->view(), Passcheckpage::View::Home);
        QWidget* shell = stack.gate->viewWidget();
        // Created after the shell is up, so the spy does not count the change from splash to home.
        QSignalSpy views(stack.gate, &Passcheckpage::viewChanged);
        QSignalSpy events(&supabase().auth(), &Auth::authStateChanged);
        m_log->clear();

        await(supabase().auth().refreshSession());
        // Makes sure the refresh really sent its event; otherwise the checks for no change would
        // pass without testing anything.
        QTRY_COMPARE(events.count(), 1);
        QCoreApplication::processEvents(); // the gate's queued delivery
        QCOMPARE(views.count(), 0);
        QCOMPARE(stack.gate->viewWidget(), shell);
        // The user is the same as before, so the event must not even start a resolution.
        QVERIFY(m_log->startingWith(u"🔍 Resolving user: "_s).isEmpty());
    }

    void anotherUserResolvesAgain() {
        signUp(u"ada@example.com"_s, prefs(u"TZS"_s, u"en"_s, true));
        GateOnStack stack;
        QTRY_COMPARE(stack.gate->view(), Passcheckpage::View::Home);
        QSignalSpy views(stack.gate, &Passcheckpage::viewChanged);

        // Signing up opens the new user's session.
        const QString other = m_backend->signUp(u"bob@example.com"_s);
        // The new user has saved no preferences, so the setup flag is not set and the gate must
        // leave the first user's home.
        QTRY_COMPARE(stack.gate->view(), Passcheckpage::View::Setup);
        QCOMPARE(stack.gate->resolvedUserId(), std::optional<QString>(other));
        QVERIFY(!views.isEmpty());
        // The splash comes first, so the old user's shell is gone while the new one is being
        // resolved.
        QCOMPARE(views.first().first().value<Passcheckpage::View>(), Passcheckpage::View::Splash);
        QVERIFY(m_log->contains(u"🔍 Resolving user: "_s + other));
    }

    void endOfSessionShowsSignInInPlace() {
        signUp(u"ada@example.com"_s, prefs(u"TZS"_s, u"en"_s, true));
        GateOnStack stack;
        QTRY_COMPARE(stack.gate->view(), Passcheckpage::View::Home);
        // A page over the shell does not stop the gate from following the session.
        stack.navigator.push(new QWidget, Navigator::Transition::None);

        m_backend->signOut();
        QTRY_COMPARE(stack.gate->view(), Passcheckpage::View::Login);
        // The id is cleared along with the view, so a later sign-in, even by the same user, counts
        // as a new one.
        QCOMPARE(stack.gate->resolvedUserId(), std::nullopt);
        // The upper page stays where it is and the gate keeps its route; only the gate's content
        // changes.
        QCOMPARE(stack.navigator.depth(), 2);
        QCOMPARE(stack.navigator.page(stack.navigator.routeOf(stack.gate)), stack.gate);
    }

    void failureShowsErrorViewAndRetryResolvesAgain() {
        // A language whose table is missing, with no English table either: setLanguage fails.
        QTemporaryDir tables;
        // Set before the gate opens, so its first attempt to load a language already finds the
        // folder empty.
        LangService::setTableFolder(tables.path());
        const QString id = signUp(u"ada@example.com"_s, prefs(u"TZS"_s, u"sw"_s, true));

        GateOnStack stack;
        QTRY_COMPARE(stack.gate->view(), Passcheckpage::View::Error);
        QCOMPARE(m_log->startingWith(u"❌ _resolveUser error: "_s).size(), 1);
        // The English fallbacks, though no table could be loaded.
        QWidget* error = stack.gate->viewWidget();
        QCOMPARE(error->findChild<QLabel*>(u"gateErrorTitle"_s)->text(), u"Connection Problem"_s);
        QCOMPARE(error->findChild<QLabel*>(u"gateErrorBody"_s)->text(),
                 u"We couldn't reach our servers.\nCheck your connection and try again."_s);
        QCOMPARE(error->findChild<QLabel*>(u"gateErrorHint"_s)->text(), u"Tap retry to try again"_s);
        auto* retry = error->findChild<RetryButton*>(u"gateRetry"_s);
        QVERIFY(retry);
        QCOMPARE(retry->text(), u"Try Again"_s);

        // The workspaces were ensured with the first resolution; the retry must not do it again.
        QTRY_COMPARE(workspaceName(id, u"personal"_s), u"Personal"_s);
        renameWorkspaces(id);

        QFile english(tables.filePath(u"en.json"_s));
        QVERIFY(english.open(QIODevice::WriteOnly));
        // An empty table is enough: "sw" is still missing, but the fallback to English now loads
        // and the language step succeeds.
        english.write("{}");
        english.close();

        QSignalSpy views(stack.gate, &Passcheckpage::viewChanged);
        QTest::mouseClick(retry, Qt::LeftButton);
        // The retry runs only once the press has played forward and back.
        QCOMPARE(views.count(), 0);
        QTRY_COMPARE(stack.gate->view(), Passcheckpage::View::Home);
        // The retry goes back through the splash, so the error view does not stay up during the
        // new attempt.
        QCOMPARE(views.first().first().value<Passcheckpage::View>(), Passcheckpage::View::Splash);
        QCOMPARE(stack.gate->resolvedUserId(), std::optional<QString>(id));
        // The log was not cleared, so this counts the failed attempt and the one retry; a click
        // that ran twice would give 3.
        QCOMPARE(m_log->startingWith(u"🔍 Resolving user: "_s).size(), 2);
        // A repeated ensure pass would have put "Personal" back.
        QCOMPARE(workspaceName(id, u"personal"_s), u"Renamed"_s);
    }

    void workspacesAreEnsuredForEachNewUser() {
        const QString ada = signUp(u"ada@example.com"_s, prefs(u"TZS"_s, u"en"_s, true));
        GateOnStack stack;
        QTRY_COMPARE(stack.gate->view(), Passcheckpage::View::Home);
        // Waits for the business workspace; the personal one must then be there without a further
        // wait.
        QTRY_COMPARE(workspaceName(ada, u"business"_s), u"Business"_s);
        QCOMPARE(workspaceName(ada, u"personal"_s), u"Personal"_s);
        renameWorkspaces(ada);

        const QString bob = m_backend->signUp(u"bob@example.com"_s);
        QTRY_COMPARE(stack.gate->resolvedUserId(), std::optional<QString>(bob));
        QTRY_COMPARE(workspaceName(bob, u"personal"_s), u"Personal"_s);
        // Ensuring bob's workspaces must not touch ada's, so her marker is still there.
        QCOMPARE(workspaceName(ada, u"personal"_s), u"Renamed"_s);

        // Back to the first user: a new user id for this gate, so ensured again.
        m_backend->signIn(u"ada@example.com"_s);
        QTRY_COMPARE(stack.gate->resolvedUserId(), std::optional<QString>(ada));
        // Here the marker must vanish: the gate remembers only the latest user it ensured, not
        // every user it has seen.
        QTRY_COMPARE(workspaceName(ada, u"personal"_s), u"Personal"_s);
    }

    // Resolutions that lose: one a newer resolution replaced, and one whose gate went away, apply
    // neither their language nor their preferences.
    void replacedResolutionAppliesNothing() {
        installHeldBackend();
        // The listeners end with this test.
        QObject listening;
        // The full history is recorded, because the final value alone would hide a "sw" that was
        // applied and then overwritten.
        QStringList languages;
        connect(&LangService::langNotifier(), &LangNotifier::changed, &listening,
                [&languages](const QString& code) { languages.append(code); });
        QStringList currencies;
        connect(&CurrencyProvider::notifier(), &CurrencyNotifier::changed, &listening,
                [&currencies] { currencies.append(CurrencyProvider::notifier().prefs().currencyCode()); });

        // Held before the gate exists, so even its first read of `users` gets stuck.
        m_held->backend().hold(HeldBackend::table(u"users"_s));
        GateOnStack stack;
        // The id is set when a resolution starts, not when it ends, so it is known while the
        // answer is held.
        QCOMPARE(stack.gate->resolvedUserId(), std::optional<QString>(m_ada));

        // Another user signs in while the first resolution waits for its language.
        signIn(u"bob@example.com"_s);
        // The gate has moved on to bob before anything is answered, so ada's resolution is already
        // outdated when its answer comes.
        QTRY_COMPARE(stack.gate->resolvedUserId(), std::optional<QString>(m_bob));
        // Lets the answers for both users through; only the one that still matches the gate's
        // current user may be applied.
        m_held->backend().release();

        QTRY_COMPARE(stack.gate->view(), Passcheckpage::View::Home);
        QTRY_COMPARE(CurrencyProvider::notifier().prefs().currencyCode(), u"USD"_s);
        QCOMPARE(LangService::currentLanguage(), u"fr"_s);
        QVERIFY2(!languages.contains(u"sw"_s), qPrintable(languages.join(u',')));
        QVERIFY2(!currencies.contains(u"TZS"_s), qPrintable(currencies.join(u',')));
        // Exactly one change: the losing resolution must not even announce the defaults on its way
        // out.
        QCOMPARE(currencies, QStringList{u"USD"_s});
    }

    void resolutionOfAGoneGateAppliesNothing() {
        installHeldBackend();
        // The spies start after the users were created, so only what the held resolution does is
        // counted.
        QSignalSpy languages(&LangService::langNotifier(), &LangNotifier::changed);
        QSignalSpy currencies(&CurrencyProvider::notifier(), &CurrencyNotifier::changed);

        m_held->backend().hold(HeldBackend::table(u"users"_s));
        {
            // The scope ends the navigator, and the gate with it, while the read is still waiting.
            GateOnStack stack;
            QCOMPARE(stack.gate->resolvedUserId(), std::optional<QString>(m_ada));
        }
        // Carries out deletions that were only scheduled, so the gate is really gone before its
        // answer is released.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_held->backend().release();
        // A read queued behind the held one answers after it.
        await(supabase().from(u"users"_s).select(u"id"_s).eq(u"id"_s, m_ada).single().execute());
        // Whatever the held answer queued has been delivered by now.
        QCoreApplication::sendPostedEvents();
        // An answer that arrives without its gate must leave the shared state alone, since nothing
        // on screen asks for it any more.
        QCOMPARE(languages.count(), 0);
        QCOMPARE(currencies.count(), 0);
        // English is the value init resets to; ada's row holds "sw", so a late answer would show
        // here.
        QCOMPARE(LangService::currentLanguage(), u"en"_s);
    }
};

QTEST_MAIN(TestPasscheckpage)
#include "tst_passcheckpage.moc"
