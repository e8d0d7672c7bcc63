/*
 * Drives the email-verification wait page through its whole life on fake time: countdown, polling,
 * manual checks, account creation, retry, back and translated text. Each test gets a fresh
 * backend, verifier, clock and window from init(), and openPage() then puts the page on the
 * navigator with those fakes passed in. Time moves through ManualClock, where 3 s brings one poll
 * and 45 s ends the resend countdown, while answers from the backend arrive through the event
 * loop. The tests read results back from the verifier's call list, the sign-up counter, the top
 * route and the snack bar. Setup must come before openPage(), and cleanup() takes the page down
 * before the objects it uses.
 */
#include "Authentication/email_verify_wait_page.h"
#include "client/client.h"
#include "platform/store/sqlite_store.h"
#include "screen_harness.h"
#include "services/auth_services.h"
#include "services/lang_service.h"
#include "support/await_task.h"
#include "support/directions.h"
#include "support/fake_email_verifier.h"
#include "support/manual_clock.h"
#include "support/shown_texts.h"
#include "support/test_backend.h"

#include <coroutine>

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kEmail = u"ada@example.com"_s;
const QString kPassword = u"secret-123"_s;

// A verifier whose reloads can be held until the test lets each of them answer, so checks overlap
// and answer in the order the test picks.
class SlowVerifier : public FakeEmailVerifier {
public:
    // A held reload stops before the base class sees it, so neither its entry in `calls` nor its
    // failure or verified state is decided until release() lets it go on.
    QCoro::Task<void> reloadCurrentUser() override {
        if (hold) {
            // Tickets are numbered in the order the held reloads start, counting from 0. Reloads
            // made while `hold` is false take no number.
            co_await Ticket{this, m_issued++};
        }
        // The base answers with the state at the time of release, not the state when the check
        // began.
        co_await FakeEmailVerifier::reloadCurrentUser();
    }
    // Lets the reload that started `ticket`-th (from 0) answer, from the event loop.
    void release(int ticket) {
        // The number is remembered even when nobody waits on it yet: a reload that takes this
        // ticket later finds it in await_ready() and does not suspend.
        m_released.insert(ticket);
        // take() gives a null handle for a ticket that is not waiting, and removes one that is, so
        // a second release of the same ticket cannot resume it twice. waiting() drops at once,
        // before the coroutine has run.
        if (const std::coroutine_handle<> waiting = m_waiting.take(ticket)) {
            // Resuming from a zero timer keeps the page's continuation out of the caller's stack,
            // and two releases in a row both take effect on a later turn of the event loop. With
            // `this` as context, the timer is dropped if the verifier is destroyed first.
            QTimer::singleShot(0, this, [waiting] { waiting.resume(); });
        }
    }
    int waiting() const { return int(m_waiting.size()); }

    bool hold = false;

private:
    // The awaitable behind a held reload. It suspends unless its number was already released, and
    // leaves its handle in m_waiting under that number for release() to find.
    struct Ticket {
        SlowVerifier* verifier;
        int number;
        bool await_ready() const { return verifier->m_released.contains(number); }
        // Runs once the coroutine is suspended, so the stored handle can be resumed from here on.
        void await_suspend(std::coroutine_handle<> handle) { verifier->m_waiting.insert(number, handle); }
        void await_resume() const {}
    };

    int m_issued = 0;
    // Grows only: a released number stays released for the verifier's lifetime.
    QSet<int> m_released;
    QHash<int, std::coroutine_handle<>> m_waiting;
};

// The store's accounts, counting the sign-ups that reach them.
class CountingAuth : public Auth {
public:
    explicit CountingAuth(Auth& inner)
        : m_inner(inner) {}

