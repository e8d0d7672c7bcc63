#include "Pages/settings/settings_preferences_page.h"

using namespace Qt::StringLiterals;

SettingsPreferencesPage::SettingsPreferencesPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"SettingsPreferencesPage"_s);
}
