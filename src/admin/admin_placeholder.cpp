/*
 * Shows an administrator a card with the signed-in address and a button that signs out. The
 * constructor builds the card and binds the button to a coroutine run under a guard, which passes
 * its errors to a snack bar. That coroutine asks for confirmation, ends the session and then
 * replaces the routes with the login screen. The button's enabled state is what keeps two
 * sign-outs from overlapping.
 */
#include "admin/admin_placeholder.h"

#include "Authentication/app_screens.h"
#include "Pages/shell/tab_placeholder.h"
#include "admin/admin_theme.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/navigator.h"
#include "services/auth_services.h"

#include <QFocusEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = ShellTheme::Admin;

namespace {

using PlaceholderLayout::label;
using PlaceholderLayout::setColour;

class Card : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(T::card));
        painter.drawRoundedRect(QRectF(rect()), T::cardRadius, T::cardRadius);
    }
};

class SignOutButton : public QPushButton {
public:
    SignOutButton(const QString& text, QWidget* parent)
        : QPushButton(text, parent) {
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(T::buttonHeight);
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        // Whether the ring shows depends on how focus arrived, so the reason is judged here and
        // kept for painting; hasFocus() alone could not tell.
        m_focusRing = ShellTheme::showsFocusRing(event->reason());
        QPushButton::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        m_focusRing = false;
        QPushButton::focusOutEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isEnabled() ? 1.0 : 0.5);
        painter.setPen(hasFocus() && m_focusRing ? QPen(QColor::fromRgba(T::title), 1.5) : QPen(Qt::NoPen));
        painter.setBrush(QColor::fromRgba(T::signOut));
        // The inset leaves room for the ring: a 1.5 px pen is centred on the path and reaches 0.75
        // px outside it, which the widget's edge would otherwise cut off.
        const QRectF body = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.drawRoundedRect(body, 12, 12);
        const QFont iconFont = IconFont::font(18);
        const QString icon = IconFont::glyph(ShellTheme::Icon::signOut);
        QFont textFont = font();
        textFont.setBold(true);
        const int iconWidth = QFontMetrics(iconFont).horizontalAdvance(icon);
        const int textWidth = QFontMetrics(textFont).horizontalAdvance(text());
        // Icon, 8 px gap and text are centred as one group. With an icon 18 wide and text 52 wide
        // the group is 78, so it starts 39 px left of the centre.
        const double left = body.center().x() - (iconWidth + 8 + textWidth) / 2.0;
        painter.setPen(QColor::fromRgba(T::signOutText));
        painter.setFont(iconFont);
        painter.drawText(QRectF(left, body.top(), iconWidth, body.height()), Qt::AlignCenter, icon);
        painter.setFont(textFont);
        painter.drawText(QRectF(left + iconWidth + 8, body.top(), textWidth + 2, body.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    bool m_focusRing = false;
};

} // namespace

AdminPlaceholder::AdminPlaceholder(QWidget* parent)
    : QWidget(parent)
    , m_signOut(new SignOutButton(signOutText, this)) {
    setObjectName(u"adminPlaceholder"_s);
    setAutoFillBackground(true);
    setColour(this, QPalette::Window, T::background);
    m_signOut->setObjectName(u"adminSignOut"_s);

    auto* card = new Card(this);
    card->setObjectName(u"adminCard"_s);
    card->setMaximumWidth(T::cardWidth);
    auto* icon =
        label(u"adminIcon"_s, IconFont::glyph(ShellTheme::Icon::adminShield), T::iconSize, false, T::icon);
    // The glyph is a character of the icon font, so the label must use that font to draw it.
    icon->setFont(IconFont::font(T::iconSize));
    const std::optional<QString> email = Auth_Services().getEmail();

    QVBoxLayout* column = PlaceholderLayout::cardColumn(card);
    column->addWidget(icon);
    column->addWidget(label(u"adminTitle"_s, titleText, T::titleSize, true, T::title));
    // Without a known address the row is left out, not shown empty.
    if (email)
        column->addWidget(label(u"adminEmail"_s, *email, T::textSize, true, T::icon));
    column->addWidget(label(u"adminBody"_s, bodyText, T::textSize, false, T::text));
    column->addSpacing(12);
    column->addWidget(m_signOut);
    PlaceholderLayout::centre(this, card, 20);

    connect(m_signOut, &QPushButton::clicked, this, [this] {
        runGuarded(
            this, [this] { return signOut(); }, snackBarErrors(this));
    });
}

QCoro::Task<void> AdminPlaceholder::signOut() {
    // The page can be destroyed while the coroutine is suspended, leaving this dangling. The
    // QPointer then reads null, so it is checked after each wait before a member is touched.
    QPointer<AdminPlaceholder> self(this);
    // Disabled before the first wait, so a second click cannot open another dialog. Cancelling or
    // failing enables it again.
    m_signOut->setEnabled(false);
    const bool confirmed =
        co_await Dialogs::confirm(this, confirmTitle, confirmText, signOutText, cancelText);
    if (!self)
        co_return;
    if (!confirmed) {
        m_signOut->setEnabled(true);
        co_return;
    }
    try {
        co_await Auth_Services().signout();
    } catch (...) {
        if (self)
            m_signOut->setEnabled(true);
        // Rethrown so that the guard around the click handler can report it.
        throw;
    }
    if (!self)
        co_return;
    if (Navigator* navigator = Navigator::of(this))
        navigator->replaceAllNamed(AppScreens::loginRoute);
}
