/*
 * Builds the narrow dashboard's cards for low stock, top sellers and recent sales. The section
 * functions at the end make one parentless row per item and pass the rows to
 * DashboardMobileSection, which adopts them and stacks them with dividers, or shows a message when
 * there are none. The row classes share a frame and the small helpers for text, so that their
 * parts line up across cards. A row formats its data once, in its constructor, and its accessors
 * read the texts back from the child widgets.
 */
#include "Pages/stock/dashboard/dashboard_mobile_sections.h"

#include "Pages/stock/common/shop_money.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/dashboard/dashboard_divider.h"
#include "Pages/stock/dashboard/dashboard_fill_bar.h"
#include "Pages/stock/dashboard/dashboard_icon_tile.h"
#include "Pages/stock/dashboard/dashboard_paint.h"
#include "Pages/stock/dashboard/dashboard_paragraph.h"
#include "Pages/stock/dashboard/dashboard_pill.h"
#include "Pages/stock/dashboard/dashboard_ranked_rows.h"
#include "Pages/stock/dashboard/dashboard_rules.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "platform/ui/elided_label.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace N = DashboardTheme::Narrow;
namespace I = DashboardTheme::Icon;

namespace {

// DashboardMobileCard uses this style without letting a subclass choose another, so a change here
// shows on the three sections and on the health card alike.
DashboardBoxStyle mobileCardStyle() {
    DashboardBoxStyle style;
    style.fill = QColor(N::card);
    style.border = QColor(N::line);
    style.radius = N::cardRadius;
    style.shadow = ShopPaint::withAlpha(QColor(DashboardTheme::black), N::cardShadow);
    style.shadowBlur = 8;
    style.shadowOffset = 2;
    return style;
}

// The fixed vertical policy keeps a line at its own height, so the stretches around it in a row
// take up the spare space.
ElidedLabel* textLine(const QString& text, int size, QFont::Weight weight, QRgb colour, QWidget* parent) {
    auto* label = new ElidedLabel(text, ElidedLabel::Rules{.vertical = QSizePolicy::Fixed}, parent);
    label->setFont(DashboardPaint::font(size, weight));
    DashboardPaint::setTextColour(label, QColor(colour));
    return label;
}

// The row frame: fixed height, padded sides, the parts in one line.
QHBoxLayout* rowLayout(QWidget* row) {
    row->setFixedHeight(N::rowHeight);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(N::rowPadding, 0, N::rowPadding, 0);
    line->setSpacing(12);
    return line;
}

// Used by the low-stock and recent-sale rows. The top-seller row fills in its own look, because
// its badge shows a medal or a number instead of an icon.
DashboardIconTile* rowTile(char32_t icon, const QColor& colour, const QColor& soft, QWidget* parent) {
    DashboardIconTile::Look look;
    look.size = N::rowTile;
    look.radius = N::rowTileRadius;
    look.fill = soft;
    look.content = colour;
    look.iconSize = N::rowIcon;
    return new DashboardIconTile(icon, look, parent);
}

DashboardPill::Look rowPillLook(const QColor& colour, const QColor& tint, char32_t icon) {
    DashboardPill::Look look;
    look.colour = colour;
    look.tint = tint;
    look.font = DashboardPaint::font(N::pillFont, QFont::Bold);
    look.icon = icon;
    look.height = 24;
    // Half the height of 24, which rounds the ends into full half circles.
    look.radius = 12;
    return look;
}

DashboardPill* rowPill(const QString& text, const QColor& colour, const QColor& tint, char32_t icon,
                       QWidget* parent) {
    return new DashboardPill(text, rowPillLook(colour, tint, icon), parent);
}

} // namespace

// The one padding goes to all four sides. Sections pass 0, because their rows pad themselves in
// rowLayout and span the card's whole width.
DashboardMobileCard::DashboardMobileCard(int padding, QWidget* parent)
    : DashboardBox(mobileCardStyle(), DashboardTheme::shadowRoom,
                   QMargins(padding, padding, padding, padding), parent) {}

// Takes over the rows, so they must be widgets that nobody else owns or lays out. m_rows holds the
// same pointers in the order given, and m_emptyText is set only when there are no rows.
DashboardMobileSection::DashboardMobileSection(const QList<QWidget*>& rows, const QString& emptyText,
                                               QWidget* parent)
    : DashboardMobileCard(0, parent)
    , m_rows(rows) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (rows.isEmpty()) {
        m_emptyText = emptyText;
        auto* message = new DashboardParagraph(emptyText, DashboardPaint::font(N::emptyFont, QFont::Medium),
                                               1.3, QColor(N::grey), this);
        message->setObjectName(u"dashboardMobileEmpty"_s);
        message->setAlignment(Qt::AlignHCenter);
        // The card has no padding of its own here, so these gaps keep the message off the top and
        // bottom edges.
        column->addSpacing(24);
        column->addWidget(message);
        column->addSpacing(24);
        return;
    }
    for (int i = 0; i < rows.size(); ++i) {
        // A divider comes before each row except the first, so four rows get three and the card
        // neither begins nor ends with one.
        if (i > 0) {
            column->addWidget(new DashboardDivider(QColor(N::line), N::dividerIndent, this));
        }
        // From here on the card owns the row and deletes it along with itself.
        rows.at(i)->setParent(this);
        column->addWidget(rows.at(i));
    }
}

