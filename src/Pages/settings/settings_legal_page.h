#pragma once

#include "platform/device/installation_contacts.h"

#include <QWidget>

// The legal menu: pushed on the page stack without arguments. Its two rows push the privacy
// policy and the terms of use; a notice says where to write about one's data.
class SettingsLegalPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsLegalPage(QWidget* parent = nullptr);
    explicit SettingsLegalPage(InstallationContacts contacts, QWidget* parent = nullptr);

private:
    InstallationContacts m_contacts;
};
