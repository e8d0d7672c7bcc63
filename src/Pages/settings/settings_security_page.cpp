/*
 * Shows a settings screen with two switches and a PIN card, and writes each change to the device's
 * settings. The constructor builds the widgets once and then loads; from there each handler writes
 * to m_settings first, updates m_state from the outcome, and calls applyState, which redraws from
 * m_state alone. Storing and removing a PIN are coroutines that may outlive the page, so both
 * check that it still exists after waiting. m_storing keeps PIN actions from overlapping a store
 * in progress. Without preferences m_settings stays empty, and changes are reported as not saved.
 */
#include "Pages/settings/settings_security_page.h"

#include "Pages/settings/settings_back_arrow.h"
#include "Pages/settings/settings_security_pin_sheet.h"
#include "Pages/settings/settings_security_theme.h"
#include "platform/device/clock.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/navigator.h"
#include "platform/ui/snack_bar.h"
#include "services/lang_service.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = SecurityTheme;

namespace {

// QColor::name() gives the #rrggbb form and drops alpha: 0x80112233 becomes "#112233". A
// translucent colour has to be written another way, as outlineButton does.
QString hex(QRgb rgb) {
    return QColor::fromRgba(rgb).name();
}

// Plain text keeps a translation holding < or & from being read as rich text, and word wrap lets a
// long one grow downwards instead of widening the page.
QLabel* textLabel(const QString& text, const QString& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

QLabel* iconTile(char32_t icon, QRgb colour, QRgb background, QWidget* parent) {
    auto* tile = new QLabel(IconFont::glyph(icon), parent);
    tile->setFont(IconFont::font(20));
    tile->setAlignment(Qt::AlignCenter);
    tile->setFixedSize(40, 40);
    tile->setStyleSheet(
        u"color: %1; background: %2; border-radius: 10px;"_s.arg(hex(colour), hex(background)));
    return tile;
}

// The rule is tied to the object name because QLabel derives from QFrame: a bare QFrame selector
// would draw the card's border and background around the labels inside it too. The name passed in
// must therefore match the one in the selector, which is why both come from the same argument.
QWidget* card(QWidget* parent, const QString& name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setStyleSheet(
        u"QFrame#%1 { background: %2; border-radius: %3px; border: 1px solid %4; }"_s.arg(name, hex(T::card))
            .arg(T::cardRadius)
            .arg(hex(T::line)));
    return frame;
}

// The row is returned without a parent layout, so the caller has to add it to one, which then owns
// it. The labels belong to the given parent widget from the start.
QHBoxLayout* cardHeader(const QString& title, char32_t icon, QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(iconTile(icon, T::indigo, T::indigoTint, parent));
    row->addWidget(
        textLabel(title, u"color: %1; font-size: 16px; font-weight: 700;"_s.arg(hex(T::ink)), parent), 1);
    return row;
}

// Adds the finished row to the given layout and returns the switch unconnected, leaving the caller
// to wire it. The title sits in a separate label, so the checkbox has no text and needs the
// accessible name for screen readers.
QCheckBox* switchTile(QVBoxLayout* into, const QString& name, char32_t icon, QRgb colour, QRgb background,
                      const QString& title, const QString& subtitle, QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(iconTile(icon, colour, background, parent));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLabel(title, u"color: %1; font-weight: 700;"_s.arg(hex(T::ink)), parent));
    texts->addWidget(textLabel(subtitle, u"color: %1; font-size: 12px;"_s.arg(hex(T::muted)), parent));
    row->addLayout(texts, 1);
    auto* toggle = new QCheckBox(parent);
    toggle->setObjectName(name);
    toggle->setAccessibleName(title);
    // The radius of 11 is half the height of 22, which rounds the indicator into a pill. On and
    // off differ by colour alone.
    toggle->setStyleSheet(
        u"QCheckBox::indicator { width: 40px; height: 22px; border-radius: 11px; background: %1; }"
        " QCheckBox::indicator:checked { background: %2; }"_s.arg(hex(T::dotEmpty), hex(T::teal)));
    row->addWidget(toggle);
    into->addLayout(row);
    return toggle;
}

QPushButton* outlineButton(const QString& name, const QString& label, QRgb colour, bool danger,
                           QWidget* parent) {
    auto* button = new QPushButton(label, parent);
    button->setObjectName(name);
    // A dangerous action gets a 5 percent wash of its own colour, other buttons a fully
    // transparent one. The HexArgb form is needed to carry that alpha; hex() would drop it and
    // fill the button with the very colour of its label.
    const QColor tint = [&] {
        QColor c = QColor::fromRgba(colour);
        c.setAlphaF(danger ? 0.05f : 0.0f);
        return c;
    }();
    button->setStyleSheet(
        u"QPushButton { color: %1; border: 1.5px solid %1; border-radius: 12px; padding: 10px;"
        " font-weight: 700; background: %2; }"_s.arg(hex(colour), tint.name(QColor::HexArgb)));
    return button;
}

} // namespace

