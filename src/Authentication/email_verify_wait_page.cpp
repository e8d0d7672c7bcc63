/*
 * Waits for an e-mail address to be confirmed, then creates the account and opens the sign-in
 * route. A repeating ticker and a manual button both ask the same question, and either positive
 * answer leads to completeSignup, whose flags let one creation run at a time and none after a
 * success. A second ticker counts down to the next permitted resend, independently of the checks.
 * Each request runs as a coroutine that holds a guarded page pointer and tests it after waiting,
 * because the page can be destroyed meanwhile.
 */
#include "Authentication/email_verify_wait_page.h"

#include "Authentication/auth_snack.h"
#include "Authentication/auth_style.h"
#include "Authentication/auth_theme.h"
#include "Authentication/auth_widgets.h"
#include "Authentication/icon_tile.h"
#include "Authentication/screen_presence.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"
#include "platform/verification/email_verifier.h"
#include "services/lang_service.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

using AuthWidgets::roleLabel;

// The values are page indexes in m_cardStates, so buildLayout must add the waiting page before the
// busy one.
enum CardState { Waiting = 0, Busy = 1 };
// These are page indexes in m_resendStates and must follow the order of its addWidget calls:
// spinner, countdown label, button.
enum ResendState { Sending = 0, CountingDown = 1, Ready = 2 };

} // namespace

EmailVerifyWaitPage::EmailVerifyWaitPage(const QVariantMap& args, QWidget* parent)
    : EmailVerifyWaitPage(args, Dependencies{}, parent) {}

EmailVerifyWaitPage::EmailVerifyWaitPage(const QString& email, const QString& password, const QString& name,
                                         QWidget* parent)
    : EmailVerifyWaitPage(QVariantMap{{u"email"_s, email}, {u"password"_s, password}, {u"name"_s, name}},
                          Dependencies{}, parent) {}

// The other constructors delegate here. m_auth is built from m_dependencies, not from the
// moved-from parameter, which works because the header declares m_dependencies before m_auth;
// members are initialised in declaration order.
EmailVerifyWaitPage::EmailVerifyWaitPage(const QVariantMap& args, Dependencies dependencies, QWidget* parent)
    : QWidget(parent)
    , m_email(args.value(u"email"_s).toString())
    , m_password(args.value(u"password"_s).toString())
    , m_name(args.value(u"name"_s).toString())
    , m_dependencies(std::move(dependencies))
    , m_auth(m_dependencies.client ? *m_dependencies.client : supabase(), m_dependencies.verifier) {
    setObjectName(u"emailVerifyWaitPage"_s);
    setStyleSheet(AuthStyle::styleSheet());
    Clock& clock = m_dependencies.clock ? *m_dependencies.clock : systemClock();
    m_pollTicker = clock.createTimer(ClockTimer::Mode::Repeating, this);
    m_pollTicker->setObjectName(u"verifyPollTicker"_s);
    m_resendTicker = clock.createTimer(ClockTimer::Mode::Repeating, this);
    m_resendTicker->setObjectName(u"verifyResendTicker"_s);
    connect(m_pollTicker, &ClockTimer::timeout, this, &EmailVerifyWaitPage::onPollTick);
    connect(m_resendTicker, &ClockTimer::timeout, this, &EmailVerifyWaitPage::onResendTick);

    // The layout must exist before the calls below: updateOutboxNote writes to m_outboxNote, and
    // startResendCooldown refreshes the resend stack.
    buildLayout();
    if (EmailVerifier* source = verifier()) {
        connect(source, &EmailVerifier::messageWritten, this, &EmailVerifyWaitPage::updateOutboxNote);
    }
    updateOutboxNote();

    startPolling();
    startResendCooldown();
}

EmailVerifyWaitPage::~EmailVerifyWaitPage() {
    // The typed password is needed only for the account creation.
    m_password.clear();
}

// An injected verifier wins over the process-wide one. The result is null when there is neither,
// so callers test it before use.
EmailVerifier* EmailVerifyWaitPage::verifier() const {
    if (m_dependencies.verifier) {
        return m_dependencies.verifier;
    }
    return hasEmailVerifier() ? &emailVerifier() : nullptr;
}

