/*
 * Turns the auth session into the one view the gate holds. build() makes the choice: it reads the
 * current session, starts a resolution for a new user id and maps the outcome to a screen.
 * startResolution() runs _resolveUser() as a guarded coroutine, stores what it yields and calls
 * build() again. Tokens from m_resolutions tie a coroutine to the resolution that started it, so a
 * late result for an earlier user is dropped. show() and showError() swap the widget and emit
 * viewChanged last.
 */
#include "Authentication/passcheckpage.h"

#include "Authentication/app_screens.h"
#include "Authentication/gate_theme.h"
#include "Authentication/gate_views.h"
#include "client/client.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/navigator.h"
#include "providers/currency_provider.h"
#include "services/auth_services.h"
#include "services/lang_service.h"
#include "services/user_preferences_service.h"

#include <stdexcept>

#include <QDebug>
#include <QJsonObject>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
QString boolText(bool value) {
    return value ? u"true"_s : u"false"_s;
}

void startEnsureWorkspaces() {
    // Not awaited and not observed: the shell reports missing workspaces itself.
    startGuarded(nullptr, Auth_Services().ensureWorkspaces(), [](const QString& message) {
        // The handler captures nothing of the gate, so it stays valid if the gate is destroyed
        // before the call ends.
        qDebug().noquote() << u"⚠️ ensureWorkspaces failed: "_s + message;
    });
}
} // namespace

Passcheckpage::Passcheckpage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"passcheckpage"_s);
    // A child widget does not paint its palette's Window colour by default; without this the
    // parent would show through wherever a view leaves pixels unpainted.
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor::fromRgba(ShellTheme::Gate::background));
    setPalette(dark);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // Queued: an event raised inside a sign-in call reaches the gate after that call returned.
    connect(&supabase().auth(), &Auth::authStateChanged, this, &Passcheckpage::onAuthStateChanged,
            Qt::QueuedConnection);
    // The gate rebuilds on every preferences update, as the routed view depends on them.
    CurrencyProvider::of(this, [this] {
        // An update that arrives while the outcome is still Running is skipped, as
        // startResolution() builds once the result is stored.
        if (m_resolving && m_outcome == Outcome::Resolved)
            build();
    });
    // This first build emits viewChanged before a caller can connect to it; the initial state has
    // to be read from view().
    build();
}

Passcheckpage::~Passcheckpage() = default;

bool Passcheckpage::isInPlace() const {
    // A gate that is still being placed (no navigator above it yet) has not left the stack.
    const Navigator* navigator = Navigator::of(this);
    return !navigator || navigator->routeOf(this) != Navigator::kNoRoute;
}

bool Passcheckpage::isCurrent(LoadGeneration::Token token) const {
    return m_resolving && m_resolutions.isCurrent(token) && isInPlace();
}

// Repeating a build is cheap: with the same user it starts nothing, and show() keeps a view that
// is already up.
void Passcheckpage::build() {
    const std::optional<AuthSession> session = supabase().auth().currentSession();
    if (!session) {
        m_resolving = false;
        m_resolvedUserId.reset();
        // A resolution still in flight fails isCurrent() from here on and cannot put the former
        // user's screen over the sign-in screen.
        m_resolutions.invalidate();
        show(View::Login, [] { return AppScreens::login(); });
        return;
    }
    const QString userId = session->user.id;
    // The id is stored before startResolution(): should the coroutine end without suspending, its
    // own build() runs inside that call and would otherwise take the user for a new one.
    if (!m_resolving || m_resolvedUserId != userId) {
        m_resolvedUserId = userId;
        startResolution(userId);
        startEnsureWorkspaces();
    }
    switch (m_outcome) {
    case Outcome::Running:
        // The cast fixes the lambda's return type; a lambda returning LoadingView* would not
        // convert to the function pointer show() takes.
        show(View::Splash, [] { return static_cast<QWidget*>(new LoadingView); });
        return;
    case Outcome::Resolved:
        qDebug().noquote() << u"🚦 Routing — isAdmin: "_s + boolText(m_result.isAdmin) +
                                  u" | setupComplete: "_s + boolText(m_result.setupComplete);
        // The administrator flag is tested first: an administrator with setupComplete false gets
        // the console, while false/false gives the setup and false/true the shell.
        if (m_result.isAdmin)
            show(View::Admin, &AppScreens::adminDashboard);
        else if (!m_result.setupComplete)
            show(View::Setup, &AppScreens::setup);
        else
            show(View::Home, &AppScreens::homepage);
        return;
    case Outcome::Failed:
        qDebug().noquote() << u"❌ _resolveUser error: "_s + m_error;
        showError(userId);
        return;
    }
}

