#include "Pages/settings/settings_account_page.h"

using namespace Qt::StringLiterals;

SettingsAccountPage::SettingsAccountPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"SettingsAccountPage"_s);
}
