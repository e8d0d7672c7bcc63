/*
 * Shows the signed-in account and lets its holder change name and phone, change the password, sign
 * out or ask for deletion. The constructor builds a stack of loading, error and content panes and
 * then starts a profile read, whose outcome picks the pane. User actions run as coroutines under
 * runGuarded: each raises its busy flag, waits on m_auth, checks that the page still exists,
 * restores its button and then reports by snack bar. m_verified decides whether the new-password
 * form can be used, and applyVerified must follow each change to it so that the widgets agree.
 */
#include "Pages/settings/settings_account_page.h"

#include "Pages/settings/settings_hub_theme.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/error_view.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/snack_bar.h"
#include "services/lang_service.h"
#include "services/settings/password_change_rules.h"

#include <QAction>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = SettingsHubTheme;

namespace {

// Positions in m_body. The constructor inserts the panes in this rising order, because
// QStackedWidget appends a widget whose index is past the end; body() turns the same numbers back
// into states.
constexpr int kLoadingIndex = 0;
constexpr int kErrorIndex = 1;
constexpr int kContentIndex = 2;
// What the store keeps of a phone number.
constexpr int kPhoneMaxLength = 32;
// Names of the dynamic properties in which actionButton leaves a button's two translation keys for
// setBusy to read back.
const char* const kBusyKey = "busyKey";
const char* const kLabelKey = "labelKey";

// Looks up a key written as a u"" literal. The key must end in a zero, as no length is passed on.
QString tr_(const char16_t* key) {
    return LangService::t(QString::fromUtf16(key));
}

// The glyph is set at half the box size: the default 36 gives an 18 pixel font, and the 56 of the
// error badge gives 28.
QLabel* iconBox(char32_t icon, QRgb colour, QWidget* parent, int box = 36) {
    auto* label = new QLabel(IconFont::glyph(icon), parent);
    label->setFont(IconFont::font(box / 2));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(box, box);
    label->setStyleSheet(
        u"color: %1; background: %2; border-radius: 10px;"_s.arg(T::css(colour), T::css(T::tint(colour))));
    // Mouse events go to whatever lies beneath, so an icon laid inside a danger tile leaves the
    // click to the tile's button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Long translations wrap and grow downwards instead of widening the page. As with iconBox, the
// label takes no mouse events, which the danger tiles count on.
QLabel* text(const QString& value, int pixelSize, QRgb colour, bool bold, QWidget* parent) {
    auto* label = new PlainLabel(value, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(true);
    label->setStyleSheet(u"color: %1; background: transparent;"_s.arg(T::css(colour)));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A rule's message under its field; hidden while there is none.
QLabel* fieldMessage(const QString& name, QWidget* parent) {
    QLabel* label = text(QString(), 12, T::failure, false, parent);
    label->setObjectName(name);
    label->hide();
    return label;
}

// Takes a translation key, not finished text. An empty key clears and hides the label, so the same
// call both puts a message up and takes it down.
void showMessage(QLabel* label, const QString& key) {
    label->setText(key.isEmpty() ? QString() : LangService::t(key));
    label->setVisible(!key.isEmpty());
}

// Builds the common look of the page's inputs. The label key serves as placeholder and as
// accessible name, because the placeholder disappears once something is typed.
QLineEdit* field(const QString& name, const QString& labelKey, char32_t icon, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(LangService::t(labelKey));
    edit->setAccessibleName(edit->placeholderText());
    edit->setMinimumHeight(44);
    // This is the first action added to the edit, and applyVerified relies on that when it
    // recolours the lock of the current-password field through actions().first().
    edit->addAction(IconFont::icon(icon, 18, QColor::fromRgba(T::muted)), QLineEdit::LeadingPosition);
    // The order of the rules matters: the focus rule and the invalid rule weigh the same, so the
    // later one wins and a refused field keeps its failure border while it has the focus.
    edit->setStyleSheet(u"QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 12px;"
                        " padding: 0 10px; font-size: 14px; }"
                        " QLineEdit:focus { border: 2px solid %4; }"
                        " QLineEdit[invalid=\"true\"] { border: 2px solid %5; }"
                        " QLineEdit:disabled { color: %6; }"_s.arg(T::css(T::field), T::css(T::text),
                                                                   T::css(T::line), T::css(T::success),
                                                                   T::css(T::failure), T::css(T::muted)));
    return edit;
}

// The caption above a field (the field's floating label).
QLabel* caption(const QString& key, QWidget* parent) {
    return text(LangService::t(key), 12, T::muted, true, parent);
}

// Switches the failure border on or off. A property that was never set reads as false, so a fresh
// field counts as valid. The early return spares a restyle on each keystroke while
// validatePasswordForm runs live.
void markInvalid(QLineEdit* edit, bool invalid) {
    if (edit->property("invalid").toBool() == invalid)
        return;
    edit->setProperty("invalid", invalid);
    // Qt does not re-evaluate a property selector when the property changes, so without this pair
    // the border would keep its old colour.
    edit->style()->unpolish(edit);
    edit->style()->polish(edit);
}

} // namespace

SettingsAccountPage::SettingsAccountPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"SettingsAccountPage"_s);
    // Set before any part is built, because the header and the danger tiles choose their arrow
    // glyphs from the layout direction.
    setLayoutDirection(LangService::direction(LangService::currentLanguage()));
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor::fromRgba(T::page));
    // Must come before buildContent, which copies this palette onto the scrolled widget.
    setPalette(ground);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    m_body = new QStackedWidget(this);
    auto* loading = new QWidget(m_body);
    loading->setObjectName(u"accountLoading"_s);
    auto* centre = new QVBoxLayout(loading);
    centre->addWidget(new BusySpinner(36, QColor::fromRgba(T::success), loading), 0, Qt::AlignCenter);
    m_body->insertWidget(kLoadingIndex, loading);
    m_body->insertWidget(kErrorIndex, buildError());
    m_body->insertWidget(kContentIndex, buildContent());
    column->addWidget(m_body, 1);