void Passcheckpage::onAuthStateChanged(AuthChangeEvent event, const std::optional<AuthSession>& session) {
    Q_UNUSED(event) // only the session decides
    if (!isInPlace())
        return;
    // Delivery is queued, so build() may already read a newer session than this event carries.
    // With the id cleared, it then resolves afresh even when the same user has signed in again.
    if (!session) {
        m_resolving = false;
        m_resolvedUserId.reset();
        m_resolutions.invalidate();
        build();
        return;
    }
    if (session->user.id == m_resolvedUserId)
        return; // a token refresh or a repeated sign-in of the same user
    m_resolvedUserId = session->user.id;
    startResolution(session->user.id);
    build();
    startEnsureWorkspaces();
}

// startResolution() puts the outcome back to Running, so build() swaps the error view for the
// splash at once.
void Passcheckpage::_retry(const QString& userId) {
    startResolution(userId);
    build();
}

void Passcheckpage::startResolution(const QString& userId) {
    const LoadGeneration::Token token = m_resolutions.next();
    m_resolving = true;
    m_outcome = Outcome::Running;
    // The lambda uses `this` for member access and `self` to learn whether it still exists; `self`
    // is tested first because isCurrent() reads members.
    QPointer<Passcheckpage> self(this);
    auto run = [this, self, userId, token]() -> QCoro::Task<void> {
        // Three endings are told apart: a value, a failure with its text, or neither, when
        // _resolveUser() found itself replaced.
        std::optional<Resolution> result;
        QString error;
        bool failed = false;
        try {
            result = co_await _resolveUser(userId, token);
        } catch (...) {
            failed = true;
            error = CoroutineGuard::describe(std::current_exception());
        }
        // A resolution that a newer one replaced, or whose gate is gone, is no longer shown.
        if (!self || !isCurrent(token) || (!result && !failed))
            co_return;
        if (result) {
            m_outcome = Outcome::Resolved;
            m_result = *result;
        } else {
            m_outcome = Outcome::Failed;
            m_error = error;
        }
        build();
    };
    // The captures live in the closure, not in the coroutine's frame, so the closure is handed
    // over instead of being called here as a local.
    runGuarded(this, std::move(run), {});
}

// Parameters are taken by value because the coroutine outlives the caller's arguments.
QCoro::Task<std::optional<Passcheckpage::Resolution>>
Passcheckpage::_resolveUser(QString userId, LoadGeneration::Token token) {
    QPointer<Passcheckpage> self(this);
    qDebug().noquote() << u"🔍 Resolving user: "_s + userId;
    const QString language = co_await _getUserLanguage(userId);
    // A replaced resolution runs on without touching what the newer one decides: no language,
    // no preferences.
    if (!self || !self->isCurrent(token))
        co_return std::nullopt;
    co_await LangService::setLanguage(language);
    qDebug().noquote() << u"🌐 Language set to: "_s + language;

    // Both reads start before either is awaited.
    QCoro::Task<bool> admin = _isAdmin(userId);
    QCoro::Task<bool> setup = UserPreferencesService().isSetupComplete();
    const bool isAdmin = co_await std::move(admin);
    // _isAdmin() turns its errors into false, but an exception from the setup read leaves this
    // coroutine and ends as Outcome::Failed.
    const bool setupComplete = co_await std::move(setup);
    qDebug().noquote() << u"✅ isAdmin: "_s + boolText(isAdmin) + u"  |  setupComplete: "_s +
                              boolText(setupComplete);

    if (self && self->isCurrent(token)) {
        const UserPreferences prefs = co_await UserPreferencesService().fetch();
        // Checked again after the fetch. The preferences are published before the result is
        // returned, so the routed view is built after them.
        if (self && self->isCurrent(token))
            CurrencyProvider::of(self.data()).update(prefs);
    }
    co_return Resolution{isAdmin, setupComplete};
}

