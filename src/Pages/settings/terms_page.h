#pragma once

#include "platform/device/clock.h"
#include "platform/device/installation_contacts.h"

#include <QWidget>

// The terms of use: pushed on the page stack without arguments. Every text comes from the
// language tables, filled with the product's, the company's and the installation's details; the
// year is the local clock's when the page is built.
class TermsPage : public QWidget {
    Q_OBJECT
public:
    explicit TermsPage(QWidget* parent = nullptr);
    explicit TermsPage(const InstallationContacts& contacts, Clock& clock = systemClock(),
                       QWidget* parent = nullptr);
};
