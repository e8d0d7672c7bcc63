/*
 * Builds a text input from a label, an edit in a painted box, an eye button and an error line, and
 * keeps them in step. The edit holds the text; the error text and the focus flag decide the box's
 * border, and the hidden flag drives the echo mode and the eye button. Focus changes reach the box
 * through an event filter on the edit.
 */
#include "Authentication/auth_field.h"

#include "Authentication/auth_theme.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr char32_t kEye = 0xE220;
constexpr char32_t kEyeSlash = 0xE224;
constexpr int kIconSize = 20;
} // namespace

// The rounded box around icon, edit and eye button.
class AuthField::Box : public QWidget {
public:
    explicit Box(AuthField* field)
        : QWidget(field)
        , m_field(field) {
        setFixedHeight(AuthTheme::fieldHeight);
    }

    void setFocused(bool focused) {
        m_focused = focused;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QRgb border = AuthTheme::fieldBorder;
        // The error is tested first, so a focused field with an error is drawn red, not gold.
        if (m_field->hasError()) {
            border = AuthTheme::error;
        } else if (m_focused) {
            border = AuthTheme::gold;
        }
        const double width = (m_focused || m_field->hasError()) ? 1.6 : 1.0;
        painter.setPen(QPen(QColor::fromRgb(border), width));
        painter.setBrush(QColor::fromRgb(AuthTheme::fieldFill));
        // A pen is centred on its path, so half its width would fall outside the widget and be cut
        // off. The rectangle shrinks by that half: at width 1.6 it loses 0.8 on each side, and a
        // box 52 high gets a path 50.4 high.
        const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
        painter.drawRoundedRect(box, AuthTheme::fieldRadius, AuthTheme::fieldRadius);
    }

private:
    AuthField* m_field;
    bool m_focused = false;
};

AuthField::AuthField(const QString& name, const Options& options, QWidget* parent)
    : QWidget(parent) {
    setObjectName(name + u"Field"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    if (!options.label.isEmpty()) {
        auto* label = new QLabel(options.label, this);
        label->setObjectName(name + u"Label"_s);
        label->setProperty("authRole", u"fieldLabel"_s);
        column->addWidget(label);
    }

    m_box = new Box(this);
    auto* row = new QHBoxLayout(m_box);
    row->setContentsMargins(16, 0, 8, 0);
    row->setSpacing(10);

    auto* icon = new QLabel(IconFont::glyph(options.icon), m_box);
    icon->setFont(IconFont::font(kIconSize));
    icon->setProperty("authRole", u"fieldIcon"_s);
    row->addWidget(icon);

    m_edit = new QLineEdit(m_box);
    m_edit->setObjectName(name);
    m_edit->setPlaceholderText(options.hint);
    m_edit->setFrame(false);
    m_edit->setProperty("authRole", u"fieldEdit"_s);
    m_edit->setAccessibleName(options.label.isEmpty() ? options.hint : options.label);
    if (options.emailKeyboard) {
        m_edit->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    }
    m_edit->installEventFilter(this);
    row->addWidget(m_edit, 1);

    if (options.secret) {
        m_toggle = new QToolButton(m_box);
        m_toggle->setObjectName(name + u"Toggle"_s);
        m_toggle->setProperty("authRole", u"fieldToggle"_s);
        m_toggle->setFont(IconFont::font(kIconSize));
        m_toggle->setCursor(Qt::PointingHandCursor);
        // A click on the eye leaves the focus, and with it the text cursor and the gold border, in
        // the edit.
        m_toggle->setFocusPolicy(Qt::NoFocus);
        m_toggle->setAutoRaise(true);
        row->addWidget(m_toggle);
        connect(m_toggle, &QToolButton::clicked, this, [this] { setTextHidden(!m_hidden); });
        // Has to follow the button's creation: this call gives it its first icon, tooltip and
        // accessible name.
        setTextHidden(true);
    } else {
        // Without a button, these 8 and the row's right margin of 8 match the 16 on the left.
        row->addSpacing(8);
    }
    column->addWidget(m_box);

    m_error = new PlainLabel(this);
    m_error->setObjectName(name + u"Error"_s);
    m_error->setProperty("authRole", u"fieldError"_s);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
}

QString AuthField::text() const {
    return m_edit->text();
}

void AuthField::setText(const QString& text) {
    m_edit->setText(text);
}

// An empty message clears the error. The box reads hasError() while painting, so it needs a
// repaint here to change its border.
void AuthField::setError(const QString& message) {
    m_errorText = message;
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    m_box->update();
}

QString AuthField::error() const {
    return m_errorText;
}

// On a field without an eye button just the echo mode changes. The tooltip names what the next
// click does, so hidden text gets the "show" wording.
void AuthField::setTextHidden(bool hidden) {
    m_hidden = hidden;
    m_edit->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    if (m_toggle) {
        m_toggle->setText(IconFont::glyph(hidden ? kEyeSlash : kEye));
        m_toggle->setToolTip(hidden ? LangService::t(u"auth_show_password"_s)
                                    : LangService::t(u"auth_hide_password"_s));
        m_toggle->setAccessibleName(m_toggle->toolTip());
    }
}

bool AuthField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_box->setFocused(event->type() == QEvent::FocusIn);
    }
    // The focus event is watched, not consumed: the edit still handles it.
    return QWidget::eventFilter(watched, event);
}
