/*
 * Builds the registration form and carries a submission from the fields to the verification page.
 * signupp() validates the texts, sets m_loading and awaits the address check; success starts the
 * cooldown and pushes the next page, failure shows a snack. m_loading and m_cooldown both block
 * another submission, and updateButton() derives the button's whole look from the two, so it has
 * to run after either changes. The glow is separate: its animation reaches updateGlow(), which
 * asks for a repaint that paintEvent() serves from cached layers.
 */
#include "Authentication/signup.h"

#include "Authentication/auth_button.h"
#include "Authentication/auth_field.h"
#include "Authentication/auth_snack.h"
#include "Authentication/auth_style.h"
#include "Authentication/auth_theme.h"
#include "Authentication/auth_widgets.h"
#include "Authentication/back_control.h"
#include "Authentication/entrance_animations.h"
#include "Authentication/icon_tile.h"
#include "Authentication/login.h"
#include "Authentication/screen_presence.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/navigator.h"
#include "platform/verification/email_verifier.h"
#include "services/lang_service.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

using AuthWidgets::roleLabel;

constexpr char32_t kWallet = 0xE68A;
constexpr char32_t kUser = 0xE4C2;

} // namespace

Signup::Signup(Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_animations(new EntranceAnimations(this)) {
    setObjectName(u"signup"_s);
    setStyleSheet(AuthStyle::styleSheet());
    m_cooldownTicker = clock.createTimer(ClockTimer::Mode::Repeating, this);
    m_cooldownTicker->setObjectName(u"signupCooldownTicker"_s);
    connect(m_cooldownTicker, &ClockTimer::timeout, this, &Signup::onCooldownTick);

    QScrollArea* scroll = AuthWidgets::pageScroll(this, u"signupScroll"_s);

    auto* canvas = new QWidget(scroll);
    auto* column = new QVBoxLayout(canvas);
    column->setContentsMargins(20, 36, 20, 36);
    // buildContent() also sets m_logo, m_formFrame and m_submit, which the rest of this
    // constructor uses, so it has to run before them.
    m_contentFrame = new EntranceFrame(buildContent(), canvas);
    m_contentFrame->setPreferredWidth(AuthTheme::signupFormMaxWidth);
    // Equal stretches above and below share the spare height and keep the form vertically centred.
    column->addStretch(1);
    column->addWidget(m_contentFrame, 0, Qt::AlignHCenter);
    column->addStretch(1);
    scroll->setWidget(canvas);

    connect(m_animations, &EntranceAnimations::fadeChanged, this,
            [this] { m_contentFrame->setState(m_animations->fade(), m_animations->slide()); });
    connect(m_animations, &EntranceAnimations::logoChanged, this,
            [this] { m_logo->setScale(m_animations->logoScale()); });
    connect(m_animations, &EntranceAnimations::formChanged, this,
            [this] { m_formFrame->setState(m_animations->formFade(), m_animations->formSlide()); });
    connect(m_animations, &EntranceAnimations::glowChanged, this, &Signup::updateGlow);
    // The opening states are applied by hand before start(), so the page does not depend on a
    // first animation signal to leave its final look.
    m_contentFrame->setState(0.0, AuthTheme::fadeSlideFrom);
    m_formFrame->setState(0.0, AuthTheme::formSlideFrom);
    m_logo->setScale(AuthTheme::logoScaleFrom);
    new BackControl(this);
    m_animations->start();
    updateButton();
}

Signup::~Signup() = default;

// Returns the content without a parent; the constructor hands it to m_contentFrame. The signal
// connections and the tab order are made here too, once all the fields exist.
QWidget* Signup::buildContent() {
    auto* content = new QWidget();
    content->setObjectName(u"signupContent"_s);
    content->setMaximumWidth(AuthTheme::signupFormMaxWidth);
    content->setMinimumWidth(300);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_logo = new IconTile(AuthTheme::signupLogoTile, kWallet, content);
    m_logo->setObjectName(u"signupLogo"_s);
    column->addWidget(m_logo, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    auto* brand = roleLabel(u"Quenvar"_s, u"brandWord"_s, content);
    brand->setAlignment(Qt::AlignCenter);
    column->addWidget(brand);
    column->addSpacing(4);
    auto* subtitle = roleLabel(LangService::t(u"signup_subtitle"_s), u"subheading"_s, content);
    subtitle->setAlignment(Qt::AlignCenter);
    column->addWidget(subtitle);
    column->addSpacing(26);

    auto* card = new QFrame();
    card->setObjectName(u"signupCard"_s);
    card->setProperty("authRole", u"card"_s);
    auto* form = new QVBoxLayout(card);
    form->setContentsMargins(28, 28, 28, 26);
    form->setSpacing(0);

    m_name = buildField(u"signupName"_s, LangService::t(u"signup_name_label"_s),
                        LangService::t(u"signup_name_hint"_s), kUser, false, card);
    form->addWidget(m_name);
    form->addSpacing(16);
    m_email = buildField(u"signupEmail"_s, LangService::t(u"signup_email_label"_s),
                         LangService::t(u"signup_email_hint"_s), AuthWidgets::envelopeGlyph, false, card);
    // buildField() passes emailKeyboard as false for all fields, so the hints are set here. They
    // guide input methods such as on-screen keyboards and do not filter typed keys, which leaves
    // the checking to validate().
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    form->addWidget(m_email);
    form->addSpacing(16);
    m_password = buildField(u"signupPassword"_s, LangService::t(u"signup_password_label"_s),
                            LangService::t(u"signup_password_hint"_s), AuthWidgets::lockGlyph, true, card);
    form->addWidget(m_password);
    form->addSpacing(16);
    m_confirm = buildField(u"signupConfirm"_s, LangService::t(u"signup_confirm_label"_s),
                           LangService::t(u"signup_confirm_hint"_s), AuthWidgets::lockGlyph, true, card);
    form->addWidget(m_confirm);
    form->addSpacing(26);

    m_submit = new AuthButton(LangService::t(u"signup_submit"_s), card);
    m_submit->setObjectName(u"signupSubmit"_s);
    form->addWidget(m_submit);
    form->addSpacing(20);
    form->addWidget(AuthWidgets::orDivider(card));
    form->addSpacing(18);

    const AuthWidgets::LinkRow footer =
        AuthWidgets::linkRow(LangService::t(u"signup_have_account"_s),
                             LangService::t(u"signup_sign_in_link"_s), u"signupSignIn"_s, card);
    m_signIn = footer.link;
    form->addWidget(footer.row);

    m_formFrame = new EntranceFrame(card, content);
    column->addWidget(m_formFrame);

    // Return walks down the form one field at a time; only the last field submits.
    connect(m_name->edit(), &QLineEdit::returnPressed, this, [this] { m_email->edit()->setFocus(); });
    connect(m_email->edit(), &QLineEdit::returnPressed, this, [this] { m_password->edit()->setFocus(); });
    connect(m_password->edit(), &QLineEdit::returnPressed, this, [this] { m_confirm->edit()->setFocus(); });
    connect(m_confirm->edit(), &QLineEdit::returnPressed, this, [this] {
        // During the cooldown the button is disabled, and Return then does nothing, just like a
        // click.
        if (m_submit->isEnabled()) {
            signupp();
        }
    });
    connect(m_submit, &QPushButton::clicked, this, &Signup::signupp);
    connect(m_signIn, &QPushButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pushNamed(u"/Login"_s);
        }
    });
    // Each call places its second widget right after its first, so the pairs have to be given in
    // visiting order, each starting where the one before ended.
    setTabOrder(m_name->edit(), m_email->edit());
    setTabOrder(m_email->edit(), m_password->edit());
    setTabOrder(m_password->edit(), m_confirm->edit());
    setTabOrder(m_confirm->edit(), m_submit);
    setTabOrder(m_submit, m_signIn);
    return content;
}

