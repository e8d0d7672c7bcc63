#include "Pages/settings/settings_support_page.h"

using namespace Qt::StringLiterals;

SettingsSupportPage::SettingsSupportPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"SettingsSupportPage"_s);
}
