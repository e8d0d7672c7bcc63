#pragma once

#include "Authentication/login.h"
#include "platform/device/clock.h"
#include "services/auth_services.h"

#include <exception>
#include <optional>

#include <QPixmap>
#include <QWidget>

class AuthButton;
class AuthField;
class EntranceAnimations;
class EntranceFrame;
class IconTile;
class QPushButton;

// The registration screen (route "/Signup"): name, address and password are checked on the device,
// the address check starts, and the verification page ("/EmailVerifyWait") is pushed over this
// screen, which stays below it with its fields and its cooldown.
class Signup : public QWidget {
    Q_OBJECT

public:
    static constexpr int cooldownSeconds = 60;

    // The cooldown counts on `clock`; tests hand in one they move by hand.
    explicit Signup(Clock& clock = systemClock(), QWidget* parent = nullptr);
    ~Signup() override;

    // _validate: the first rule the trimmed texts break, in the screen's order; none when valid.
    static std::optional<QString> validate(const QString& name, const QString& email, const QString& password,
                                           const QString& confirmation);
    // _friendlyFirebaseError: the message for a failed start of the address check.
    static QString friendlyFirebaseError(std::exception_ptr error);

    bool isLoading() const { return m_loading; }
    int cooldown() const { return m_cooldown; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildContent();
    // _buildField: one labelled field.
    AuthField* buildField(const QString& name, const QString& label, const QString& hint, char32_t icon,
                          bool secret, QWidget* parent);
    // _signupp: the submission.
    void signupp();
    // _startSubmitCooldown: 60 steps of one second before the next submission.
    void startSubmitCooldown();
    void onCooldownTick();
    // _showSnack: one message, always in the error colour.
    void showSnack(const QString& message);
    void setLoading(bool loading);
    void updateButton();
    // A glow frame repaints the page only when the glow's strength, as the painter blends it in
    // 256 steps, has changed: over three seconds it takes about forty steps.
    void updateGlow();

    Auth_Services m_auth;
    PatternLayer m_pattern;
    // The page's glow at full strength, drawn once per size; a glow frame lays it with its opacity.
    QPixmap m_glowImage;
    Qt::LayoutDirection m_glowDirection = Qt::LeftToRight;
    EntranceAnimations* m_animations = nullptr;
    ClockTimer* m_cooldownTicker = nullptr;
    EntranceFrame* m_contentFrame = nullptr;
    EntranceFrame* m_formFrame = nullptr;
    IconTile* m_logo = nullptr;
    int m_glowStep = -1;
    AuthField* m_name = nullptr;
    AuthField* m_email = nullptr;
    AuthField* m_password = nullptr;
    AuthField* m_confirm = nullptr;
    AuthButton* m_submit = nullptr;
    QPushButton* m_signIn = nullptr;
    bool m_loading = false;
    int m_cooldown = 0;
};