    // Needs the widgets made by buildContent, so it runs after the panes exist. _load comes last
    // because it switches panes and may report into the error view.
    applyVerified();
    _load();
}

// Reads the state from the visible pane instead of keeping a second variable that could drift from
// it. An index outside the error and content panes reads as Loading.
SettingsAccountPage::Body SettingsAccountPage::body() const {
    switch (m_body->currentIndex()) {
    case kErrorIndex:
        return Body::Error;
    case kContentIndex:
        return Body::Content;
    default:
        return Body::Loading;
    }
}

// True while one of the five account requests is under way. The first profile read does not count,
// and neither does an open deletion dialog, since m_requestingDeletion goes up only after the user
// confirms.
bool SettingsAccountPage::isBusy() const {
    return m_savingName || m_checking || m_savingPassword || m_signingOut || m_requestingDeletion;
}

QWidget* SettingsAccountPage::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(u"accountHeader"_s);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(u"QWidget#accountHeader { background: %1; }"_s.arg(T::css(T::header)));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 12, 16, 12);
    row->setSpacing(8);
    // The shared back control; Esc and Alt+Left go back through the navigator as well.
    QToolButton* back = Navigator::createBackButton(this);
    back->setParent(header);
    back->setObjectName(u"accountBack"_s);
    // With an arrow type set, a tool button draws that arrow in place of its own content, so it is
    // turned off to let the glyph text show.
    back->setArrowType(Qt::NoArrow);
    back->setFont(IconFont::font(22));
    back->setText(IconFont::glyph(isRightToLeft() ? T::Icon::backRtl : T::Icon::back));
    back->setAccessibleName(tr_(u"settings_back"));
    back->setToolTip(back->accessibleName());
    back->setStyleSheet(
        u"QToolButton { color: %1; background: transparent; border: none; padding: 4px; }"_s.arg(
            T::css(T::headerText)));
    row->addWidget(back);
    QLabel* title = text(tr_(u"account_page_title"), 20, T::headerText, true, header);
    title->setObjectName(u"accountTitle"_s);
    row->addWidget(title, 1);
    return header;
}

QWidget* SettingsAccountPage::buildError() {
    auto* badge = iconBox(T::Icon::warning, T::failure, this, 56);
    m_errorText = text(QString(), 14, T::text, false, this);
    m_errorText->setAlignment(Qt::AlignCenter);
    auto* retry = new QPushButton(tr_(u"common_retry"), this);
    retry->setObjectName(u"accountRetry"_s);
    retry->setCursor(Qt::PointingHandCursor);
    retry->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: none; border-radius: 12px;"
        " padding: 10px 22px; font-weight: 700; }"_s.arg(T::css(T::success), T::css(T::onAccent)));
    m_error = new ErrorView(ErrorView::Look{.textAlignment = Qt::AlignCenter},
                            {badge, nullptr, m_errorText, m_errorText, retry}, m_body);
    m_error->setObjectName(u"accountError"_s);
    // A retry goes through the same _load as the first read, so it gets a fresh token and returns
    // to the loading pane at once.
    connect(m_error, &ErrorView::retryRequested, this, &SettingsAccountPage::_load);
    return m_error;
}

QWidget* SettingsAccountPage::buildContent() {
    auto* scroll = new QScrollArea(m_body);
    scroll->setObjectName(u"accountContent"_s);
    // The inner widget takes the width of the viewport, so labels wrap to it; this is what makes
    // it workable to switch the horizontal bar off below.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(scroll);
    inner->setAutoFillBackground(true);
    // Gives the scrolled area the same ground colour as the page, so the cards stand on one even
    // background.
    inner->setPalette(palette());
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);
    column->addWidget(buildProfileCard(inner));
    column->addWidget(buildPasswordCard(inner));
    column->addWidget(buildDangerCard(inner));
    column->addStretch(1);
    scroll->setWidget(inner);
    return scroll;
}

