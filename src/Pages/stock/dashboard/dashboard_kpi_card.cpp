/*
 * Paints a key figure card by hand, without child widgets, and works out the height it needs.
 * Mouse events feed the hover helper, whose progress moves the body up and blends its shadow on
 * each repaint. The tile and chip are placed from the top, while the sparkline, label and value
 * are stacked from the bottom. The height calculation and the paint event share the same gaps and
 * fonts, so a change to one layout must be made in the other.
 */
#include "Pages/stock/dashboard/dashboard_kpi_card.h"

#include "Pages/stock/common/shop_money.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/dashboard/dashboard_hover.h"
#include "Pages/stock/dashboard/dashboard_paint.h"
#include "Pages/stock/dashboard/dashboard_rules.h"
#include "Pages/stock/dashboard/dashboard_sparkline.h"
#include "Pages/stock/dashboard/dashboard_theme.h"

#include <algorithm>
#include <cmath>

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>

namespace T = DashboardTheme::Kpi;
namespace {
// The widget is larger than the visible card by this much on each side, which leaves space to
// paint the shadow.
constexpr int kRoom = DashboardTheme::shadowRoom;
constexpr int kTopGap = 10;
constexpr int kLabelGap = 1;
constexpr int kSparkGap = 6;
constexpr int kChipPadding = 8;

// The heights the card's contents need, top to bottom.
int contentHeight() {
    // Measured at the full value size, though the value may be drawn smaller, so the height
    // doesn't depend on the text.
    const int value = QFontMetrics(DashboardPaint::font(T::valueFont, QFont::Bold)).height();
    const int label = QFontMetrics(DashboardPaint::font(T::labelFont)).height();
    // The bottom padding is 2 less than the top one, matching the inner rectangle in paintEvent.
    return T::padding + T::tileSize + kTopGap + value + kLabelGap + label + kSparkGap + T::sparklineHeight +
           T::padding - 2;
}
} // namespace

QFont DashboardKpiCard::valueFontFor(const QString& text, int width) {
    // Below 11 px a figure is no longer read at a glance: there it is elided after all.
    for (int pixels = T::valueFont; pixels > 11; --pixels) {
        const QFont font = DashboardPaint::font(pixels, QFont::Bold);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            return font;
    }
    // Returned without measuring, so the text may still be too wide; paintEvent elides it then.
    return DashboardPaint::font(11, QFont::Bold);
}

DashboardKpiCard::DashboardKpiCard(const KpiSpec& look, const Palette& palette, QWidget* parent)
    : QWidget(parent)
    , m_spec(look)
    , m_palette(palette)
    , m_hover(new DashboardHover(this, T::hover)) {
    setCursor(Qt::PointingHandCursor);
    // Without tracking, moves arrive only while a button is held, and crossing the body's edge
    // would go unseen.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The painted figure as one text for a screen reader.
    setAccessibleName(look.label + QLatin1Char(' ') + look.value);
}

// At a progress of 0.5 and a lift of 3 pixels the card stands 1.5 pixels up.
double DashboardKpiCard::lift() const {
    return T::lift * m_hover->progress();
}

// The sign is dropped because the chip's arrow and colour carry it: -4 reads as 4 percent with a
// down arrow.
QString DashboardKpiCard::changeText() const {
    return m_spec.change ? DashboardRules::percentText(std::abs(*m_spec.change), Shop::figures(this))
                         : QString();
}

// The body at rest, without the lift. Hover tests use it, so a card that rises doesn't slip from
// under a pointer at its lower edge and start to flicker.
QRectF DashboardKpiCard::bodyRect() const {
    return QRectF(rect()).adjusted(kRoom, kRoom, -kRoom, -kRoom);
}

// The aspect applies to the body alone, so the room is taken off first and added back last. The
// contents' height wins when a narrow card would be too flat for them.
int DashboardKpiCard::heightForWidth(int width) const {
    const double byAspect = (width - 2 * kRoom) / T::aspect;
    return std::max(int(byAspect), contentHeight()) + 2 * kRoom;
}

// 200 is only a starting width; the height follows the same rule as for any other.
QSize DashboardKpiCard::sizeHint() const {
    return {200, heightForWidth(200)};
}

void DashboardKpiCard::enterEvent(QEnterEvent* event) {
    m_hover->setHovered(bodyRect().contains(event->position()));
    QWidget::enterEvent(event);
}

// The pointer can cross between body and shadow room with no enter or leave event. setHovered
// ignores an unchanged state, so calling it on every move is cheap.
void DashboardKpiCard::mouseMoveEvent(QMouseEvent* event) {
    // The shadow's room around the body is not part of the card.
    m_hover->setHovered(bodyRect().contains(event->position()));
    QWidget::mouseMoveEvent(event);
}

void DashboardKpiCard::leaveEvent(QEvent* event) {
    m_hover->setHovered(false);
    QWidget::leaveEvent(event);
}

void DashboardKpiCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor first = m_spec.colors[0];
    const double t = m_hover->progress();
    const QRectF body = bodyRect().translated(0, -lift());

    // Colour, blur and offset all follow the same progress, so at 0.5 each is halfway between its
    // resting and hovered value.
    DashboardPaint::shadow(
        painter, body, T::radius,
        DashboardPaint::mix(ShopPaint::withAlpha(QColor(DashboardTheme::black), T::restShadowOpacity),
                            ShopPaint::withAlpha(first, T::hoverShadowOpacity), t),
        T::restBlur + (T::hoverBlur - T::restBlur) * t, T::restOffset + (T::hoverOffset - T::restOffset) * t);
    painter.setPen(QPen(m_palette.border, 1.0));
    painter.setBrush(m_palette.surface);
    // Half a pixel inwards puts the centre of the 1-pixel border on the pixel row, so at rest it
    // stays sharp and within the body.
    painter.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), T::radius, T::radius);

    const QRectF inner = body.adjusted(T::padding, T::padding, -T::padding, -(T::padding - 2));
    // The icon tile on the gradient.
    const QRectF tile(inner.left(), inner.top(), T::tileSize, T::tileSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ShopPaint::diagonal(tile, first, m_spec.colors[1]));
    painter.drawRoundedRect(ShopPaint::visual(this, tile), T::tileRadius, T::tileRadius);
    ShopPaint::glyph(painter, ShopPaint::visual(this, tile), m_spec.icon, T::tileIcon,
                     QColor(DashboardTheme::white));

    // From the bottom: the label, and the value over it; with a change, the chip at the right; with
    // a series, the sparkline under the label.
    const QRectF spark(inner.left(), inner.bottom() - T::sparklineHeight, inner.width(), T::sparklineHeight);
    if (m_spec.change) {
        // A change of exactly 0 counts as up.
        const bool up = *m_spec.change >= 0;
        const QColor trend = up ? m_palette.success : m_palette.danger;
        const QFont chipFont = DashboardPaint::font(T::chipFont, QFont::Bold);
        const QString change = changeText();
        const int arrow = T::chipFont + 2;
        // Two paddings, the arrow box, a gap of 2 and the text: with an arrow box of 13 and a text
        // 30 wide, 16 + 13 + 2 + 30 = 61.
        const qreal chipWidth =
            kChipPadding * 2 + arrow + 2 + QFontMetrics(chipFont).horizontalAdvance(change);
        // Ends at the right edge and is centred on the icon tile's height.
        const QRectF chip(inner.right() - chipWidth, inner.top() + (T::tileSize - T::chipHeight) / 2.0,
                          chipWidth, T::chipHeight);
        painter.setBrush(ShopPaint::withAlpha(trend, T::chipTint));
        painter.drawRoundedRect(ShopPaint::visual(this, chip), T::chipRadius, T::chipRadius);
        ShopPaint::glyph(
            painter,
            ShopPaint::visual(this, QRectF(chip.left() + kChipPadding, chip.top(), arrow, chip.height())),
            up ? DashboardTheme::Icon::arrowUp : DashboardTheme::Icon::arrowDown, T::chipFont, trend);
        painter.setFont(chipFont);
        painter.setPen(trend);
        painter.drawText(ShopPaint::visual(this, chip.adjusted(kChipPadding + arrow + 2, 0, 0, 0)),
                         Qt::AlignVCenter | Qt::AlignLeft, change);
    }
    // Outside the change branch, so it depends on the series alone. Its strip stays reserved
    // either way, which keeps labels and values level across the cards.
    DashboardSparkline::paint(painter, ShopPaint::visual(this, spark), first, m_spec.series,
                              layoutDirection());

    const QFont labelFont = DashboardPaint::font(T::labelFont);
    const int labelHeight = QFontMetrics(labelFont).height();
    const QRectF label(inner.left(), spark.top() - kSparkGap - labelHeight, inner.width(), labelHeight);
    painter.setFont(labelFont);
    painter.setPen(m_palette.textSecondary);
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(labelFont).elidedText(m_spec.label, Qt::ElideRight, int(label.width())));

    // The row keeps the full-size font's height as in contentHeight(); a shrunk value is centred
    // in it.
    const int valueHeight = QFontMetrics(DashboardPaint::font(T::valueFont, QFont::Bold)).height();
    const QRectF value(inner.left(), label.top() - kLabelGap - valueHeight, inner.width(), valueHeight);
    const QFont valueFont = valueFontFor(m_spec.value, int(value.width()));
    painter.setFont(valueFont);
    painter.setPen(m_palette.textPrimary);
    // Elision takes effect only when even the smallest font is too wide.
    painter.drawText(value, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(valueFont).elidedText(m_spec.value, Qt::ElideRight, int(value.width())));
}

bool DashboardKpiCard::isHovered() const {
    return m_hover->isHovered();
}

double DashboardKpiCard::hoverProgress() const {
    return m_hover->progress();
}
