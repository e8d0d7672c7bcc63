#pragma once

#include <QString>

class Configuration;

// The installation's contact details that the help, about and legal pages show and open: each
// one a `.env` value, with the shipped product's own details as defaults.
struct InstallationContacts {
    QString supportEmail = QStringLiteral("support@quenvar.com");
    // The support number as shown: country code after a plus sign, groups apart.
    QString supportPhone = QStringLiteral("+255 712 345 678");
    // The chat service's click-to-chat address, without a trailing "/".
    QString chatBase = QStringLiteral("https://wa.me");
    QString website = QStringLiteral("https://quenvar.com");
    QString storeListing =
        QStringLiteral("https://play.google.com/store/apps/details?id=com.quenvar.tallyrow");
    QString twitterProfile = QStringLiteral("https://x.com/quenvar");
    QString instagramProfile = QStringLiteral("https://www.instagram.com/quenvar");
    // The account handle on both social services.
    QString socialHandle = QStringLiteral("@quenvar");
    QString teamLead = QStringLiteral("Neema Mushi");
    QString teamDeveloper = QStringLiteral("Arjun Rao");
    QString privacyEmail = QStringLiteral("privacy@quenvar.com");
    QString legalEmail = QStringLiteral("legal@quenvar.com");

    // The values `config` sets, the defaults for the rest. A blank value counts as unset.
    static InstallationContacts from(const Configuration& config);
    // The installation's values; the defaults alone when `.env` cannot be read.
    static InstallationContacts load();

    // The support number as digits only, country code first: the form the chat link takes.
    QString supportPhoneDigits() const;
};
