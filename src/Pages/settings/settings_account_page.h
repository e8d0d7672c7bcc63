#pragma once

#include "platform/ui/load_generation.h"
#include "services/auth_services.h"

#include <functional>

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class BusySpinner;
class ErrorView;
class QGraphicsOpacityEffect;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

// Account settings: pushed on the page stack without arguments. The user changes the display name
// and phone number, changes the password after proving the current one (the session stays as it
// is), signs out, and asks for the account to be deleted.
//
// Object names: "accountBack", the states "accountLoading", "accountError" (with "accountRetry")
// and "accountContent"; the fields "accountName", "accountPhone", "accountCurrentPassword",
// "accountNewPassword", "accountConfirmPassword", their messages "accountNameError",
// "accountNewPasswordError", "accountConfirmPasswordError", the eye buttons "accountShowCurrent",
// "accountShowNew", "accountShowConfirm"; "accountEmail"; the buttons "accountSaveProfile",
// "accountVerify", "accountReset" (in "accountVerifiedBadge"), "accountUpdatePassword",
// "accountSignOut", "accountDelete"; the password form "accountPasswordForm".
class SettingsAccountPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsAccountPage(QWidget* parent = nullptr);

    enum class Body { Loading, Error, Content };
    Body body() const;
    // The current password has been confirmed and the password form is open.
    bool isVerified() const { return m_verified; }
    // A name, verification, password, sign-out or deletion request is running.
    bool isBusy() const;

private:
    QWidget* buildHeader();
    QWidget* buildError();
    QWidget* buildContent();
    QWidget* buildProfileCard(QWidget* parent);
    QWidget* buildPasswordCard(QWidget* parent);
    QWidget* buildDangerCard(QWidget* parent);

    void _load();
    QCoro::Task<void> readProfile(LoadGeneration::Token token);
    void _saveName();
    QCoro::Task<void> saveName(QString name, QString phone);
    void _verifyPassword();
    QCoro::Task<void> verifyPassword(QString password);
    void resetVerification();
    void _savePassword();
    QCoro::Task<void> savePassword(QString password);
    QCoro::Task<void> signOut();
    QCoro::Task<void> _confirmDelete();

    // Shows the rules' messages under the password fields; true when both pass.
    bool validatePasswordForm();
    void applyVerified();
    void _snack(const QString& text, QRgb colour);
    // A full-width button that, while its request runs, is disabled and shows a spinner and
    // `busyKey`; `labelKey` is its text otherwise.
    QPushButton* actionButton(const QString& name, const QString& labelKey, const QString& busyKey,
                              char32_t icon, QRgb colour, QWidget* parent);
    void setBusy(QPushButton* button, bool busy);
    // A handler that shows a failure's text in rose while the page lives.
    std::function<void(const QString&)> roseErrors();

    Auth_Services m_auth;
    LoadGeneration m_loads;
    QString m_email;
    bool m_verified = false;
    bool m_checking = false;
    bool m_savingName = false;
    bool m_savingPassword = false;
    bool m_signingOut = false;
    bool m_requestingDeletion = false;
    // The password rules are shown once the form was checked, and follow the typing from then on.
    bool m_passwordChecked = false;

    QStackedWidget* m_body = nullptr;
    ErrorView* m_error = nullptr;
    QLabel* m_errorText = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_nameError = nullptr;
    QLineEdit* m_phone = nullptr;
    QLabel* m_emailLabel = nullptr;
    QPushButton* m_saveProfile = nullptr;
    QLineEdit* m_current = nullptr;
    QLabel* m_currentIcon = nullptr;
    QPushButton* m_verify = nullptr;
    QWidget* m_verifiedBadge = nullptr;
    QWidget* m_passwordForm = nullptr;
    QGraphicsOpacityEffect* m_formOpacity = nullptr;
    QLineEdit* m_new = nullptr;
    QLabel* m_newError = nullptr;
    QLineEdit* m_confirm = nullptr;
    QLabel* m_confirmError = nullptr;
    QPushButton* m_updatePassword = nullptr;
    QPushButton* m_signOut = nullptr;
    QPushButton* m_delete = nullptr;
};