// Delegates to the constructor below, so both ways of creating the page share one set-up path.
SettingsSecurityPage::SettingsSecurityPage(QWidget* parent)
    : SettingsSecurityPage(LangService::preferences(), SecuritySettings::Cost::Interactive, systemClock(),
                           parent) {}

SettingsSecurityPage::SettingsSecurityPage(DevicePreferences* preferences, SecuritySettings::Cost cost,
                                           Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_clock(clock) {
    setObjectName(u"SettingsSecurityPage"_s);
    // Null preferences leave m_settings empty, which is why every later use tests it first.
    if (preferences)
        m_settings.emplace(*preferences, cost);
    // The widgets must exist before the load, since _load ends in applyState, which dereferences
    // them.
    build();
    _load();
}

void SettingsSecurityPage::build() {
    // A QWidget subclass paints no style sheet background unless this attribute is set; without it
    // the colour below would have no effect.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"QWidget#SettingsSecurityPage { background: %1; }"_s.arg(hex(T::background)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(u"secAppBar"_s);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(u"QWidget#secAppBar { background: %1; }"_s.arg(hex(T::appBar)));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 10, 16, 10);
    // Esc and Alt+Left pop the page through the navigator as well.
    QToolButton* back = Navigator::createBackButton(this);
    back->setParent(bar);
    back->setObjectName(u"secBack"_s);
    back->setToolTip(LangService::t(u"sec_back"_s));
    back->setAccessibleName(LangService::t(u"sec_back"_s));
    SettingsBackArrow::dress(back);
    barRow->addWidget(back);
    barRow->addWidget(
        textLabel(LangService::t(u"sec_title"_s), u"color: white; font-size: 18px; font-weight: 700;"_s, bar),
        1);
    layout->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    // The body follows the viewport's width, so wrapped labels break at the page's edge and
    // scrolling is needed only for height.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    body->setObjectName(u"secBody"_s);
    body->setStyleSheet(u"QWidget#secBody { background: %1; }"_s.arg(hex(T::background)));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);

    // The switches: kept on the device, read by nothing yet.
    QWidget* lockCard = card(body, u"secLockCard"_s);
    auto* lockColumn = new QVBoxLayout(lockCard);
    lockColumn->setContentsMargins(16, 16, 16, 16);
    lockColumn->setSpacing(12);
    lockColumn->addLayout(cardHeader(LangService::t(u"sec_app_lock_header"_s), T::Icon::lock, lockCard));
    m_lock = switchTile(lockColumn, u"secAppLockSwitch"_s, T::Icon::phone, T::indigo, T::indigoTint,
                        LangService::t(u"sec_require_pin"_s), LangService::t(u"sec_require_pin_subtitle"_s),
                        lockCard);
    auto* divider = new QFrame(lockCard);
    divider->setFixedHeight(1);
    divider->setStyleSheet(u"background: %1; border: none;"_s.arg(hex(T::line)));
    lockColumn->addWidget(divider);
    m_biometric =
        switchTile(lockColumn, u"secBiometricSwitch"_s, T::Icon::fingerprint, T::teal, T::tealTint,
                   LangService::t(u"sec_biometric"_s), LangService::t(u"sec_biometric_subtitle"_s), lockCard);
    // toggled also fires on setChecked from code, not just on a click, so applyState has to block
    // signals when it sets these switches.
    connect(m_lock, &QCheckBox::toggled, this, &SettingsSecurityPage::_toggleLock);
    connect(m_biometric, &QCheckBox::toggled, this, &SettingsSecurityPage::_toggleBiometric);
    column->addWidget(lockCard);

    QWidget* pinCard = card(body, u"secPinCard"_s);
    auto* pinColumn = new QVBoxLayout(pinCard);
    pinColumn->setContentsMargins(16, 16, 16, 16);
    pinColumn->setSpacing(12);
    pinColumn->addLayout(cardHeader(LangService::t(u"sec_pin_header"_s), T::Icon::dialPad, pinCard));

    // Both faces of the PIN card are built here, this one for a PIN that exists and m_noPin for
    // none. applyState picks which is visible, so a change of state needs no rebuilding.
    m_pinSet = new QWidget(pinCard);
    auto* setColumn = new QVBoxLayout(m_pinSet);
    setColumn->setContentsMargins(0, 0, 0, 0);
    setColumn->setSpacing(12);
    auto* box = new QFrame(m_pinSet);
    box->setObjectName(u"secPinSetBox"_s);
    box->setStyleSheet(
        u"QFrame#secPinSetBox { background: %1; border-radius: 12px; }"_s.arg(hex(T::tealTint)));
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(12, 10, 12, 10);
    auto* tick = new QLabel(IconFont::glyph(T::Icon::check), box);
    tick->setFont(IconFont::font(20));
    tick->setStyleSheet(u"color: %1;"_s.arg(hex(T::teal)));
    boxRow->addWidget(tick);
    boxRow->addWidget(textLabel(LangService::t(u"sec_pin_is_set"_s),
                                u"color: %1; font-weight: 700;"_s.arg(hex(T::teal)), box),
                      1);
    setColumn->addWidget(box);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_changePin =
        outlineButton(u"secChangePin"_s, LangService::t(u"sec_change_pin"_s), T::indigo, false, m_pinSet);
    m_removePin =
        outlineButton(u"secRemovePin"_s, LangService::t(u"sec_remove_pin"_s), T::rose, true, m_pinSet);
    buttons->addWidget(m_changePin, 1);
    buttons->addWidget(m_removePin, 1);
    setColumn->addLayout(buttons);
    pinColumn->addWidget(m_pinSet);

    m_noPin = new QWidget(pinCard);
    auto* actionRow = new QHBoxLayout(m_noPin);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(12);
    actionRow->addWidget(iconTile(T::Icon::plus, T::indigo, T::indigoTint, m_noPin));
    auto* actionTexts = new QVBoxLayout;
    actionTexts->setSpacing(2);
    actionTexts->addWidget(textLabel(LangService::t(u"sec_set_a_pin"_s),
                                     u"color: %1; font-weight: 700;"_s.arg(hex(T::ink)), m_noPin));
    actionTexts->addWidget(textLabel(LangService::t(u"sec_set_a_pin_subtitle"_s),
                                     u"color: %1; font-size: 12px;"_s.arg(hex(T::muted)), m_noPin));
    actionRow->addLayout(actionTexts, 1);
    m_setPin = new QPushButton(LangService::t(u"sec_set_pin"_s), m_noPin);
    m_setPin->setObjectName(u"secSetPin"_s);
    m_setPin->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 14px;"
                            " padding: 6px 14px; font-weight: 700; }"_s.arg(hex(T::indigo)));
    actionRow->addWidget(m_setPin);
    pinColumn->addWidget(m_noPin);
    // Setting a first PIN and changing one take the same route: the same sheet, then the same
    // store.
    connect(m_setPin, &QPushButton::clicked, this, &SettingsSecurityPage::_openPinSetup);
    connect(m_changePin, &QPushButton::clicked, this, &SettingsSecurityPage::_openPinSetup);
    connect(m_removePin, &QPushButton::clicked, this, &SettingsSecurityPage::_confirmRemovePin);
    column->addWidget(pinCard);

    auto* note = new QFrame(body);
    note->setObjectName(u"secNote"_s);
    note->setStyleSheet(
        u"QFrame#secNote { background: %1; border-radius: 12px; }"_s.arg(hex(T::noteBackground)));
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(12, 12, 12, 12);
    auto* info = new QLabel(IconFont::glyph(T::Icon::info), note);
    info->setFont(IconFont::font(18));
    info->setStyleSheet(u"color: %1;"_s.arg(hex(T::noteInk)));
    noteRow->addWidget(info, 0, Qt::AlignTop);
    noteRow->addWidget(textLabel(LangService::t(u"sec_local_note"_s),
                                 u"color: %1; font-size: 12px;"_s.arg(hex(T::noteInk)), note),
                       1);
    column->addWidget(note);
    // Takes up the spare height, so the cards stay together at the top of a tall window.
    column->addStretch(1);

    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
}

