/*
 * Shows the user's name and address above grouped tiles that each open a settings page. Widgets
 * are built without their translated texts; building the tiles fills m_texts with small functions,
 * and retranslate() runs them all, at the end of construction and after every language change. The
 * profile is read asynchronously and its result goes through retranslate() too, so that method is
 * the one place where the header's texts are set. _go() pushes a page and reads the profile again
 * once that page has left.
 */
#include "Pages/settings/settings_page.h"

#include "Pages/settings/settings_about_page.h"
#include "Pages/settings/settings_account_page.h"
#include "Pages/settings/settings_hub_theme.h"
#include "Pages/settings/settings_legal_page.h"
#include "Pages/settings/settings_notifications_page.h"
#include "Pages/settings/settings_preferences_page.h"
#include "Pages/settings/settings_security_page.h"
#include "Pages/settings/settings_support_page.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <memory>

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = SettingsHubTheme;

namespace {

// Gives every page class a function of the same plain type, so a tile can store its address. The
// page is created without a parent and only on a click; _go() then hands it to the navigator or
// deletes it.
template <class Page>
QWidget* make() {
    return new Page;
}

// The corner radius is a quarter of the box: a 40-pixel tile box gets 10.
QLabel* iconLabel(char32_t icon, int size, QRgb colour, QRgb background, int box, QWidget* parent) {
    auto* label = new QLabel(IconFont::glyph(icon), parent);
    label->setFont(IconFont::font(size));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(box, box);
    label->setStyleSheet(u"color: %1; background: %2; border-radius: %3px;"_s.arg(
        T::css(colour), T::css(background), QString::number(box / 4)));
    // Lets clicks and hovering reach the button beneath; otherwise the icon would be a dead spot
    // in its tile.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The label starts empty, and its text is set from retranslate(). Like the icon, it lets the mouse
// through to the row it lies on.
QLabel* textLabel(int pixelSize, QRgb colour, bool bold, QWidget* parent) {
    auto* label = new PlainLabel(parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(u"color: %1; background: transparent;"_s.arg(T::css(colour)));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

// Titles and subtitles are language keys, so the tiles can be retranslated in place. The title
// keys also become part of object names, and the group's key part of a style sheet selector, so
// they must stay valid identifiers.
QList<SettingsPage::Group> SettingsPage::_groups() {
    namespace Hue = ThemePalette::Hue;
    return {
        {u"settings_group_account_security"_s,
         {{u"settings_account_title"_s, u"settings_account_sub"_s, T::Icon::userGear, Hue::teal600,
           &make<SettingsAccountPage>},
          {u"settings_security_title"_s, u"settings_security_sub"_s, T::Icon::lock, Hue::indigo500,
           &make<SettingsSecurityPage>}}},
        {u"settings_group_personalisation"_s,
         {{u"settings_preferences_title"_s, u"settings_preferences_sub"_s, T::Icon::sliders, Hue::violet500,
           &make<SettingsPreferencesPage>},
          {u"settings_notifications_title"_s, u"settings_notifications_sub"_s, T::Icon::bell, Hue::amber500,
           &make<SettingsNotificationsPage>}}},
        {u"settings_group_help_info"_s,
         {{u"settings_support_title"_s, u"settings_support_sub"_s, T::Icon::question, Hue::sky500,
           &make<SettingsSupportPage>},
          {u"settings_about_title"_s, u"settings_about_sub"_s, T::Icon::info, Hue::emerald500,
           &make<SettingsAboutPage>},
          {u"settings_legal_title"_s, u"settings_legal_sub"_s, T::Icon::gavel, Hue::slate600,
           &make<SettingsLegalPage>}}},
    };
}

SettingsPage::SettingsPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"SettingsPage"_s);
    // Set before the children exist, so each lays out its text in the page's direction from the start.
    setLayoutDirection(LangService::direction(LangService::currentLanguage()));
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor::fromRgba(T::page));
    setPalette(ground);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"settingsScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    body->setAutoFillBackground(true);
    // The scrolled body fills its own background, so it gets the same palette as the page to show
    // no seam.
    body->setPalette(ground);
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(16, 16, 16, 24);
    list->setSpacing(18);
    for (const Group& group : _groups())
        list->addWidget(buildGroup(group));
    list->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    // Fills in the first texts. It needs the header's widgets and the functions collected in
    // m_texts, so it must follow buildHeader() and every buildGroup().
    retranslate();
    // A language chosen on a page above this one shows here too on the way back.
    connect(&LangService::langNotifier(), &LangNotifier::changed, this, &SettingsPage::retranslate);
    // Started last because the read ends in retranslate(), which touches the widgets built above.
    _loadUser();
}

QWidget* SettingsPage::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(u"settingsHeader"_s);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(u"QWidget#settingsHeader { background: %1; }"_s.arg(T::css(T::header)));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(12, 12, 16, 20);
    column->setSpacing(14);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    // The shared back control; Esc and Alt+Left go back through the navigator as well.
    m_back = Navigator::createBackButton(this);
    m_back->setParent(header);
    m_back->setObjectName(u"settingsBack"_s);
    // The glyph is drawn as text in place of Qt's arrow. It is set in retranslate(), since it
    // depends on the page's direction.
    m_back->setArrowType(Qt::NoArrow);
    m_back->setFont(IconFont::font(22));
    m_back->setStyleSheet(
        u"QToolButton { color: %1; background: transparent; border: none; padding: 4px; }"_s.arg(
            T::css(T::headerText)));
    top->addWidget(m_back);
    m_title = textLabel(22, T::headerText, true, header);
    m_title->setObjectName(u"settingsTitle"_s);
    top->addWidget(m_title, 1);
    column->addLayout(top);