AuthField* Signup::buildField(const QString& name, const QString& label, const QString& hint, char32_t icon,
                              bool secret, QWidget* parent) {
    return new AuthField(
        name, {.label = label, .hint = hint, .icon = icon, .secret = secret, .emailKeyboard = false}, parent);
}

// Returns at the first broken rule, so one message is shown at a time. With all four fields empty,
// only the missing name is reported.
std::optional<QString> Signup::validate(const QString& name, const QString& email, const QString& password,
                                        const QString& confirmation) {
    const QString n = name.trimmed();
    const QString e = email.trimmed();
    const QString p = password.trimmed();
    const QString c = confirmation.trimmed();
    if (n.isEmpty()) {
        return LangService::t(u"signup_name_required"_s);
    }
    if (e.isEmpty()) {
        return LangService::t(u"signup_email_required"_s);
    }
    // A coarse test for the presence of both characters; an address that passes can still be
    // refused by the address check with the code invalid-email.
    if (!e.contains(u'@') || !e.contains(u'.')) {
        return LangService::t(u"signup_email_invalid"_s);
    }
    if (p.isEmpty()) {
        return LangService::t(u"signup_password_required"_s);
    }
    // The length is taken after trimming: " abcde " has seven characters as typed but counts five
    // and is too short. QString counts UTF-16 units, so a character outside the basic plane counts
    // as two.
    if (p.size() < 6) {
        return LangService::t(u"signup_password_short"_s);
    }
    if (c.isEmpty()) {
        return LangService::t(u"signup_confirm_required"_s);
    }
    // Both sides are trimmed, so a trailing space in one field is no mismatch. signupp() submits
    // the trimmed password, the same text that was compared here.
    if (p != c) {
        return LangService::t(u"signup_password_mismatch"_s);
    }
    return std::nullopt;
}