// Runs synchronously, so the page already shows the stored state when the constructor returns.
// With no settings it falls back to a default-constructed State.
void SettingsSecurityPage::_load() {
    // The preferences file is read in place: a small INI file, no wait worth a busy state.
    m_state = m_settings ? m_settings->load() : SecuritySettings::State{};
    applyState();
}

// The one place where m_state and m_storing reach the widgets. It can be called again at any time,
// as it changes neither of them.
void SettingsSecurityPage::applyState() {
    {
        // Without the blockers, putting a switch back would count as a new toggle. Take a lock
        // switched on but refused for want of a PIN: setChecked(false) would emit toggled and run
        // _toggleLock(false), a second write nobody asked for. They are released at the end of
        // this block.
        const QSignalBlocker lockBlocker(m_lock);
        const QSignalBlocker biometricBlocker(m_biometric);
        m_lock->setChecked(m_state.appLock);
        m_biometric->setChecked(m_state.biometric);
    }
    // The two conditions are opposites, so exactly one face of the card is shown.
    m_pinSet->setVisible(m_state.hasPin);
    m_noPin->setVisible(!m_state.hasPin);
    // All three PIN buttons are held while a PIN is being stored; the switches stay usable.
    m_setPin->setEnabled(!m_storing);
    m_changePin->setEnabled(!m_storing);
    m_removePin->setEnabled(!m_storing);
}

