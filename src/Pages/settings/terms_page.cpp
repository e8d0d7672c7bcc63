#include "Pages/settings/terms_page.h"

using namespace Qt::StringLiterals;

TermsPage::TermsPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"TermsPage"_s);
}
