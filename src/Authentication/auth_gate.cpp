#include "Authentication/auth_gate.h"

#include "Authentication/app_screens.h"
#include "client/client.h"
#include "platform/ui/navigator.h"

#include <QDebug>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AuthGate::AuthGate(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"authGate"_s);
    // Connected before the content exists: the gate answers an event before the screen it shows
    // (the sign-in screen leads the user on only when no gate did).
    // Queued: an event raised inside a sign-in call reaches the gate after that call has returned
    // to its screen, never in the middle of it.
    connect(&supabase().auth(), &Auth::authStateChanged, this, &AuthGate::onAuthStateChanged,
            Qt::QueuedConnection);
    const std::optional<AuthSession> session = supabase().auth().currentSession();
    qDebug().noquote() << u"🔐 AuthGate build — user: "_s + (session ? session->user.id : u"null"_s);
    if (session) {
        m_didNavigate = true;
        m_content = AppScreens::passcheckpage(this);
    } else {
        m_content = AppScreens::login(this);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
}

QString AuthGate::eventName(AuthChangeEvent event) {
    switch (event) {
    case AuthChangeEvent::InitialSession:
        return u"initialSession"_s;
    case AuthChangeEvent::SignedIn:
        return u"signedIn"_s;
    case AuthChangeEvent::SignedOut:
        return u"signedOut"_s;
    case AuthChangeEvent::TokenRefreshed:
        return u"tokenRefreshed"_s;
    case AuthChangeEvent::UserUpdated:
        return u"userUpdated"_s;
    }
    return u"unknown"_s;
}

bool AuthGate::isInPlace() const {
    const Navigator* navigator = Navigator::of(this);
    return navigator && navigator->routeOf(this) != Navigator::kNoRoute;
}

void AuthGate::onAuthStateChanged(AuthChangeEvent event, const std::optional<AuthSession>& session) {
    if (!isInPlace())
        return; // the gate is gone: not even the log line
    const QString name = eventName(event);
    qDebug().noquote() << u"🔐 AuthGate stream — event: "_s + name;
    Navigator* navigator = Navigator::of(this);
    switch (event) {
    case AuthChangeEvent::SignedIn:
        if (!session || session->user.id.isEmpty()) {
            qDebug().noquote() << u"⚠️ AuthGate signedIn — session has no user ID, skipping."_s;
            return;
        }
        if (m_didNavigate) {
            qDebug().noquote() << u"🔐 AuthGate signedIn — navigation already handled, skipping."_s;
            return;
        }
        m_didNavigate = true;
        navigator->replaceAllNamed(AppScreens::passcheckRoute);
        return;
    case AuthChangeEvent::SignedOut:
        m_didNavigate = false;
        navigator->replaceAllNamed(AppScreens::loginRoute);
        return;
    default:
        qDebug().noquote() << u"🔐 AuthGate stream — unhandled event: "_s + name;
        return;
    }
}
