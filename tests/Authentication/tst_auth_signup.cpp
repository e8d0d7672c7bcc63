/*
 * Drives the sign-up screen with typed keys and mouse clicks and checks the snack messages, the
 * routes pushed and the calls that reach a fake verifier. A test types a form into the four fields
 * and clicks submit. A refused form stops there, while an accepted one asks the verifier to create
 * and then to send, after which the verification page is pushed and a 60-second cooldown runs.
 * Backend, verifier, clock, navigator harness and screen are shared through the members and built
 * anew before each test. Time moves only through the manual clock, so the cooldown is tested
 * without waiting.
 */
#include "Authentication/signup.h"
#include "platform/ui/icon_font.h"
#include "platform/verification/email_verifier.h"
#include "screen_harness.h"
#include "services/lang_service.h"
#include "support/await_task.h"
#include "support/directions.h"
#include "support/fake_email_verifier.h"
#include "support/manual_clock.h"
#include "support/shown_texts.h"
#include "support/test_backend.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The raw texts to type, blanks included. The rows below fill it by position, so the member order
// must stay name, email, password, confirmation.
struct Form {
    QString name;
    QString email;
    QString password;
    QString confirmation;
};

} // namespace

// Lets the test tables carry a Form inside a QVariant. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Form)

class TestSignup : public QObject {
    Q_OBJECT

private slots:
    // The messages below are the English entries of the tables.
    void initTestCase() {
        // The tables are read from the source tree, so the folder has to be set before the first
        // load.
        LangService::setTableFolder(QStringLiteral(TALLYROW_SOURCE_DIR) + u"/assets/lang"_s);
        await(LangService::load(u"en"_s));
    }

    void init() {
        m_backend = std::make_unique<TestBackend>();
        auto verifier = std::make_unique<FakeEmailVerifier>();
        // Taken before the move, which leaves the unique_ptr empty. The tests read the recorded
        // calls and set error codes through this pointer.
        m_verifier = verifier.get();
        installEmailVerifier(std::move(verifier));
        m_clock = std::make_unique<ManualClock>();
        m_harness = std::make_unique<ScreenHarness>();
        // On failure this returns from init before a screen exists, which is why cleanup tests
        // m_signup first.
        QVERIFY(m_harness->ready);
        m_signup = new Signup(*m_clock);
        // Gives the back control a page to return to. With the sign-up screen on top the depth is
        // 2, which the depths checked further down build on.
        m_harness->navigator->push(new QWidget); // the sign-in screen below
        m_harness->navigator->push(m_signup);
    }

    void cleanup() {
        // Lets a submission still under way finish before the screen, verifier and backend are
        // taken down. The pointer is null when a test has already given the page up.
        if (m_signup) {
            QTRY_VERIFY(!m_signup->isLoading());
        }
        // The harness with its pages goes first, then the verifier, then the backend, the reverse
        // of init. The clock stays until the next init replaces it, when the old harness is
        // already gone.
        m_harness.reset();
        installEmailVerifier(nullptr);
        m_backend.reset();
    }

    // An empty message marks a form that is accepted. The other rows expect the first rule they
    // break.
    void validation_data() {
        QTest::addColumn<Form>("form");
        QTest::addColumn<QString>("message");

        // Seven characters, so it clears the minimum of six and a row using it fails only for its
        // own reason.
        const QString ok = u"secret1"_s;
        QTest::addRow("name of blanks")
            << Form{u"   "_s, u"ada@example.com"_s, ok, ok} << u"Please enter your name."_s;
        QTest::addRow("no e-mail") << Form{u"Ada"_s, u"  "_s, ok, ok} << u"Please enter your email."_s;
        QTest::addRow("no at sign") << Form{u"Ada"_s, u"ada.example.com"_s, ok, ok}
                                    << u"Please enter a valid email."_s;
        QTest::addRow("no dot") << Form{u"Ada"_s, u"ada@example"_s, ok, ok}
                                << u"Please enter a valid email."_s;
        QTest::addRow("no password") << Form{u"Ada"_s, u"ada@example.com"_s, u"   "_s, ok}
                                     << u"Please enter a password."_s;
        // Breaks two rules at once, a short password and an empty confirmation. Expecting the
        // length message pins down that length is checked first.
        QTest::addRow("five before the confirmation")
            << Form{u"Ada"_s, u"ada@example.com"_s, u"12345"_s, u""_s}
            << u"Password must be at least 6 characters."_s;
        // Nine characters as typed but five without the blanks, so the length must be counted
        // after trimming.
        QTest::addRow("five once trimmed")
            << Form{u"Ada"_s, u"ada@example.com"_s, u"  12345  "_s, u"  12345  "_s}
            << u"Password must be at least 6 characters."_s;
        QTest::addRow("no confirmation")
            << Form{u"Ada"_s, u"ada@example.com"_s, ok, u"  "_s} << u"Please confirm your password."_s;
        // Both have seven characters and differ only in the S, so the comparison must respect
        // letter case.
        QTest::addRow("different letter case")
            << Form{u"Ada"_s, u"ada@example.com"_s, u"Secret1"_s, ok} << u"Passwords do not match."_s;
        // The blanks differ, yet both sides trim to secret1, so this form goes through.
        QTest::addRow("same once trimmed")
            << Form{u"Ada"_s, u"ada@example.com"_s, u" secret1 "_s, u"secret1  "_s} << QString();
    }

