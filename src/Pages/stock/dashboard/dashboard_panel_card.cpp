/*
 * Builds the frame shared by the wide dashboard's panels and the message shown in an empty one.
 * The card puts a header row above a body widget that the caller has already made, and takes that
 * body into its own widget tree. Colours are read from the Palette during construction and not
 * looked up again, so a changed palette needs new widgets.
 */
#include "Pages/stock/dashboard/dashboard_panel_card.h"

#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/dashboard/dashboard_button.h"
#include "Pages/stock/dashboard/dashboard_paint.h"
#include "Pages/stock/dashboard/dashboard_paragraph.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "platform/ui/plain_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = DashboardTheme::Panel;

namespace {

// Fill and border follow the palette, while the shadow is black in every palette.
DashboardBoxStyle panelStyle(const Palette& palette) {
    DashboardBoxStyle style;
    style.fill = palette.surface;
    style.border = palette.border;
    style.radius = T::radius;
    style.shadow = ShopPaint::withAlpha(QColor(DashboardTheme::black), T::shadowOpacity);
    style.shadowBlur = T::shadowBlur;
    style.shadowOffset = T::shadowOffset;
    return style;
}

} // namespace

// `body` must not be null, as it is used without a check. The card becomes its parent and deletes
// it along with itself.
DashboardPanelCard::DashboardPanelCard(const Palette& palette, const QString& title,
                                       const std::optional<QString>& actionLabel,
                                       std::function<void()> action, QWidget* body, QWidget* parent)
    : DashboardBox(panelStyle(palette), DashboardTheme::shadowRoom,
                   QMargins(T::padding, T::padding, T::padding, T::padding), parent)
    , m_body(body) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::headerGap);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    m_title = new PlainLabel(title, this);
    m_title->setObjectName(u"dashboardPanelTitle"_s);
    m_title->setFont(DashboardPaint::font(T::titleFont, QFont::Bold));
    DashboardPaint::setTextColour(m_title, palette.textPrimary);
    header->addWidget(m_title, 1);
    // Only a missing label leaves the link out, and `m_link` then stays null. An empty string
    // still makes a button, unlike in dashboardMobileHeader, where empty text means no link.
    if (actionLabel) {
        DashboardButton::Look look;
        look.content = palette.primary;
        look.font = DashboardPaint::font(T::linkFont, QFont::DemiBold);
        look.height = 22;
        look.padding = 2;
        m_link = new DashboardButton(*actionLabel, look, std::move(action), this);
        m_link->setObjectName(u"dashboardPanelLink"_s);
        header->addWidget(m_link);
    }
    column->addLayout(header);
    body->setParent(this);
    column->addWidget(body);
    // When the card is given more height than it needs, for example to match a neighbour, the
    // extra goes below the body and the header stays at the top.
    column->addStretch(1);
}

QString DashboardPanelCard::title() const {
    return m_title->text();
}

// With a null parent the holder belongs to the caller until something adopts it, as
// DashboardPanelCard does with its body.
QWidget* dashboardEmptyState(const Palette& palette, const QString& text, QWidget* parent) {
    auto* holder = new QWidget(parent);
    holder->setObjectName(u"dashboardEmptyState"_s);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, T::emptySpace, 0, T::emptySpace);
    auto* message = new DashboardParagraph(text, DashboardPaint::font(T::emptyFont, QFont::Medium), 1.2,
                                           palette.textSecondary, holder);
    message->setObjectName(u"dashboardEmptyText"_s);
    message->setAlignment(Qt::AlignHCenter);
    column->addWidget(message);
    return holder;
}