namespace {

// A white rounded card: the header row with its icon square and title, then `content`.
QWidget* sectionCard(const QString& name, const QString& titleKey, char32_t icon, QRgb accent,
                     QWidget* parent, QVBoxLayout*& content) {
    // The caller passes a null layout pointer and gets it back pointing at the card's column, with
    // the header row already in place; whatever it adds next lands below the title.
    auto* card = new QWidget(parent);
    card->setObjectName(name);
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, because a rule without it would reach the child widgets
    // too and give each of them the card's background and corners.
    card->setStyleSheet(u"QWidget#%1 { background: %2; border-radius: %3px; }"_s.arg(
        name, T::css(T::card), QString::number(T::cardRadius)));
    content = new QVBoxLayout(card);
    content->setContentsMargins(16, 16, 16, 16);
    content->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(iconBox(icon, accent, card));
    head->addWidget(text(LangService::t(titleKey), 16, T::text, true, card), 1);
    content->addLayout(head);
    return card;
}

} // namespace

// Makes a button that can switch between a resting and a busy look. Both translation keys travel
// with the button itself, so setBusy needs no table of buttons, and a button made another way
// would lose its text there.
QPushButton* SettingsAccountPage::actionButton(const QString& name, const QString& labelKey,
                                               const QString& busyKey, char32_t icon, QRgb colour,
                                               QWidget* parent) {
    auto* button = new QPushButton(LangService::t(labelKey), parent);
    button->setObjectName(name);
    button->setProperty(kLabelKey, labelKey);
    button->setProperty(kBusyKey, busyKey);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(46);
    button->setIcon(IconFont::icon(icon, 18, QColor::fromRgba(T::onAccent)));
    // The disabled colour is the button's own with alpha 0x99, that is 153 of 255 or 60 %, so a
    // busy button looks paler but keeps its accent.
    button->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: none; border-radius: 12px;"
        " font-size: 14px; font-weight: 700; padding: 0 14px; text-align: center; }"
        " QPushButton:disabled { background: %3; }"_s.arg(T::css(colour), T::css(T::onAccent),
                                                          T::css(ThemePalette::withAlpha(colour, 0x99))));
    // A layout inside the button holds the spinner at the leading edge, and the stretch keeps it
    // there while the button draws its own centred text.
    auto* inside = new QHBoxLayout(button);
    inside->setContentsMargins(14, 0, 14, 0);
    auto* spinner = new BusySpinner(18, QColor::fromRgba(T::onAccent), button);
    spinner->setObjectName(name + u"Spinner"_s);
    spinner->hide();
    inside->addWidget(spinner, 0, Qt::AlignVCenter);
    inside->addStretch(1);
    return button;
}

// Moves a button made by actionButton into or out of its busy look. For accountVerify, true
// disables it, swaps account_verify_btn for account_checking and shows the spinner; false undoes
// all three. Each coroutine must call it with false after its wait, on success and on failure
// alike, or the button stays locked.
void SettingsAccountPage::setBusy(QPushButton* button, bool busy) {
    button->setEnabled(!busy);
    const QString key = button->property(busy ? kBusyKey : kLabelKey).toString();
    button->setText(LangService::t(key));
    if (auto* spinner = button->findChild<BusySpinner*>())
        spinner->setVisible(busy);
}

