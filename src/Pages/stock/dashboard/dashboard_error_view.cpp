/*
 * Builds the whole failure page in the constructor, as one centred column, and afterwards paints
 * just the background. The colours are handed to the children as they are created, so a different
 * palette needs a new view. Clicking retry runs the caller's callback and changes nothing here;
 * replacing the view is left to the caller.
 */
#include "Pages/stock/dashboard/dashboard_error_view.h"

#include "Pages/stock/dashboard/dashboard_button.h"
#include "Pages/stock/dashboard/dashboard_icon_tile.h"
#include "Pages/stock/dashboard/dashboard_paint.h"
#include "Pages/stock/dashboard/dashboard_paragraph.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "Pages/stock/common/shop_paint.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = DashboardTheme::State;

DashboardErrorView::DashboardErrorView(const Palette& palette, const QString& message,
                                       std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent)
    , m_palette(palette)
    , m_message(message) {
    setObjectName(u"dashboardError"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(T::gap);
    // Pairs with the equal stretch at the end of the column: the spare height is split between
    // them, which keeps the block vertically centred.
    column->addStretch(1);

    DashboardIconTile::Look tile;
    tile.size = T::tileSize;
    tile.radius = T::tileRadius;
    // The tile's fill is the same danger colour as its icon with a lower alpha, so the two always
    // match.
    tile.fill = ShopPaint::withAlpha(palette.danger, T::tileTint);
    tile.content = palette.danger;
    tile.iconSize = T::tileIcon;
    column->addWidget(new DashboardIconTile(DashboardTheme::Icon::errorCircle, tile, this), 0,
                      Qt::AlignHCenter);

    auto* title = new PlainLabel(LangService::t(u"stock_failed_to_load_dashboard"_s), this);
    title->setObjectName(u"dashboardErrorTitle"_s);
    title->setFont(DashboardPaint::font(T::titleFont, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    DashboardPaint::setTextColour(title, palette.textPrimary);
    column->addWidget(title);

    // The failure's own text, never read as markup.
    auto* text = new DashboardParagraph(message, DashboardPaint::font(T::messageFont), 1.4,
                                        palette.textSecondary, this);
    text->setObjectName(u"dashboardErrorMessage"_s);
    text->setAlignment(Qt::AlignHCenter);
    // Keeps a long message from running in very wide lines. With the 32 pixel margins, a view
    // wider than 484 gives its extra width to the sides.
    text->setMaximumWidth(420);
    column->addWidget(text, 0, Qt::AlignHCenter);
    // Adds to the column's normal spacing, setting the button a little further from the message.
    column->addSpacing(4);

    // fullWidth stays false, so the button keeps the width of its content. With this 13 pixel font
    // the icon takes a box of 17 and its glyph is drawn at 15.
    DashboardButton::Look look;
    look.content = QColor(DashboardTheme::white);
    look.fill = palette.primary;
    look.font = DashboardPaint::font(13, QFont::DemiBold);
    look.icon = DashboardTheme::Icon::refresh;
    look.height = T::buttonHeight;
    look.radius = T::buttonRadius;
    look.padding = 18;
    // The callback is moved into the button, so onRetry must not be used after this line. An empty
    // one is accepted, because the button checks before calling.
    m_retry = new DashboardButton(LangService::t(u"stock_retry"_s), look, std::move(onRetry), this);
    m_retry->setObjectName(u"dashboardRetry"_s);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void DashboardErrorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_palette.background);
}
