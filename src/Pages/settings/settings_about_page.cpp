/*
 * Builds a settings page of three cards: a rating row, links to the social profiles, and a brand
 * block with the version, the team and a description. The rows' handlers capture the page and read
 * its stored contacts and link opener when they run, so both are members. The version line is
 * written twice: showVersion() fills it from the members' starting values during construction, and
 * _loadVersion() queues a read that may replace them and show them again. Both need m_versionLine
 * to exist first.
 */
#include "Pages/settings/settings_about_page.h"

#include "Pages/settings/settings_info_parts.h"
#include "platform/device/package_info.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/theme_palette.h"
#include "services/lang_service.h"

#include <QCoreApplication>
#include <QFrame>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace Hue = ThemePalette::Hue;
namespace Parts = SettingsInfoParts;

namespace {

// Makes the label but does not place it; the caller adds it to a layout. The object name is
// optional: the team's names and roles go without one.
PlainLabel* centred(const QString& text, const QString& style, QWidget* parent, const QString& name = {}) {
    auto* label = new PlainLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    label->setStyleSheet(style);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

} // namespace

// Delegates with the installation's contacts and a default link opener, so both constructors build
// the same page.
SettingsAboutPage::SettingsAboutPage(QWidget* parent)
    : SettingsAboutPage(InstallationContacts::load(), LinkOpener(), parent) {}

// The arguments are moved into members because the row handlers use them long after construction.
// From here on the body has to read m_contacts, as the parameter has been moved from.
SettingsAboutPage::SettingsAboutPage(InstallationContacts contacts, LinkOpener links, QWidget* parent)
    : QWidget(parent)
    , m_contacts(std::move(contacts))
    , m_links(std::move(links)) {
    setObjectName(u"SettingsAboutPage"_s);
    QVBoxLayout* column = Parts::buildPage(this, LangService::t(u"appbar_about"_s), u"aboutBack"_s);

    QVBoxLayout* info = Parts::addCard(column, u"aboutInfoCard"_s);
    Parts::addCardHeader(info, LangService::t(u"about_app_info_header"_s), Parts::Icon::info, Hue::teal600);
    // The address is parsed when the handler runs, not when the row is built. StrictMode does not
    // repair mistakes as QUrl's default tolerant mode does, so a malformed address gives an
    // invalid QUrl.
    Parts::addArrowRow(info, u"aboutRate"_s, Hue::amber100, Hue::amber600, Parts::Icon::star,
                       LangService::t(u"about_rate_title"_s), LangService::t(u"about_rate_sub"_s),
                       [this] { m_links.open(QUrl(m_contacts.storeListing, QUrl::StrictMode)); });

    QVBoxLayout* follow = Parts::addCard(column, u"aboutFollowCard"_s);
    Parts::addCardHeader(follow, LangService::t(u"about_follow_header"_s), Parts::Icon::users,
                         Hue::indigo500);
    // This row and the next show the same handle as their subtitle but open different profiles.
    Parts::addArrowRow(follow, u"aboutTwitter"_s, Hue::slate100, Hue::slate900, Parts::Icon::twitter,
                       LangService::t(u"about_twitter_title"_s), m_contacts.socialHandle,
                       [this] { m_links.open(QUrl(m_contacts.twitterProfile, QUrl::StrictMode)); });
    Parts::addDivider(follow);
    Parts::addArrowRow(follow, u"aboutInstagram"_s, Hue::rose100, Hue::rose600, Parts::Icon::instagram,
                       LangService::t(u"about_instagram_title"_s), m_contacts.socialHandle,
                       [this] { m_links.open(QUrl(m_contacts.instagramProfile, QUrl::StrictMode)); });

    QVBoxLayout* brand = Parts::addCard(column, u"aboutBrandCard"_s);
    // The labels need a widget as parent, and brand is only a layout, so the card is taken from
    // it.
    QWidget* card = brand->parentWidget();
    brand->setSpacing(8);
    // The product's name is its wordmark, the same in every language.
    brand->addWidget(
        centred(u"Quenvar Tallyrow"_s,
                u"color: %1; font-size: 26px; font-weight: 900;"_s.arg(Parts::css(Hue::slate900)), card,
                u"aboutWordmark"_s));
    m_versionLine =
        centred({}, u"color: %1; font-size: 13px;"_s.arg(Parts::css(Hue::slate500)), card, u"aboutVersion"_s);
    brand->addWidget(m_versionLine);
    brand->addWidget(centred(LangService::t(u"about_developed_by"_s, {{u"brand"_s, u"Quenvar"_s}}),
                             u"color: %1; font-size: 13px; font-weight: 600;"_s.arg(Parts::css(Hue::teal700)),
                             card, u"aboutDevelopedBy"_s));
    Parts::addDivider(brand);
    brand->addWidget(centred(LangService::t(u"about_founders_header"_s),
                             u"color: %1; font-size: 11px; font-weight: 700; letter-spacing: 2px;"_s.arg(
                                 Parts::css(Hue::slate400)),
                             card, u"aboutTeamHeader"_s));
    // The names are the installation's and shown as they stand, while the roles are translated.
    // Pairing them keeps each role directly under its name, and one more entry here adds a person
    // without touching the loop.
    const std::pair<QString, QString> team[]{
        {m_contacts.teamLead, LangService::t(u"about_role_founder_lead"_s)},
        {m_contacts.teamDeveloper, LangService::t(u"about_role_founder_dev"_s)},
    };
    for (const auto& [name, role] : team) {
        brand->addWidget(centred(
            name, u"color: %1; font-size: 14px; font-weight: 700;"_s.arg(Parts::css(Hue::slate900)), card));
        brand->addWidget(
            centred(role, u"color: %1; font-size: 12px;"_s.arg(Parts::css(Hue::slate500)), card));
    }
    brand->addSpacing(6);
    brand->addWidget(centred(LangService::t(u"about_description"_s),
                             u"color: %1; font-size: 12px;"_s.arg(Parts::css(Hue::slate500)), card,
                             u"aboutDescription"_s));
    // Takes the spare height, so the cards keep their place at the top of a tall window.
    column->addStretch(1);

    // Called directly so that the line is not blank until the queued read runs.
    showVersion();
    _loadVersion();
}

void SettingsAboutPage::_loadVersion() {
    // Read after the page is up, as the package information arrives later; a page closed before
    // then takes nothing (the timer dies with it).
    QTimer::singleShot(0, this, [this] {
        // Trimming comes before the empty check, so a version of blanks counts as none and " 1.4.0
        // " is stored as "1.4.0".
        const QString version = QCoreApplication::applicationVersion().trimmed();
        const QString build = PackageInfo::buildNumber().trimmed();
        // Without a version there is nothing to show but the dash.
        if (version.isEmpty())
            return;
        m_version = version;
        // The build number is replaced only when there is one: with version "1.4.0" and no build,
        // the version changes and m_buildNumber keeps its earlier value. The reverse does not
        // hold, as a build without a version is dropped by the return above.
        if (!build.isEmpty())
            m_buildNumber = build;
        showVersion();
    });
}

// Rebuilds the whole line from the two members, so it can be called again after either changes.
// The translated text has named places for both values, which lets each language order them its
// own way.
void SettingsAboutPage::showVersion() {
    // The figures follow the shown language's digits, as every figure on screen does.
    const QLocale figures = LangService::locale();
    m_versionLine->setText(LangService::t(u"about_version_build"_s,
                                          {{u"version"_s, LangService::withDigitsOf(m_version, figures)},
                                           {u"build"_s, LangService::withDigitsOf(m_buildNumber, figures)}}));
}
