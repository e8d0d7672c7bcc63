/*
 * Builds a page of two cards whose rows hand support addresses to the desktop. The constructor
 * lays out all rows once, and each row keeps a lambda that makes its URL from m_contacts only when
 * it is activated. SupportLinks assembles the mail and chat addresses, and _launch() or
 * _launchWhatsApp() passes the result to m_links.
 */
#include "Pages/settings/settings_support_page.h"

#include "Pages/settings/settings_info_parts.h"
#include "Pages/settings/support_links.h"
#include "platform/ui/theme_palette.h"
#include "services/lang_service.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace Hue = ThemePalette::Hue;
namespace Parts = SettingsInfoParts;

// Delegates to the constructor below with the installation's own contacts and a default link
// opener.
SettingsSupportPage::SettingsSupportPage(QWidget* parent)
    : SettingsSupportPage(InstallationContacts::load(), LinkOpener(), parent) {}

// Both arguments are kept as members because the row lambdas read them through `this` long after
// the constructor has returned.
SettingsSupportPage::SettingsSupportPage(InstallationContacts contacts, LinkOpener links, QWidget* parent)
    : QWidget(parent)
    , m_contacts(std::move(contacts))
    , m_links(std::move(links)) {
    setObjectName(u"SettingsSupportPage"_s);
    QVBoxLayout* column = Parts::buildPage(this, LangService::t(u"support_page_title"_s), u"supportBack"_s);

    QVBoxLayout* help = Parts::addCard(column, u"supportHelpCard"_s);
    Parts::addCardHeader(help, LangService::t(u"support_help_header"_s), Parts::Icon::question, Hue::teal600);
    // Strict parsing turns a malformed website into an invalid URL, where the default tolerant
    // mode would try to correct it.
    Parts::addArrowRow(help, u"supportHelpCenter"_s, Hue::teal100, Hue::teal700, Parts::Icon::book,
                       LangService::t(u"support_help_center_title"_s),
                       LangService::t(u"support_help_center_subtitle"_s),
                       [this] { _launch(QUrl(m_contacts.website, QUrl::StrictMode)); });
    Parts::addDivider(help);
    Parts::addArrowRow(help, u"supportContact"_s, Hue::indigo50, Hue::indigo500, Parts::Icon::envelope,
                       LangService::t(u"support_contact_title"_s), m_contacts.supportEmail,
                       [this] { _launch(SupportLinks::mail(m_contacts.supportEmail)); });
    Parts::addDivider(help);
    // The isolate marks U+2066 and U+2069 go into the visible label only; the link is built from
    // the plain supportPhone.
    Parts::addArrowRow(help, u"supportChat"_s, Hue::emerald100, Hue::emerald600, Parts::Icon::chat,
                       LangService::t(u"support_whatsapp_title"_s),
                       // Kept left to right, so the number reads the same in an Arabic page.
                       u"\u2066"_s + m_contacts.supportPhone + u"\u2069"_s, [this] { _launchWhatsApp(); });

    QVBoxLayout* feedback = Parts::addCard(column, u"supportFeedbackCard"_s);
    Parts::addCardHeader(feedback, LangService::t(u"support_feedback_header"_s), Parts::Icon::feedback,
                         Hue::amber500);
    Parts::addArrowRow(feedback, u"supportBug"_s, Hue::rose100, Hue::rose500, Parts::Icon::bug,
                       LangService::t(u"support_bug_title"_s), LangService::t(u"support_bug_subtitle"_s),
                       [this] {
                           // The subject is translated at the moment of the click and
                           // percent-encoded by mailWithSubject(), so a translation may contain
                           // spaces or "&".
                           _launch(SupportLinks::mailWithSubject(
                               m_contacts.supportEmail, LangService::t(u"support_bug_report_subject"_s)));
                       });
    Parts::addDivider(feedback);
    Parts::addArrowRow(
        feedback, u"supportFeature"_s, Hue::amber100, Hue::amber600, Parts::Icon::lightbulb,
        LangService::t(u"support_feature_title"_s), LangService::t(u"support_feature_subtitle"_s), [this] {
            _launch(SupportLinks::mailWithSubject(m_contacts.supportEmail,
                                                  LangService::t(u"support_feature_request_subject"_s)));
        });
    // Takes up the spare height, which keeps the cards together at the top of a tall window.
    column->addStretch(1);
}

void SettingsSupportPage::_launch(const QUrl& url) const {
    // A link outside the allow-list, or one the desktop cannot open, does nothing.
    m_links.open(url);
}

void SettingsSupportPage::_launchWhatsApp() const {
    // The desktop has one way to hand a link on (its default handler), so there is no second,
    // "external application" attempt to fall back to.
    m_links.open(SupportLinks::chat(m_contacts.chatBase, m_contacts.supportPhone));
}
