/*
 * Lays out the narrow inventory health card, with a ring on the left and a column of title and
 * explanation on the right. The health figure goes to the ring alone; the pill and the wording
 * come from dashboardHealthText, which is given only colours, a font size and a parent. Everything
 * is built once in the constructor, from theme constants and not from a palette.
 */
#include "Pages/stock/dashboard/dashboard_mobile_health.h"

#include "Pages/stock/dashboard/dashboard_health_panel.h"
#include "Pages/stock/dashboard/dashboard_health_ring.h"
#include "Pages/stock/dashboard/dashboard_paint.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace N = DashboardTheme::Narrow;
namespace R = DashboardTheme::Ring;
namespace C = DashboardTheme::NarrowCards;

DashboardMobileHealthCard::DashboardMobileHealthCard(double inventoryHealth, QWidget* parent)
    : DashboardMobileCard(C::healthPadding, parent) {
    setObjectName(u"dashboardMobileHealth"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    DashboardHealthRing::Look look;
    look.track = QColor(N::line);
    look.from = QColor(N::teal);
    look.to = QColor(N::green);
    look.text = QColor(N::text);
    look.size = R::narrowSize;
    look.fontSize = R::narrowFont;
    m_ring = new DashboardHealthRing(inventoryHealth, look, this);
    row->addWidget(m_ring, 0, Qt::AlignVCenter);

    // Made without a parent, because addLayout at the end hands the column over to the row.
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    auto* title = new PlainLabel(LangService::t(u"stock_inventory_health"_s), this);
    title->setFont(DashboardPaint::font(C::healthTitleFont, QFont::Bold));
    DashboardPaint::setTextColour(title, QColor(N::text));
    column->addWidget(title);
    const DashboardHealthText text = dashboardHealthText(QColor(N::green), QColor(N::softGreen),
                                                         QColor(N::grey), C::descriptionFont, this);
    // The helper returns its column for the layout and the pill separately, so that pill() can
    // return it.
    m_pill = text.pill;
    column->addWidget(text.column);
    row->addLayout(column, 1);
}