// m_colour is chosen from m_critical, so m_critical has to be declared before it in the class.
// That one colour then goes to the icon, the bar and the pill, with the soft shade behind the icon
// and the pill, so the row shows a single status.
DashboardMobileLowStockRow::DashboardMobileLowStockRow(const LowStockItem& item, QWidget* parent)
    : QWidget(parent)
    , m_critical(DashboardRules::isCritical(item.stockQuantity))
    , m_colour(m_critical ? QColor(N::rose) : QColor(N::amber)) {
    setObjectName(u"dashboardMobileLowStockRow"_s);
    const QColor soft = m_critical ? QColor(N::softRose) : QColor(N::softAmber);
    QHBoxLayout* line = rowLayout(this);
    line->addWidget(rowTile(I::inventory, m_colour, soft, this));

    auto* middle = new QVBoxLayout;
    middle->setSpacing(4);
    // Together with the stretch after the threshold line, this centres name, bar and threshold in
    // the row's fixed height.
    middle->addStretch(1);
    m_name = textLine(item.name, N::nameFont, QFont::DemiBold, N::text, this);
    m_name->setObjectName(u"dashboardMobileLowStockName"_s);
    middle->addWidget(m_name);
    m_bar = new DashboardFillBar(DashboardRules::stockFill(item.stockQuantity, item.reorderLevel), m_colour,
                                 N::barHeight, this);
    m_bar->setObjectName(u"dashboardMobileLowStockBar"_s);
    middle->addWidget(m_bar);
    // The two texts are pluralised by different numbers. With 1 unit left and a reorder level of
    // 10, the threshold wording follows 10 while the pill further down follows 1.
    m_threshold =
        textLine(LangService::plural(u"stock_threshold_units"_s, item.reorderLevel, Shop::figures(this)),
                 N::thresholdFont, QFont::Normal, N::lightGrey, this);
    middle->addWidget(m_threshold);
    middle->addStretch(1);
    // The middle column alone stretches, so it absorbs changes in width while the icon and the
    // pill keep their place at the sides.
    line->addLayout(middle, 1);

    m_pill = rowPill(LangService::plural(u"stock_units_left"_s, item.stockQuantity, Shop::figures(this)),
                     m_colour, soft, 0, this);
    m_pill->setObjectName(u"dashboardMobileLowStockPill"_s);
    line->addWidget(m_pill);
}

QString DashboardMobileLowStockRow::name() const {
    return m_name->text();
}

QString DashboardMobileLowStockRow::thresholdText() const {
    return m_threshold->text();
}

QString DashboardMobileLowStockRow::pillText() const {
    return m_pill->text();
}

// Ranks 1 to 3 show a medal. Any other rank, such as 4 or a stray 0, shows its number, so medal()
// is called only with 1, 2 or 3.
DashboardMobileTopProductRow::DashboardMobileTopProductRow(const TopProduct& product, QWidget* parent)
    : QWidget(parent)
    , m_badge(product.rank >= 1 && product.rank <= 3 ? DashboardRules::medal(product.rank)
                                                     : Shop::count(this, product.rank)) {
    setObjectName(u"dashboardMobileTopRow"_s);
    QHBoxLayout* line = rowLayout(this);
    const QColor rank = dashboardRankColour(product.rank, QColor(N::gold), QColor(N::slate),
                                            QColor(N::bronze), QColor(N::lightGrey));
    // The same test as in m_badge's initialiser, and it has to stay the same: it selects the emoji
    // font, which must go with a medal and not with a number.
    const bool medal = product.rank >= 1 && product.rank <= 3;
    DashboardIconTile::Look badge;
    badge.size = N::rankBadge;
    badge.radius = 10;
    badge.fill = ShopPaint::withAlpha(rank, DashboardTheme::Panel::softTint);
    badge.content = rank;
    badge.font = medal ? DashboardPaint::emojiFont(N::medalFont) : DashboardPaint::font(12, QFont::Bold);
    auto* rankBadge = new DashboardIconTile(m_badge, badge, this);
    rankBadge->setObjectName(u"dashboardMobileRankBadge"_s);
    line->addWidget(rankBadge);

    auto* emoji = new PlainLabel(product.emoji, this);
    emoji->setFont(DashboardPaint::emojiFont(N::emojiFont));
    line->addWidget(emoji);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(2);
    middle->addStretch(1);
    m_name = textLine(product.name, N::nameFont, QFont::DemiBold, N::text, this);
    m_name->setObjectName(u"dashboardMobileTopName"_s);
    middle->addWidget(m_name);
    // Units sold and revenue form one string in one label, so detail() returns both, joined by the
    // dot.
    m_detail = textLine(LangService::plural(u"stock_units_sold"_s, product.unitsSold, Shop::figures(this)) +
                            u" · "_s + Shop::_tzs(this, product.revenue),
                        N::detailFont, QFont::Normal, N::grey, this);
    m_detail->setObjectName(u"dashboardMobileTopDetail"_s);
    middle->addWidget(m_detail);
    middle->addStretch(1);
    line->addLayout(middle, 1);
}

