/*
 * Stacks the narrow dashboard's sections in one column and paints the background behind them. The
 * constructor reads one DashboardData, hands each section the part it shows and keeps the pointers
 * that the getters return. Nothing in the class feeds the sections again, so new figures need a
 * new layout. Taps travel the other way: a heading link or the insights button runs a callback
 * that calls `links.nav` with a tab index.
 */
#include "Pages/stock/dashboard/dashboard_narrow_layout.h"

#include "Pages/stock/common/shop_tabs.h"
#include "Pages/stock/dashboard/dashboard_button.h"
#include "Pages/stock/dashboard/dashboard_mobile_health.h"
#include "Pages/stock/dashboard/dashboard_mobile_insights.h"
#include "Pages/stock/dashboard/dashboard_mobile_quick_actions.h"
#include "Pages/stock/dashboard/dashboard_mobile_sections.h"
#include "Pages/stock/dashboard/dashboard_overview_card.h"
#include "Pages/stock/dashboard/dashboard_paint.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace N = DashboardTheme::Narrow;

namespace {
// Pixels the cards keep free around their bodies for the shadow. Margins and gaps below subtract
// it, so that distances are measured from the visible card and not from the widget's edge.
constexpr int kRoom = DashboardTheme::shadowRoom;
} // namespace

// `onAction` is used only when `action` has text; with an empty action it is dropped and the title
// stands alone.
QWidget* dashboardMobileHeader(const QString& title, const QString& action, std::function<void()> onAction,
                               const QString& name, QWidget* parent) {
    auto* header = new QWidget(parent);
    header->setObjectName(u"dashboardMobileHeader_"_s + name);
    // The title and the link start and end where the visible card bodies do, since those are inset
    // by the same room.
    header->setContentsMargins(kRoom, 0, kRoom, 0);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new PlainLabel(title, header);
    label->setObjectName(u"dashboardMobileHeaderTitle"_s);
    label->setFont(DashboardPaint::font(N::headerFont, QFont::Bold));
    DashboardPaint::setTextColour(label, QColor(N::text));
    // The stretch gives the title the spare width, which pushes the link to the right edge.
    row->addWidget(label, 1);
    if (!action.isEmpty()) {
        DashboardButton::Look look;
        look.content = QColor(N::teal);
        look.font = DashboardPaint::font(N::linkFont, QFont::DemiBold);
        look.height = 24;
        look.padding = 2;
        auto* link = new DashboardButton(action, look, std::move(onAction), header);
        link->setObjectName(u"dashboardMobileLink_"_s + name);
        row->addWidget(link);
    }
    return header;
}

DashboardNarrowLayout::DashboardNarrowLayout(const DashboardData& data, const DashboardLinks& links,
                                             const QDate& today, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"dashboardNarrow"_s);
    auto* column = new QVBoxLayout(this);
    // With a padding of 16 and a room of 12 the margin would be 4, and the card's own 12 brings
    // its body to 16. The bottom margin is 0 because `endSpace` closes the column.
    column->setContentsMargins(N::padding - kRoom, N::padding - kRoom, N::padding - kRoom, 0);
    column->setSpacing(0);
    // `links` is captured by value in both lambdas: the callbacks run long after the constructor's
    // reference parameter may be gone. `heading` can capture by reference because it is only
    // called in here.
    const auto tab = [links](int index) { return [links, index] { links.nav(index); }; };
    const QString viewAll = LangService::t(u"stock_view_all"_s);
    // Headings sit between cards that keep `kRoom` for their shadows.
    const auto heading = [&](const QString& key, const QString& action, std::function<void()> onAction,
                             const QString& name) {
        column->addSpacing(N::sectionGap - kRoom);
        column->addWidget(
            dashboardMobileHeader(LangService::t(key), action, std::move(onAction), name, this));
        column->addSpacing(10 - kRoom);
    };

    m_overview = new DashboardOverviewCard(data, today, this);
    column->addWidget(m_overview);

    heading(u"stock_quick_actions"_s, {}, {}, u"quickActions"_s);
    m_actions = new DashboardMobileQuickActions(links, this);
    // The tiles keep less room than the cards: move them in by the difference.
    auto* strip = new QHBoxLayout;
    const int shift = kRoom - DashboardTheme::Tile::room;
    strip->setContentsMargins(shift, shift, shift, shift);
    strip->addWidget(m_actions);
    column->addLayout(strip);

    heading(u"stock_low_stock_alerts"_s, viewAll, tab(ShopTabs::alerts), u"lowStock"_s);
    m_low = dashboardMobileLowStockSection(data.lowStockItems, this);
    column->addWidget(m_low);

    heading(u"stock_best_selling_products"_s, viewAll, tab(ShopTabs::products), u"topSellers"_s);
    m_top = dashboardMobileTopSellersSection(data.topProducts, this);
    column->addWidget(m_top);

    heading(u"stock_recent_sales"_s, viewAll, tab(ShopTabs::newSale), u"recentSales"_s);
    m_recent = dashboardMobileRecentSalesSection(data.recentSales, this);
    column->addWidget(m_recent);

    heading(u"stock_inventory_health"_s, {}, {}, u"health"_s);
    m_health = new DashboardMobileHealthCard(data.inventoryHealth, this);
    column->addWidget(m_health);

    heading(u"stock_ai_business_insights"_s, {}, {}, u"insights"_s);
    // The reports callback goes to the card's own button, so this heading has no link.
    m_insights = new DashboardMobileInsightsCard(data.insights, tab(ShopTabs::reports), this);
    column->addWidget(m_insights);

    column->addSpacing(N::endSpace);
    // Takes up the height left over in a tall window; without it the spare height would be shared
    // out among the sections.
    column->addStretch(1);
}

void DashboardNarrowLayout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(N::background));
}