// Builds the whole widget tree once. Later changes of state only switch pages of the two stacks,
// set the countdown and outbox texts, or show and hide the note.
void EmailVerifyWaitPage::buildLayout() {
    QScrollArea* scroll = AuthWidgets::pageScroll(this, u"verifyScroll"_s);

    auto* canvas = new QWidget(scroll);
    auto* content = new QWidget(canvas);
    content->setMaximumWidth(AuthTheme::verifyMaxWidth);
    content->setMinimumWidth(280);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A centred column that grows up to its maximum width.
    AuthWidgets::centreInGrid(canvas, content, 20, 36, 20, 36);
    scroll->setWidget(canvas);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* tile = new IconTile(AuthTheme::verifyTile, AuthWidgets::envelopeGlyph, content);
    tile->setObjectName(u"verifyTile"_s);
    tile->setDotShown(true);
    column->addWidget(tile, 0, Qt::AlignHCenter);
    column->addSpacing(18);

    auto* title = roleLabel(LangService::t(u"verify_title"_s), u"heading"_s, content);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addSpacing(12);
    auto* sent = roleLabel(LangService::t(u"verify_sent_to"_s), u"muted"_s, content);
    sent->setAlignment(Qt::AlignCenter);
    column->addWidget(sent);
    column->addSpacing(6);
    auto* email = new PlainLabel(m_email, content);
    email->setObjectName(u"verifyEmail"_s);
    email->setProperty("authRole", u"email"_s);
    email->setAlignment(Qt::AlignCenter);
    email->setWordWrap(true);
    column->addWidget(email);

    m_outboxNote = new PlainLabel(content);
    m_outboxNote->setObjectName(u"verifyOutboxNote"_s);
    m_outboxNote->setProperty("authRole", u"note"_s);
    m_outboxNote->setAlignment(Qt::AlignCenter);
    m_outboxNote->setWordWrap(true);
    m_outboxNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_outboxNote->hide();
    column->addSpacing(8);
    column->addWidget(m_outboxNote);
    column->addSpacing(22);

    auto* card = new QFrame(content);
    card->setObjectName(u"verifyCard"_s);
    card->setProperty("authRole", u"card"_s);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(24, 22, 24, 22);
    m_cardStates = new QStackedWidget(card);
    m_cardStates->setObjectName(u"verifyCardStates"_s);
    cardColumn->addWidget(m_cardStates);

    // Waiting: the row with the spinner, the manual check and the resend line.
    auto* waiting = new QWidget();
    waiting->setObjectName(u"verifyWaiting"_s);
    auto* waitingColumn = new QVBoxLayout(waiting);
    waitingColumn->setContentsMargins(0, 0, 0, 0);
    waitingColumn->setSpacing(16);
    auto* waitRow = new QHBoxLayout();
    waitRow->setSpacing(10);
    waitRow->addWidget(new BusySpinner(16, QColor::fromRgb(AuthTheme::gold), waiting), 0, Qt::AlignTop);
    auto* waitText = roleLabel(LangService::t(u"verify_waiting"_s), u"muted"_s, waiting);
    waitText->setWordWrap(true);
    waitRow->addWidget(waitText, 1);
    waitingColumn->addLayout(waitRow);

    m_checkNow = AuthWidgets::roleButton(LangService::t(u"verify_check_now"_s), u"outline"_s,
                                         u"verifyCheckNow"_s, waiting);
    waitingColumn->addWidget(m_checkNow);

    auto* resendRow = new QHBoxLayout();
    resendRow->setSpacing(0);
    resendRow->addStretch(1);
    resendRow->addWidget(roleLabel(LangService::t(u"verify_no_email"_s) + u"  "_s, u"muted"_s, waiting));
    m_resendStates = new QStackedWidget(waiting);
    m_resendStates->setObjectName(u"verifyResendStates"_s);
    // The three pages are created without a parent; addWidget hands them to the stack. Their order
    // gives the ResendState indexes 0, 1 and 2.
    m_resendStates->addWidget(new BusySpinner(12, QColor::fromRgb(AuthTheme::gold)));
    m_resendWait = roleLabel(QString(), u"resendWait"_s, nullptr);
    m_resendWait->setObjectName(u"verifyResendWait"_s);
    m_resendStates->addWidget(m_resendWait);
    m_resend =
        AuthWidgets::roleButton(LangService::t(u"verify_resend"_s), u"link"_s, u"verifyResend"_s, nullptr);
    m_resendStates->addWidget(m_resend);
    // A stack's own size hint covers its largest page. The fixed policy lets updateResendLine set
    // the width to that of the visible page instead.
    m_resendStates->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    resendRow->addWidget(m_resendStates);
    resendRow->addStretch(1);
    waitingColumn->addLayout(resendRow);
    m_cardStates->addWidget(waiting);

    // Busy: a manual check or the account creation runs.
    auto* busy = new QWidget();
    busy->setObjectName(u"verifyBusy"_s);
    auto* busyColumn = new QVBoxLayout(busy);
    busyColumn->setContentsMargins(0, 12, 0, 12);
    busyColumn->setSpacing(14);
    busyColumn->addStretch(1);
    busyColumn->addWidget(new BusySpinner(28, QColor::fromRgb(AuthTheme::gold), busy), 0, Qt::AlignHCenter);
    auto* busyText = roleLabel(LangService::t(u"verify_setting_up"_s), u"muted"_s, busy);
    busyText->setAlignment(Qt::AlignCenter);
    busyColumn->addWidget(busyText);
    busyColumn->addStretch(1);
    m_cardStates->addWidget(busy);
    column->addWidget(card);
    column->addSpacing(18);

    m_back =
        AuthWidgets::roleButton(LangService::t(u"verify_back"_s), u"textButton"_s, u"verifyBack"_s, content);
    column->addWidget(m_back, 0, Qt::AlignHCenter);

    connect(m_checkNow, &QPushButton::clicked, this, &EmailVerifyWaitPage::checkNow);
    connect(m_resend, &QPushButton::clicked, this, &EmailVerifyWaitPage::resend);
    connect(m_back, &QPushButton::clicked, this, [this] {
        Navigator* navigator = Navigator::of(this);
        // Pops only while this page's route is the current one, so a click that arrives after the
        // navigator has moved on does nothing.
        if (navigator && navigator->routeOf(this) == navigator->currentId()) {
            navigator->pop();
        }
    });
    m_cardStates->setCurrentIndex(Waiting);
}

