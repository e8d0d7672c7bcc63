/*
 * Turns a list of products running low into a panel card with one row widget per item, and
 * supplies the small tinted button that ends a row. A row settles its whole look in the
 * constructor: the critical flag, taken from the stock quantity, picks the badge wording and the
 * colours of badge and bar. Nothing here updates a row later, so new data needs new widgets. The
 * table gives its base card either an empty-state widget or a bare QWidget, and fills the latter
 * through body(). Child widgets belong to their Qt parents.
 */
#include "Pages/stock/dashboard/dashboard_low_stock_rows.h"

#include "Pages/stock/common/shop_money.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/dashboard/dashboard_button.h"
#include "Pages/stock/dashboard/dashboard_divider.h"
#include "Pages/stock/dashboard/dashboard_fill_bar.h"
#include "Pages/stock/dashboard/dashboard_paint.h"
#include "Pages/stock/dashboard/dashboard_pill.h"
#include "Pages/stock/dashboard/dashboard_rules.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "platform/ui/elided_label.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = DashboardTheme::LowStock;

// The one colour is used twice, at full strength for the label and faded for the fill, so the two
// stay matched. The action is moved into the button unchecked; the restock button below passes an
// empty one.
DashboardButton* dashboardMiniButton(const QString& label, const QColor& colour, std::function<void()> action,
                                     QWidget* parent) {
    DashboardButton::Look look;
    look.content = colour;
    look.fill = ShopPaint::withAlpha(colour, T::buttonTint);
    look.font = DashboardPaint::font(T::buttonFont, QFont::Bold);
    look.height = 26;
    look.padding = 10;
    look.radius = 8;
    return new DashboardButton(label, look, std::move(action), parent);
}

// The initialisers run in the order the fields are declared, and m_badge reads m_critical, so
// m_critical has to stay declared first. For a stock of 3 and a reorder level of 10, m_quantity is
// made from "3/10".
DashboardLowStockTableRow::DashboardLowStockTableRow(const LowStockItem& item, const Palette& palette,
                                                     QWidget* parent)
    : QWidget(parent)
    , m_critical(DashboardRules::isCritical(item.stockQuantity))
    , m_badge(LangService::t(m_critical ? u"stock_critical"_s : u"stock_warning"_s))
    , m_quantity(Shop::digits(this, QString::number(item.stockQuantity) + u'/' +
                                        QString::number(item.reorderLevel))) {
    setObjectName(u"dashboardLowStockRow"_s);
    setFixedHeight(T::rowHeight);
    const QColor status = m_critical ? palette.danger : palette.warning;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    DashboardPill::Look badge;
    badge.colour = status;
    badge.tint = m_critical ? palette.dangerSoft : palette.warningSoft;
    badge.font = DashboardPaint::font(T::badgeFont, QFont::ExtraBold);
    badge.height = 20;
    badge.padding = 7;
    badge.radius = 6;
    auto* pill = new DashboardPill(m_badge, badge, this);
    pill->setObjectName(u"dashboardLowStockBadge"_s);
    // Both badges take the wider one's width, so the names line up.
    const int widest = std::max(DashboardPill(LangService::t(u"stock_critical"_s), badge).sizeHint().width(),
                                DashboardPill(LangService::t(u"stock_warning"_s), badge).sizeHint().width());
    // The two pills measured above are temporaries without a parent, gone once the width is known.
    // They take the same look as the real pill, since a different font or padding would give a
    // different width.
    pill->setFixedWidth(widest);
    row->addWidget(pill);

    m_name = new ElidedLabel(item.name, ElidedLabel::Rules{.vertical = QSizePolicy::Fixed}, this);
    m_name->setObjectName(u"dashboardLowStockName"_s);
    m_name->setFont(DashboardPaint::font(T::nameFont, QFont::DemiBold));
    DashboardPaint::setTextColour(m_name, palette.textPrimary);
    // The name's stretch of 3 against the bar's 2 shares out the width the other parts leave: of
    // 200 spare pixels the name gets about 120 and the bar about 80, unless a size limit steps in.
    row->addWidget(m_name, 3);

    m_bar = new DashboardFillBar(DashboardRules::stockFill(item.stockQuantity, item.reorderLevel), status,
                                 T::barHeight, this);
    m_bar->setObjectName(u"dashboardLowStockBar"_s);
    // On a narrow panel the bar gives way first.
    m_bar->setMinimumWidth(0);
    row->addWidget(m_bar, 2);

    auto* quantity = new PlainLabel(m_quantity, this);
    quantity->setObjectName(u"dashboardLowStockQuantity"_s);
    quantity->setFont(DashboardPaint::font(T::quantityFont));
    DashboardPaint::setTextColour(quantity, palette.textSecondary);
    quantity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The fixed width keeps the figures and the bars aligned from row to row, however many digits
    // a quantity has.
    quantity->setFixedWidth(T::quantityColumn);
    row->addWidget(quantity);

    // Restocking is not offered yet; the button is there and does nothing.
    m_restock = dashboardMiniButton(LangService::t(u"stock_restock"_s), palette.primary, {}, this);
    m_restock->setObjectName(u"dashboardRestock"_s);
    row->addWidget(m_restock);
}

QString DashboardLowStockTableRow::name() const {
    return m_name->text();
}

// The base class wants its body widget as an argument, so whether the list is empty is decided
// here in the initialiser and tested again below. Both tests have to agree, or rows would be laid
// out inside the empty-state widget.
DashboardLowStockTable::DashboardLowStockTable(const QList<LowStockItem>& items, const Palette& palette,
                                               std::function<void()> onViewAll, QWidget* parent)
    : DashboardPanelCard(palette, LangService::t(u"stock_low_stock_alerts"_s),
                         LangService::t(u"stock_view_all"_s), std::move(onViewAll),
                         items.isEmpty()
                             ? dashboardEmptyState(palette, LangService::t(u"stock_no_low_stock_items"_s))
                             : new QWidget,
                         parent) {
    setObjectName(u"dashboardLowStock"_s);
    if (items.isEmpty()) {
        return;
    }
    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        // Dividers stand only between rows: three items get two, a single item none.
        if (i > 0) {
            column->addWidget(new DashboardDivider(palette.border, 0, body()));
        }
        column->addWidget(new DashboardLowStockTableRow(items.at(i), palette, body()));
    }
}

// Looks the rows up in the widget tree instead of keeping a list, so the result is empty when the
// message is shown. The search tells rows from dividers by their class, which needs Q_OBJECT in
// the row.
QList<DashboardLowStockTableRow*> DashboardLowStockTable::rows() const {
    return body()->findChildren<DashboardLowStockTableRow*>();
}
