/*
 * Lays out one card with two document rows and a notice, using the shared page parts. The contacts
 * are loaded once, or passed in, and kept for the page's life; the notice shows the privacy
 * address from them and both document pages are built from the same contacts when their row is
 * clicked.
 */
#include "Pages/settings/settings_legal_page.h"

#include "Pages/settings/privacy_policy_page.h"
#include "Pages/settings/settings_info_parts.h"
#include "Pages/settings/terms_page.h"
#include "platform/ui/navigator.h"
#include "platform/ui/theme_palette.h"
#include "services/lang_service.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace Hue = ThemePalette::Hue;
namespace Parts = SettingsInfoParts;

SettingsLegalPage::SettingsLegalPage(QWidget* parent)
    : SettingsLegalPage(InstallationContacts::load(), parent) {}

SettingsLegalPage::SettingsLegalPage(InstallationContacts contacts, QWidget* parent)
    : QWidget(parent)
    , m_contacts(std::move(contacts)) {
    // Must come before buildPage(), which builds the page's background rule from this name.
    setObjectName(u"SettingsLegalPage"_s);
    QVBoxLayout* column = Parts::buildPage(this, LangService::t(u"appbar_legal"_s), u"legalBack"_s);

    QVBoxLayout* documents = Parts::addCard(column, u"legalDocumentsCard"_s);
    Parts::addCardHeader(documents, LangService::t(u"legal_documents_header"_s), Parts::Icon::gavel,
                         Hue::slate500);
    // Only the shown page pushes: a second click while this page is leaving does nothing.
    const auto pushFromHere = [this](auto make) {
        // The page to push is made only after this check, so a click that is turned down creates
        // no widget that would need deleting.
        Navigator* navigator = Navigator::of(this);
        if (navigator && navigator->routeOf(this) == navigator->currentId())
            navigator->push(make());
    };
    Parts::addArrowRow(
        documents, u"legalPrivacy"_s, Hue::teal100, Hue::teal700, Parts::Icon::shield,
        LangService::t(u"legal_privacy_title"_s), LangService::t(u"legal_privacy_sub"_s),
        [this, pushFromHere] { pushFromHere([this] { return new PrivacyPolicyPage(m_contacts); }); });
    Parts::addDivider(documents);
    Parts::addArrowRow(documents, u"legalTerms"_s, Hue::indigo50, Hue::indigo500, Parts::Icon::document,
                       LangService::t(u"legal_terms_title"_s), LangService::t(u"legal_terms_sub"_s),
                       [this, pushFromHere] { pushFromHere([this] { return new TermsPage(m_contacts); }); });
    documents->addSpacing(8);
    // Reads the address from the member because the constructor's parameter has already been moved
    // from.
    Parts::addNotice(documents, u"legalNotice"_s, Hue::indigo500, Hue::indigo700,
                     LangService::t(u"legal_data_rights_notice"_s, {{u"email"_s, m_contacts.privacyEmail}}));
    column->addStretch(1);
}
