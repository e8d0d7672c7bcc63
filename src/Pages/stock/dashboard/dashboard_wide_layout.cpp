/*
 * Stacks the wide dashboard in one column: titles, key figures, quick actions, two rows of paired
 * panels and the insights. The constructor builds it from top to bottom, giving each section the
 * data it shows and, where it links to a tab, a callback that navigates there. Cards carry their
 * shadow room inside their own widgets, so margins and spacings next to them are reduced by it
 * while bare text is inset by it; that puts both on the same visible edge. After that, only
 * painting the background is left to do here.
 */
#include "Pages/stock/dashboard/dashboard_wide_layout.h"

#include "Pages/stock/common/shop_tabs.h"
#include "Pages/stock/dashboard/dashboard_health_panel.h"
#include "Pages/stock/dashboard/dashboard_insights.h"
#include "Pages/stock/dashboard/dashboard_kpi_grid.h"
#include "Pages/stock/dashboard/dashboard_low_stock_rows.h"
#include "Pages/stock/dashboard/dashboard_paint.h"
#include "Pages/stock/dashboard/dashboard_panel_row.h"
#include "Pages/stock/dashboard/dashboard_quick_actions.h"
#include "Pages/stock/dashboard/dashboard_ranked_rows.h"
#include "Pages/stock/dashboard/dashboard_recent_sales.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = DashboardTheme::Wide;

namespace {

constexpr int kRoom = DashboardTheme::shadowRoom;

// A short upright bar in the section colour.
class SectionBar : public QWidget {
public:
    SectionBar(const QColor& colour, QWidget* parent)
        : QWidget(parent)
        , m_colour(colour) {
        setFixedSize(T::sectionBarWidth, T::sectionBarHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        // Half the width as radius, 2 of 4 pixels, makes both ends fully round.
        painter.drawRoundedRect(rect(), T::sectionBarWidth / 2.0, T::sectionBarWidth / 2.0);
    }

private:
    QColor m_colour;
};

// Text rows sit `kRoom` further in than the cards' widgets, so they line up with the cards' bodies.
QWidget* inset(QWidget* child) {
    // These margins belong to the widget and add to those of a layout inside it, so a section
    // header keeps its own zero margins and still moves in.
    child->setContentsMargins(kRoom, 0, kRoom, 0);
    return child;
}

QLabel* text(const QString& value, int size, QFont::Weight weight, const QColor& colour, QWidget* parent) {
    auto* label = new PlainLabel(value, parent);
    label->setFont(DashboardPaint::font(size, weight));
    // Wrapping lets a long translation go onto a second line instead of forcing the dashboard
    // wider.
    label->setWordWrap(true);
    DashboardPaint::setTextColour(label, colour);
    return label;
}

} // namespace

// The bar has a fixed size and the title takes all the remaining width. The header adds no outer
// margins of its own; the caller insets it where it stands among cards.
QWidget* dashboardSectionHeader(const QString& title, const Palette& palette, QWidget* parent) {
    auto* header = new QWidget(parent);
    header->setObjectName(u"dashboardSectionHeader"_s);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new SectionBar(palette.primary, header));
    auto* label = text(title, T::sectionFont, QFont::Bold, palette.textPrimary, header);
    label->setObjectName(u"dashboardSectionTitle"_s);
    row->addWidget(label, 1);
    return header;
}

DashboardWideLayout::DashboardWideLayout(const DashboardData& data, const Palette& palette,
                                         const DashboardLinks& links, QWidget* parent)
    : QWidget(parent)
    , m_palette(palette) {
    setObjectName(u"dashboardWide"_s);
    auto* column = new QVBoxLayout(this);
    // At the sides 24 - 10 = 14 pixels remain, and the cards' own 10 bring their bodies back to
    // 24. Top and bottom keep the full padding.
    column->setContentsMargins(T::padding - kRoom, T::padding, T::padding - kRoom, T::padding);
    column->setSpacing(0);

    auto* title =
        text(LangService::t(u"stock_dashboard"_s), T::titleFont, QFont::Bold, palette.textPrimary, this);
    title->setObjectName(u"dashboardTitle"_s);
    column->addWidget(inset(title));
    column->addSpacing(4);
    auto* subtitle = text(LangService::t(u"stock_dashboard_subtitle"_s), T::subtitleFont, QFont::Normal,
                          palette.textSecondary, this);
    subtitle->setObjectName(u"dashboardSubtitle"_s);
    column->addWidget(inset(subtitle));
    // Cards keep `kRoom` around their bodies: spacings below are the visible gaps less that room.
    column->addSpacing(T::sectionGap - kRoom);

    m_kpis = new DashboardKpiGrid(data, palette, this);
    column->addWidget(m_kpis);
    column->addSpacing(T::sectionGap - kRoom);
    column->addWidget(inset(dashboardSectionHeader(LangService::t(u"stock_quick_actions"_s), palette, this)));
    // Only the cards below bring shadow room here, so 2 pixels plus their 10 show as a gap of 12.
    column->addSpacing(12 - kRoom);
    m_actions = new DashboardQuickActions(links, palette, this);
    column->addWidget(m_actions);
    // Cards lie on both sides of this gap, so the room counts twice: 22 - 20 = 2 pixels here, and
    // 22 between the bodies.
    column->addSpacing(T::sectionGap - 2 * kRoom);

    // Each callback holds its own copy of `links`, so it does not depend on the constructor's
    // reference, which may be gone by the time a link is clicked.
    const auto tab = [links](int index) { return [links, index] { links.nav(index); }; };
    m_recent = new DashboardRecentSalesTable(data.recentSales, palette, tab(ShopTabs::newSale));
    m_top = new DashboardTopProductsRanked(data.topProducts, palette, tab(ShopTabs::products));
    // Both panels are made without a parent and handed to the row, which also gets the width, 680,
    // below which the second goes under the first.
    m_salesRow = new DashboardPanelRow(m_recent, m_top, T::stackPanelsBelow, this);
    m_salesRow->setObjectName(u"dashboardSalesRow"_s);
    column->addWidget(m_salesRow);

    m_low = new DashboardLowStockTable(data.lowStockItems, palette, tab(ShopTabs::alerts));
    m_health = new DashboardInventoryHealthPanel(data.inventoryHealth, palette);
    // No spacing is added between this row and the one above: the shadow rooms that meet there, 10
    // + 10, already separate the cards' bodies by 20 pixels.
    m_stockRow = new DashboardPanelRow(m_low, m_health, T::stackPanelsBelow, this);
    m_stockRow->setObjectName(u"dashboardStockRow"_s);
    column->addWidget(m_stockRow);
    column->addSpacing(T::sectionGap - kRoom);

    column->addWidget(
        inset(dashboardSectionHeader(LangService::t(u"stock_ai_business_insights"_s), palette, this)));
    column->addSpacing(12 - kRoom);
    m_insights = new DashboardAiInsightsPanel(data.insights, tab(ShopTabs::reports), palette, this);
    column->addWidget(m_insights);
    // Spare height on a tall page collects below the insights instead of being spread between the
    // sections.
    column->addStretch(1);
}

void DashboardWideLayout::paintEvent(QPaintEvent*) {
    // The layout paints its background itself, from its own copy of the palette; child widgets are
    // drawn after it and so lie on top.
    QPainter painter(this);
    painter.fillRect(rect(), m_palette.background);
}
