#include "Home/home_stand_in.h"

#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

HomeStandIn::HomeStandIn(const QString& titleKey, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"homeStandIn_"_s + titleKey);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Navigator::createBackButton(this), 0, Qt::AlignLeading);
    column->addStretch();
    auto* title = new PlainLabel(LangService::t(titleKey), this);
    title->setObjectName(u"homeStandInTitle"_s);
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPixelSize(20);
    font.setBold(true);
    title->setFont(font);
    column->addWidget(title);
    auto* text = new PlainLabel(LangService::t(u"shell_coming_soon"_s), this);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addStretch();
}
