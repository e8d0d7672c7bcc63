/*
 * Drives the Login screen by keyboard and mouse inside a ScreenHarness and compares what it shows
 * with the state of a TestBackend. Before each test a new backend gets one account and is signed
 * out, and a new harness opens a Login as its only page. Tests act on child widgets found by
 * object name, then read the outcome from the snack bar, the navigator's route and depth, or the
 * auth session. Sign-in finishes asynchronously, so results are mostly awaited with the QTRY
 * macros. Painting, mirroring and animation are checked on rendered images, recorded repaint
 * regions and timer state.
 */
#include "Authentication/auth_field.h"
#include "Authentication/auth_theme.h"
#include "Authentication/login.h"
#include "Authentication/logo_badge.h"
#include "client/client.h"
#include "platform/device/app_paths.h"
#include "screen_harness.h"
#include "services/lang_service.h"
#include "support/await_task.h"
#include "support/directions.h"
#include "support/shown_texts.h"
#include "support/test_backend.h"

#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {

// The account that init() registers before each test, so a sign-in with this pair succeeds and any
// other password or address is refused.
const QString kEmail = u"ada@example.com"_s;
const QString kPassword = u"secret-123"_s;

QLineEdit* edit(QWidget* screen, const QString& name) {
    return screen->findChild<QLineEdit*>(name);
}

QPushButton* button(QWidget* screen, const QString& name) {
    return screen->findChild<QPushButton*>(name);
}

// Gives an empty string for a hidden label and also for one that does not exist, so comparing with
// an empty string proves only that no error is seen, not that the label is there.
QString visibleError(QWidget* screen, const QString& name) {
    auto* label = screen->findChild<QLabel*>(name);
    return label && label->isVisible() ? label->text() : QString();
}

// Collects the regions a widget and its children repaint, in the widget's coordinates.
class PaintRecorder : public QObject {
public:
    // Watches the children that exist now; one added later is not recorded. Qt drops the filters
    // by itself when the recorder is destroyed.
    explicit PaintRecorder(QWidget* widget)
        : m_widget(widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            child->installEventFilter(this);
        }
    }

    // Grows by union with each paint event until a test empties it.
    QRegion painted;

protected:
    // A paint event carries its region in the coordinates of the widget that receives it, so the
    // region is shifted by that widget's offset: a 10 × 10 repaint at the origin of a child placed
    // at (30, 20) is stored at (30, 20). The event is passed on, so painting goes ahead as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(watched);
            painted +=
                static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(m_widget, QPoint()));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_widget;
};

// Empties the field first, then sends real key events, so the field's input handling runs as it
// does for a user. An empty text sends no keys at all.
void type(QLineEdit* field, const QString& text) {
    field->clear();
    QTest::keyClicks(field, text);
}

// A gate like the session gate: on a sign-in it puts the screen it shows aside, in its own place.
class GateStandIn : public QWidget {
public:
    GateStandIn() {
        auto* layout = new QVBoxLayout(this);
        login = new Login(this);
        layout->addWidget(login);
        // The gate is the context object, so the connection ends with it. Hiding the login inside
        // the slot means the screen is already out of sight when the event loop runs next.
        connect(&supabase().auth(), &Auth::authStateChanged, this,
                [this](AuthChangeEvent event, const std::optional<AuthSession>&) {
                    if (event == AuthChangeEvent::SignedIn && login) {
                        login->hide();
                        answered = true;
                    }
                });
    }
    Login* login = nullptr;
    // Lets a test tell that the sign-in reached the gate, apart from what the login did about it.
    bool answered = false;
};

} // namespace

// Qt Test calls init() and cleanup() around each data row as well as each test, so no row sees the
// session, page stack or language left by the one before.
class TestLogin : public QObject {
    Q_OBJECT

private slots:
    // The tables hold a single unrelated key, so tests that check messages compare with
    // LangService::t() of the same key instead of a fixed text. The folder must be valid before
    // the tables are written into it.
    void initTestCase() {
        QVERIFY(m_tables.isValid());
        writeTable(u"en"_s);
        writeTable(u"sw"_s);
        LangService::setTableFolder(m_tables.path());
    }