    auto* who = new QHBoxLayout;
    who->setContentsMargins(8, 0, 0, 0);
    who->setSpacing(12);
    auto* avatar = iconLabel(T::Icon::user, 28, T::headerText, T::headerChip, 56, header);
    // A later declaration wins in a style sheet, so this replaces the radius of 56 / 4 = 14 from
    // iconLabel(). With 28, half the side, the avatar becomes a circle.
    avatar->setStyleSheet(avatar->styleSheet() + u" border-radius: 28px;"_s);
    who->addWidget(avatar);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_nameLabel = textLabel(18, T::headerText, true, header);
    m_nameLabel->setObjectName(u"settingsName"_s);
    m_nameLabel->setWordWrap(true);
    lines->addWidget(m_nameLabel);
    m_emailLabel = textLabel(13, T::headerMuted, false, header);
    m_emailLabel->setObjectName(u"settingsEmail"_s);
    m_emailLabel->setWordWrap(true);
    lines->addWidget(m_emailLabel);
    who->addLayout(lines, 1);
    m_edit = new QPushButton(header);
    m_edit->setObjectName(u"settingsEditButton"_s);
    m_edit->setCursor(Qt::PointingHandCursor);
    m_edit->setStyleSheet(
        u"QPushButton { color: %1; background: %2; border: none; border-radius: 14px;"
        " padding: 6px 14px; font-weight: 600; }"_s.arg(T::css(T::headerText), T::css(T::headerChip)));
    connect(m_edit, &QPushButton::clicked, this, [this] { _go(new SettingsAccountPage); });
    who->addWidget(m_edit, 0, Qt::AlignVCenter);
    column->addLayout(who);
    return header;
}

QWidget* SettingsPage::buildGroup(const Group& group) {
    auto* section = new QWidget(this);
    section->setObjectName(u"settingsGroup_"_s + group.titleKey);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel* title = textLabel(12, T::groupTitle, true, section);
    title->setObjectName(u"settingsGroupTitle_"_s + group.titleKey);
    title->setContentsMargins(4, 0, 4, 0);
    // The key is copied because the group is gone once the constructor's loop ends. The label is a
    // child of this page, so its pointer holds as long as m_texts does.
    m_texts << [title, key = group.titleKey] { title->setText(LangService::t(key).toUpper()); };
    column->addWidget(title);

    auto* card = new QWidget(section);
    card->setObjectName(u"settingsCard_"_s + group.titleKey);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(u"QWidget#settingsCard_%1 { background: %2; border-radius: %3px; }"_s.arg(
        group.titleKey, T::css(T::card), QString::number(T::cardRadius)));
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(0);
    for (qsizetype i = 0; i < group.tiles.size(); ++i) {
        // The last tile gets no divider: a group of three tiles has two, a group of two has one.
        const bool isLast = i + 1 == group.tiles.size();
        rows->addWidget(_buildTile(group.tiles[i], isLast, card));
        if (!isLast) {
            // Indented to start under the texts.
            auto* divider = new QFrame(card);
            divider->setFixedHeight(1);
            divider->setStyleSheet(u"background: %1;"_s.arg(T::css(T::line)));
            auto* indent = new QHBoxLayout;
            // The row's left margin, the icon box and the gap after it: 16 + 40 + 14 = 70 pixels.
            // The 16 and the 14 repeat the margin and spacing in _buildTile(), so change them
            // together.
            indent->setContentsMargins(16 + T::iconBox + 14, 0, 0, 0);
            indent->addWidget(divider);
            rows->addLayout(indent);
        }
    }
    column->addWidget(card);
    return section;
}

