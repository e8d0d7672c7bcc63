#pragma once

#include "platform/device/installation_contacts.h"

#include <QWidget>

// The privacy policy: a read-only document in fixed English, pushed by the legal menu and by the
// home dashboard's profile drawer (Navigator::of(from)->push(new PrivacyPolicyPage)). Its own back
// arrow pops it. The privacy contact and the maker's web address are the installation's.
class PrivacyPolicyPage : public QWidget {
    Q_OBJECT
public:
    explicit PrivacyPolicyPage(QWidget* parent = nullptr);
    explicit PrivacyPolicyPage(const InstallationContacts& contacts, QWidget* parent = nullptr);
};
