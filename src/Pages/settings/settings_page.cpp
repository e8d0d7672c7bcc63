#include "Pages/settings/settings_page.h"

using namespace Qt::StringLiterals;

SettingsPage::SettingsPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"SettingsPage"_s);
}
