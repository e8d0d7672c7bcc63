/*
 * Builds the contact details by laying configured values over the defaults that a new
 * InstallationContacts already holds. load() reads the configuration and passes it to from(),
 * which looks up one key per field through take() and then normalises the chat address.
 * supportPhoneDigits() works from whatever number resulted, default or configured.
 */
#include "platform/device/installation_contacts.h"

#include "platform/device/configuration.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// `value` comes in holding its default and is written only for a non-blank setting, so a missing
// key and a key with only spaces end alike.
void take(const Configuration& config, const QString& key, QString& value) {
    const QString configured = config.value(key).trimmed();
    if (!configured.isEmpty())
        value = configured;
}

} // namespace

InstallationContacts InstallationContacts::from(const Configuration& config) {
    InstallationContacts contacts;
    take(config, u"support_email"_s, contacts.supportEmail);
    take(config, u"support_phone"_s, contacts.supportPhone);
    take(config, u"chat_base"_s, contacts.chatBase);
    take(config, u"product_website"_s, contacts.website);
    take(config, u"store_listing"_s, contacts.storeListing);
    take(config, u"twitter_profile"_s, contacts.twitterProfile);
    take(config, u"instagram_profile"_s, contacts.instagramProfile);
    take(config, u"social_handle"_s, contacts.socialHandle);
    take(config, u"team_lead"_s, contacts.teamLead);
    take(config, u"team_developer"_s, contacts.teamDeveloper);
    take(config, u"privacy_email"_s, contacts.privacyEmail);
    take(config, u"legal_email"_s, contacts.legalEmail);
    // One form for the chat address, so every link built from it adds its own "/" once.
    while (contacts.chatBase.endsWith(u'/'))
        contacts.chatBase.chop(1);
    return contacts;
}

InstallationContacts InstallationContacts::load() {
    try {
        return from(Configuration::load());
    } catch (const std::exception&) {
        // No configuration to read: the shipped details stand.
        return {};
    }
}

QString InstallationContacts::supportPhoneDigits() const {
    QString digits;
    for (const QChar c : supportPhone) {
        // Only ASCII digits pass, so the plus sign, spaces and brackets drop out: "+1 (20) 3"
        // gives "1203".
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}
