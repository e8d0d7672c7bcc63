#pragma once

#include "client/auth_types.h"

#include <optional>

#include <QWidget>

// The root's home screen: the sign-in screen without a session, the session gate with one. As long
// as its route is on the navigation stack (also under other pages) it answers sign-in and sign-out
// events by replacing the whole stack; the first such replacement ends the gate.
class AuthGate : public QWidget {
    Q_OBJECT

public:
    explicit AuthGate(QWidget* parent = nullptr);

    // The gate has taken the user to the session gate already (at build or on a sign-in event).
    bool didNavigate() const { return m_didNavigate; }
    // The screen it shows: the sign-in screen or the session gate.
    QWidget* content() const { return m_content; }

    // The event's name as the debug log writes it ("signedIn", "tokenRefreshed"...).
    static QString eventName(AuthChangeEvent event);

private:
    void onAuthStateChanged(AuthChangeEvent event, const std::optional<AuthSession>& session);
    bool isInPlace() const;

    QWidget* m_content = nullptr;
    bool m_didNavigate = false;
};