    // The rules in order, on the trimmed texts; a message is shown and nothing is sent.
    void validation() {
        QFETCH(Form, form);
        QFETCH(QString, message);

        // The rule is asked directly first, then the same form goes through the widgets, so the
        // two cannot drift apart. No broken rule becomes an empty string, matching the empty
        // message column.
        const std::optional<QString> rule =
            Signup::validate(form.name, form.email, form.password, form.confirmation);
        QCOMPARE(rule.value_or(QString()), message);

        fill(form);
        QTest::mouseClick(submit(), Qt::LeftButton);
        if (message.isEmpty()) {
            // The submission finishes asynchronously, so the route is waited for. By then the
            // verifier must have seen exactly one create and one send, in that order.
            QTRY_COMPARE(m_harness->topRoute(), u"/EmailVerifyWait"_s);
            QCOMPARE(m_verifier->calls,
                     QStringList({u"create:ada@example.com"_s, u"send:ada@example.com"_s}));
        } else {
            QCOMPARE(m_harness->snackText(), message);
            QCOMPARE(m_harness->snackKind(), u"error"_s);
            QVERIFY(m_verifier->calls.isEmpty());
            QCOMPARE(m_harness->navigator->current(), m_signup.data());
            QVERIFY(submit()->isEnabled());
        }
    }

    void submitPushesTheVerificationPage() {
        fill({u"  Ada Lovelace "_s, u" ada@example.com  "_s, u" secret1 "_s, u"secret1"_s});
        QTest::mouseClick(submit(), Qt::LeftButton);
        // Has to follow the click directly, because the QTRY below runs the event loop and lets
        // the submission finish.
        QVERIFY(!submit()->isEnabled()); // loading
        QTRY_COMPARE(m_harness->topRoute(), u"/EmailVerifyWait"_s);

        const QVariantMap args = m_harness->lastArgs.value(u"/EmailVerifyWait"_s).toMap();
        // The next page gets the trimmed texts. The blank inside the name is kept, only those
        // around it go.
        QCOMPARE(args, QVariantMap({{u"email"_s, u"ada@example.com"_s},
                                    {u"password"_s, u"secret1"_s},
                                    {u"name"_s, u"Ada Lovelace"_s}}));
        // Still the full 60, since nothing has advanced the manual clock.
        QCOMPARE(m_signup->cooldown(), 60);
        QVERIFY(!m_signup->isLoading());
    }

