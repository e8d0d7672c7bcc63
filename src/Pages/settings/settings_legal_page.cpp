#include "Pages/settings/settings_legal_page.h"

using namespace Qt::StringLiterals;

SettingsLegalPage::SettingsLegalPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"SettingsLegalPage"_s);
}