void EmailVerifyWaitPage::startPolling() {
    m_pollTicker->start(AuthTheme::verifyPollPeriod);
}

// Asks in the background whether the address is verified. A negative or failed answer leaves the
// page as it is, unlike checkNow, which reports both.
void EmailVerifyWaitPage::onPollTick() {
    if (!isScreenShown(this)) {
        // This ends the polling, rather than skipping one tick, since only the constructor calls
        // startPolling.
        m_pollTicker->stop();
        return;
    }
    // A check that outlasts the period, a manual check or the creation: this tick has nothing to do.
    if (m_busy || m_creating || m_created || m_checksRunning > 0) {
        return;
    }
    // Counted before the request starts, so a tick that comes while the answer is pending returns
    // early and slow requests do not pile up.
    ++m_checksRunning;
    runGuarded(this,
               [self = QPointer<EmailVerifyWaitPage>(this), auth = m_auth]() mutable -> QCoro::Task<void> {
                   bool verified = false;
                   try {
                       verified = co_await auth.isFirebaseEmailVerified();
                   } catch (...) {
                       // A failed check during a tick shows nothing; the next tick tries again.
                   }
                   // The page may have been destroyed during the await. Its members must not be
                   // touched before this test.
                   if (!self) {
                       co_return;
                   }
                   --self->m_checksRunning;
                   if (verified) {
                       self->m_pollTicker->stop();
                       self->completeSignup();
                   }
               },
               {});
}

// Unlike a tick, this does not look at m_checksRunning, so a click gets a response even while a
// tick's request is pending. The count is then 2, which is why it is a number and not a flag.
void EmailVerifyWaitPage::checkNow() {
    if (m_busy || m_creating || m_created) {
        return;
    }
    // Set before the request: it swaps the button for the busy card, and m_busy turns away further
    // clicks and ticks until the answer is handled.
    setBusy(true);
    ++m_checksRunning;
    runGuarded(this,
               [self = QPointer<EmailVerifyWaitPage>(this), auth = m_auth]() mutable -> QCoro::Task<void> {
                   bool verified = false;
                   std::exception_ptr failure;
                   try {
                       verified = co_await auth.isFirebaseEmailVerified();
                   } catch (...) {
                       // The exception is kept rather than handled here, so that the page test and
                       // the counter below run in the same way for success and failure.
                       failure = std::current_exception();
                   }
                   if (!self) {
                       co_return;
                   }
                   --self->m_checksRunning;
                   // A tick's check answered first and the creation runs (or ran): that one speaks.
                   if (self->m_creating || self->m_created) {
                       // The busy card is left alone here, because the running creation owns it:
                       // resetting it would show the check button again in the middle of the
                       // sign-up.
                       co_return;
                   }
                   if (!failure && verified) {
                       self->m_pollTicker->stop();
                       self->completeSignup();
                       co_return;
                   }
                   if (!isScreenShown(self)) {
                       co_return;
                   }
                   self->setBusy(false);
                   // "Not verified yet" is not an exception, but it is shown in the error style
                   // too, as the user asked and cannot go on.
                   self->showSnack(failure ? withoutExceptionPrefix(CoroutineGuard::describe(failure))
                                           : LangService::t(u"verify_not_yet"_s),
                                   true);
               },
               {});
}

