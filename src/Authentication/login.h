#pragma once

#include "client/auth_types.h"
#include "services/auth_services.h"

#include <optional>

#include <QPixmap>
#include <QWidget>

class AuthButton;
class AuthField;
class EntranceAnimations;
class EntranceFrame;
class QPainter;
class QPushButton;
class QRectF;
class QScrollArea;

// The field of small teal dots on an 18 px grid behind the brand panel and the sign-up screen. The
// generator is seeded anew on every paint, so every paint at one size draws the same picture.
class WorldMapPainter {
public:
    static void paint(QPainter& painter, const QRectF& area);
};

// The two thin gold curves over the dots.
class GoldCurvePainter {
public:
    static void paint(QPainter& painter, const QRectF& area);
};

// The dots and the curves drawn once per size into an image, so that the breathing glow under them
// repaints without drawing a thousand dots each frame.
class PatternLayer {
public:
    // Mirrored for a window laid out right to left.
    const QPixmap& image(const QSize& size, qreal devicePixelRatio, Qt::LayoutDirection direction);

private:
    QPixmap m_image;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
};

// The sign-in screen (route "/Login"): a card with the brand panel on the left and the e-mail and
// password form on the right, with Google sign-in and the way to the sign-up screen.
class Login : public QWidget {
    Q_OBJECT

public:
    explicit Login(QWidget* parent = nullptr);
    ~Login() override;

    bool isLoading() const { return m_loading; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class BrandPanel;
    class Canvas;

    QWidget* buildForm();
    // _login: the password sign-in.
    void login();
    // _loginWithGoogle: the provider's page opens in the browser; the gates take the session.
    void loginWithGoogle();
    // _showError: the error snack bar, only while the screen is shown.
    void showError(const QString& message);
    bool validate();
    void setLoading(bool loading);
    void onAuthStateChanged(AuthChangeEvent event, const std::optional<AuthSession>& session);

    Auth_Services m_auth;
    EntranceAnimations* m_animations = nullptr;
    QScrollArea* m_scroll = nullptr;
    Canvas* m_canvas = nullptr;
    EntranceFrame* m_cardFrame = nullptr;
    EntranceFrame* m_formFrame = nullptr;
    BrandPanel* m_brand = nullptr;
    AuthField* m_email = nullptr;
    AuthField* m_password = nullptr;
    AuthButton* m_signIn = nullptr;
    QPushButton* m_google = nullptr;
    QPushButton* m_signUp = nullptr;
    bool m_loading = false;
    bool m_scrolledAcross = false; // by the user
};
