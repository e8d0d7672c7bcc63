#pragma once

#include <QVariant>

class QWidget;

// The screens the root and the gates build, in one place: the five named routes and the views the
// session gate shows in its own place. Screens of later steps are stood in for here until they land.
namespace AppScreens {

inline const QString passcheckRoute = QStringLiteral("/Passcheckpage");
inline const QString signupRoute = QStringLiteral("/Signup");
inline const QString loginRoute = QStringLiteral("/Login");
inline const QString setupRoute = QStringLiteral("/Setup");
inline const QString emailVerifyWaitRoute = QStringLiteral("/EmailVerifyWait");

// The five route names, in the order the root registers them.
QStringList routeNames();

// Built inside `parent` when given: a screen built where it is shown is styled once, not again
// when it moves there.
QWidget* login(QWidget* parent = nullptr);
QWidget* signup();
QWidget* setup();
// `args` is a map with the texts "email", "password" and "name", handed over unchanged.
QWidget* emailVerifyWait(const QVariant& args);
QWidget* passcheckpage(QWidget* parent = nullptr);
QWidget* homepage();
QWidget* adminDashboard();

} // namespace AppScreens