    // The count goes up before the inner call is awaited, so refused sign-ups count as well: one
    // refusal and one success give 2.
    QCoro::Task<AuthResponse> signUp(QString email, QString password, QJsonObject metadata) override {
        ++signUps;
        co_return co_await m_inner.signUp(std::move(email), std::move(password), std::move(metadata));
    }
    // Calls that need no counting hand back the inner task itself, with no coroutine of their own
    // around it.
    QCoro::Task<AuthResponse> signInWithPassword(QString email, QString password) override {
        return m_inner.signInWithPassword(std::move(email), std::move(password));
    }
    QCoro::Task<void> signInWithOAuth(QString provider, QString redirectTo) override {
        return m_inner.signInWithOAuth(std::move(provider), std::move(redirectTo));
    }
    QCoro::Task<AuthUser> updatePassword(QString newPassword) override {
        return m_inner.updatePassword(std::move(newPassword));
    }
    QCoro::Task<bool> verifyPassword(QString password) override {
        return m_inner.verifyPassword(std::move(password));
    }
    QCoro::Task<void> signOut() override { return m_inner.signOut(); }
    QCoro::Task<AuthSession> refreshSession() override { return m_inner.refreshSession(); }
    QCoro::Task<void> restoreSession() override { return m_inner.restoreSession(); }
    std::optional<AuthSession> currentSession() const override { return m_inner.currentSession(); }

    int signUps = 0;

private:
    // Not owned: the wrapped Auth has to outlive this object. Its signals are not passed on, so a
    // listener must connect to the wrapped object.
    Auth& m_inner;
};

// Passes every call to another backend, but answers auth() with the counting wrapper, so a Client
// built on it has its sign-ups counted while the data stays in the same store.
class CountingBackend : public Backend {
public:
    explicit CountingBackend(Backend& inner)
        : m_inner(inner)
        , m_auth(inner.auth()) {}

    QCoro::Task<QueryResult> execute(Query query) override { return m_inner.execute(std::move(query)); }
    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject params) override {
        return m_inner.rpc(std::move(name), std::move(params));
    }
    Auth& auth() override { return m_auth; }
    quint64 subscribeChanges(ChangeSubscriptionSpec subscription, QObject* context,
                             ChangeCallback callback) override {
        return m_inner.subscribeChanges(std::move(subscription), context, std::move(callback));
    }
    void unsubscribeChanges(quint64 id) override { m_inner.unsubscribeChanges(id); }
    QCoro::Task<QString> upload(QString bucket, QString path, QByteArray bytes,
                                FileOptions options) override {
        return m_inner.upload(std::move(bucket), std::move(path), std::move(bytes), std::move(options));
    }
    QString publicUrl(const QString& bucket, const QString& path) const override {
        return m_inner.publicUrl(bucket, path);
    }

    CountingAuth& counting() { return m_auth; }

private:
    // Borrowed, like the Auth inside m_auth that comes from it. The wrapper must be destroyed
    // before the backend it wraps.
    Backend& m_inner;
    CountingAuth m_auth;
};

} // namespace

// advance() fires ticks directly and does not turn the event loop, so a plain QCOMPARE after it
// sees what a tick did at once. Results that need the loop are awaited with the QTRY_ macros.
class TestEmailVerifyWaitPage : public QObject {
    Q_OBJECT

private slots:
    // The messages below are the English entries of the tables.
    void initTestCase() {
        // The folder has to be set before load() reads a table from it.
        LangService::setTableFolder(QStringLiteral(TALLYROW_SOURCE_DIR) + u"/assets/lang"_s);
        await(LangService::load(u"en"_s));
    }

