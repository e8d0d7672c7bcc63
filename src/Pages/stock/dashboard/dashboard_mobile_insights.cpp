/*
 * Builds the narrow insights card from top to bottom: a header with icon, title and count badge,
 * one line per insight, then a full-width button. The list is read once, in the constructor, so
 * the badge, the paragraphs and the strings behind sentences() agree with each other but do not
 * follow later changes. The action is moved into the button, and the card owns its widgets through
 * Qt parenting.
 */
#include "Pages/stock/dashboard/dashboard_mobile_insights.h"

#include "Pages/stock/common/shop_money.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/dashboard/dashboard_button.h"
#include "Pages/stock/dashboard/dashboard_icon_tile.h"
#include "Pages/stock/dashboard/dashboard_paint.h"
#include "Pages/stock/dashboard/dashboard_paragraph.h"
#include "Pages/stock/dashboard/dashboard_pill.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace N = DashboardTheme::Narrow;
namespace C = DashboardTheme::NarrowCards;
namespace W = DashboardTheme::Insights;

namespace {

// The stops are positions along the gradient, 0.0 for the start and 1.0 for the end. The colours
// are faded with alpha, and the border reuses the starting indigo at its own opacity.
DashboardBoxStyle insightsStyle() {
    DashboardBoxStyle style;
    style.stops = {{0.0, ShopPaint::withAlpha(QColor(N::indigo), W::startTint)},
                   {1.0, ShopPaint::withAlpha(QColor(N::teal), W::endTint)}};
    style.border = ShopPaint::withAlpha(QColor(N::indigo), W::borderOpacity);
    style.radius = N::cardRadius;
    return style;
}

} // namespace

// The padding of 16 goes to the base class, which is why the layout below sets its own margins to
// zero. The shadow room is the value DashboardMobileCard passes too, although insightsStyle sets
// no shadow.
DashboardMobileInsightsCard::DashboardMobileInsightsCard(const QList<AiInsight>& insights,
                                                         std::function<void()> onViewInsights,
                                                         QWidget* parent)
    : DashboardBox(insightsStyle(), DashboardTheme::shadowRoom, QMargins(16, 16, 16, 16), parent) {
    setObjectName(u"dashboardMobileInsights"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    DashboardIconTile::Look tile;
    tile.size = W::tileSize;
    tile.radius = W::tileRadius;
    tile.fill = QColor(N::softIndigo);
    tile.content = QColor(N::strongIndigo);
    tile.iconSize = 16;
    header->addWidget(new DashboardIconTile(DashboardTheme::Icon::sparkle, tile, this));
    auto* title = new PlainLabel(LangService::t(u"stock_ai_business_insights"_s), this);
    title->setFont(DashboardPaint::font(W::titleFont, QFont::Bold));
    DashboardPaint::setTextColour(title, QColor(N::strongIndigo));
    // The title takes the spare width, which pushes the badge to the right edge.
    header->addWidget(title, 1);
    DashboardPill::Look badge;
    badge.colour = QColor(N::strongIndigo);
    badge.tint = QColor(N::softIndigo);
    badge.font = DashboardPaint::font(W::badgeFont, QFont::Bold);
    // The count goes through plural, so the wording can follow the number; an empty list still
    // gets a badge, for zero.
    m_badge = new DashboardPill(
        LangService::plural(u"stock_new_count"_s, insights.size(), Shop::figures(this)), badge, this);
    m_badge->setObjectName(u"dashboardMobileInsightsBadge"_s);
    header->addWidget(m_badge);
    column->addLayout(header);
    column->addSpacing(14);

    // With no insights the loop adds nothing, and the button sits 14 + 4 = 18 pixels below the
    // header.
    for (const AiInsight& insight : insights) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        auto* emoji = new PlainLabel(insight.icon, this);
        emoji->setFont(DashboardPaint::emojiFont(C::emojiFont));
        // Emoji and sentence are both aligned to the top, so the emoji stays beside the first line
        // when the sentence wraps.
        row->addWidget(emoji, 0, Qt::AlignTop);
        auto* sentence = new DashboardParagraph(insight.text, DashboardPaint::font(C::sentenceFont),
                                                C::sentenceLineHeight, QColor(N::text), this);
        sentence->setObjectName(u"dashboardMobileInsightText"_s);
        row->addWidget(sentence, 1, Qt::AlignTop);
        column->addLayout(row);
        column->addSpacing(C::insightGap);
        // Kept as strings because the card holds no pointers to its paragraphs.
        m_sentences.append(insight.text);
    }

    DashboardButton::Look look;
    look.content = QColor(DashboardTheme::white);
    look.fill = QColor(N::indigo);
    look.gradientEnd = QColor(N::teal);
    look.font = DashboardPaint::font(W::buttonFont, QFont::Bold);
    look.icon = DashboardTheme::Icon::sparkle;
    look.height = W::buttonHeight;
    look.radius = W::buttonRadius;
    look.fullWidth = true;
    m_button = new DashboardButton(LangService::t(u"stock_view_ai_insights"_s), look,
                                   std::move(onViewInsights), this);
    m_button->setObjectName(u"dashboardMobileViewInsights"_s);
    column->addSpacing(4);
    column->addWidget(m_button);
}

QString DashboardMobileInsightsCard::badgeText() const {
    return m_badge->text();
}
