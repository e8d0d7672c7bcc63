/*
 * Builds the application's root: a navigator that fills the window, its named routes and AuthGate
 * as the first page. The order in the constructor matters: the currency notifier comes first, then
 * the routes, then the gate, so a page finds the notifier and the route names already in place.
 * currencyNotifier() asks the provider again and keeps no pointer here.
 */
#include "app/main_app.h"

#include "Authentication/app_screens.h"
#include "Authentication/auth_gate.h"
#include "platform/ui/navigator.h"
#include "providers/currency_provider.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

MyApp::MyApp(QWidget* parent)
    : QWidget(parent)
    , m_navigator(new Navigator(this)) {
    setObjectName(u"myApp"_s);
    setWindowTitle(QString());
    // The provider is process-wide, so every screen below the navigator (and the navigator's
    // overlays) finds the same notifier; taking it here creates it with the default preferences.
    CurrencyProvider::notifier();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);

    // Each route is a function that builds its page. Only the e-mail waiting route passes its
    // argument on; the others ignore theirs.
    m_navigator->registerRoute(AppScreens::passcheckRoute,
                               [](const QVariant&) { return AppScreens::passcheckpage(); });
    m_navigator->registerRoute(AppScreens::signupRoute, [](const QVariant&) { return AppScreens::signup(); });
    m_navigator->registerRoute(AppScreens::loginRoute, [](const QVariant&) { return AppScreens::login(); });
    m_navigator->registerRoute(AppScreens::setupRoute, [](const QVariant&) { return AppScreens::setup(); });
    m_navigator->registerRoute(AppScreens::emailVerifyWaitRoute,
                               [](const QVariant& args) { return AppScreens::emailVerifyWait(args); });

    // No transition, as there is no earlier page to move away from.
    m_navigator->push(new AuthGate(m_navigator->pageParent()), Navigator::Transition::None);
}

CurrencyNotifier& MyApp::currencyNotifier() const {
    return CurrencyProvider::of(this);
}