    void init() {
        m_backend = std::make_unique<TestBackend>();
        auto counting = std::make_unique<CountingBackend>(m_backend->backend());
        // Taken before the move, which leaves the unique_ptr empty. The plain pointer is good only
        // while m_countingClient lives.
        m_counting = counting.get();
        m_countingClient = std::make_unique<Client>(std::move(counting));
        m_verifier = std::make_unique<SlowVerifier>();
        // The sign-up screen has created the temporary account and sent the message.
        await(Auth_Services(supabase(), m_verifier.get()).startFirebaseEmailVerification(kEmail, kPassword));
        // Forgets the calls made by the setup above, so a test that expects one "send:" entry
        // counts only the page's own.
        m_verifier->calls.clear();
        m_clock = std::make_unique<ManualClock>();
        m_harness = std::make_unique<ScreenHarness>();
        QVERIFY(m_harness->ready);
        m_signedIn = 0;
        m_deletedBeforeAccount = false;
        // Listens on supabase().auth() because CountingAuth relays calls but no signals. At the
        // moment of sign-in it looks for the "delete:" entry: finding it means the temporary
        // account went before the real one existed. The flag is only ever raised, so a later event
        // cannot hide an earlier wrong order.
        connect(&supabase().auth(), &Auth::authStateChanged, this, [this](AuthChangeEvent event) {
            if (event == AuthChangeEvent::SignedIn) {
                ++m_signedIn;
                m_deletedBeforeAccount =
                    m_deletedBeforeAccount || m_verifier->calls.contains(u"delete:"_s + kEmail);
            }
        });
    }

    void cleanup() {
        // m_page is null when the page has already been deleted. Otherwise a creation still under
        // way is given time to finish, since it works with the verifier and client that are about
        // to go.
        if (m_page) {
            QTRY_VERIFY(!m_page->isBusy() || m_harness->topRoute() == u"/Login"_s);
        }
        // Order matters: the window and its page go first, then the verifier and client the page
        // points to, and last the backend the client's wrapper refers to. The clock stays until
        // the next init() replaces it, so it outlives the page's tickers.
        m_harness.reset();
        m_verifier.reset();
        m_countingClient.reset();
        m_backend.reset();
    }

    void showsWhereTheMessageWentWhileMessagesAreFiles_data() {
        QTest::addColumn<QString>("location");
        QTest::addRow("mailed") << QString();
        QTest::addRow("written to a folder") << u"/data/outbox/verify-1.eml"_s;
    }

    void showsWhereTheMessageWentWhileMessagesAreFiles() {
        QFETCH(QString, location);
        m_verifier->messageLocation = location;
        openPage();
        QCOMPARE(label(u"verifyEmail"_s)->text(), kEmail);
        QLabel* note = label(u"verifyOutboxNote"_s);
        // An empty location means there is no file to point to, and the note stays hidden.
        QCOMPARE(note->isVisible(), !location.isEmpty());
        if (!location.isEmpty()) {
            QVERIFY(note->text().endsWith(location));
        }

        // A message resent to a new file names that file.
        m_verifier->messageLocation = u"/data/outbox/verify-2.eml"_s;
        // Runs the countdown out so that the resend button appears. Fifteen polls pass on the way,
        // but the address is unverified, so the page stays.
        m_clock->advance(45s);
        QTest::mouseClick(button(u"verifyResend"_s), Qt::LeftButton);
        QTRY_VERIFY(note->isVisible());
        QVERIFY(note->text().endsWith(u"/data/outbox/verify-2.eml"_s));
    }

    void resendCountsDownFromTheStart() {
        openPage();
        QCOMPARE(resendLine(), u"Resend in 45s"_s);
        // Starts at 44 because the first second has already passed when the text is read. The loop
        // ends at "Resend in 1s", and the 45th second swaps the line for the button.
        for (int left = 44; left >= 1; --left) {
            m_clock->advance(1s);
            QCOMPARE(resendLine(), u"Resend in %1s"_s.arg(left));
        }
        m_clock->advance(1s);
        QCOMPARE(resendLine(), u"Resend"_s);

        QTest::mouseClick(button(u"verifyResend"_s), Qt::LeftButton);
        QTRY_COMPARE(m_harness->snackText(), u"Verification email resent 📧"_s);
        QCOMPARE(m_harness->snackKind(), u"success"_s);
        QCOMPARE(m_verifier->calls.count(u"send:"_s + kEmail), 1);
        // A successful resend starts the wait again from the full 45 seconds.
        QCOMPARE(resendLine(), u"Resend in 45s"_s);
    }

