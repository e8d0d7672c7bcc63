#pragma once

#include "platform/device/installation_contacts.h"
#include "platform/device/link_opener.h"

#include <QWidget>

class QLabel;

// About the application: pushed on the page stack without arguments. The version line shows
// "—" until the package information has been read, and keeps it when none can be.
class SettingsAboutPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsAboutPage(QWidget* parent = nullptr);
    SettingsAboutPage(InstallationContacts contacts, LinkOpener links, QWidget* parent = nullptr);

    QString version() const { return m_version; }
    QString buildNumber() const { return m_buildNumber; }

private:
    void _loadVersion();
    void showVersion();

    InstallationContacts m_contacts;
    LinkOpener m_links;
    QString m_version = QStringLiteral("\u2014");
    QString m_buildNumber = QStringLiteral("\u2014");
    QLabel* m_versionLine = nullptr;
};