    // Language state is static and would carry over between tests, so it is reset first. The
    // account is signed out again before the screen opens, because a live session would change the
    // starting point of every sign-in test.
    void init() {
        LangService::reset();
        LangService::setPreferences(nullptr);
        m_backend = std::make_unique<TestBackend>();
        m_backend->signUp(kEmail, kPassword, u"Ada"_s);
        m_backend->signOut();
        m_harness = std::make_unique<ScreenHarness>();
        QVERIFY(m_harness->ready);
        openLogin();
    }

    // An attempt still running needs the backend, so its end is awaited before anything is torn
    // down. The harness with its widgets goes before the backend they talk to. Tests that leave
    // the login page set m_login to null to skip the wait.
    void cleanup() {
        if (m_login) {
            QTRY_VERIFY(!m_login->isLoading());
        }
        m_harness.reset();
        m_backend.reset();
    }

    // An empty error column means that the field is accepted. The email is judged without its
    // surrounding blanks, so four blanks count as missing, while the password is measured as
    // typed: a blank plus 1234 makes five characters, one below the minimum of six, and six blanks
    // are enough.
    void validatesOnlyOnSubmit_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("emailError"); // keys of the tables
        QTest::addColumn<QString>("passwordError");

        QTest::addRow("both empty") << u""_s << u""_s << u"login_email_required"_s
                                    << u"login_password_required"_s;
        QTest::addRow("blanks only") << u"    "_s << kPassword << u"login_email_required"_s << u""_s;
        QTest::addRow("no at sign") << u"ada.example.com"_s << kPassword << u"login_email_invalid"_s << u""_s;
        QTest::addRow("at without dot passes") << u"ada@example"_s << kPassword << u""_s << u""_s;
        QTest::addRow("five characters") << kEmail << u"12345"_s << u""_s << u"login_password_short"_s;
        QTest::addRow("five with blanks counts as typed")
            << kEmail << u" 1234"_s << u""_s << u"login_password_short"_s;
        QTest::addRow("six blanks pass") << kEmail << u"      "_s << u""_s << u""_s;
    }

    void validatesOnlyOnSubmit() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, emailError);
        QFETCH(QString, passwordError);

        type(edit(m_login, u"loginEmail"_s), email);
        type(edit(m_login, u"loginPassword"_s), password);
        // Typing alone checks nothing.
        QCOMPARE(visibleError(m_login, u"loginEmailError"_s), QString());
        QCOMPARE(visibleError(m_login, u"loginPasswordError"_s), QString());

        QTest::mouseClick(button(m_login, u"loginSignIn"_s), Qt::LeftButton);
        // The data names the keys; the screen shows their texts.
        QCOMPARE(visibleError(m_login, u"loginEmailError"_s),
                 emailError.isEmpty() ? QString() : LangService::t(emailError));
        QCOMPARE(visibleError(m_login, u"loginPasswordError"_s),
                 passwordError.isEmpty() ? QString() : LangService::t(passwordError));
        const bool valid = emailError.isEmpty() && passwordError.isEmpty();
        // A refused attempt may already have ended (the throttle answers at once), so only the
        // invalid rows can be checked for "no attempt started".
        if (!valid)
            QVERIFY(!m_login->isLoading());
        // Passing the form's checks is not the same as signing in: the attempt goes to the
        // backend, fails there, and the user stays on this screen with the form usable again.
        if (valid) {
            // Every valid row here is refused by the store: the error snack bar says so.
            QTRY_VERIFY(!m_login->isLoading());
            QCOMPARE(m_harness->snackKind(), u"error"_s);
            QVERIFY(!m_harness->snackText().isEmpty());
            QCOMPARE(m_harness->navigator->current(), m_login);
        }
    }

    // The Null row guards the case of a profile without a language: the sign-in must leave the
    // current language alone and not switch to an empty code.
    void signInLeadsToSessionGate_data() {
        QTest::addColumn<QJsonValue>("storedLanguage");
        QTest::addColumn<QString>("expectedLanguage");
        QTest::addRow("profile language applied") << QJsonValue(u"sw"_s) << u"sw"_s;
        QTest::addRow("no language keeps the current one") << QJsonValue(QJsonValue::Null) << u"en"_s;
    }

    void signInLeadsToSessionGate() {
        QFETCH(QJsonValue, storedLanguage);
        QFETCH(QString, expectedLanguage);
        // (Signed in before the screen exists: a sign-in while it is shown leads on by itself.)
        m_harness->navigator->replaceAll(new QWidget);
        // The profile row is changed under the user's own session, which is then closed again so
        // that the login screen starts signed out. The uid is kept to check later that the same
        // user came back.
        const QString uid = m_backend->signIn(kEmail, kPassword);
        await(
            supabase().from(u"users"_s).update({{u"language"_s, storedLanguage}}).eq(u"id"_s, uid).execute());
        m_backend->signOut();
        await(LangService::init());
        openLogin();

        // Blanks around both texts are trimmed before they are sent.
        type(edit(m_login, u"loginEmail"_s), u"  "_s + kEmail + u" "_s);
        type(edit(m_login, u"loginPassword"_s), kPassword + u"  "_s);
        QTest::mouseClick(button(m_login, u"loginSignIn"_s), Qt::LeftButton);
        // Read right after the click, before the event loop runs again, so the attempt cannot have
        // finished yet. The disabled button keeps a second click from starting a second attempt.
        QVERIFY(m_login->isLoading());
        QVERIFY(!button(m_login, u"loginSignIn"_s)->isEnabled());

        QTRY_COMPARE(m_harness->topRoute(), u"/Passcheckpage"_s);
        // A depth of 1 shows that the login page was replaced and not covered, so going back
        // cannot return to it.
        QCOMPARE(m_harness->navigator->depth(), 1);
        QVERIFY(supabase().auth().currentSession());
        QCOMPARE(supabase().auth().currentSession()->user.id, uid);
        QCOMPARE(LangService::langNotifier().value(), expectedLanguage);
        // The login is no longer the current page, so cleanup() must not wait on it.
        m_login = nullptr;
    }

    void wrongPasswordKeepsTheCurrentSession_data() {
        QTest::addColumn<QString>("email");
        QTest::addRow("wrong password") << kEmail;
        QTest::addRow("unknown address") << u"nobody@example.com"_s;
    }

    // A session is opened before the login screen exists, so a failed attempt has something to
    // lose: afterwards the same user must still be signed in. Both rows expect the same message,
    // so the answer does not reveal whether the address is registered.
    void wrongPasswordKeepsTheCurrentSession() {
        QFETCH(QString, email);
        m_harness->navigator->replaceAll(new QWidget);
        const QString uid = m_backend->signIn(kEmail, kPassword);
        openLogin();

        type(edit(m_login, u"loginEmail"_s), email);
        type(edit(m_login, u"loginPassword"_s), u"not-the-password"_s);
        QTest::mouseClick(button(m_login, u"loginSignIn"_s), Qt::LeftButton);
        QTRY_VERIFY(!m_login->isLoading());

        QCOMPARE(m_harness->snackText(), u"Invalid login credentials"_s);
        QCOMPARE(m_harness->snackKind(), u"error"_s);
        QVERIFY(button(m_login, u"loginSignIn"_s)->isEnabled());
        QCOMPARE(m_harness->navigator->current(), m_login);
        QVERIFY(supabase().auth().currentSession());
        QCOMPARE(supabase().auth().currentSession()->user.id, uid);
    }

    void googleShowsTheProviderError() {
        QTest::mouseClick(button(m_login, u"loginGoogle"_s), Qt::LeftButton);
        QTRY_COMPARE(m_harness->snackText(), u"Google sign-in needs a hosted backend"_s);
        QCOMPARE(m_harness->snackKind(), u"error"_s);
        QCOMPARE(m_harness->navigator->current(), m_login);
    }

    // Two attempts overlap here and both end in an error. Which message is shown last depends on
    // their timing, so the test asks only for some text.
    void googleStaysAvailableWhileSigningIn() {
        type(edit(m_login, u"loginEmail"_s), kEmail);
        type(edit(m_login, u"loginPassword"_s), u"not-the-password"_s);
        QTest::mouseClick(button(m_login, u"loginSignIn"_s), Qt::LeftButton);
        QVERIFY(m_login->isLoading());
        QPushButton* google = button(m_login, u"loginGoogle"_s);
        QVERIFY(google->isEnabled());
        QTest::mouseClick(google, Qt::LeftButton);
        QTRY_VERIFY(!m_login->isLoading());
        QVERIFY(!m_harness->snackText().isEmpty());
    }

    // Nobody else leads the user on when no gate is in the stack (a Google session that came back
    // through the browser, for example): the screen does it itself.
    void signInElsewhereWithoutGateLeadsOn() {
        m_backend->signIn(kEmail, kPassword);
        QTRY_COMPARE(m_harness->topRoute(), u"/Passcheckpage"_s);
        QCOMPARE(m_harness->navigator->depth(), 1);
        m_login = nullptr;
    }

    void signInElsewhereWithGateLeavesItToTheGate() {
        auto* gate = new GateStandIn;
        m_harness->navigator->replaceAll(gate);
        m_login = gate->login;
        // Created after replaceAll(), so it counts just the pushes that follow the sign-in.
        QSignalSpy pushed(m_harness->navigator, &Navigator::routePushed);

        m_backend->signIn(kEmail, kPassword);
        // Checked without waiting: the gate must have handled the signal by the time signIn()
        // returns.
        QVERIFY(gate->answered);
        // Two passes give work that the login may have queued, and work queued by that in turn,
        // the chance to run. Without them a late push would go unnoticed and the count of 0 would
        // prove nothing.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(pushed.count(), 0);
        QCOMPARE(m_harness->navigator->current(), gate);
    }

    // Depth 2 means that the login page stays underneath, ready for going back.
    void signUpLinkPushesSignup() {
        QTest::mouseClick(button(m_login, u"loginSignUp"_s), Qt::LeftButton);
        QCOMPARE(m_harness->topRoute(), u"/Signup"_s);
        QCOMPARE(m_harness->navigator->depth(), 2);
    }

    // The whole sign-in screen, its refusals and its tooltips in Hindi and Arabic.
    void readsInTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addRow("Hindi") << u"hi"_s;
        QTest::addRow("Arabic") << u"ar"_s;
    }
    void readsInTheLanguage() {
        QFETCH(QString, code);
        // A failing check returns from the function early, so a scope guard puts the small test
        // tables back on every way out.
        const auto restore = qScopeGuard([this] { LangService::setTableFolder(m_tables.path()); });
        LangService::setTableFolder(QStringLiteral(TALLYROW_SOURCE_DIR) + u"/assets/lang"_s);
        // The language is loaded before the screen is built, so its texts are in that language
        // from the start.
        await(LangService::load(code));
        openLogin();
        // The email stays empty and the password has three characters, which brings up both
        // refusals at once and includes them in the search for untranslated text.
        type(edit(m_login, u"loginPassword"_s), u"123"_s);
        QTest::mouseClick(button(m_login, u"loginSignIn"_s), Qt::LeftButton);
        QCOMPARE(visibleError(m_login, u"loginEmailError"_s), LangService::t(u"login_email_required"_s));
        QCOMPARE(visibleError(m_login, u"loginPasswordError"_s), LangService::t(u"login_password_short"_s));

        // Names that stay as they are; the brand line's colour markup is not text.
        const QStringList names{u"Quenvar"_s, u"Tallyrow"_s, u"Google"_s, u"AI"_s, u"Coach"_s};
        QStringList shown = ShownTexts::of(m_login);
        // Tag and attribute names are Latin letters and would be reported as English words, so
        // everything between angle brackets is removed first.
        static const QRegularExpression markup(u"<[^>]*>"_s);
        for (QString& text : shown)
            text.remove(markup);
        const QStringList english = ShownTexts::withLatinWords(shown, names);
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));
    }

    void eyeButtonShowsThePassword() {
        QLineEdit* password = edit(m_login, u"loginPassword"_s);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        auto* toggle = m_login->findChild<QAbstractButton*>(u"loginPasswordToggle"_s);
        QVERIFY(toggle);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
    }

    void paintersDrawTheSamePictureEveryTime_data() {
        QTest::addColumn<bool>("dots");
        QTest::addRow("world map") << true;
        QTest::addRow("gold curves") << false;
    }

    void paintersDrawTheSamePictureEveryTime() {
        QFETCH(bool, dots);
        // Each call paints on a new transparent image, so equal results mean that the painter
        // depends on neither chance nor state from the call before.
        const auto render = [dots] {
            QImage image(440, 640, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            if (dots) {
                WorldMapPainter::paint(painter, image.rect());
            } else {
                GoldCurvePainter::paint(painter, image.rect());
            }
            return image;
        };
        const QImage first = render();
        QCOMPARE(render(), first);
        // Guards against a painter that draws nothing, which would also give the same picture
        // twice.
        QImage blank(first.size(), first.format());
        blank.fill(Qt::transparent);
        QVERIFY(first != blank);
        if (dots) {
            // About 45 % of the 25 × 36 grid points carry a dot.
            int carrying = 0;
            for (int x = 0; x < 440; x += AuthTheme::dotGrid) {
                for (int y = 0; y < 640; y += AuthTheme::dotGrid) {
                    carrying += qAlpha(first.pixel(x, y)) > 0 ? 1 : 0;
                }
            }
            // Of 900 grid points, more than 315 and fewer than 495 must carry a dot; 45 % would be
            // 405.
            QVERIFY2(carrying > 25 * 36 * 0.35 && carrying < 25 * 36 * 0.55,
                     qPrintable(QString::number(carrying)));
        }
    }

    // A glow frame lays the cached glows over the cached still layer: it repaints the glows'
    // rectangles, not the panel, and changes nothing outside them.
    void glowFrameRepaintsOnlyTheGlows() {
        auto* panel = m_login->findChild<QWidget*>(u"loginBrandPanel"_s);
        auto* glow = m_login->findChild<QVariantAnimation*>(u"glowAnimation"_s);
        QVERIFY(panel && glow);
        QTRY_VERIFY(panel->isVisible() && panel->width() > 0);
        // The weakest end of the cycle serves as the picture to compare with.
        glow->setCurrentTime(0);
        const QImage dim = panel->grab().toImage();

        // Installed only after the first grab, because grabbing sends paint events for the whole
        // panel and these would be recorded too.
        auto recorder = std::make_unique<PaintRecorder>(panel);
        // Whatever the first show left to paint is painted first.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        recorder->painted = {};
        glow->setCurrentTime(int(AuthTheme::glowHalfCycle.count())); // the strongest
        QTRY_VERIFY(!recorder->painted.isEmpty());
        const QRegion painted = recorder->painted;
        // The region has been copied, so the recorder can go before the second grab repaints the
        // whole panel.
        recorder.reset();
        QVERIFY2(!painted.contains(panel->rect().center()),
                 qPrintable(u"repainted %1 of the panel"_s.arg(painted.boundingRect().width())));
        // Seven tenths of the glow's width lie inside the right edge and three tenths of its
        // height above the top. With a glow of 100 in a panel 400 wide, the rectangle starts at
        // (330, -30) and its centre is near (380, 20), still inside the panel where it can be
        // sampled.
        const QRect gold(panel->width() - AuthTheme::goldGlowSize * 7 / 10, -AuthTheme::goldGlowSize * 3 / 10,
                         AuthTheme::goldGlowSize, AuthTheme::goldGlowSize);
        QVERIFY(painted.contains(gold.center()));

        const QImage bright = panel->grab().toImage();
        QCOMPARE(bright.size(), dim.size());
        const qreal ratio = bright.devicePixelRatio();
        // A grab is measured in device pixels while the points are in widget coordinates: at a
        // ratio of 2, the point (40, 40) is read at (80, 80).
        const auto at = [ratio](const QImage& image, QPoint p) { return image.pixel(p * ratio); };
        QVERIFY(at(bright, gold.center()) != at(dim, gold.center()));
        // Between the glows the still layer shows through unchanged.
        const QPoint between(40, 40);
        QCOMPARE(at(bright, between), at(dim, between));
    }

    void mirrorsWithTheWindow_data() { addDirectionRows(); }

    // The brand panel stands at the card's start side; only its outer corners are round, and its
    // logo's dot sits at the ring's top end.
    void mirrorsWithTheWindow() {
        QFETCH(Qt::LayoutDirection, direction);
        m_login->setLayoutDirection(direction);
        const bool mirrored = direction == Qt::RightToLeft;
        auto* panel = m_login->findChild<QWidget*>(u"loginBrandPanel"_s);
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible() && panel->width() > 0);
        const QWidget* card = panel->parentWidget();
        // The layout follows the new direction only once it has been applied, hence the wait. From
        // right to left the panel's centre must lie in the right half of the card.
        QTRY_COMPARE(panel->geometry().center().x() > card->width() / 2, mirrored);

        // Without the window's background: what the panel leaves unpainted stays clear.
        QImage image(panel->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        panel->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const auto alphaAt = [&](QPoint p) { return qAlpha(image.pixel(p)); };
        // Both points lie one pixel inside a top corner. The round outer corner leaves its point
        // clear (alpha 0), and the square one beside the form covers its point fully (alpha 255).
        const QPoint left(1, 1);
        const QPoint right(panel->width() - 2, 1);
        QCOMPARE(alphaAt(mirrored ? right : left), 0);
        QCOMPARE(alphaAt(mirrored ? left : right), 255);

        // The dot lies across the ring at 45°; just outside the ring only the dot is painted.
        LogoBadge logo;
        logo.setLayoutDirection(direction);
        logo.setScale(1.0);
        // The extra 20 leaves 10 pixels around the ring, room for the part of the dot that sticks
        // out.
        logo.resize(AuthTheme::logoRingSize + 20, AuthTheme::logoRingSize + 20);
        QImage badge(logo.size(), QImage::Format_ARGB32_Premultiplied);
        badge.fill(Qt::transparent);
        logo.render(&badge, QPoint(), QRegion(), QWidget::DrawChildren);
        const QPointF centre = QRectF(logo.rect()).center();
        // The sample lies 4 pixels beyond the ring's radius on the diagonal, and dividing by √2
        // turns that distance into equal steps across and up. A ring of 60 would give 34 / 1.414,
        // about 24 each way.
        const double out = (AuthTheme::logoRingSize / 2.0 + 4) / std::sqrt(2.0);
        const auto painted = [&](double side) {
            return qAlpha(badge.pixel((centre + QPointF(side * out, -out)).toPoint())) > 0;
        };
        QCOMPARE(painted(1), !mirrored);
        QCOMPARE(painted(-1), mirrored);
    }

    // In a window narrower than the card the view keeps to the form, in either direction, until
    // the user scrolls across.
    void keepsTheFormInView_data() { addDirectionRows(); }

    void keepsTheFormInView() {
        QFETCH(Qt::LayoutDirection, direction);
        m_login->setLayoutDirection(direction);
        auto* scroll = m_login->findChild<QScrollArea*>(u"loginScroll"_s);
        QVERIFY(scroll);
        QScrollBar* across = scroll->horizontalScrollBar();
        QWidget* form = edit(m_login, u"loginEmail"_s);
        // Maps the email field into the viewport and asks for all of it, so a field cut off at the
        // edge does not count as in view.
        const auto formInView = [&] {
            const QRect seen = scroll->viewport()->rect();
            const QRect field(form->mapTo(scroll->viewport(), QPoint()), form->size());
            return seen.contains(field);
        };
        // At this width the card no longer fits, which shows in a scroll range above zero.
        m_harness->window.resize(420, 800);
        QTRY_VERIFY(across->maximum() > 0);
        QTRY_VERIFY(formInView());

        // triggerAction() emits actionTriggered as a user's scrolling does, which setValue() would
        // not. The minimum is the start side in both directions, where the brand panel stands, so
        // the form moves out of view.
        across->triggerAction(QAbstractSlider::SliderToMinimum);
        QVERIFY(!formInView());
        const int wide = scroll->viewport()->width();
        // Another resize would be the occasion to bring the form back. Once the viewport has
        // really become narrower, the bar must still be where the user left it.
        m_harness->window.resize(400, 800);
        QTRY_VERIFY2(scroll->viewport()->width() < wide,
                     qPrintable(QString::number(scroll->viewport()->width())));
        QCOMPARE(across->value(), across->minimum());
    }

    // The glow's own timer runs while the screen is seen, rests while it is covered or its window
    // hidden, and runs again when it comes back.
    void glowRestsWhileUnseen_data() {
        QTest::addColumn<bool>("coverByPage"); // else the window is hidden
        QTest::addRow("another page on top") << true;
        QTest::addRow("window hidden") << false;
    }

    void glowRestsWhileUnseen() {
        QFETCH(bool, coverByPage);
        // The setting is static, so the guard switches it off again for the tests that follow. The
        // login is opened anew to be built and shown with animations on.
        Navigator::setAnimationsEnabled(true);
        const auto restore = qScopeGuard([] { Navigator::setAnimationsEnabled(false); });
        openLogin();
        auto* timer = m_login->findChild<QTimer*>(u"glowTimer"_s);
        QVERIFY(timer);
        QTRY_VERIFY(timer->isActive());
        if (coverByPage) {
            // The login stays in the stack beneath the new page, so pop() brings back the same
            // screen and the same timer.
            m_harness->navigator->pushNamed(u"/Signup"_s);
            QTRY_VERIFY(!m_login->isVisible());
        } else {
            m_harness->window.hide();
        }
        QTRY_VERIFY(!timer->isActive());
        if (coverByPage) {
            m_harness->navigator->pop();
        } else {
            m_harness->window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&m_harness->window));
        }
        QTRY_VERIFY(timer->isActive());
    }

    // Fails when the logo or the Google icon cannot be loaded, which would otherwise show only as
    // a missing picture.
    void shipsItsImages() {
        auto* logo = m_login->findChild<LogoBadge*>();
        QVERIFY(logo);
        QVERIFY(logo->hasImage());
        QVERIFY(!button(m_login, u"loginGoogle"_s)->icon().isNull());
    }

    // The logo is read as the format its name says; an override in the configuration folder of
    // another format is still read by its content, and one that is no image leaves the glyph.
    void readsAnOverriddenLogo_data() {
        QTest::addColumn<QByteArray>("format"); // empty: not an image
        QTest::addColumn<bool>("shown");
        QTest::addRow("png as named") << QByteArray("PNG") << true;
        QTest::addRow("jpeg named png") << QByteArray("JPEG") << true;
        QTest::addRow("not an image") << QByteArray() << false;
    }

    void readsAnOverriddenLogo() {
        QFETCH(QByteArray, format);
        QFETCH(bool, shown);
        QTemporaryDir config;
        QVERIFY(config.isValid());
        const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", previous); });
        // Must be set before configDir() is asked, so that the override lands in the temporary
        // folder and not in the user's own configuration.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        const QString logo = AppPaths::configDir() + u"/assets/images/app_logo.png"_s;
        QVERIFY(QDir().mkpath(QFileInfo(logo).absolutePath()));
        if (format.isEmpty()) {
            // The file is closed at the end of this block, so its bytes are on disk before a
            // LogoBadge reads them.
            QFile file(logo);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not an image at all");
        } else {
            QImage image(40, 40, QImage::Format_RGB32);
            image.fill(Qt::red);
            // The explicit format takes precedence over the file's suffix, so the JPEG row really
            // stores JPEG data under a .png name.
            QVERIFY(image.save(logo, format.constData()));
        }
        QCOMPARE(LogoBadge().hasImage(), shown);
    }

private:
    // Makes the new screen the only page. Tests call it again after changing the session, the
    // language or the animation setting, and m_login then points to the newest screen.
    void openLogin() {
        m_login = new Login;
        m_harness->navigator->replaceAll(m_login);
        QCOMPARE(m_harness->navigator->current(), m_login.data());
    }

    void writeTable(const QString& code) {
        QFile file(m_tables.filePath(code + u".json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"nav_home": "Home"})");
    }

    // Lives as long as the test object because LangService is given its path once and reads from
    // it across tests; the folder is deleted at the end.
    QTemporaryDir m_tables;
    std::unique_ptr<TestBackend> m_backend;
    std::unique_ptr<ScreenHarness> m_harness;
    // Turns null by itself when the screen is deleted, so cleanup() can test it without touching a
    // dead widget.
    QPointer<Login> m_login;
};

// Creates the QApplication that widgets need and runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestLogin)
#include "tst_auth_login.moc"