    void failedResendCanBeTriedAgainAtOnce_data() {
        QTest::addColumn<bool>("noCurrentUser");
        QTest::addColumn<QString>("message");
        QTest::addRow("refused") << false << u"Could not resend: Too many requests."_s;
        QTest::addRow("nothing pending")
            << true << u"Could not resend: Exception: No pending verification found."_s;
    }

    void failedResendCanBeTriedAgainAtOnce() {
        QFETCH(bool, noCurrentUser);
        QFETCH(QString, message);
        openPage();
        m_clock->advance(45s);
        // Set in both rows. With no current user the expected message is still the "No pending
        // verification" one, which shows that this case is caught before the refused send.
        m_verifier->failSend = true;
        if (noCurrentUser) {
            m_verifier->setCurrentUser(std::nullopt);
        }
        QTest::mouseClick(button(u"verifyResend"_s), Qt::LeftButton);
        QTRY_COMPARE(m_harness->snackText(), message);
        QCOMPARE(m_harness->snackKind(), u"error"_s);
        // A failure starts no new countdown: the button is still there.
        QCOMPARE(resendLine(), u"Resend"_s);
    }

    void verifiedDuringATickCreatesTheAccount() {
        // The second reload is the first to find the address verified, so the tick at 3 s changes
        // nothing and the one at 6 s starts the creation.
        m_verifier->verifyAfterReloads(2);
        openPage();
        m_clock->advance(3s);
        // Compares the whole list, so this also proves that nothing else was asked of the verifier
        // in the first three seconds.
        QCOMPARE(m_verifier->calls, QStringList{u"reload:"_s + kEmail});
        QVERIFY(visible(u"verifyWaiting"_s));

        m_clock->advance(3s);
        // Checked before the event loop turns: the busy view has to show as soon as the check
        // succeeds, ahead of the backend's answer.
        QVERIFY(visible(u"verifyBusy"_s));
        QTRY_COMPARE(m_harness->topRoute(), u"/Login"_s);
        // The sign-in page replaced the whole stack, including the page below this one, so there
        // is no way back into a finished sign-up.
        QCOMPARE(m_harness->navigator->depth(), 1);
        QCOMPARE(m_harness->snackText(), u"Email verified! Account created 🎉"_s);
        QCOMPARE(m_harness->snackKind(), u"success"_s);

        // The real account came first, the temporary one went after it.
        QCOMPARE(m_signedIn, 1);
        // Must be read before the sign-in further down, which could raise the counter and look at
        // the flag again, now with the "delete:" entry present.
        QVERIFY(!m_deletedBeforeAccount);
        QVERIFY(m_verifier->calls.contains(u"delete:"_s + kEmail));
        QVERIFY(!m_verifier->currentUser());

        // The new user signs in on the sign-in screen: no session is left open behind it.
        QTRY_VERIFY(!supabase().auth().currentSession());
        // The account and its row exist: the new user signs in with the same password.
        const QString uid = m_backend->signIn(kEmail, kPassword);
        QVERIFY(!uid.isEmpty());
        // Looks the row up by the id the sign-in returned, which ties the profile row to the
        // account. The name comes from the arguments in openPage().
        const QJsonValue row =
            await(supabase().from(u"users"_s).select(u"name, email"_s).eq(u"id"_s, uid).single().execute());
        QCOMPARE(row[u"name"_s].toString(), u"Ada"_s);
        QCOMPARE(row[u"email"_s].toString(), kEmail);
    }

    void manualCheckBeforeVerification() {
        openPage();
        QTest::mouseClick(button(u"verifyCheckNow"_s), Qt::LeftButton);
        QTRY_COMPARE(m_harness->snackText(), u"Email not verified yet. Please check your inbox."_s);
        QCOMPARE(m_harness->snackKind(), u"error"_s);
        QVERIFY(visible(u"verifyWaiting"_s));
        QVERIFY(!m_page->isBusy());
        QCOMPARE(m_harness->navigator->current(), m_page.data());

        // Polling goes on.
        m_verifier->verifyCurrent();
        // The clock has not moved yet, so this reaches the first poll, at 3 s.
        m_clock->advance(3s);
        QTRY_COMPARE(m_harness->topRoute(), u"/Login"_s);
    }