QPushButton* SettingsPage::_buildTile(const Tile& tile, bool isLast, QWidget* parent) {
    Q_UNUSED(isLast) // the divider is the group's
    auto* row = new QPushButton(parent);
    row->setObjectName(u"settingsTile_"_s + tile.titleKey);
    row->setCursor(Qt::PointingHandCursor);
    row->setFlat(true);
    // QPushButton takes its size hint from its own text and icon, which are empty here, and not
    // from the layout inside it. The minimum makes the room: 64 less two margins of 10 leaves 44,
    // enough for the 40-pixel icon box.
    row->setMinimumHeight(64);
    row->setStyleSheet(u"QPushButton { background: transparent; border: none; text-align: left; }"
                       " QPushButton:hover { background: %1; } QPushButton:focus { background: %1; }"_s.arg(
                           T::css(T::field)));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 10, 16, 10);
    line->setSpacing(14);
    line->addWidget(iconLabel(tile.icon, 20, tile.colour, T::tint(tile.colour), T::iconBox, row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = textLabel(15, T::text, true, row);
    QLabel* subtitle = textLabel(12, T::muted, false, row);
    subtitle->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    QLabel* chevron = textLabel(16, T::muted, false, row);
    chevron->setFont(IconFont::font(16));
    line->addWidget(chevron);
    // The tile is captured by value, as the list it came from is temporary. The chevron's
    // direction is asked of the row at each run, so it follows a change between left-to-right and
    // right-to-left languages.
    m_texts << [row, title, subtitle, chevron, tile] {
        title->setText(LangService::t(tile.titleKey));
        subtitle->setText(LangService::t(tile.subtitleKey));
        row->setAccessibleName(title->text());
        row->setAccessibleDescription(subtitle->text());
        chevron->setText(IconFont::glyph(row->isRightToLeft() ? T::Icon::chevronRtl : T::Icon::chevron));
    };
    // Each click builds a new page, so nothing typed on an earlier visit is carried over.
    connect(row, &QPushButton::clicked, this, [this, open = tile.open] { _go(open()); });
    return row;
}

void SettingsPage::retranslate() {
    // Comes first: child widgets inherit the direction, and the arrow, the alignment and the
    // chevrons below are chosen from it.
    setLayoutDirection(LangService::direction(LangService::currentLanguage()));
    m_back->setText(IconFont::glyph(isRightToLeft() ? T::Icon::backRtl : T::Icon::back));
    m_back->setAccessibleName(LangService::t(u"settings_back"_s));
    m_back->setToolTip(m_back->accessibleName());
    m_title->setText(LangService::t(u"settings_page_title"_s));
    m_edit->setText(LangService::t(u"settings_edit_btn"_s));
    m_edit->setAccessibleName(m_edit->text());
    // A name or address in Latin letters still starts at the page's reading edge.
    const Qt::Alignment start =
        Qt::AlignAbsolute | Qt::AlignVCenter | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft);
    m_nameLabel->setAlignment(start);
    m_emailLabel->setAlignment(start);
    // An empty m_name shows the loading text, which is what the header displays until a name has
    // been read.
    m_nameLabel->setText(m_name.isEmpty() ? LangService::t(u"settings_loading"_s) : m_name);
    m_emailLabel->setText(m_email);
    // Hidden while empty, so the layout keeps no blank line under the name.
    m_emailLabel->setVisible(!m_email.isEmpty());
    for (const auto& apply : std::as_const(m_texts))
        apply();
}

// Every call takes a new token, which makes the results of earlier reads still under way outdated.
// This matters when the user returns from a page before the previous read has finished.
void SettingsPage::_loadUser() {
    const LoadGeneration::Token token = m_loads.next();
    runGuarded(
        this, [this, token] { return readProfile(token); },
        [](const QString& message) {
            // The header keeps what it showed; the tiles work as usual.
            qDebug().noquote() << u"⚠️ [SettingsPage] profile read failed: "_s + message;
        });
}

QCoro::Task<void> SettingsPage::readProfile(LoadGeneration::Token token) {
    // The page can be destroyed while the request is awaited, so a guarded pointer is kept in the
    // coroutine itself.
    QPointer<SettingsPage> self(this);
    const std::optional<QJsonObject> profile = co_await m_auth.getProfile();
    // The pointer is tested first because m_loads is a member and may not be touched once the page
    // is gone. An outdated result is dropped, so a slow old answer cannot overwrite a newer one.
    if (!self || !m_loads.isCurrent(token))
        co_return;
    m_name = profile ? profile->value(u"name"_s).toString() : QString();
    const QString profileEmail = profile ? profile->value(u"email"_s).toString() : QString();
    // The profile's address is preferred, then the one m_auth holds, then an empty string. A
    // profile without an "email" value reads as empty and takes the same fallback as no profile at
    // all.
    m_email = !profileEmail.isEmpty() ? profileEmail : m_auth.getEmail().value_or(QString());
    retranslate();
}

// Takes over the page it is given: without a navigator nobody else would own it, so it is deleted
// here.
void SettingsPage::_go(QWidget* page) {
    Navigator* nav = Navigator::of(this);
    if (!nav) {
        delete page;
        return;
    }
    const Navigator::RouteId id = nav->push(page);
    // No route was added, so there is no removal to wait for.
    if (id == Navigator::kNoRoute)
        return;
    // However the page leaves (its back control, Esc, a result), the header is read again.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        connect(nav, &Navigator::routeRemoved, this, [this, nav, id, connection](Navigator::RouteId gone) {
            // The signal reports every removed route, including pages opened from the pushed one;
            // only the route pushed here counts.
            if (gone != id)
                return;
            // One removal is enough, so the connection ends here and repeated visits do not pile
            // up handlers. The handle is shared because the lambda is created before connect()
            // returns it.
            QObject::disconnect(*connection);
            // If this page has left the stack as well, its header is no longer shown and the read
            // is skipped.
            if (nav->routeOf(this) != Navigator::kNoRoute)
                _loadUser();
        });
}
