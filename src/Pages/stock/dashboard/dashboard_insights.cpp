/*
 * Builds the insights panel from a list of insights: a header with a count badge, then a grid of
 * cards or an empty state, then a button. Everything is laid out once in the constructor, so a
 * changed list needs a new panel. The look comes from two style helpers, one for the small cards
 * and one for the panel around them, which the base box receives before any child exists.
 */
#include "Pages/stock/dashboard/dashboard_insights.h"

#include "Pages/stock/common/shop_money.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/dashboard/dashboard_button.h"
#include "Pages/stock/dashboard/dashboard_grid.h"
#include "Pages/stock/dashboard/dashboard_icon_tile.h"
#include "Pages/stock/dashboard/dashboard_paint.h"
#include "Pages/stock/dashboard/dashboard_panel_card.h"
#include "Pages/stock/dashboard/dashboard_paragraph.h"
#include "Pages/stock/dashboard/dashboard_pill.h"
#include "Pages/stock/dashboard/dashboard_rules.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = DashboardTheme::Insights;

namespace {

// An opaque surface fill, so the sentences stay readable over the tinted panel behind the cards.
DashboardBoxStyle cardStyle(const Palette& palette) {
    DashboardBoxStyle style;
    style.fill = palette.surface;
    style.border = palette.border;
    style.radius = T::cardRadius;
    return style;
}

// Sets colour stops instead of a fill: the accent at the start fades into the primary colour at
// the end, both mostly set by their alpha from the theme.
DashboardBoxStyle panelStyle(const Palette& palette) {
    DashboardBoxStyle style;
    style.stops = {{0.0, ShopPaint::withAlpha(palette.accent, T::startTint)},
                   {1.0, ShopPaint::withAlpha(palette.primary, T::endTint)}};
    style.border = ShopPaint::withAlpha(palette.accent, T::borderOpacity);
    style.radius = T::radius;
    return style;
}

} // namespace

// The card keeps its own copy of the insight, so the list it came from may go away. It passes 0
// where the panel passes the theme's shadow room.
DashboardInsightCard::DashboardInsightCard(const AiInsight& insight, const Palette& palette, QWidget* parent)
    : DashboardBox(cardStyle(palette), 0,
                   QMargins(T::cardPadding, T::cardPadding, T::cardPadding, T::cardPadding), parent)
    , m_insight(insight) {
    setObjectName(u"dashboardInsightCard"_s);
    auto* row = new QHBoxLayout(this);
    // A layout on a widget otherwise brings the style's default margins, which would add to the
    // padding already handed to the box.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* emoji = new PlainLabel(insight.icon, this);
    emoji->setFont(DashboardPaint::emojiFont(T::emojiFont));
    // Both items are aligned to the top, so the emoji stays beside the first line when the
    // sentence wraps onto more.
    row->addWidget(emoji, 0, Qt::AlignTop);
    auto* sentence = new DashboardParagraph(insight.text, DashboardPaint::font(T::sentenceFont),
                                            T::sentenceLineHeight, palette.textPrimary, this);
    sentence->setObjectName(u"dashboardInsightText"_s);
    // The stretch of 1 gives the sentence all the width the emoji leaves.
    row->addWidget(sentence, 1, Qt::AlignTop);
}

DashboardAiInsightsPanel::DashboardAiInsightsPanel(const QList<AiInsight>& insights,
                                                   std::function<void()> onViewInsights,
                                                   const Palette& palette, QWidget* parent)
    : DashboardBox(panelStyle(palette), DashboardTheme::shadowRoom,
                   QMargins(DashboardTheme::Panel::padding, DashboardTheme::Panel::padding,
                            DashboardTheme::Panel::padding, DashboardTheme::Panel::padding),
                   parent) {
    setObjectName(u"dashboardInsights"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    DashboardIconTile::Look tile;
    tile.size = T::tileSize;
    tile.radius = T::tileRadius;
    tile.fill = ShopPaint::withAlpha(palette.accent, T::tileTint);
    tile.content = palette.accentStrong;
    tile.iconSize = 16;
    header->addWidget(new DashboardIconTile(DashboardTheme::Icon::sparkle, tile, this));
    auto* title = new PlainLabel(LangService::t(u"stock_ai_business_insights"_s), this);
    title->setObjectName(u"dashboardInsightsTitle"_s);
    title->setFont(DashboardPaint::font(T::titleFont, QFont::Bold));
    DashboardPaint::setTextColour(title, palette.accentStrong);
    // The title takes the spare width and so pushes the badge to the far end of the row.
    header->addWidget(title, 1);
    DashboardPill::Look badge;
    badge.colour = palette.accentStrong;
    badge.tint = ShopPaint::withAlpha(palette.accent, T::tileTint);
    badge.font = DashboardPaint::font(T::badgeFont, QFont::Bold);
    badge.height = 22;
    // The badge is created for an empty list too, with a count of 0; badgeText() reads it without
    // a null check and relies on that.
    m_badge = new DashboardPill(
        LangService::plural(u"stock_new_count"_s, insights.size(), Shop::figures(this)), badge, this);
    m_badge->setObjectName(u"dashboardInsightsBadge"_s);
    header->addWidget(m_badge);
    column->addLayout(header);

    // With no insights m_grid stays null, so a caller of grid() must check it first.
    if (insights.isEmpty()) {
        column->addWidget(dashboardEmptyState(palette, LangService::t(u"stock_no_data_available"_s), this));
    } else {
        // The column rule is written for the panel's width, while the grid lies inside the
        // padding. Both paddings are added back before asking: with a padding of 20, a grid 870
        // wide is judged as 910, above the 900 limit, and gets two columns.
        const auto columns = [](int width) {
            return DashboardRules::insightColumns(width + 2 * DashboardTheme::Panel::padding);
        };
        m_grid = new DashboardGrid(columns, {T::spacing, T::spacing}, T::aspect, 0, this);
        m_grid->setObjectName(u"dashboardInsightsGrid"_s);
        for (const AiInsight& insight : insights) {
            m_grid->addTile(new DashboardInsightCard(insight, palette));
        }
        column->addWidget(m_grid);
    }

    DashboardButton::Look look;
    look.content = QColor(DashboardTheme::white);
    look.fill = palette.accent;
    look.gradientEnd = palette.primary;
    look.font = DashboardPaint::font(T::buttonFont, QFont::Bold);
    look.icon = DashboardTheme::Icon::sparkle;
    look.height = T::buttonHeight;
    look.radius = T::buttonRadius;
    look.fullWidth = true;
    // The callback is moved into the button, so the parameter must not be used after this.
    m_button = new DashboardButton(LangService::t(u"stock_view_ai_insights"_s), look,
                                   std::move(onViewInsights), this);
    m_button->setObjectName(u"dashboardViewInsights"_s);
    column->addWidget(m_button);
}

// Read back from the pill, so it is the text on show rather than a second copy to keep in step.
QString DashboardAiInsightsPanel::badgeText() const {
    return m_badge->text();
}