    void failedChecks_data() {
        QTest::addColumn<bool>("manual");
        QTest::addRow("during a tick: silent") << false;
        QTest::addRow("manual: shown") << true;
    }

    void failedChecks() {
        QFETCH(bool, manual);
        openPage();
        // The address is already verified, so only the failing reload stands between the page and
        // an account. A page that ignored the error would create one here.
        m_verifier->verifyCurrent();
        m_verifier->failReload = true;
        if (manual) {
            QTest::mouseClick(button(u"verifyCheckNow"_s), Qt::LeftButton);
            QTRY_COMPARE(m_harness->snackText(), u"The network request failed."_s);
            QCOMPARE(m_harness->snackKind(), u"error"_s);
            QVERIFY(visible(u"verifyWaiting"_s));
        } else {
            // Two polls, at 3 s and 6 s. The second shows that a failed check does not stop the
            // polling.
            m_clock->advance(6s);
            QCOMPARE(m_verifier->calls.count(u"reload:"_s + kEmail), 2);
            QCOMPARE(m_harness->snackText(), QString());
        }
        m_verifier->failReload = false;
        m_clock->advance(3s);
        QTRY_COMPARE(m_harness->topRoute(), u"/Login"_s);
        QCOMPARE(m_signedIn, 1);
    }

