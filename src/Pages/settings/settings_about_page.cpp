#include "Pages/settings/settings_about_page.h"

using namespace Qt::StringLiterals;

SettingsAboutPage::SettingsAboutPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"SettingsAboutPage"_s);
}