// The checkbox has already flipped when this runs, so `on` is a request rather than a fact.
// m_state.appLock changes only on Stored; in the other two cases it keeps its old value and
// applyState flips the switch back.
void SettingsSecurityPage::_toggleLock(bool on) {
    const SecuritySettings::LockResult result =
        m_settings ? m_settings->setAppLock(on) : SecuritySettings::LockResult::NotStored;
    switch (result) {
    case SecuritySettings::LockResult::Stored:
        m_state.appLock = on;
        break;
    case SecuritySettings::LockResult::NeedsPin:
        _snack(LangService::t(u"sec_set_pin_first"_s), false);
        break;
    case SecuritySettings::LockResult::NotStored:
        _snack(LangService::t(u"sec_save_failed"_s), false);
        break;
    }
    // The switch shows only what was kept.
    applyState();
}

void SettingsSecurityPage::_toggleBiometric(bool on) {
    // With no settings the test stops at its first half and takes the failure branch, so m_state
    // is left alone and the switch returns to its earlier position.
    if (m_settings && m_settings->setBiometric(on))
        m_state.biometric = on;
    else
        _snack(LangService::t(u"sec_save_failed"_s), false);
    applyState();
}

void SettingsSecurityPage::_openPinSetup() {
    // Allows one sheet at a time, and none while an earlier PIN is still being stored, so two
    // stores started here can't finish in the wrong order.
    if (m_sheet || m_storing)
        return;
    auto* content = new SettingsSecurityPinSheet(m_clock);
    m_sheet = BottomSheet::show(this, content);
    // With the page as context object, the connection is dropped if the page is destroyed first,
    // so the lambda never runs on a dead `this`.
    connect(content, &SettingsSecurityPinSheet::confirmed, this, [this](const QString& pin) {
        // The sheet closes at once; the hash is made away from the UI thread and reported after.
        if (BottomSheet* closing = m_sheet.data()) {
            // Cleared before close(), so code that runs during the closing already finds no open
            // sheet.
            m_sheet = nullptr;
            closing->close();
        }
        runGuarded(
            this, [this, pin] { return _storePin(pin); },
            [this](const QString&) { _snack(LangService::t(u"sec_save_failed"_s), false); });
    });
}

