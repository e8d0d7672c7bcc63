#include "Pages/stock/dashboard/dashboard_suppliers.h"

#include "Pages/stock/common/palette.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/common/stock_placeholder.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "platform/ui/navigator.h"
#include "services/lang_service.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The navigator's own fade is shorter; this one takes the directory's 260 ms.
void fadeIn(QWidget* page) {
    // With animations off in either place the page gets no effect and simply shows at full
    // opacity.
    if (!Navigator::animationsEnabled() || !ShopMotion::enabled()) {
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(page);
    effect->setOpacity(0.0);
    page->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", page);
    animation->setDuration(int(DashboardTheme::suppliersFade.count()));
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    QPointer<QWidget> target = page;
    // The page is also the connection's context, so the handler is dropped with it. Clearing the
    // effect deletes it, and the page then paints directly again instead of through an offscreen
    // picture.
    QObject::connect(animation, &QAbstractAnimation::finished, page, [target] {
        if (target) {
            target->setGraphicsEffect(nullptr);
        }
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

QWidget* DashboardSuppliers::makePage() {
    auto* page = new QWidget;
    page->setObjectName(u"dashboardSuppliersPage"_s);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 8, 0);
    bar->addWidget(Navigator::createBackButton(page));
    bar->addStretch(1);
    column->addLayout(bar);
    column->addWidget(new StockPlaceholder(LangService::t(u"stock_suppliers"_s),
                                           DashboardTheme::Icon::storefront, Palette::light(), page),
                      1);
    // The page fills its own background, in the light palette like the placeholder on it.
    page->setAutoFillBackground(true);
    QPalette colours = page->palette();
    colours.setColor(QPalette::Window, Palette::light().background);
    page->setPalette(colours);
    return page;
}

bool DashboardSuppliers::open(QWidget* from) {
    Navigator* navigator = Navigator::of(from);
    if (!navigator) {
        return false;
    }
    QWidget* page = makePage();
    // The navigator's own transition is turned off so that it does not run together with the fade
    // below.
    if (navigator->push(page, Navigator::Transition::None) == Navigator::kNoRoute) {
        return false;
    }
    fadeIn(page);
    return true;
}
