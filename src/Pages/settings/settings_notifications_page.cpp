#include "Pages/settings/settings_notifications_page.h"

using namespace Qt::StringLiterals;

SettingsNotificationsPage::SettingsNotificationsPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"SettingsNotificationsPage"_s);
}