QCoro::Task<QString> Passcheckpage::_getUserLanguage(QString userId) {
    QString error;
    try {
        const QJsonValue row =
            co_await supabase().from(u"users"_s).select(u"language"_s).eq(u"id"_s, userId).single();
        // A row that is no object converts to an empty one, so the value is undefined and "en" is
        // returned without a log line.
        const QJsonValue language = row.toObject().value(u"language"_s);
        if (language.isNull() || language.isUndefined())
            co_return u"en"_s;
        // A number, for example, is thrown into this function's own catch: the answer is "en"
        // again, but logged.
        if (!language.isString())
            throw std::invalid_argument("language is not a text");
        co_return language.toString();
    } catch (...) {
        error = CoroutineGuard::describe(std::current_exception());
    }
    qDebug().noquote() << u"Language fetch error: "_s + error;
    co_return u"en"_s;
}

QCoro::Task<bool> Passcheckpage::_isAdmin(QString userId) {
    QString error;
    try {
        const QJsonValue row =
            co_await supabase().from(u"users"_s).select(u"is_admin"_s).eq(u"id"_s, userId).single();
        const QJsonValue value = row.toObject().value(u"is_admin"_s);
        co_return value.isBool() && value.toBool();
    } catch (...) {
        error = CoroutineGuard::describe(std::current_exception());
    }
    qDebug().noquote() << u"Admin check error: "_s + error;
    // A failed read therefore routes an administrator like an ordinary user and does not bring up
    // the error view.
    co_return false;
}

void Passcheckpage::show(View view, QWidget* (*make)()) {
    if (view == m_view && m_transition)
        return; // the same view rebuilt keeps its state
    QWidget* screen = make();
    QWidget* transition = view == View::Splash ? static_cast<QWidget*>(new SplashTransition(screen))
                                               : static_cast<QWidget*>(new FadeRoute(screen));
    transition->setParent(this);
    if (m_transition) {
        // The old view may be inside a call of its own (a sign-in waiting for its answer): it goes
        // away once control is back in the event loop, and sees that it is gone.
        m_transition->hide();
        // Hiding takes the old view out of the layout until its deletion. m_transition is
        // reassigned right below, so it does not keep pointing at a dying widget.
        m_transition->deleteLater();
    }
    m_transition = transition;
    m_viewWidget = screen;
    m_view = view;
    layout()->addWidget(transition);
    transition->show();
    emit viewChanged(view);
}

void Passcheckpage::showError(const QString& retryUserId) {
    // The retry uses the session user this build read.
    m_retryUserId = retryUserId;
    // The id is stored before this return, so an error view already on screen retries with the
    // latest user.
    if (m_view == View::Error && m_transition)
        return;
    auto* errorView = new GateErrorView;
    // The id is read at the click, not at the connection. show() could not make this view, as its
    // plain function pointer cannot capture the gate.
    connect(errorView, &GateErrorView::retryRequested, this, [this] { _retry(m_retryUserId); });
    auto* transition = new SplashTransition(errorView, this);
    if (m_transition) {
        m_transition->hide();
        m_transition->deleteLater();
    }
    m_transition = transition;
    m_viewWidget = errorView;
    m_view = View::Error;
    layout()->addWidget(transition);
    transition->show();
    emit viewChanged(View::Error);
}