// An exception_ptr does not reveal its type, so it is rethrown to pick out EmailVerifierError and
// its code. The pointer must not be null, as rethrowing a null one is undefined.
QString Signup::friendlyFirebaseError(std::exception_ptr error) {
    QString code;
    try {
        std::rethrow_exception(error);
    } catch (const EmailVerifierError& vendor) {
        code = vendor.code();
    } catch (...) {
        // Not the vendor's: no code.
    }
    if (code == u"invalid-email") {
        return LangService::t(u"signup_error_invalid_email"_s);
    }
    if (code == u"email-already-in-use") {
        return LangService::t(u"signup_error_email_in_use"_s);
    }
    if (code == u"weak-password") {
        return LangService::t(u"signup_error_weak_password"_s);
    }
    if (code == u"too-many-requests") {
        return LangService::t(u"signup_error_too_many_requests"_s);
    }
    // Reached with an unlisted code, or with the empty code of any other exception; the described
    // error goes into the message as its reason.
    return LangService::t(u"signup_error_start_failed"_s, {{u"reason"_s, CoroutineGuard::describe(error)}});
}

void Signup::signupp() {
    // Repeats what the button's state expresses, because the flags are the actual lock: whatever
    // path leads here, a second request cannot start while one runs or the cooldown counts.
    if (m_loading || m_cooldown > 0) {
        return;
    }
    // Only a focus inside this page is cleared; a focused widget elsewhere in the window keeps it.
    if (QWidget* focused = window()->focusWidget(); focused && isAncestorOf(focused)) {
        focused->clearFocus();
    }
    // Validation comes before setLoading(), so a rejected form leaves the button usable and starts
    // no cooldown.
    if (const std::optional<QString> message =
            validate(m_name->text(), m_email->text(), m_password->text(), m_confirm->text())) {
        showSnack(*message);
        return;
    }
    // Copied before the wait: edits made while the request runs change neither what is sent nor
    // what the verification page receives.
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text().trimmed();
    const QString name = m_name->text().trimmed();
    setLoading(true);
    runGuarded(
        this,
        [self = QPointer<Signup>(this), auth = m_auth, email, password, name]() mutable -> QCoro::Task<void> {
            // The exception is kept instead of handled in the catch, so that the presence test
            // below comes before both the failure and the success path.
            std::exception_ptr failure;
            try {
                co_await auth.startFirebaseEmailVerification(email, password, name);
            } catch (...) {
                failure = std::current_exception();
            }
            // A screen closed meanwhile drops the result without a word.
            if (!self || !isScreenShown(self)) {
                co_return;
            }
            if (failure) {
                // A failed start clears the loading state without a cooldown, so the user can
                // correct the form and submit again at once.
                self->setLoading(false);
                self->showSnack(friendlyFirebaseError(failure));
                co_return;
            }
            // The cooldown is set before loading ends. In the reverse order setLoading(false)
            // would see m_cooldown at 0 and enable the button for a moment.
            self->startSubmitCooldown();
            self->setLoading(false);
            // The navigator is not null here: isScreenShown() has just found it, and nothing was
            // awaited since.
            Navigator::of(self)->pushNamed(
                u"/EmailVerifyWait"_s,
                QVariantMap{{u"email"_s, email}, {u"password"_s, password}, {u"name"_s, name}});
        },
        [self = QPointer<Signup>(this)](const QString& message) {
            // The coroutine catches a failed start itself, so this handler is for errors raised
            // outside that try, such as while pushing the page.
            if (self) {
                self->setLoading(false);
                self->showSnack(message);
            }
        });
}