QWidget* SettingsAccountPage::buildProfileCard(QWidget* parent) {
    QVBoxLayout* content = nullptr;
    QWidget* card = sectionCard(u"accountProfileCard"_s, u"account_profile_header"_s, T::Icon::user,
                                T::success, parent, content);

    content->addWidget(caption(u"account_full_name_label"_s, card));
    m_name = field(u"accountName"_s, u"account_full_name_label"_s, T::Icon::badge, card);
    m_name->setMaxLength(120);
    content->addWidget(m_name);
    m_nameError = fieldMessage(u"accountNameError"_s, card);
    content->addWidget(m_nameError);
    // This only takes a refusal away; _saveName is what puts one up. Blanks do not count as an
    // answer, so typing two spaces leaves the message standing.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& typed) {
        // A shown refusal follows the typing.
        if (m_nameError->isVisible() && !typed.trimmed().isEmpty()) {
            showMessage(m_nameError, {});
            markInvalid(m_name, false);
        }
    });

    // The address is the account's: shown, never edited here.
    auto* email = new QWidget(card);
    email->setObjectName(u"accountEmailRow"_s);
    email->setAttribute(Qt::WA_StyledBackground);
    email->setStyleSheet(
        u"QWidget#accountEmailRow { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
            T::css(T::field), T::css(T::line)));
    auto* emailRow = new QHBoxLayout(email);
    emailRow->setContentsMargins(12, 8, 12, 8);
    emailRow->setSpacing(10);
    QLabel* envelope = text(IconFont::glyph(T::Icon::envelope), 18, T::muted, false, email);
    envelope->setFont(IconFont::font(18));
    emailRow->addWidget(envelope);
    auto* emailLines = new QVBoxLayout;
    emailLines->setSpacing(0);
    emailLines->addWidget(caption(u"account_email_label"_s, email));
    m_emailLabel = text(QString(), 14, T::text, false, email);
    m_emailLabel->setObjectName(u"accountEmail"_s);
    emailLines->addWidget(m_emailLabel);
    emailRow->addLayout(emailLines, 1);
    QLabel* padlock = text(IconFont::glyph(T::Icon::lock), 14, T::muted, false, email);
    padlock->setFont(IconFont::font(14));
    emailRow->addWidget(padlock);
    content->addWidget(email);

    content->addWidget(caption(u"account_phone_label"_s, card));
    m_phone = field(u"accountPhone"_s, u"account_phone_label"_s, T::Icon::phone, card);
    // Replaces the label that field() set as placeholder with a sample number. The accessible name
    // was copied earlier, so screen readers still announce the label.
    m_phone->setPlaceholderText(u"+255 712 345 678"_s);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phone->setMaxLength(kPhoneMaxLength);
    // The pattern must match the whole text, so "+255 (712) 345-678" can be typed while a letter
    // is refused. The star lets the field be empty, and _saveName asks for nothing more. The edit
    // does not own its validator, hence m_phone as its parent.
    m_phone->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9+()\\- ]*"_s), m_phone));
    content->addWidget(m_phone);

    m_saveProfile = actionButton(u"accountSaveProfile"_s, u"account_save_profile_btn"_s, u"account_saving"_s,
                                 T::Icon::save, T::success, card);
    connect(m_saveProfile, &QPushButton::clicked, this, &SettingsAccountPage::_saveName);
    // Enter goes through click(), which does nothing on a disabled button, so it cannot start a
    // second save while one is running.
    connect(m_name, &QLineEdit::returnPressed, m_saveProfile, &QPushButton::click);
    content->addWidget(m_saveProfile);
    return card;
}

