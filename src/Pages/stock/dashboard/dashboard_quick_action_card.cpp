/*
 * Paints a quick action as a custom button and runs its callback when clicked. bodyRect is the
 * geometry shared by painting, hovering and hit testing, so the margin left around the card for
 * its shadow reacts to nothing. The mouse handlers feed the hover object, and paintEvent reads its
 * progress to blend the resting look into the hovered one. The focus handlers record how focus
 * arrived, which decides whether the ring is drawn.
 */
#include "Pages/stock/dashboard/dashboard_quick_action_card.h"

#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/dashboard/dashboard_hover.h"
#include "Pages/stock/dashboard/dashboard_paint.h"
#include "Pages/stock/dashboard/dashboard_theme.h"

#include <algorithm>

#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>

namespace T = DashboardTheme::QuickAction;
namespace {
constexpr int kRoom = DashboardTheme::shadowRoom;
constexpr int kGap = 12;
constexpr int kChipPadding = 7;
constexpr int kChipHeight = 22;
} // namespace

DashboardQuickActionCard::DashboardQuickActionCard(const QuickActionSpec& look, const Palette& palette,
                                                   QWidget* parent)
    : QAbstractButton(parent)
    , m_spec(look)
    , m_palette(palette)
    , m_hover(new DashboardHover(this, T::hover)) {
    // paintEvent draws the title from the spec, so this text is not what appears on the card; it
    // gives the button a name for assistive tools.
    setText(look.title);
    setToolTip(look.subtitle);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held, and a pointer passing from the
    // shadow margin onto the body would go unnoticed.
    setMouseTracking(true);
    // A desktop has no haptics: the click runs the action alone.
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a card without an action simply does nothing.
        if (m_spec.onTap) {
            m_spec.onTap();
        }
    });
}

QRectF DashboardQuickActionCard::bodyRect() const {
    return QRectF(rect()).adjusted(kRoom, kRoom, -kRoom, -kRoom);
}

// QAbstractButton asks this before it presses, so a click on the shadow margin does not count.
bool DashboardQuickActionCard::hitButton(const QPoint& pos) const {
    return bodyRect().contains(pos);
}

void DashboardQuickActionCard::enterEvent(QEnterEvent* event) {
    // The pointer can enter the widget through the margin, so entering alone does not mean
    // hovered.
    m_hover->setHovered(bodyRect().contains(event->position()));
    QAbstractButton::enterEvent(event);
}

void DashboardQuickActionCard::mouseMoveEvent(QMouseEvent* event) {
    m_hover->setHovered(bodyRect().contains(event->position()));
    QAbstractButton::mouseMoveEvent(event);
}

void DashboardQuickActionCard::leaveEvent(QEvent* event) {
    m_hover->setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void DashboardQuickActionCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double t = m_hover->progress();
    const QRectF body = bodyRect();
    const QColor colour = m_spec.color;

    // The last two arguments grow with the hover: 6 and 2 at progress 0, 8 and 3.5 at one half, 10
    // and 5 at 1.
    DashboardPaint::shadow(
        painter, body, T::radius,
        DashboardPaint::mix(ShopPaint::withAlpha(QColor(DashboardTheme::black), T::restShadow),
                            ShopPaint::withAlpha(colour, T::hoverShadow), t),
        6 + 4 * t, 2 + 3 * t);
    const QColor outline =
        DashboardPaint::mix(m_palette.border, ShopPaint::withAlpha(colour, T::hoverOutline), t);
    painter.setPen(QPen(outline, 1.0));
    painter.setBrush(m_palette.surface);
    painter.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), T::radius, T::radius);
    if (hasFocus() && m_keyboardFocus) {
        ShopPaint::outline(painter, body, T::radius, colour);
    }

    // Only the sides are inset. Tile, chip and text are each centred on the body's middle line, so
    // a change in card height needs no change here.
    const QRectF inner = body.adjusted(T::padding, 0, -T::padding, 0);
    const QRectF tile(inner.left(), inner.center().y() - T::tileSize / 2.0, T::tileSize, T::tileSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ShopPaint::withAlpha(colour, T::tileTint));
    painter.drawRoundedRect(ShopPaint::visual(this, tile), T::tileRadius, T::tileRadius);
    ShopPaint::glyph(painter, ShopPaint::visual(this, tile), m_spec.icon, T::tileIcon, colour);

    const QFont chipFont = DashboardPaint::font(T::shortcutFont, QFont::DemiBold);
    // The chip is measured and placed before the text, because the title and subtitle get only
    // what is left between the tile and the chip.
    const qreal chipWidth = QFontMetrics(chipFont).horizontalAdvance(m_spec.shortcut) + 2 * kChipPadding;
    const QRectF chip(inner.right() - chipWidth, inner.center().y() - kChipHeight / 2.0, chipWidth,
                      kChipHeight);
    painter.setPen(QPen(m_palette.border, 1.0));
    painter.setBrush(m_palette.surfaceAlt);
    painter.drawRoundedRect(ShopPaint::visual(this, chip).adjusted(0.5, 0.5, -0.5, -0.5), T::shortcutRadius,
                            T::shortcutRadius);
    painter.setFont(chipFont);
    painter.setPen(m_palette.textMuted);
    painter.drawText(ShopPaint::visual(this, chip), Qt::AlignCenter, m_spec.shortcut);

    const QFont titleFont = DashboardPaint::font(T::titleFont, QFont::Bold);
    const QFont subtitleFont = DashboardPaint::font(T::subtitleFont);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int subtitleHeight = QFontMetrics(subtitleFont).height();
    const qreal textLeft = tile.right() + kGap;
    // With the tile ending at 60 and the chip starting at 240, the text starts at 72 and is 240 -
    // 12 - 72 = 156 wide. On a very narrow card the difference goes negative, hence the floor of
    // 0.
    const qreal textWidth = std::max<qreal>(0, chip.left() - kGap - textLeft);
    // Centres the two lines and the 2 pixels between them as one block: heights of 20 and 16 make
    // 38, so the block starts 19 above the middle.
    const qreal top = inner.center().y() - (titleHeight + subtitleHeight + 2) / 2.0;
    painter.setFont(titleFont);
    painter.setPen(m_palette.textPrimary);
    painter.drawText(ShopPaint::visual(this, QRectF(textLeft, top, textWidth, titleHeight)),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(titleFont).elidedText(m_spec.title, Qt::ElideRight, int(textWidth)));
    painter.setFont(subtitleFont);
    painter.setPen(m_palette.textSecondary);
    painter.drawText(
        ShopPaint::visual(this, QRectF(textLeft, top + titleHeight + 2, textWidth, subtitleHeight)),
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(subtitleFont).elidedText(m_spec.subtitle, Qt::ElideRight, int(textWidth)));
}

void DashboardQuickActionCard::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // Set before the base handler, which schedules the repaint that reads it. Reasons not listed
    // here, such as a mouse click or the window becoming active, clear the flag.
    m_keyboardFocus =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void DashboardQuickActionCard::focusOutEvent(QFocusEvent* event) {
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

bool DashboardQuickActionCard::isHovered() const {
    return m_hover->isHovered();
}

double DashboardQuickActionCard::hoverProgress() const {
    return m_hover->progress();
}
