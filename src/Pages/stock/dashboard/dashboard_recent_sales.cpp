/*
 * Builds the recent sales panel as a grid of labels, with a heading row and one row for each sale,
 * inside a sideways scroller. The lines between rows are painted by the table widget from the
 * height constants, not from the layout, so the cells' fixed heights and the zero spacing have to
 * agree with them. The texts of the rows are also kept as strings, which rows() hands back without
 * reading the labels. An empty list ends the constructor early, with the message as the body.
 */
#include "Pages/stock/dashboard/dashboard_recent_sales.h"

#include "Pages/stock/common/shop_money.h"
#include "Pages/stock/dashboard/dashboard_icon_tile.h"
#include "Pages/stock/dashboard/dashboard_paint.h"
#include "Pages/stock/dashboard/dashboard_side_scroll.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>

using namespace Qt::StringLiterals;
namespace T = DashboardTheme::SalesTable;

namespace {

// The table body: rows of fixed height with a hairline between them.
class SalesGrid : public QWidget {
public:
    SalesGrid(int rowCount, const QColor& line, QWidget* parent)
        : QWidget(parent)
        , m_rowCount(rowCount)
        , m_line(line) {}

protected:
    // Painted by the table itself, beneath its cells, so each line also runs through the gaps
    // between columns.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(m_line, 1.0));
        for (int i = 0; i < m_rowCount; ++i) {
            // The top edge of row i. With a heading of 30 and rows of 50, three sales give lines
            // at 30, 80 and 130: one under the heading, one between each pair of rows and none
            // under the last.
            const int y = T::headingHeight + i * T::rowHeight;
            // The half pixel puts the centre of the one pixel line in the middle of a pixel row.
            painter.drawLine(QPointF(0, y + 0.5), QPointF(width(), y + 0.5));
        }
    }

private:
    int m_rowCount;
    QColor m_line;
};

QLabel* cell(const QString& text, const QFont& font, const QColor& colour, Qt::Alignment align, int height,
             QWidget* parent) {
    auto* label = new PlainLabel(text, parent);
    label->setFont(font);
    DashboardPaint::setTextColour(label, colour);
    label->setAlignment(align | Qt::AlignVCenter);
    // The painted lines count on this height. A cell free to grow would push the rows below it
    // away from their lines.
    label->setFixedHeight(height);
    return label;
}

} // namespace

DashboardRecentSalesTable::DashboardRecentSalesTable(const QList<RecentSale>& recentSales,
                                                     const Palette& palette, std::function<void()> onViewAll,
                                                     QWidget* parent)
    : DashboardPanelCard(palette, LangService::t(u"stock_recent_sales"_s),
                         LangService::t(u"stock_view_all"_s), std::move(onViewAll),
                         recentSales.isEmpty()
                             ? dashboardEmptyState(palette, LangService::t(u"stock_no_recent_sales"_s))
                             : new QWidget,
                         parent) {
    setObjectName(u"dashboardRecentSales"_s);
    if (recentSales.isEmpty()) {
        return;
    }
    // The count passed here must equal the number of sale rows added below, as it decides how many
    // lines are drawn.
    auto* table = new SalesGrid(int(recentSales.size()), palette.border, nullptr);
    table->setObjectName(u"dashboardRecentSalesTable"_s);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(T::columnGap);
    // Any vertical spacing, or a top margin, would add up row by row or shift the table, and the
    // lines would no longer meet the row edges.
    grid->setVerticalSpacing(0);

    const QFont heading = DashboardPaint::font(T::headingFont, QFont::DemiBold);
    const QStringList keys{u"stock_product"_s, u"stock_qty"_s, u"stock_time"_s, u"stock_amount"_s};
    for (int c = 0; c < keys.size(); ++c) {
        // Quantity and amount sit at the right so that their digits line up. The cells below
        // repeat this choice column by column, so a change here belongs there too.
        const Qt::Alignment align = (c == 1 || c == 3) ? Qt::AlignRight : Qt::AlignLeft;
        grid->addWidget(
            cell(LangService::t(keys.at(c)), heading, palette.textSecondary, align, T::headingHeight, table),
            0, c);
    }

    const QFont plain = DashboardPaint::font(T::cellFont);
    for (int i = 0; i < recentSales.size(); ++i) {
        const RecentSale& sale = recentSales.at(i);
        // Grid row 0 holds the headings, so the first sale goes in row 1.
        const int row = i + 1;
        const QString amount = Shop::_tzs(this, sale.totalAmount);
        // In the order of the headings: product, quantity, time, amount. The quantity cell below
        // reads its text back from index 1, so a reordering here would change what that column
        // shows.
        m_rows.append({sale.productName, Shop::count(this, sale.quantity), sale.timeLabel, amount});

        // The first column holds a widget of its own, because an icon tile and the name share the
        // cell. It has the full row height, like the plain cells beside it.
        auto* product = new QWidget(table);
        product->setFixedHeight(T::rowHeight);
        auto* line = new QHBoxLayout(product);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        DashboardIconTile::Look tileLook;
        tileLook.size = T::tileSize;
        tileLook.radius = T::tileRadius;
        tileLook.fill = palette.successSoft;
        tileLook.content = palette.success;
        tileLook.iconSize = T::tileIcon;
        line->addWidget(new DashboardIconTile(DashboardTheme::Icon::receipt, tileLook, product));
        auto* name = cell(sale.productName, DashboardPaint::font(T::cellFont, QFont::DemiBold),
                          palette.textPrimary, Qt::AlignLeft, T::rowHeight, product);
        name->setObjectName(u"dashboardRecentSaleName"_s);
        line->addWidget(name, 1);
        grid->addWidget(product, row, 0);
        grid->addWidget(
            cell(m_rows.last().at(1), plain, palette.textPrimary, Qt::AlignRight, T::rowHeight, table), row,
            1);
        grid->addWidget(
            cell(sale.timeLabel, plain, palette.textSecondary, Qt::AlignLeft, T::rowHeight, table), row, 2);
        auto* total = cell(amount, DashboardPaint::font(T::cellFont, QFont::Bold), palette.textPrimary,
                           Qt::AlignRight, T::rowHeight, table);
        total->setObjectName(u"dashboardRecentSaleAmount"_s);
        grid->addWidget(total, row, 3);
    }
    // Spare width goes to the product column alone; the other three stay as wide as their contents
    // need.
    grid->setColumnStretch(0, 1);

    // The plain widget given to the base class above, still without a layout at this point.
    QWidget* holder = body();
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroller = new DashboardSideScroll(table, true, holder);
    scroller->setBarColours(palette.surfaceAlt, palette.border);
    column->addWidget(scroller);
}

// Holds the formatted texts as shown, not the raw numbers, and stays empty when there are no
// sales, since the constructor returns before adding any.
QList<QStringList> DashboardRecentSalesTable::rows() const {
    return m_rows;
}
