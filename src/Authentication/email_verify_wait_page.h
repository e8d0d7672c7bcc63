#pragma once

#include "platform/device/clock.h"
#include "services/auth_services.h"

#include <QVariantMap>
#include <QWidget>

class BusySpinner;
class Client;
class EmailVerifier;
class QLabel;
class QPushButton;
class QStackedWidget;

// The second step of a sign-up (route "/EmailVerifyWait"): it waits until the link in the
// verification message was followed (a check every 3 s, and on request), then creates the account
// and leads to the sign-in screen. The message can be sent again once every 45 s.
class EmailVerifyWaitPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int resendCooldownSeconds = 45;

    struct Dependencies {
        Clock* clock = nullptr;            // the system clock when null
        Client* client = nullptr;          // the process-wide client when null
        EmailVerifier* verifier = nullptr; // the process-wide verifier when null
    };

    // `args` holds "email", "password" and "name", trimmed by the sign-up screen.
    explicit EmailVerifyWaitPage(const QVariantMap& args, QWidget* parent = nullptr);
    EmailVerifyWaitPage(const QString& email, const QString& password, const QString& name,
                        QWidget* parent = nullptr);
    EmailVerifyWaitPage(const QVariantMap& args, Dependencies dependencies, QWidget* parent = nullptr);
    ~EmailVerifyWaitPage() override;

    bool isBusy() const { return m_busy; }
    int resendCooldown() const { return m_resendCooldown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildLayout();
    // _startPolling: a check every 3 s.
    void startPolling();
    void onPollTick();
    // _startResendCooldown: 45 steps of one second before "Resend" works again.
    void startResendCooldown();
    void onResendTick();
    // _checkNow: "I've verified my email".
    void checkNow();
    // _resend: "Resend".
    void resend();
    // _completeSignup: creates the account, once per page.
    void completeSignup();
    // _showSnack: green for success, red for errors.
    void showSnack(const QString& message, bool isError = false);
    void setBusy(bool busy);
    void setResending(bool resending);
    void updateResendLine();
    void updateOutboxNote();
    EmailVerifier* verifier() const;
    static QString withoutExceptionPrefix(QString text);

    QString m_email;
    QString m_password;
    QString m_name;
    Dependencies m_dependencies;
    Auth_Services m_auth;
    ClockTimer* m_pollTicker = nullptr;
    ClockTimer* m_resendTicker = nullptr;

    bool m_busy = false;
    bool m_resending = false;
    int m_resendCooldown = 0;
    // A check (a tick's or a manual one) is waiting for its answer.
    int m_checksRunning = 0;
    // The account creation has started (and not failed) or has succeeded: it never starts again.
    bool m_creating = false;
    bool m_created = false;

    QStackedWidget* m_cardStates = nullptr;
    QPushButton* m_checkNow = nullptr;
    QStackedWidget* m_resendStates = nullptr;
    QPushButton* m_resend = nullptr;
    QLabel* m_resendWait = nullptr;
    QLabel* m_outboxNote = nullptr;
    QPushButton* m_back = nullptr;
};
