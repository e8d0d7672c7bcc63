/*
 * Creates the top-level screens behind plain functions, so callers handle a QWidget without
 * knowing its class. Screens made without a parent belong to the caller.
 */
#include "Authentication/app_screens.h"

#include "Authentication/email_verify_wait_page.h"
#include "Authentication/login.h"
#include "Authentication/passcheckpage.h"
#include "Authentication/signup.h"
#include "Pages/setup/setup_page.h"
#include "Pages/shell/homepage.h"
#include "admin/admin_placeholder.h"

namespace AppScreens {

QStringList routeNames() {
    return {passcheckRoute, signupRoute, loginRoute, setupRoute, emailVerifyWaitRoute};
}

QWidget* login(QWidget* parent) {
    return new Login(parent);
}

QWidget* signup() {
    return new Signup;
}

QWidget* setup() {
    return new SetupPage;
}

QWidget* emailVerifyWait(const QVariant& args) {
    // A variant that holds no map gives an empty one here, not an error.
    return new EmailVerifyWaitPage(args.toMap());
}

QWidget* passcheckpage(QWidget* parent) {
    return new Passcheckpage(parent);
}

QWidget* homepage() {
    // The leading :: is needed: inside this namespace, homepage names the function.
    return new ::homepage;
}

QWidget* adminDashboard() {
    // The administrator console's stand-in until the console lands.
    return new AdminPlaceholder;
}

} // namespace AppScreens