    void creationRunsOnce_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("overlapping");
        QTest::addRow("tick and manual check, the tick answers first")
            << QStringList{u"tick"_s, u"manual"_s, u"release 0"_s, u"release 1"_s} << 2;
        QTest::addRow("tick and manual check, the manual one answers first")
            << QStringList{u"tick"_s, u"manual"_s, u"release 1"_s, u"release 0"_s} << 2;
        // The overlap of 1 is the point of this row: a tick that comes while a manual check is
        // waiting starts no reload of its own. The other way round, a manual check does start one
        // beside a waiting tick.
        QTest::addRow("manual check, then a tick")
            << QStringList{u"manual"_s, u"tick"_s, u"release 0"_s} << 1;
        // Only ticket 0 is released. A check that got through during the creation would take
        // ticket 1, stay held and fail the waiting() comparison at the end.
        QTest::addRow("checks while the account is being created")
            << QStringList{u"tick"_s, u"release 0"_s, u"settle"_s, u"manual"_s, u"tick"_s, u"manual"_s} << 1;
    }

    // Whatever mix of ticks and manual checks answers "verified", one account is created.
    void creationRunsOnce() {
        QFETCH(QStringList, steps);
        QFETCH(int, overlapping);
        openPage();
        m_verifier->verifyCurrent();
        // Set after openPage() and before the first step, so the first check of the row gets
        // ticket 0.
        m_verifier->hold = true;
        int mostWaiting = 0;
        for (const QString& step : steps) {
            if (step == u"tick") {
                m_clock->advance(3s);
            } else if (step == u"manual") {
                // A click that reaches the button even while the card shows the busy view.
                button(u"verifyCheckNow"_s)->click();
            } else if (step == u"settle") {
                // Lets the zero timer from release() fire, so the creation is under way when the
                // next steps arrive.
                QCoreApplication::processEvents();
            } else {
                // Answers come back together on the next turn of the event loop.
                m_verifier->release(step.section(u' ', 1).toInt());
            }
            // Sampled after each step because release() lowers the number at once. For tick,
            // manual, release 0, release 1 it reads 1, 2, 1, 0, and the peak of 2 is kept.
            mostWaiting = std::max(mostWaiting, m_verifier->waiting());
        }
        QCOMPARE(mostWaiting, overlapping);
        QTRY_COMPARE(m_harness->topRoute(), u"/Login"_s);
        // Nothing is left suspended: every reload the row started was also released.
        QCOMPARE(m_verifier->waiting(), 0);
        QCOMPARE(m_counting->counting().signUps, 1);
        QCOMPARE(m_signedIn, 1);
        QCOMPARE(m_verifier->calls.count(u"delete:"_s + kEmail), 1);
        QCOMPARE(m_harness->snackText(), u"Email verified! Account created 🎉"_s);
    }

    // The temporary account stays until the real one exists: after a refusal, the same page tries again.
    void failedCreationCanBeRetried() {
        // Takes the address with another password, so the page's own sign-up is refused.
        const QString other = m_backend->signUp(kEmail, u"someone-else"_s, u"Other"_s);
        m_backend->signOut();
        // Drops any sign-in event from preparing the other account. The count at the end is then
        // the page's alone.
        m_signedIn = 0;
        openPage();
        m_verifier->verifyCurrent();
        m_clock->advance(3s);
        QTRY_COMPARE(m_harness->snackText(), u"User already registered"_s);
        QCOMPARE(m_harness->snackKind(), u"error"_s);
        QVERIFY(visible(u"verifyWaiting"_s));
        QCOMPARE(m_harness->navigator->current(), m_page.data());
        QVERIFY(!m_verifier->calls.contains(u"delete:"_s + kEmail));
        QVERIFY(m_verifier->currentUser());

        // Polling stays stopped after a failed creation.
        const qsizetype reloads = m_verifier->calls.size();
        // Three poll intervals go by, and the call list must not grow by a single entry.
        m_clock->advance(9s);
        QCOMPARE(m_verifier->calls.size(), reloads);

        // The address becomes free (the refusal was passing); the manual check creates the account.
        m_backend->backend().store().runBlocking([&](StoreConnection& c) {
            // Both rows go, the profile and the account, leaving the address free for the second
            // attempt.
            c.exec(u"DELETE FROM users WHERE id = ?"_s, {other});
            c.exec(u"DELETE FROM auth_users WHERE id = ?"_s, {other});
        });
        m_harness->dismissSnack();
        QTest::mouseClick(button(u"verifyCheckNow"_s), Qt::LeftButton);
        QTRY_COMPARE(m_harness->topRoute(), u"/Login"_s);
        // One refused attempt and one that succeeded, both through the same page.
        QCOMPARE(m_counting->counting().signUps, 2);
        QCOMPARE(m_signedIn, 1);
        QVERIFY(m_verifier->calls.contains(u"delete:"_s + kEmail));
        QTRY_VERIFY(!supabase().auth().currentSession());
        QVERIFY(!m_backend->signIn(kEmail, kPassword).isEmpty());
    }

    void backReturnsToSignup() {
        openPage();
        QTest::mouseClick(button(u"verifyBack"_s), Qt::LeftButton);
        QCOMPARE(m_harness->navigator->depth(), 1);
        QCOMPARE(m_harness->navigator->current()->objectName(), u"signupBelow"_s);
        // Its timers end with it.
        QTRY_VERIFY(!m_page);
        // Long enough for two polls, had the tickers survived. The clock skips tickers whose
        // QPointer has become null.
        m_clock->advance(6s);
        QVERIFY(m_verifier->calls.isEmpty());
    }

    void glowFollowsTheDirection_data() { addDirectionRows(); }

    // The teal glow comes from the top corner at the end side.
    void glowFollowsTheDirection() {
        QFETCH(Qt::LayoutDirection, direction);
        openPage();
        m_page->setLayoutDirection(direction);
        QImage image(m_page->size(), QImage::Format_ARGB32_Premultiplied);
        // Without this the pixels start with undefined contents, and the comparison of the corners
        // would mean nothing.
        image.fill(Qt::transparent);
        // Draws the background alone, without child widgets, so nothing lying over the corners
        // affects the colours.
        m_page->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        const int left = qGreen(image.pixel(2, 2));
        // Mirrors the left sample: 2 pixels in from the edge is x = width - 3, as the last column
        // is width - 1.
        const int right = qGreen(image.pixel(image.width() - 3, 2));
        QCOMPARE(right > left, direction == Qt::LeftToRight);
    }

    // The whole page, its countdown and its refusal in Hindi and Arabic; the address and the
    // file the message went to are the user's own.
    void readsInTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addRow("Hindi") << u"hi"_s;
        QTest::addRow("Arabic") << u"ar"_s;
    }
    void readsInTheLanguage() {
        QFETCH(QString, code);
        // A failed check returns from the function early. The guard still brings English back,
        // which the other tests compare against.
        const auto restore = qScopeGuard([] { await(LangService::load(u"en"_s)); });
        await(LangService::load(code));
        const QString location = u"/data/outbox/verify-1.eml"_s;
        m_verifier->messageLocation = location;
        openPage();
        // Arabic shows the count in its own digits, the four and five at U+0664 and U+0665, while
        // Hindi keeps 45.
        const QString seconds = code == u"ar"_s ? u"\u0664\u0665"_s : u"45"_s;
        QCOMPARE(resendLine(), LangService::t(u"verify_resend_in"_s, {{u"seconds"_s, seconds}}));
        QTest::mouseClick(button(u"verifyCheckNow"_s), Qt::LeftButton);
        QTRY_COMPARE(m_harness->snackText(), LangService::t(u"verify_not_yet"_s));

        QStringList shown = ShownTexts::of(m_page);
        // The address stands as a text of its own and is removed whole. The file path sits at the
        // end of a translated sentence, so only that part is cut out below and the rest is still
        // checked.
        shown.removeAll(kEmail);
        for (QString& text : shown)
            text.remove(location);
        const QStringList english = ShownTexts::withLatinWords(shown, {});
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));

        m_clock->advance(45s);
        QCOMPARE(resendLine(), LangService::t(u"verify_resend"_s));
    }