// Both kinds of check end here after stopping the poll ticker. If the creation fails, the ticker
// stays stopped and the user tries again with the check button, which finds the address verified
// and calls this method once more.
void EmailVerifyWaitPage::completeSignup() {
    // Once per page, whatever mix of ticks and manual checks said "verified".
    if (m_creating || m_created || !isScreenShown(this)) {
        return;
    }
    // Set before the coroutine starts, so a second positive answer arriving during the creation is
    // turned back by the test above.
    m_creating = true;
    setBusy(true);
    // A verifier that holds the sign-up made the account when its link was followed.
    const EmailVerifier* source = verifier();
    // Without a verifier, or without a current user, accountExists becomes false and the account
    // is created below. Only a user marked accountCreated skips that step.
    const std::optional<VerifierUser> checked = source ? source->currentUser() : std::nullopt;
    const bool accountExists = checked && checked->accountCreated;
    // E-mail, password and name are captured by value, so the sign-up call does not depend on the
    // page staying alive while it is awaited.
    runGuarded(this,
               [self = QPointer<EmailVerifyWaitPage>(this), auth = m_auth, email = m_email,
                password = m_password, name = m_name, accountExists]() mutable -> QCoro::Task<void> {
                   std::exception_ptr failure;
                   bool openedSession = false;
                   // The real account first: while it does not exist, the verified temporary account stays,
                   // so a failed creation can be tried again from this page.
                   if (!accountExists) {
                       try {
                           const AuthResponse response = co_await auth.signup(email, password, name);
                           openedSession = response.session.has_value();
                       } catch (...) {
                           failure = std::current_exception();
                       }
                   }
                   // This clears the coroutine's own copy, after success and failure alike.
                   // m_password keeps its value until the page is destroyed, because another
                   // attempt needs it.
                   password.clear();
                   if (!self) {
                       co_return;
                   }
                   // Released before the failure branch so that a later check can try again. On
                   // success m_created takes over a few lines below, with no await in between, so
                   // no other check can slip through the gap.
                   self->m_creating = false;
                   if (failure) {
                       if (isScreenShown(self)) {
                           self->setBusy(false);
                           self->showSnack(withoutExceptionPrefix(CoroutineGuard::describe(failure)), true);
                       }
                       co_return;
                   }
                   self->m_created = true;
                   // Shown and led on before anything else is awaited: a gate still on the stack gets the
                   // sign-up's signed-in event queued, and must find its route gone, not this page.
                   if (isScreenShown(self)) {
                       self->showSnack(LangService::t(u"verify_account_created"_s));
                       // Replacing all routes can remove this page, so nothing after this line
                       // uses self; the remaining steps work on the captured auth and a local
                       // flag.
                       Navigator::of(self)->replaceAllNamed(u"/Login"_s);
                   }
                   if (openedSession) {
                       // The new user signs in on the sign-in screen. A session the backend opened with
                       // the account would sit behind that screen, and come back at the next start,
                       // without anyone having signed in.
                       startGuarded(nullptr, auth.signout(), {});
                   }
                   try {
                       co_await auth.cleanupFirebaseTempUser();
                   } catch (...) {
                       // A temporary account left behind expires at the vendor.
                   }
               },
               {});
}

// Runs when the page opens and after each successful resend. The line is refreshed at once, so it
// shows the full 45 seconds and not the old state until the first tick.
void EmailVerifyWaitPage::startResendCooldown() {
    m_resendCooldown = resendCooldownSeconds;
    updateResendLine();
    m_resendTicker->start(AuthTheme::oneSecond);
}

void EmailVerifyWaitPage::onResendTick() {
    if (!isScreenShown(this) || m_resendCooldown <= 0) {
        m_resendTicker->stop();
        return;
    }
    // Counting before testing makes the 45th tick bring the value from 1 to 0, stop the ticker and
    // show the button, without one more second of waiting.
    --m_resendCooldown;
    if (m_resendCooldown == 0) {
        m_resendTicker->stop();
    }
    updateResendLine();
}