    void failedStartShowsTheVendorMessage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addRow("invalid address") << u"invalid-email"_s << u"Please enter a valid email address."_s;
        QTest::addRow("taken") << u"email-already-in-use"_s
                               << u"This email is already registered. Please log in instead."_s;
        QTest::addRow("weak") << u"weak-password"_s << u"Password is too weak. Use at least 6 characters."_s;
        QTest::addRow("too many") << u"too-many-requests"_s
                                  << u"Too many attempts. Please wait a while and try again."_s;
        // A code without wording of its own falls back to a general prefix followed by the
        // verifier's own text.
        QTest::addRow("other code")
            << u"internal-error"_s << u"Could not start verification: The verifier refused: internal-error"_s;
    }

    void failedStartShowsTheVendorMessage() {
        QFETCH(QString, code);
        QFETCH(QString, message);
        m_verifier->createErrorCode = code;
        const Form form{u"Ada"_s, u"ada@example.com"_s, u"secret1"_s, u"secret1"_s};
        fill(form);
        QTest::mouseClick(submit(), Qt::LeftButton);
        // A failed start changes no route, so the end of loading is what can be waited for.
        QTRY_VERIFY(!m_signup->isLoading());

        QCOMPARE(m_harness->snackText(), message);
        QCOMPARE(m_harness->navigator->current(), m_signup.data());
        // A failure starts no cooldown and keeps the typed texts, so the user can correct them and
        // submit again at once.
        QCOMPARE(m_signup->cooldown(), 0);
        QCOMPARE(submit()->text(), u"SIGN UP"_s);
        QVERIFY(submit()->isEnabled());
        QCOMPARE(edit(u"signupEmail"_s)->text(), form.email);
        QCOMPARE(edit(u"signupConfirm"_s)->text(), form.confirmation);
    }

    void errorsFromElsewhereAreNamed() {
        // Neither exception carries a verifier code, so the text of the exception itself follows
        // the prefix.
        QCOMPARE(Signup::friendlyFirebaseError(std::make_exception_ptr(std::runtime_error("disk full"))),
                 u"Could not start verification: disk full"_s);
        QCOMPARE(
            Signup::friendlyFirebaseError(std::make_exception_ptr(EmailVerifierTypeError(u"bad answer"_s))),
            u"Could not start verification: bad answer"_s);
    }

    // Sixty steps of one second, also under the verification page, for any address in the fields.
    void cooldownCountsDownWhateverTheAddress() {
        fill({u"Ada"_s, u"ada@example.com"_s, u"secret1"_s, u"secret1"_s});
        QTest::mouseClick(submit(), Qt::LeftButton);
        QTRY_COMPARE(m_harness->topRoute(), u"/EmailVerifyWait"_s);

        // The verification page lies on top here. 60 - 10 leaves 50, so the count must go on while
        // the screen is covered.
        m_clock->advance(10s);
        QCOMPARE(m_signup->cooldown(), 50);
        QVERIFY(m_harness->navigator->pop());
        QCOMPARE(m_harness->navigator->current(), m_signup.data());
        QCOMPARE(submit()->text(), u"Wait 50s…"_s);
        QVERIFY(!submit()->isEnabled());

        // Another address does not end it.
        edit(u"signupEmail"_s)->setText(u"grace@example.com"_s);
        // 49 steps bring the count from 50 down to 1, and the label must follow each of them.
        for (int left = 49; left >= 1; --left) {
            m_clock->advance(1s);
            QCOMPARE(submit()->text(), u"Wait %1s…"_s.arg(left));
            QVERIFY(!submit()->isEnabled());
        }
        // The button is still disabled at one second left, so this click must not start a second
        // submission.
        QTest::mouseClick(submit(), Qt::LeftButton);
        QCOMPARE(m_verifier->calls.size(), 2); // create and send of the first submission only

        // The sixtieth second: 10 + 49 + 1. The button comes back exactly here.
        m_clock->advance(1s);
        QCOMPARE(m_signup->cooldown(), 0);
        QCOMPARE(submit()->text(), u"SIGN UP"_s);
        QVERIFY(submit()->isEnabled());
        // Time beyond the end must not take the count below 0.
        m_clock->advance(10s);
        QCOMPARE(m_signup->cooldown(), 0);

        QTest::mouseClick(submit(), Qt::LeftButton);
        QTRY_COMPARE(m_harness->topRoute(), u"/EmailVerifyWait"_s);
        // The list still holds the calls of the first submission, so this looks for the new
        // address instead of comparing the whole list.
        QVERIFY(m_verifier->calls.contains(u"create:grace@example.com"_s));
        QCOMPARE(m_signup->cooldown(), 60);
    }

    void signInLinkPushesLogin() {
        QTest::mouseClick(button(u"signupSignIn"_s), Qt::LeftButton);
        QCOMPARE(m_harness->topRoute(), u"/Login"_s);
        // The page below, the sign-up screen and the login page.
        QCOMPARE(m_harness->navigator->depth(), 3);
    }

    void backControlReturns_data() { addDirectionRows(); }

    // In the top corner at the start side, pointing back.
    void backControlReturns() {
        QFETCH(Qt::LayoutDirection, direction);
        m_signup->setLayoutDirection(direction);
        auto* back = m_signup->findChild<QToolButton*>(u"signupBack"_s);
        QVERIFY(back);
        QTRY_VERIFY(back->isVisible());
        const bool mirrored = direction == Qt::RightToLeft;
        // Compares two truths: the button's centre lies in the right half exactly when the layout
        // runs right to left.
        QCOMPARE(back->geometry().center().x() > m_signup->width() / 2, mirrored);
        QCOMPARE(back->y(), 16);
        QCOMPARE(back->text(), IconFont::glyph(mirrored ? 0xE06C : 0xE058)); // arrow right, arrow left
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(m_harness->navigator->depth(), 1);
        // The page has been popped, so cleanup must not wait on it.
        m_signup = nullptr;
    }

    void eyeButtonsAreSeparate() {
        QLineEdit* password = edit(u"signupPassword"_s);
        QLineEdit* confirmation = edit(u"signupConfirm"_s);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QCOMPARE(confirmation->echoMode(), QLineEdit::Password);
        // Each toggle is clicked in turn, and the other field is checked after the first click to
        // show that it did not follow.
        QTest::mouseClick(m_signup->findChild<QAbstractButton*>(u"signupPasswordToggle"_s), Qt::LeftButton);
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        QCOMPARE(confirmation->echoMode(), QLineEdit::Password);
        QTest::mouseClick(m_signup->findChild<QAbstractButton*>(u"signupConfirmToggle"_s), Qt::LeftButton);
        QCOMPARE(confirmation->echoMode(), QLineEdit::Normal);
    }

    // The whole sign-up screen and its refusals in Hindi and Arabic.
    void readsInTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addRow("Hindi") << u"hi"_s;
        QTest::addRow("Arabic") << u"ar"_s;
    }
    void readsInTheLanguage() {
        QFETCH(QString, code);
        // Set up before the load, so English returns even when a check below leaves the function
        // early. The other tests compare English texts.
        const auto restore = qScopeGuard([] { await(LangService::load(u"en"_s)); });
        await(LangService::load(code));
        // A second screen, made after the load so that it is built in the new language. Replacing
        // m_signup points edit, button and submit at it.
        m_signup = new Signup(*m_clock);
        m_harness->navigator->push(m_signup);
        // With nothing typed the name rule comes first, so its translated message is expected.
        QTest::mouseClick(submit(), Qt::LeftButton);
        QCOMPARE(m_harness->snackText(), LangService::t(u"signup_name_required"_s));

        const QStringList english = ShownTexts::withLatinWords(ShownTexts::of(m_signup), {u"Quenvar"_s});
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));
    }