private:
    // Call it once per test, after init(). The page reads its email, password and name from the
    // map, and a named page goes below it so that Back has somewhere to land, which makes the
    // stack two deep.
    void openPage() {
        auto* below = new QWidget;
        below->setObjectName(u"signupBelow"_s);
        m_harness->navigator->push(below);
        m_page = new EmailVerifyWaitPage(
            QVariantMap{{u"email"_s, kEmail}, {u"password"_s, kPassword}, {u"name"_s, u"Ada"_s}},
            EmailVerifyWaitPage::Dependencies{m_clock.get(), m_countingClient.get(), m_verifier.get()});
        m_harness->navigator->push(m_page);
        QCOMPARE(m_harness->navigator->current(), m_page.data());
    }

    QLabel* label(const QString& name) const { return m_page->findChild<QLabel*>(name); }
    QPushButton* button(const QString& name) const { return m_page->findChild<QPushButton*>(name); }
    // A missing widget counts as not visible. isVisible() is also false when a parent is hidden,
    // so this tells which view of the card is showing.
    bool visible(const QString& name) const {
        auto* widget = m_page->findChild<QWidget*>(name);
        return widget && widget->isVisible();
    }
    // Reads whichever of the button and the countdown label is showing, and gives an empty string
    // when neither is, so one comparison checks both the text and the state.
    QString resendLine() const {
        if (visible(u"verifyResend"_s)) {
            return button(u"verifyResend"_s)->text();
        }
        return visible(u"verifyResendWait"_s) ? label(u"verifyResendWait"_s)->text() : QString();
    }

    // Members are destroyed from the bottom up, so this order also takes the window down before
    // the clock, client, verifier and backend if cleanup() ended early.
    std::unique_ptr<TestBackend> m_backend;
    std::unique_ptr<SlowVerifier> m_verifier;
    CountingBackend* m_counting = nullptr;
    std::unique_ptr<Client> m_countingClient;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ScreenHarness> m_harness;
    // Does not own the page. It turns null when the page is deleted, which the back test waits for
    // and cleanup() checks.
    QPointer<EmailVerifyWaitPage> m_page;
    int m_signedIn = 0;
    bool m_deletedBeforeAccount = false;
};

QTEST_MAIN(TestEmailVerifyWaitPage)
#include "tst_auth_email_verify_wait_page.moc"
