/*
 * Fills a panel card with a ring on one side and a pill above a description on the other. The
 * figure reaches the ring alone; the text block is made by a separate function that takes its
 * colours and font size as arguments, so it does not depend on this panel. Ownership follows the
 * Qt parents: the ring and the text column belong to the card's body, and the pill and description
 * belong to the column.
 */
#include "Pages/stock/dashboard/dashboard_health_panel.h"

#include "Pages/stock/dashboard/dashboard_health_ring.h"
#include "Pages/stock/dashboard/dashboard_paint.h"
#include "Pages/stock/dashboard/dashboard_paragraph.h"
#include "Pages/stock/dashboard/dashboard_pill.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "services/lang_service.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = DashboardTheme::Ring;

// Returns the column together with its pill so that the caller can place the one and keep hold of
// the other. The column is given a parent but no place in a layout; the caller must add it to one.
DashboardHealthText dashboardHealthText(const QColor& pillColour, const QColor& pillTint,
                                        const QColor& textColour, int descriptionFont, QWidget* parent) {
    DashboardHealthText out;
    out.column = new QWidget(parent);
    auto* column = new QVBoxLayout(out.column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    DashboardPill::Look look;
    look.colour = pillColour;
    look.tint = pillTint;
    look.font = DashboardPaint::font(T::pillFont, QFont::Bold);
    look.icon = DashboardTheme::Icon::checkCircle;
    look.height = 24;
    // Half of the height of 24, which gives the pill round ends.
    look.radius = 12;
    // The pill is a fixed label: it reads "excellent" whatever the figure.
    out.pill = new DashboardPill(LangService::t(u"stock_excellent"_s), look, out.column);
    out.pill->setObjectName(u"dashboardHealthPill"_s);
    // The alignment keeps the pill at its own width; without it the column would let it stretch
    // across.
    column->addWidget(out.pill, 0, Qt::AlignLeft);
    auto* description = new DashboardParagraph(LangService::t(u"stock_inventory_health_description"_s),
                                               DashboardPaint::font(descriptionFont),
                                               T::descriptionLineHeight, textColour, out.column);
    description->setObjectName(u"dashboardHealthDescription"_s);
    column->addWidget(description);
    return out;
}

// The base class is handed a new empty widget for the body and is fully constructed before the
// lines below run, so body() can be filled here.
DashboardInventoryHealthPanel::DashboardInventoryHealthPanel(double inventoryHealth, const Palette& palette,
                                                             QWidget* parent)
    : DashboardPanelCard(palette, LangService::t(u"stock_inventory_health"_s), std::nullopt, {}, new QWidget,
                         parent) {
    setObjectName(u"dashboardHealth"_s);
    // Passing body() installs the row as that widget's layout, leaving the card's own layout
    // alone.
    auto* row = new QHBoxLayout(body());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    DashboardHealthRing::Look look;
    look.track = palette.border;
    // The ring's two colours run from primary to success, and success is also the pill's colour,
    // which ties the two sides together.
    look.from = palette.primary;
    look.to = palette.success;
    look.text = palette.textPrimary;
    look.size = T::wideSize;
    look.fontSize = T::wideFont;
    m_ring = new DashboardHealthRing(inventoryHealth, look, body());
    row->addWidget(m_ring, 0, Qt::AlignVCenter);
    const DashboardHealthText text = dashboardHealthText(palette.success, palette.successSoft,
                                                         palette.textSecondary, T::descriptionFont, body());
    m_pill = text.pill;
    // With a stretch of 1 against the ring's 0, the text column takes the width left over and the
    // description wraps within it.
    row->addWidget(text.column, 1, Qt::AlignVCenter);
}