// The PIN is taken by value because the coroutine outlives the call that started it: its frame
// needs its own copy, where a reference would dangle after the first suspension.
QCoro::Task<void> SettingsSecurityPage::_storePin(QString pin) {
    // The page can be closed while the hash is made. This pointer turns null when that happens and
    // is the only thing that may be read after the wait until it has been tested.
    QPointer<SettingsSecurityPage> self(this);
    // Set and shown before the wait, so the buttons are already disabled when control goes back to
    // the event loop.
    m_storing = true;
    applyState();
    bool stored = false;
    // With no settings nothing is awaited and `stored` stays false, which leads to the same
    // failure message as a failed write.
    if (m_settings)
        stored = co_await m_settings->setPin(pin);
    if (!self)
        co_return;
    m_storing = false;
    // Only success touches hasPin. If changing an existing PIN fails, hasPin is still true and the
    // card goes on showing that a PIN is set.
    if (stored) {
        m_state.hasPin = true;
        _snack(LangService::t(u"sec_pin_set"_s), true);
    } else {
        _snack(LangService::t(u"sec_save_failed"_s), false);
    }
    applyState();
}

void SettingsSecurityPage::_confirmRemovePin() {
    // A removal during a store could be undone by it: the PIN would be deleted and then written
    // again when the hash is ready.
    if (m_storing)
        return;
    runGuarded(
        this, [this] { return _removePin(); }, snackBarErrors(this));
}

QCoro::Task<void> SettingsSecurityPage::_removePin() {
    QPointer<SettingsSecurityPage> self(this);
    // The dialog is awaited, so the page may be gone by the time it is answered. That case and a
    // cancel both end here with nothing changed.
    const bool confirmed = co_await Dialogs::confirm(
        this, LangService::t(u"sec_remove_pin"_s), LangService::t(u"sec_remove_pin_question"_s),
        LangService::t(u"sec_remove"_s), LangService::t(u"common_cancel"_s));
    if (!self || !confirmed)
        co_return;
    // With no settings this is false without a call, and the user gets the failure message.
    const bool removed = m_settings && m_settings->removePin();
    // What the file holds now, whichever write failed; the biometric choice is never touched.
    if (m_settings)
        m_state = m_settings->load();
    applyState();
    // The flag is false for both outcomes, so a completed removal also appears in the rose colour
    // and only the text tells it from a failure.
    _snack(LangService::t(removed ? u"sec_pin_removed"_s : u"sec_save_failed"_s), false);
}

// `success` chooses the background alone, teal or rose; the text is white on both.
void SettingsSecurityPage::_snack(const QString& text, bool success) {
    SnackBar::showStyled(this, text, QColor::fromRgba(success ? T::teal : T::rose), Qt::white,
                         T::snackRadius);
}
