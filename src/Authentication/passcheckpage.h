#pragma once

#include "client/auth_types.h"
#include "platform/ui/load_generation.h"

#include <optional>

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

// The session gate: decides what a signed-in user sees. For each user id it resolves, once, the
// language, the administrator flag, the setup flag and the preferences, then fades in the
// administrator console, the first-run setup or the navigation shell. While it resolves it shows a
// splash, on failure an error view with a retry. While it is on the navigation stack (also under
// other pages) it follows the auth state in its own place; it never navigates.
class Passcheckpage : public QWidget {
    Q_OBJECT

public:
    struct Resolution {
        bool isAdmin = false;
        bool setupComplete = false;
    };

    // What the gate shows now.
    enum class View { None, Login, Splash, Error, Admin, Setup, Home };
    Q_ENUM(View)

    explicit Passcheckpage(QWidget* parent = nullptr);
    ~Passcheckpage() override;

    View view() const { return m_view; }
    // The screen inside the view's transition (the sign-in screen, the splash, the error view,
    // the console, the setup or the shell).
    QWidget* viewWidget() const { return m_viewWidget; }
    // The user id the current resolution belongs to; none signed out.
    const std::optional<QString>& resolvedUserId() const { return m_resolvedUserId; }

    // The `language` of the user's `users` row; "en" when null and on any error (logged).
    static QCoro::Task<QString> _getUserLanguage(QString userId);
    // True only when the row's `is_admin` is the boolean true; false on any error (logged).
    static QCoro::Task<bool> _isAdmin(QString userId);

    // Starts a new resolution for the same user; the resolved user id stays and the workspaces are
    // not ensured again.
    void _retry(const QString& userId);

signals:
    // The view changed (tests and the benchmark wait on it).
    void viewChanged(Passcheckpage::View view);

private:
    enum class Outcome { Running, Resolved, Failed };

    // The gate's build: reads the session, starts a resolution for a new user id, shows the state.
    void build();
    void onAuthStateChanged(AuthChangeEvent event, const std::optional<AuthSession>& session);
    void startResolution(const QString& userId);
    // None when a newer resolution replaced this one or the gate left the stack meanwhile.
    QCoro::Task<std::optional<Resolution>> _resolveUser(QString userId, LoadGeneration::Token token);
    // Whether `token` still names the resolution this gate shows, and the gate is in place.
    bool isCurrent(LoadGeneration::Token token) const;
    bool isInPlace() const;
    void show(View view, QWidget* (*make)());
    void showError(const QString& retryUserId);

    LoadGeneration m_resolutions;
    bool m_resolving = false; // a resolution is held (the state's `_resolving` is not none)
    std::optional<QString> m_resolvedUserId;
    Outcome m_outcome = Outcome::Running;
    Resolution m_result;
    QString m_error;
    QString m_retryUserId;

    View m_view = View::None;
    QWidget* m_transition = nullptr;
    QWidget* m_viewWidget = nullptr;
};