// Does nothing during the cooldown or while a message is being sent. The button is on a hidden
// page in both states, but the guard keeps the rule independent of what is displayed.
void EmailVerifyWaitPage::resend() {
    if (m_resendCooldown > 0 || m_resending) {
        return;
    }
    setResending(true);
    runGuarded(this,
               [self = QPointer<EmailVerifyWaitPage>(this), auth = m_auth]() mutable -> QCoro::Task<void> {
                   std::exception_ptr failure;
                   try {
                       co_await auth.resendFirebaseEmailVerification();
                   } catch (...) {
                       failure = std::current_exception();
                   }
                   if (!self || !isScreenShown(self)) {
                       co_return;
                   }
                   if (failure) {
                       // Nothing is taken off this text; the cooldown is not restarted.
                       self->showSnack(LangService::t(u"verify_resend_failed"_s,
                                                      {{u"reason"_s, CoroutineGuard::describe(failure)}}),
                                       true);
                   } else {
                       self->showSnack(LangService::t(u"verify_resent"_s));
                       // The cooldown starts while m_resending is still true. The line therefore
                       // goes from the spinner straight to the countdown when setResending(false)
                       // follows; the other order would bring up the button in between.
                       self->startResendCooldown();
                   }
                   // After a failure the cooldown is still 0, so this brings the button back and
                   // the user can try again immediately.
                   self->setResending(false);
               },
               {});
}

void EmailVerifyWaitPage::showSnack(const QString& message, bool isError) {
    AuthSnack::show(this, message,
                    {.kind = isError ? AuthSnack::Kind::Error : AuthSnack::Kind::Success,
                     .radius = AuthTheme::snackRadius,
                     .bold = true});
}

// Changes the flag and the visible card together, so the card shows the check button only when
// m_busy does not block it.
void EmailVerifyWaitPage::setBusy(bool busy) {
    m_busy = busy;
    m_cardStates->setCurrentIndex(busy ? Busy : Waiting);
}

void EmailVerifyWaitPage::setResending(bool resending) {
    m_resending = resending;
    updateResendLine();
}

// Derives the visible page from the two state fields, with sending ahead of the countdown and the
// countdown ahead of the button. Call it after changing either field.
void EmailVerifyWaitPage::updateResendLine() {
    if (m_resending) {
        m_resendStates->setCurrentIndex(Sending);
    } else if (m_resendCooldown > 0) {
        m_resendWait->setText(
            // The seconds in the shown language's digits.
            LangService::t(u"verify_resend_in"_s,
                           {{u"seconds"_s, LangService::locale().toString(m_resendCooldown)}}));
        m_resendStates->setCurrentIndex(CountingDown);
    } else {
        m_resendStates->setCurrentIndex(Ready);
    }
    // Fits the stack to the page just chosen, which keeps the centred row tight. It is repeated
    // every second because the text can change width, for instance from 10 to 9 seconds.
    m_resendStates->setFixedWidth(m_resendStates->currentWidget()->sizeHint().width());
}

// Without a verifier, or while it reports no location, the note is emptied and hidden. It runs
// once during construction and again whenever the verifier has written a message.
void EmailVerifyWaitPage::updateOutboxNote() {
    // Messages written to a folder instead of mailed: say where, since no mail will arrive.
    const EmailVerifier* source = verifier();
    const QString location = source ? source->lastMessageLocation() : QString();
    m_outboxNote->setText(location.isEmpty()
                              ? QString()
                              : LangService::t(u"verify_outbox_note"_s, {{u"location"_s, location}}));
    m_outboxNote->setVisible(!location.isEmpty());
}

// Removes the first occurrence wherever it stands, not just at the start: "Exception: no network"
// becomes "no network", and "Login: Exception: no network" becomes "Login: no network". Text
// without it is returned unchanged.
QString EmailVerifyWaitPage::withoutExceptionPrefix(QString text) {
    const QString prefix = u"Exception: "_s;
    const qsizetype at = text.indexOf(prefix);
    if (at >= 0) {
        text.remove(at, prefix.size());
    }
    return text;
}

// Paints a plain background and then a glow from one corner. The radius is 0.8 of the longer side,
// so a page of 400 by 800 gets 640 pixels.
void EmailVerifyWaitPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF area = rect();
    painter.fillRect(area, QColor::fromRgb(AuthTheme::verifyBackground));
    // From the top corner at the end side: the right, the left when mirrored.
    QRadialGradient glow(isRightToLeft() ? area.topLeft() : area.topRight(),
                         std::max(area.width(), area.height()) * 0.8);
    glow.setColorAt(0.0, AuthTheme::colour(AuthTheme::tealGlow, 0.28));
    glow.setColorAt(1.0, AuthTheme::colour(AuthTheme::tealGlow, 0.0));
    painter.fillRect(area, glow);
}
