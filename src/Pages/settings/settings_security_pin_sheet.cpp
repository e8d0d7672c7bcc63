/*
 * Collects a PIN twice and announces it once both entries agree. Keypad clicks and key presses
 * meet in _onKey() and _onDelete(), which edit the entry of the current phase and then call
 * applyState() to redraw everything from the members. A full first entry starts m_pause, and its
 * timeout opens the confirmation phase. A matching second entry ends in confirmed(), while a wrong
 * one is cleared and asked for again.
 */
#include "Pages/settings/settings_security_pin_sheet.h"

#include "Pages/settings/settings_security_pin_dots.h"
#include "Pages/settings/settings_security_theme.h"
#include "platform/device/clock.h"
#include "platform/ui/icon_font.h"
#include "services/lang_service.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = SecurityTheme;

namespace {

QLabel* centredLabel(const QString& style, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Plain text keeps a translation that holds "<" or "&" from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

QString keyStyle() {
    // A radius of half the key's side turns the square button into a circle: 64 / 2 = 32.
    return u"QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
           " font-size: 22px; font-weight: 600; }"
           " QPushButton:pressed { background: %4; }"_s
               .arg(QColor::fromRgba(T::keyBackground).name(), QColor::fromRgba(T::ink).name())
               .arg(T::keySide / 2)
               .arg(QColor::fromRgba(T::line).name());
}

} // namespace

SettingsSecurityPinSheet::SettingsSecurityPinSheet(Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_pause(clock.createTimer(ClockTimer::Mode::SingleShot, this)) {
    setObjectName(u"secPinSheet"_s);
    // Typed digits reach the sheet itself: the keys never take the focus from it.
    setFocusPolicy(Qt::StrongFocus);
    // The pause belongs to the sheet: once it has closed, nothing switches phase.
    connect(m_pause, &ClockTimer::timeout, this, [this] {
        // The one place that enters the confirmation phase, and nothing leads back from it:
        // choosing another first entry takes a new sheet. m_confirm is still empty here, so the
        // dots turn hollow again.
        m_confirming = true;
        applyState();
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(10);

    m_icon = centredLabel({}, this);
    m_icon->setFont(IconFont::font(36));
    m_icon->setStyleSheet(u"color: %1;"_s.arg(QColor::fromRgba(T::indigo).name()));
    column->addWidget(m_icon);
    m_title = centredLabel(
        u"color: %1; font-size: 18px; font-weight: 700;"_s.arg(QColor::fromRgba(T::ink).name()), this);
    m_title->setObjectName(u"secPinTitle"_s);
    column->addWidget(m_title);
    m_subtitle = centredLabel(u"color: %1; font-size: 13px;"_s.arg(QColor::fromRgba(T::muted).name()), this);
    column->addWidget(m_subtitle);

    m_dots = new SettingsSecurityPinDots(kPinLength, this);
    column->addSpacing(8);
    column->addWidget(m_dots, 0, Qt::AlignHCenter);

    m_errorLabel = centredLabel(u"color: %1; font-size: 13px;"_s.arg(QColor::fromRgba(T::rose).name()), this);
    m_errorLabel->setObjectName(u"secPinError"_s);
    column->addWidget(m_errorLabel);

    auto* keypad = new QWidget(this);
    // A keypad reads 1 2 3 from the left in every language.
    keypad->setLayoutDirection(Qt::LeftToRight);
    auto* grid = new QGridLayout(keypad);
    grid->setContentsMargins(0, 8, 0, 0);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(14);
    const QLocale figures = LangService::locale();
    for (int digit = 0; digit <= 9; ++digit) {
        const QString ascii = QString::number(digit);
        // The face shows the language's own figure, but the click passes on the ASCII digit, so
        // the entry does not depend on the language.
        auto* key = new QPushButton(LangService::withDigitsOf(ascii, figures), keypad);
        key->setObjectName(u"secPinKey"_s + ascii);
        key->setAccessibleName(LangService::withDigitsOf(ascii, figures));
        key->setFixedSize(T::keySide, T::keySide);
        key->setFocusPolicy(Qt::NoFocus);
        key->setStyleSheet(keyStyle());
        connect(key, &QPushButton::clicked, this, [this, ascii] { _onKey(ascii.at(0)); });
        // 1 to 9 fill three rows of three: 6 goes to row 5 / 3 = 1, column 5 % 3 = 2. Zero sits in
        // the middle of the fourth row, beside the delete key.
        if (digit == 0)
            grid->addWidget(key, 3, 1);
        else
            grid->addWidget(key, (digit - 1) / 3, (digit - 1) % 3);
    }
    auto* remove = new QPushButton(IconFont::glyph(T::Icon::backspace), keypad);
    remove->setObjectName(u"secPinDelete"_s);
    remove->setAccessibleName(LangService::t(u"sec_delete_digit"_s));
    remove->setToolTip(LangService::t(u"sec_delete_digit"_s));
    remove->setFont(IconFont::font(24));
    remove->setFixedSize(T::keySide, T::keySide);
    remove->setFocusPolicy(Qt::NoFocus);
    remove->setStyleSheet(u"QPushButton { background: transparent; border: none; color: %1; }"_s.arg(
        QColor::fromRgba(T::ink).name()));
    connect(remove, &QPushButton::clicked, this, &SettingsSecurityPinSheet::_onDelete);
    grid->addWidget(remove, 3, 2);
    column->addWidget(keypad, 0, Qt::AlignHCenter);

    // Fills in the texts of the first phase and hides the empty error line before the sheet is
    // first shown.
    applyState();
}

int SettingsSecurityPinSheet::enteredDigits() const {
    return int((m_confirming ? m_confirm : m_first).size());
}

// Adds one ASCII digit to the entry of the current phase. The error is cleared first, so a
// mismatch message lasts only until the next key.
void SettingsSecurityPinSheet::_onKey(QChar digit) {
    m_error.clear();
    if (!m_confirming) {
        // During the pause the four dots stay full and further digits are dropped.
        if (!m_pause->isActive() && m_first.size() < kPinLength) {
            m_first += digit;
            // The last digit does not switch the phase itself; it leaves that to the timer, so the
            // full row of dots can be seen.
            if (m_first.size() == kPinLength)
                m_pause->start(std::chrono::milliseconds(kPauseMs));
        }
        applyState();
        return;
    }
    if (m_confirm.size() < kPinLength)
        m_confirm += digit;
    // With 1234 as the first entry, a confirmation of 1243 is emptied and reported as a mismatch,
    // and the sheet stays in the confirmation phase.
    if (m_confirm.size() == kPinLength) {
        if (m_confirm == m_first) {
            applyState();
            emit confirmed(m_first);
            return;
        }
        // A new confirmation is compared with the same first entry.
        m_confirm.clear();
        m_error = LangService::t(u"sec_pin_mismatch"_s);
    }
    applyState();
}

// Removes the last digit of the current entry. On an empty entry chop() changes nothing, so
// emptying the confirmation does not return to the first phase.
void SettingsSecurityPinSheet::_onDelete() {
    m_error.clear();
    if (m_confirming) {
        m_confirm.chop(1);
    } else {
        // Taking a digit back during the pause keeps the sheet in its first phase.
        m_pause->stop();
        m_first.chop(1);
    }
    applyState();
}

void SettingsSecurityPinSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        _onDelete();
        return;
    }
    const QString text = event->text();
    // Any decimal digit the keyboard writes (Arabic-Indic included) is the same ASCII digit.
    if (text.size() == 1 && text.at(0).isDigit() && text.at(0).digitValue() >= 0) {
        // An Arabic-Indic three (U+0663) has the digit value 3 and becomes '0' + 3, an ASCII "3",
        // so it matches a three typed on the keypad.
        _onKey(QChar(u'0' + text.at(0).digitValue()));
        return;
    }
    // The base class ignores keys it has no use for, which lets Escape and the like travel on to
    // the parent widget.
    QWidget::keyPressEvent(event);
}

void SettingsSecurityPinSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The keypad buttons refuse the focus, so without this call typed digits might not arrive
    // here.
    setFocus(Qt::OtherFocusReason);
}

// Derives everything visible from m_confirming, the two entries and m_error. Code that changes one
// of them has to call this afterwards, or the screen falls behind.
void SettingsSecurityPinSheet::applyState() {
    m_icon->setText(IconFont::glyph(m_confirming ? T::Icon::check : T::Icon::dialPad));
    m_title->setText(LangService::t(m_confirming ? u"sec_confirm_pin_title"_s : u"sec_pin_sheet_title"_s));
    m_subtitle->setText(
        LangService::t(m_confirming ? u"sec_confirm_pin_subtitle"_s : u"sec_pin_sheet_subtitle"_s));
    m_dots->setFilled(enteredDigits());
    // The dots are only painted, so the count is also given in words for screen readers.
    m_dots->setAccessibleName(LangService::t(
        u"sec_pin_digits_entered"_s,
        {{u"count"_s, LangService::withDigitsOf(QString::number(enteredDigits()), LangService::locale())}}));
    m_errorLabel->setText(m_error);
    m_errorLabel->setVisible(!m_error.isEmpty());
}
