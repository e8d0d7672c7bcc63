/*
 * Builds the best seller panel from a list of products. The panel picks its body while its base
 * class is being constructed, either the empty message or a plain widget, and fills only the
 * latter with rows and dividers. Each row works out its badge, colours and texts once, in its
 * constructor, and has no way to change them later. New figures therefore need new rows.
 */
#include "Pages/stock/dashboard/dashboard_ranked_rows.h"

#include "Pages/stock/common/shop_money.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/dashboard/dashboard_divider.h"
#include "Pages/stock/dashboard/dashboard_icon_tile.h"
#include "Pages/stock/dashboard/dashboard_paint.h"
#include "Pages/stock/dashboard/dashboard_pill.h"
#include "Pages/stock/dashboard/dashboard_rules.h"
#include "Pages/stock/dashboard/dashboard_sparkline.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "platform/ui/elided_label.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = DashboardTheme::Ranked;

QColor dashboardRankColour(int rank, const QColor& gold, const QColor& silver, const QColor& bronze,
                           const QColor& other) {
    switch (rank) {
    case 1:
        return gold;
    case 2:
        return silver;
    case 3:
        return bronze;
    // Takes in ranks of 0 and below as well as those from 4 on.
    default:
        return other;
    }
}

// The badge text is settled in the initialiser list because the tile built in the body shows it.
// Formatting the number there may use `this`, since the QWidget base is already constructed by
// then.
DashboardRankedProductRow::DashboardRankedProductRow(const TopProduct& product, const Palette& palette,
                                                     QWidget* parent)
    : QWidget(parent)
    , m_badge(product.rank >= 1 && product.rank <= 3 ? DashboardRules::medal(product.rank)
                                                     : Shop::count(this, product.rank)) {
    setObjectName(u"dashboardRankedRow"_s);
    setFixedHeight(T::rowHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    const QColor rankColour =
        dashboardRankColour(product.rank, palette.gold, palette.silver, palette.bronze, palette.textMuted);
    // The same range as the test that chose m_badge, and the two must stay equal, or a number
    // would be drawn in the emoji font or a medal in the number font. Rank 2 gets silver, its
    // medal and the emoji font; rank 4 gets the muted colour, its number and the bold font.
    const bool medal = product.rank >= 1 && product.rank <= 3;
    DashboardIconTile::Look badge;
    badge.size = T::badgeSize;
    badge.radius = T::badgeRadius;
    // The badge's background is a fainter form of the colour used for its content, so both follow
    // the rank.
    badge.fill = ShopPaint::withAlpha(rankColour, DashboardTheme::Panel::softTint);
    badge.content = rankColour;
    badge.font =
        medal ? DashboardPaint::emojiFont(T::medalFont) : DashboardPaint::font(T::numberFont, QFont::Bold);
    auto* rank = new DashboardIconTile(m_badge, badge, this);
    rank->setObjectName(u"dashboardRankBadge"_s);
    row->addWidget(rank);

    auto* emoji = new PlainLabel(product.emoji, this);
    emoji->setFont(DashboardPaint::emojiFont(T::emojiFont));
    row->addWidget(emoji);

    auto* text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(1);
    // This stretch and its twin after the detail share the spare height, which keeps the two lines
    // together in the middle of the fixed row.
    text->addStretch(1);
    m_name = new ElidedLabel(product.name, ElidedLabel::Rules{.vertical = QSizePolicy::Fixed}, this);
    m_name->setObjectName(u"dashboardRankedName"_s);
    m_name->setFont(DashboardPaint::font(T::nameFont, QFont::DemiBold));
    DashboardPaint::setTextColour(m_name, palette.textPrimary);
    text->addWidget(m_name);
    // Units and revenue form a single string in a single label, so a narrow row shortens them as
    // one text, from the same end.
    const QString detail =
        LangService::plural(u"stock_units_sold"_s, product.unitsSold, Shop::figures(this)) + u" · "_s +
        Shop::_tzs(this, product.revenue);
    m_detail = new ElidedLabel(detail, ElidedLabel::Rules{.vertical = QSizePolicy::Fixed}, this);
    m_detail->setObjectName(u"dashboardRankedDetail"_s);
    m_detail->setFont(DashboardPaint::font(T::detailFont));
    DashboardPaint::setTextColour(m_detail, palette.textSecondary);
    text->addWidget(m_detail);
    text->addStretch(1);
    // The text column takes the spare width, while the badge and emoji have no stretch of their
    // own.
    row->addLayout(text, 1);
}

QString DashboardRankedProductRow::name() const {
    return m_name->text();
}

QString DashboardRankedProductRow::detail() const {
    return m_detail->text();
}

DashboardTopProductsRanked::DashboardTopProductsRanked(const QList<TopProduct>& topProducts,
                                                       const Palette& palette,
                                                       std::function<void()> onViewAll, QWidget* parent)
    : DashboardPanelCard(palette, LangService::t(u"stock_best_selling_products"_s),
                         LangService::t(u"stock_view_all"_s), std::move(onViewAll),
                         topProducts.isEmpty()
                             ? dashboardEmptyState(palette, LangService::t(u"stock_no_sales_data_yet"_s))
                             : new QWidget,
                         parent) {
    setObjectName(u"dashboardTopProducts"_s);
    // The body is the empty message in this case and must not be given a second layout, so the
    // constructor stops here.
    if (topProducts.isEmpty()) {
        return;
    }
    // Installs the layout on the plain widget that was passed to the base class above.
    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < topProducts.size(); ++i) {
        // Dividers go before each row but the first, so three products give two dividers and a
        // single product gives none.
        if (i > 0) {
            column->addWidget(new DashboardDivider(palette.border, 0, body()));
        }
        column->addWidget(new DashboardRankedProductRow(topProducts.at(i), palette, body()));
    }
}

QList<DashboardRankedProductRow*> DashboardTopProductsRanked::rows() const {
    // Finds the rows by type, which leaves the dividers out. They come in the order they were
    // created, which is rank order only if the list came sorted, and the result is empty when the
    // panel shows its message.
    return body()->findChildren<DashboardRankedProductRow*>();
}