private:
    // Searches whichever screen m_signup holds now. A name that is not found gives null, which the
    // callers use without a check.
    QLineEdit* edit(const QString& name) const { return m_signup->findChild<QLineEdit*>(name); }
    QPushButton* button(const QString& name) const { return m_signup->findChild<QPushButton*>(name); }
    QPushButton* submit() const { return button(u"signupSubmit"_s); }

    // Types key by key, so the fields handle the text as they would from a user. A failed check
    // returns from this helper only, not from the test that called it.
    void fill(const Form& form) {
        const std::pair<QString, QString> fields[] = {{u"signupName"_s, form.name},
                                                      {u"signupEmail"_s, form.email},
                                                      {u"signupPassword"_s, form.password},
                                                      {u"signupConfirm"_s, form.confirmation}};
        for (const auto& [name, text] : fields) {
            QLineEdit* field = edit(name);
            field->clear();
            QTest::keyClicks(field, text);
            // Confirms that the field took the text unchanged, blanks included, so that trimming
            // is really left to the submission.
            QCOMPARE(field->text(), text);
        }
    }

    std::unique_ptr<TestBackend> m_backend;
    FakeEmailVerifier* m_verifier = nullptr;
    // Declared before the harness, so it is destroyed after it.
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ScreenHarness> m_harness;
    // Turns null by itself when the page is deleted, which cleanup relies on.
    QPointer<Signup> m_signup;
};

// Supplies main with a QApplication. The moc include below is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_MAIN(TestSignup)
#include "tst_auth_signup.moc"