QString DashboardMobileTopProductRow::name() const {
    return m_name->text();
}

QString DashboardMobileTopProductRow::detail() const {
    return m_detail->text();
}

// The sale's row has the same frame as the others but no status: its icon is green whatever the
// sale.
DashboardMobileRecentSaleRow::DashboardMobileRecentSaleRow(const RecentSale& sale, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"dashboardMobileRecentRow"_s);
    QHBoxLayout* line = rowLayout(this);
    line->addWidget(rowTile(I::receipt, QColor(N::green), QColor(N::softGreen), this));

    auto* middle = new QVBoxLayout;
    middle->setSpacing(2);
    middle->addStretch(1);
    m_name = textLine(sale.productName, N::nameFont, QFont::DemiBold, N::text, this);
    m_name->setObjectName(u"dashboardMobileRecentName"_s);
    middle->addWidget(m_name);
    // The time label is shown as it arrives, with no date handling here. A label of "09:15" and a
    // quantity of 2 give "09:15", the dot, the translated word for quantity and then the 2.
    m_detail = textLine(sale.timeLabel + u" · "_s + LangService::t(u"stock_qty"_s) + u' ' +
                            Shop::count(this, sale.quantity),
                        N::detailFont, QFont::Normal, N::grey, this);
    m_detail->setObjectName(u"dashboardMobileRecentDetail"_s);
    middle->addWidget(m_detail);
    middle->addStretch(1);
    line->addLayout(middle, 1);

    // A plain label and not an eliding one, placed outside the stretching column, so on a narrow
    // row the name and the detail give way before the amount does.
    m_amount = new PlainLabel(Shop::_tzs(this, sale.totalAmount), this);
    m_amount->setObjectName(u"dashboardMobileRecentAmount"_s);
    m_amount->setFont(DashboardPaint::font(N::amountFont, QFont::Bold));
    DashboardPaint::setTextColour(m_amount, QColor(N::text));
    line->addWidget(m_amount);
}

QString DashboardMobileRecentSaleRow::name() const {
    return m_name->text();
}

QString DashboardMobileRecentSaleRow::detail() const {
    return m_detail->text();
}

QString DashboardMobileRecentSaleRow::amount() const {
    return m_amount->text();
}

// The rows start without a parent and belong to the section once it is constructed. They keep the
// order of the list; nothing is sorted, filtered or cut off here, so a long list makes a tall
// card.
DashboardMobileSection* dashboardMobileLowStockSection(const QList<LowStockItem>& items, QWidget* parent) {
    QList<QWidget*> rows;
    for (const LowStockItem& item : items) {
        rows.append(new DashboardMobileLowStockRow(item));
    }
    auto* section = new DashboardMobileSection(rows, LangService::t(u"stock_no_low_stock_items"_s), parent);
    section->setObjectName(u"dashboardMobileLowStock"_s);
    return section;
}

// The badge comes from product.rank and not from the position in the list, so medals appear in
// order only if the list is already sorted by rank.
DashboardMobileSection* dashboardMobileTopSellersSection(const QList<TopProduct>& products, QWidget* parent) {
    QList<QWidget*> rows;
    for (const TopProduct& product : products) {
        rows.append(new DashboardMobileTopProductRow(product));
    }
    auto* section = new DashboardMobileSection(rows, LangService::t(u"stock_no_sales_data_yet"_s), parent);
    section->setObjectName(u"dashboardMobileTopSellers"_s);
    return section;
}

// An empty list still gives a section, which then holds the message alone, so the caller gets a
// widget to place either way.
DashboardMobileSection* dashboardMobileRecentSalesSection(const QList<RecentSale>& sales, QWidget* parent) {
    QList<QWidget*> rows;
    for (const RecentSale& sale : sales) {
        rows.append(new DashboardMobileRecentSaleRow(sale));
    }
    auto* section = new DashboardMobileSection(rows, LangService::t(u"stock_no_recent_sales"_s), parent);
    section->setObjectName(u"dashboardMobileRecentSales"_s);
    return section;
}
