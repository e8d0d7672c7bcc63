/*
 * Describes the six quick actions as data, then turns each description into a card in the grid.
 * The base class is given the column rule, spacing and aspect, while the constructor here only
 * fills it with tiles. Order ties the parts together: the position of a spec decides both where
 * its card is added and which object name it gets.
 */
#include "Pages/stock/dashboard/dashboard_quick_actions.h"

#include "Pages/stock/common/shop_tabs.h"
#include "Pages/stock/dashboard/dashboard_rules.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "services/lang_service.h"

#include <QKeySequence>

using namespace Qt::StringLiterals;
namespace I = DashboardTheme::Icon;
namespace T = DashboardTheme::QuickAction;

QList<QuickActionSpec> dashboardQuickActions(const DashboardLinks& links, const Palette& palette) {
    const auto action = [](char32_t icon, const QString& title, const QString& subtitle,
                           const QString& shortcut, const QColor& colour, std::function<void()> onTap) {
        // Title and subtitle come in as translation keys and are stored already translated, so a
        // change of language reaches only specs built afterwards.
        return QuickActionSpec{icon,   LangService::t(title), LangService::t(subtitle), shortcut,
                               colour, std::move(onTap)};
    };
    // Each callback keeps its own copy of `links`, so it does not depend on the caller's object
    // staying alive. The supplier action takes no tab index and so is written out separately.
    const auto tab = [links](int index) { return [links, index] { links.nav(index); }; };
    // The hint as this desktop writes the modifier ("Ctrl+N"), not a Mac's "⌘".
    const auto ctrl = [](Qt::Key key) {
        return QKeySequence(Qt::CTRL | key).toString(QKeySequence::NativeText);
    };
    return {
        action(I::pointOfSale, u"stock_new_sale"_s, u"stock_qa_new_sale_desc"_s, ctrl(Qt::Key_N),
               palette.success, tab(ShopTabs::newSale)),
        action(I::shoppingBag, u"stock_products"_s, u"stock_qa_products_desc"_s, ctrl(Qt::Key_P),
               palette.warning, tab(ShopTabs::products)),
        action(I::calculator, u"stock_calculator"_s, u"stock_qa_calculator_desc"_s, ctrl(Qt::Key_C),
               palette.primary, tab(ShopTabs::calculator)),
        action(I::chartBar, u"stock_reports"_s, u"stock_qa_reports_desc"_s, ctrl(Qt::Key_R),
               QColor(T::violet), tab(ShopTabs::reports)),
        action(I::bell, u"stock_alerts"_s, u"stock_qa_alerts_desc"_s, ctrl(Qt::Key_A), palette.danger,
               tab(ShopTabs::alerts)),
        action(I::storefront, u"stock_suppliers"_s, u"stock_qa_suppliers_desc"_s, ctrl(Qt::Key_S),
               QColor(T::teal), [links] { links.suppliers(); }),
    };
}

DashboardQuickActions::DashboardQuickActions(const DashboardLinks& links, const Palette& palette,
                                             QWidget* parent)
    : DashboardGrid(DashboardRules::quickActionColumns, {T::spacing, T::spacing}, T::aspect,
                    DashboardTheme::shadowRoom, parent) {
    setObjectName(u"dashboardQuickActions"_s);
    const QList<QuickActionSpec> specs = dashboardQuickActions(links, palette);
    // Matched to the specs by index. An action added, removed or moved in dashboardQuickActions
    // needs the same change here, since a list that is too short would be read past its end.
    static const QStringList names{u"newSale"_s, u"products"_s, u"calculator"_s,
                                   u"reports"_s, u"alerts"_s,   u"suppliers"_s};
    for (int i = 0; i < specs.size(); ++i) {
        auto* card = new DashboardQuickActionCard(specs.at(i), palette);
        card->setObjectName(u"dashboardQuickAction_"_s + names.at(i));
        addTile(card);
    }
}

QList<DashboardQuickActionCard*> DashboardQuickActions::cards() const {
    QList<DashboardQuickActionCard*> out;
    for (QWidget* tile : tiles()) {
        // The cast is unchecked and relies on the constructor having added nothing but cards. A
        // tile of another type in this grid would make it undefined behaviour.
        out.append(static_cast<DashboardQuickActionCard*>(tile));
    }
    return out;
}
