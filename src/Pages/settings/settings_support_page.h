#pragma once

#include "platform/device/installation_contacts.h"
#include "platform/device/link_opener.h"

#include <QWidget>

// Support contacts: pushed on the page stack without arguments. The help centre, e-mail, chat and
// feedback rows open the installation's addresses through the link opener; a link it refuses or
// the desktop cannot open does nothing.
class SettingsSupportPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSupportPage(QWidget* parent = nullptr);
    SettingsSupportPage(InstallationContacts contacts, LinkOpener links, QWidget* parent = nullptr);

private:
    void _launch(const QUrl& url) const;
    void _launchWhatsApp() const;

    InstallationContacts m_contacts;
    LinkOpener m_links;
};