QWidget* SettingsAccountPage::buildPasswordCard(QWidget* parent) {
    QVBoxLayout* content = nullptr;
    QWidget* card = sectionCard(u"accountPasswordCard"_s, u"account_change_password_header"_s, T::Icon::lock,
                                T::indigo, parent, content);

    // A password field with its eye button, which flips whether the text shows in clear.
    const auto passwordField = [this](const QString& name, const QString& eyeName, const QString& labelKey,
                                      QWidget* holder) {
        QLineEdit* edit = field(name, labelKey, T::Icon::lock, holder);
        edit->setEchoMode(QLineEdit::Password);
        auto* eye = new QToolButton(edit);
        eye->setObjectName(eyeName);
        eye->setCursor(Qt::PointingHandCursor);
        eye->setFont(IconFont::font(18));
        eye->setText(IconFont::glyph(T::Icon::eye));
        eye->setAccessibleName(tr_(u"account_show_password"));
        eye->setToolTip(eye->accessibleName());
        eye->setStyleSheet(
            u"QToolButton { color: %1; background: transparent; border: none; }"_s.arg(T::css(T::muted)));
        // The layout is placed on the line edit itself, so the eye sits over the field at its
        // trailing end and not beside it.
        auto* row = new QHBoxLayout(edit);
        row->setContentsMargins(6, 0, 6, 0);
        row->addStretch(1);
        row->addWidget(eye);
        // Keeps the last 28 pixels on the right free of text, which would otherwise run beneath a
        // button lying there.
        edit->setTextMargins(0, 0, 28, 0);
        connect(eye, &QToolButton::clicked, this, [edit, eye] {
            // Holds the state after the click, not before it. A masked field gives true: the text
            // turns readable, the glyph becomes the struck-out eye and the name offers to hide it
            // again.
            const bool shown = edit->echoMode() == QLineEdit::Password;
            edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
            eye->setText(IconFont::glyph(shown ? T::Icon::eyeSlash : T::Icon::eye));
            eye->setAccessibleName(
                LangService::t(shown ? u"account_hide_password"_s : u"account_show_password"_s));
            eye->setToolTip(eye->accessibleName());
        });
        return edit;
    };

    content->addWidget(caption(u"account_current_password_label"_s, card));
    m_current = passwordField(u"accountCurrentPassword"_s, u"accountShowCurrent"_s,
                              u"account_current_password_label"_s, card);
    content->addWidget(m_current);

    m_verify = actionButton(u"accountVerify"_s, u"account_verify_btn"_s, u"account_checking"_s,
                            T::Icon::sealCheck, T::indigo, card);
    connect(m_verify, &QPushButton::clicked, this, &SettingsAccountPage::_verifyPassword);
    connect(m_current, &QLineEdit::returnPressed, m_verify, &QPushButton::click);
    content->addWidget(m_verify);

    // Stands in the same column as the verify button, and applyVerified shows one of the two at a
    // time. Its reset button is the user's way back to an unconfirmed state.
    m_verifiedBadge = new QWidget(card);
    m_verifiedBadge->setObjectName(u"accountVerifiedBadge"_s);
    m_verifiedBadge->setAttribute(Qt::WA_StyledBackground);
    m_verifiedBadge->setStyleSheet(
        u"QWidget#accountVerifiedBadge { background: %1; border-radius: 12px; }"_s.arg(
            T::css(T::tint(T::success))));
    auto* badgeRow = new QHBoxLayout(m_verifiedBadge);
    badgeRow->setContentsMargins(12, 10, 12, 10);
    QLabel* tick = text(IconFont::glyph(T::Icon::check), 18, T::success, false, m_verifiedBadge);
    tick->setFont(IconFont::font(18));
    badgeRow->addWidget(tick);
    badgeRow->addWidget(text(tr_(u"account_verified_badge"), 13, T::success, true, m_verifiedBadge), 1);
    auto* reset = new QPushButton(tr_(u"account_reset"), m_verifiedBadge);
    reset->setObjectName(u"accountReset"_s);
    reset->setCursor(Qt::PointingHandCursor);
    reset->setFlat(true);
    reset->setStyleSheet(u"QPushButton { color: %1; background: transparent; border: none;"
                         " text-decoration: underline; font-weight: 600; }"_s.arg(T::css(T::success)));
    connect(reset, &QPushButton::clicked, this, &SettingsAccountPage::resetVerification);
    badgeRow->addWidget(reset);
    content->addWidget(m_verifiedBadge);

    m_passwordForm = new QWidget(card);
    m_passwordForm->setObjectName(u"accountPasswordForm"_s);
    auto* form = new QVBoxLayout(m_passwordForm);
    form->setContentsMargins(0, 6, 0, 0);
    form->setSpacing(10);
    form->addWidget(caption(u"account_new_password_label"_s, m_passwordForm));
    m_new = passwordField(u"accountNewPassword"_s, u"accountShowNew"_s, u"account_new_password_label"_s,
                          m_passwordForm);
    form->addWidget(m_new);
    m_newError = fieldMessage(u"accountNewPasswordError"_s, m_passwordForm);
    form->addWidget(m_newError);
    form->addWidget(caption(u"account_confirm_password_label"_s, m_passwordForm));
    m_confirm = passwordField(u"accountConfirmPassword"_s, u"accountShowConfirm"_s,
                              u"account_confirm_password_label"_s, m_passwordForm);
    form->addWidget(m_confirm);
    m_confirmError = fieldMessage(u"accountConfirmPasswordError"_s, m_passwordForm);
    form->addWidget(m_confirmError);
    m_updatePassword = actionButton(u"accountUpdatePassword"_s, u"account_update_password_btn"_s,
                                    u"account_saving"_s, T::Icon::save, T::indigo, m_passwordForm);
    connect(m_updatePassword, &QPushButton::clicked, this, &SettingsAccountPage::_savePassword);
    connect(m_confirm, &QLineEdit::returnPressed, m_updatePassword, &QPushButton::click);
    form->addWidget(m_updatePassword);
    // Live checking starts with the first attempt to save, when _savePassword raises
    // m_passwordChecked, so nobody is told off while typing for the first time. Both fields
    // trigger the full check because the confirmation depends on both texts.
    for (QLineEdit* edit : {m_new, m_confirm}) {
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (m_passwordChecked)
                validatePasswordForm();
        });
    }
    m_formOpacity = new QGraphicsOpacityEffect(m_passwordForm);
    // Starts at the dimmed value so that applyVerified, called from the constructor with nothing
    // confirmed, finds the target already reached and plays no fade.
    m_formOpacity->setOpacity(T::dimmedOpacity);
    m_passwordForm->setGraphicsEffect(m_formOpacity);
    content->addWidget(m_passwordForm);
    return card;
}

