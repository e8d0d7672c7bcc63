#include "Pages/settings/settings_security_page.h"

using namespace Qt::StringLiterals;

SettingsSecurityPage::SettingsSecurityPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"SettingsSecurityPage"_s);
}