// The button shows the full 60 at once, and the first tick a second later brings it to 59. The
// 60th tick reaches 0, stops the ticker and enables the button.
void Signup::startSubmitCooldown() {
    m_cooldown = cooldownSeconds;
    updateButton();
    m_cooldownTicker->start(AuthTheme::oneSecond);
}

void Signup::onCooldownTick() {
    // A page that is merely covered still counts as shown, so the cooldown runs on under the
    // verification page; it stops once this screen has left the stack or been put aside.
    if (!isScreenShown(this)) {
        m_cooldownTicker->stop();
        return;
    }
    m_cooldown = std::max(0, m_cooldown - 1);
    if (m_cooldown == 0) {
        m_cooldownTicker->stop();
    }
    updateButton();
}

void Signup::showSnack(const QString& message) {
    AuthSnack::show(this, message,
                    {.kind = AuthSnack::Kind::Error, .radius = AuthTheme::snackRadius, .bold = true});
}

void Signup::setLoading(bool loading) {
    m_loading = loading;
    updateButton();
}

// Loading wins over the cooldown, and its early return leaves text and arrow untouched. Otherwise
// busy is lifted first, then a cooldown of 42, for instance, gives a disabled button without arrow
// whose text carries 42.
void Signup::updateButton() {
    if (m_loading) {
        m_submit->setBusy(true);
        return;
    }
    m_submit->setBusy(false);
    if (m_cooldown > 0) {
        m_submit->setEnabled(false);
        m_submit->setArrowShown(false);
        m_submit->setText(LangService::t(u"signup_wait"_s, {{u"seconds"_s, QString::number(m_cooldown)}}));
    } else {
        m_submit->setEnabled(true);
        m_submit->setArrowShown(true);
        m_submit->setText(LangService::t(u"signup_submit"_s));
    }
}

void Signup::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // The cached glow depends on size, pixel ratio and direction. The ratio is compared by itself
    // because 400x800 at ratio 2 and 800x1600 at ratio 1 give the same pixel size, 800x1600.
    if (m_glowImage.size() != size() * ratio || !qFuzzyCompare(m_glowImage.devicePixelRatio(), ratio) ||
        m_glowDirection != layoutDirection()) {
        m_glowDirection = layoutDirection();
        m_glowImage = QPixmap(size() * ratio);
        m_glowImage.setDevicePixelRatio(ratio);
        // A new QPixmap holds undefined pixels, and the gradient is translucent, so it needs a
        // clear base.
        m_glowImage.fill(Qt::transparent);
        // This painter ends with the block, before the pixmap it draws on is itself drawn to the
        // page.
        QPainter glowPainter(&m_glowImage);
        const QRectF area = rect();
        // The radius follows the longer side: a 400x800 page gets 720, so the glow fades out
        // before the far end of that side.
        const double radius = std::max(area.width(), area.height()) * 0.9;
        // From the top corner at the end side: the right, the left when mirrored.
        QRadialGradient glow(isRightToLeft() ? area.topLeft() : area.topRight(), radius);
        glow.setColorAt(0.0, AuthTheme::colour(AuthTheme::teal, 1.0));
        glow.setColorAt(1.0, AuthTheme::colour(AuthTheme::teal, 0.0));
        glowPainter.fillRect(area, glow);
    }
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(AuthTheme::pageBackground));
    // The strength is applied while blending, which lets one cached image serve all glow frames;
    // opacity then goes back to 1 so that the pattern is not dimmed as well.
    painter.setOpacity(m_animations->glow() * AuthTheme::signupGlowOpacity);
    painter.drawPixmap(QPointF(0, 0), m_glowImage);
    painter.setOpacity(1.0);
    painter.drawPixmap(QPointF(0, 0), m_pattern.image(size(), ratio, layoutDirection()));
}

void Signup::updateGlow() {
    // With a product of 0.1 the step is int(25.6) = 25, and 0.101 gives 25 again, so nothing is
    // repainted; 0.102 gives 26 and is. The initial -1 lets the first call through.
    const int step = int(m_animations->glow() * AuthTheme::signupGlowOpacity * 256);
    if (step != m_glowStep) {
        m_glowStep = step;
        update();
    }
}

// The glow runs only between show and hide, so a page covered by another one spends no frames on
// it.
void Signup::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_animations->setGlowRunning(true);
}

void Signup::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_animations->setGlowRunning(false);
}