QWidget* SettingsAccountPage::buildDangerCard(QWidget* parent) {
    QVBoxLayout* content = nullptr;
    QWidget* card = sectionCard(u"accountDangerCard"_s, u"account_danger_zone_header"_s, T::Icon::warning,
                                T::failure, parent, content);
    // Builds a full-width button whose icon, title, subtitle and chevron are labels laid inside
    // it. They pass mouse events on, so the whole tile reacts as one control.
    const auto dangerTile = [card](const QString& name, char32_t icon, const QString& titleKey,
                                   const QString& subtitleKey) {
        auto* tile = new QPushButton(card);
        tile->setObjectName(name);
        tile->setCursor(Qt::PointingHandCursor);
        tile->setFlat(true);
        tile->setMinimumHeight(60);
        // The button has no text of its own, only child labels, so a screen reader needs the name
        // and description given here.
        tile->setAccessibleName(LangService::t(titleKey));
        tile->setAccessibleDescription(LangService::t(subtitleKey));
        tile->setStyleSheet(
            u"QPushButton { background: transparent; border: none; }"
            " QPushButton:hover, QPushButton:focus { background: %1; border-radius: 10px; }"_s.arg(
                T::css(T::tint(T::failure))));
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(4, 6, 4, 6);
        row->setSpacing(12);
        row->addWidget(iconBox(icon, T::failure, tile));
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        lines->addWidget(text(LangService::t(titleKey), 14, T::failure, true, tile));
        lines->addWidget(text(LangService::t(subtitleKey), 12, T::muted, false, tile));
        row->addLayout(lines, 1);
        QLabel* chevron =
            text(IconFont::glyph(card->isRightToLeft() ? T::Icon::chevronRtl : T::Icon::chevron), 16,
                 T::muted, false, tile);
        chevron->setFont(IconFont::font(16));
        row->addWidget(chevron);
        return tile;
    };
    m_signOut = dangerTile(u"accountSignOut"_s, T::Icon::signOut, u"account_sign_out_title"_s,
                           u"account_sign_out_sub"_s);
    // There is no busy text on a tile; signOut keeps out a second run with its own flag and by
    // disabling the tile.
    connect(m_signOut, &QPushButton::clicked, this, [this] {
        runGuarded(
            this, [this] { return signOut(); }, roseErrors());
    });
    content->addWidget(m_signOut);
    auto* divider = new QFrame(card);
    divider->setFixedHeight(1);
    divider->setStyleSheet(u"background: %1;"_s.arg(T::css(T::line)));
    content->addWidget(divider);
    m_delete =
        dangerTile(u"accountDelete"_s, T::Icon::trash, u"account_delete_title"_s, u"account_delete_sub"_s);
    connect(m_delete, &QPushButton::clicked, this, [this] {
        runGuarded(
            this, [this] { return _confirmDelete(); }, roseErrors());
    });
    content->addWidget(m_delete);
    return card;
}

void SettingsAccountPage::_snack(const QString& message, QRgb colour) {
    SnackBar::showStyled(this, message, QColor::fromRgba(colour), QColor::fromRgba(T::onAccent),
                         T::snackRadius);
}

// Makes the error callback shared by the actions. It holds a guarded pointer because a failure can
// arrive after the page is gone, and then it is dropped without a message.
std::function<void(const QString&)> SettingsAccountPage::roseErrors() {
    return [self = QPointer(this)](const QString& message) {
        if (self)
            self->_snack(message, T::failure);
    };
}

// Starts a profile read, at construction and again on each retry.
void SettingsAccountPage::_load() {
    // The token marks this read as the newest. Both the reader and the error callback compare it
    // before touching the page, so a late answer to an older read cannot overwrite a newer one.
    const LoadGeneration::Token token = m_loads.next();
    m_body->setCurrentIndex(kLoadingIndex);
    runGuarded(
        this, [this, token] { return readProfile(token); },
        [self = QPointer(this), token](const QString& message) {
            // A failed read leaves a way on: the failure's text and a retry.
            if (!self || !self->m_loads.isCurrent(token))
                return;
            self->m_error->setMessage(message);
            self->m_body->setCurrentIndex(kErrorIndex);
        });
}

// Fills the fields and shows the content pane. A missing profile is not an error here: name and
// phone become empty and the page still opens. Only an exception leads to the error pane, through
// the callback in _load.
QCoro::Task<void> SettingsAccountPage::readProfile(LoadGeneration::Token token) {
    // The page may be destroyed while the coroutine waits. After each wait this pointer has to be
    // tested first, before any member is read, which is why it stands ahead of m_loads in the
    // condition below.
    QPointer<SettingsAccountPage> self(this);
    const std::optional<QJsonObject> profile = co_await m_auth.getProfile();
    if (!self || !m_loads.isCurrent(token))
        co_return;
    // A key that is absent or not a string reads as an empty string, so an incomplete profile
    // needs no special case.
    m_name->setText(profile ? profile->value(u"name"_s).toString() : QString());
    m_phone->setText(profile ? profile->value(u"phone"_s).toString() : QString());
    const QString profileEmail = profile ? profile->value(u"email"_s).toString() : QString();
    // The profile's address comes first, then the one m_auth.getEmail() knows, then an empty
    // string. A profile without "email" therefore still shows an address when m_auth has one.
    m_email = !profileEmail.isEmpty() ? profileEmail : m_auth.getEmail().value_or(QString());
    m_emailLabel->setText(m_email);
    m_body->setCurrentIndex(kContentIndex);
}

// Checks the name before anything is sent; the phone may be empty. On a refusal the message and
// border stay until the typing handler or the next accepted save removes them.
void SettingsAccountPage::_saveName() {
    if (m_savingName)
        return;
    if (m_name->text().trimmed().isEmpty()) {
        showMessage(m_nameError, u"account_required"_s);
        markInvalid(m_name, true);
        return;
    }
    showMessage(m_nameError, {});
    markInvalid(m_name, false);
    // The field texts are read when the lambda runs and are passed on as copies. Only the member
    // function is a coroutine, not the lambda, so nothing that outlives a wait hangs on the
    // lambda's captures.
    runGuarded(
        this, [this] { return saveName(m_name->text(), m_phone->text()); }, roseErrors());
}

// The parameters are taken by value because the coroutine's frame must own them across the wait;
// edits made meanwhile do not change what is being saved.
QCoro::Task<void> SettingsAccountPage::saveName(QString name, QString phone) {
    QPointer<SettingsAccountPage> self(this);
    m_savingName = true;
    setBusy(m_saveProfile, true);
    // The exception is kept and rethrown later, so that the flag and the button are restored on
    // the failing path as well. The rethrow then reaches runGuarded, which hands the message to
    // roseErrors.
    std::exception_ptr failure;
    try {
        // Name and phone in one write; both are trimmed there.
        co_await m_auth.updateProfile(name, phone);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_savingName = false;
    setBusy(m_saveProfile, false);
    if (failure)
        std::rethrow_exception(failure);
    _snack(tr_(u"account_name_updated"), T::success);
}

void SettingsAccountPage::_verifyPassword() {
    if (m_checking || m_verified)
        return;
    // Blanks count as content here; they are sent trimmed and then refused.
    if (m_current->text().isEmpty()) {
        _snack(tr_(u"account_enter_current_password"), T::failure);
        return;
    }
    runGuarded(
        this, [this] { return verifyPassword(m_current->text().trimmed()); }, roseErrors());
}

// Settles whether the new-password form opens. Unlike the other requests it does not rethrow, so a
// lost connection and a wrong password end alike: m_verified is false and the user sees the
// incorrect-password message.
QCoro::Task<void> SettingsAccountPage::verifyPassword(QString password) {
    QPointer<SettingsAccountPage> self(this);
    m_checking = true;
    setBusy(m_verify, true);
    bool matches = false;
    try {
        // Checked for the session's own account; the session stays whatever the answer.
        matches = co_await m_auth.verifyPassword(password);
    } catch (...) {
        matches = false; // a failed request counts as a refusal
    }
    if (!self)
        co_return;
    m_checking = false;
    setBusy(m_verify, false);
    m_verified = matches;
    applyVerified();
    _snack(tr_(matches ? u"account_verified" : u"account_incorrect_password"),
           matches ? T::success : T::failure);
}

// Goes back to asking for the current password. Text already typed into the new-password fields is
// left alone.
void SettingsAccountPage::resetVerification() {
    m_verified = false;
    m_current->clear();
    applyVerified();
}

// Brings the password card into line with m_verified. It can be called repeatedly, since it sets
// each widget outright instead of toggling it.
void SettingsAccountPage::applyVerified() {
    m_current->setEnabled(!m_verified);
    m_verify->setVisible(!m_verified);
    m_verifiedBadge->setVisible(m_verified);
    // Disabling the container disables everything in it, including the update button, so Enter in
    // the confirmation field has no effect either while unverified.
    m_passwordForm->setEnabled(m_verified);
    // The lead icon of the current field turns teal once it is confirmed.
    const QList<QAction*> actions = m_current->actions();
    if (!actions.isEmpty())
        actions.first()->setIcon(
            IconFont::icon(T::Icon::lock, 18, QColor::fromRgba(m_verified ? T::success : T::muted)));
    const qreal target = m_verified ? 1.0 : T::dimmedOpacity;
    // Nothing to animate when the form already has the wanted opacity, as after a failed check
    // that leaves m_verified false.
    if (qFuzzyCompare(m_formOpacity->opacity(), target))
        return;
    // No start value is set, so the fade begins at the present opacity. The effect is the parent,
    // so the animation cannot outlive what it changes; otherwise it deletes itself when it stops.
    auto* fade = new QPropertyAnimation(m_formOpacity, "opacity", m_formOpacity);
    fade->setDuration(int(T::dimDuration.count()));
    fade->setEndValue(target);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Both rules are evaluated before the result is formed, so both messages can show at once. A rule
// answers with a translation key, and an empty key means there is no problem.
bool SettingsAccountPage::validatePasswordForm() {
    const QString newProblem = PasswordChangeRules::newPasswordProblem(m_new->text());
    const QString confirmProblem = PasswordChangeRules::confirmationProblem(m_new->text(), m_confirm->text());
    showMessage(m_newError, newProblem);
    markInvalid(m_new, !newProblem.isEmpty());
    showMessage(m_confirmError, confirmProblem);
    markInvalid(m_confirm, !confirmProblem.isEmpty());
    return newProblem.isEmpty() && confirmProblem.isEmpty();
}

void SettingsAccountPage::_savePassword() {
    if (m_savingPassword)
        return;
    // The disabled form normally keeps an unconfirmed user from getting here; this holds the same
    // rule for a call that arrives another way.
    if (!m_verified) {
        _snack(tr_(u"account_verify_first"), T::failure);
        return;
    }
    // From now on each edit of either field runs the rules again, so the messages follow the
    // corrections.
    m_passwordChecked = true;
    if (!validatePasswordForm())
        return;
    // What goes out is the result of sentPassword, not the raw field text, so any change to the
    // sent form belongs in the rules.
    runGuarded(
        this, [this] { return savePassword(PasswordChangeRules::sentPassword(m_new->text())); },
        roseErrors());
}

// On success the card returns to its starting state. On failure it stops at the rethrow, and the
// user can try again without retyping or confirming anew.
QCoro::Task<void> SettingsAccountPage::savePassword(QString password) {
    QPointer<SettingsAccountPage> self(this);
    m_savingPassword = true;
    setBusy(m_updatePassword, true);
    std::exception_ptr failure;
    try {
        co_await m_auth.updatePassword(password);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_savingPassword = false;
    setBusy(m_updatePassword, false);
    if (failure)
        std::rethrow_exception(failure); // fields and verification stay
    // A further change needs the current password again.
    m_passwordChecked = false;
    // The flag went down first on purpose: clearing a filled field emits textChanged, and with the
    // flag still up the rules would run on half-emptied fields.
    m_current->clear();
    m_new->clear();
    m_confirm->clear();
    // Only the button is locked during the wait, so the fields can be edited and a message may
    // have appeared since the check passed.
    showMessage(m_newError, {});
    showMessage(m_confirmError, {});
    markInvalid(m_new, false);
    markInvalid(m_confirm, false);
    m_verified = false;
    applyVerified();
    _snack(tr_(u"account_password_updated"), T::success);
}

// Ends the session and then leads to the sign-in route, unless something else has already moved
// the user away.
QCoro::Task<void> SettingsAccountPage::signOut() {
    if (m_signingOut)
        co_return;
    QPointer<SettingsAccountPage> self(this);
    // Taken before the wait: the session gate may replace the stack as soon as the session ends.
    QPointer<Navigator> nav = Navigator::of(this);
    m_signingOut = true;
    m_signOut->setEnabled(false);
    std::exception_ptr failure;
    try {
        co_await m_auth.signout();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return; // the gate has already shown the sign-in screen
    // Reached when the page outlived the request, so the tile is made usable again before a
    // failure is passed on.
    m_signingOut = false;
    m_signOut->setEnabled(true);
    if (failure)
        std::rethrow_exception(failure);
    // The page can still exist after the stack was replaced. It then has no route, and skipping
    // the call avoids opening the sign-in screen a second time.
    if (nav && nav->routeOf(this) != Navigator::kNoRoute)
        nav->replaceAllNamed(u"/Login"_s);
}

// Asks first, then sends the request. The session and the page stay as they are afterwards.
QCoro::Task<void> SettingsAccountPage::_confirmDelete() {
    if (m_requestingDeletion)
        co_return;
    QPointer<SettingsAccountPage> self(this);
    const bool confirmed =
        co_await Dialogs::confirm(this, tr_(u"account_delete_title"), tr_(u"account_delete_message"),
                                  tr_(u"account_delete"), tr_(u"account_cancel"));
    // The page may have been destroyed while the dialog was open. A refusal ends here too, and as
    // the flag and the tile have not been touched yet, there is nothing to restore.
    if (!self || !confirmed)
        co_return;
    m_requestingDeletion = true;
    m_delete->setEnabled(false);
    std::exception_ptr failure;
    try {
        // Confirmed to the user only once the request is kept.
        co_await m_auth.requestAccountDeletion();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_requestingDeletion = false;
    m_delete->setEnabled(true);
    if (failure)
        std::rethrow_exception(failure);
    // This runs after the request succeeded; T::failure is used here for its colour, the same one
    // the danger card wears.
    _snack(tr_(u"account_deletion_requested"), T::failure);
}
