/*
 * Builds the strip of quick actions for narrow screens. dashboardMobileQuickActions pairs an icon,
 * label and colour with a callback made from the links, tileRow turns these into tiles, and the
 * strip scrolls that row. A tile paints itself entirely: the button's pressed and released signals
 * move a scale through scaleTo, and paintEvent applies that scale to all it draws. The clicked
 * signal runs the callback.
 */
#include "Pages/stock/dashboard/dashboard_mobile_quick_actions.h"

#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/common/shop_tabs.h"
#include "Pages/stock/dashboard/dashboard_paint.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "services/lang_service.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;
namespace T = DashboardTheme::Tile;
namespace N = DashboardTheme::Narrow;
namespace I = DashboardTheme::Icon;

// The callbacks capture the links by value, so they do not depend on the caller's object staying
// alive. Labels are translated while the list is built, so a change of language needs a new list.
QList<MobileQuickActionSpec> dashboardMobileQuickActions(const DashboardLinks& links) {
    const auto tab = [links](int index) { return [links, index] { links.nav(index); }; };
    const auto look = [](char32_t icon, const QString& key, QRgb colour, std::function<void()> onTap) {
        return MobileQuickActionSpec{icon, LangService::t(key), QColor(colour), std::move(onTap)};
    };
    return {
        look(I::calculator, u"stock_calculator"_s, N::teal, tab(ShopTabs::calculator)),
        look(I::storefront, u"stock_suppliers"_s, N::teal, [links] { links.suppliers(); }),
        look(I::pointOfSale, u"stock_new_sale"_s, N::green, tab(ShopTabs::newSale)),
        look(I::shoppingBag, u"stock_products"_s, N::amber, tab(ShopTabs::products)),
        look(I::chartBar, u"stock_reports"_s, N::violet, tab(ShopTabs::reports)),
        look(I::bell, u"stock_alerts"_s, N::rose, tab(ShopTabs::alerts)),
    };
}

DashboardMobileQuickActionTile::DashboardMobileQuickActionTile(const MobileQuickActionSpec& look,
                                                               QWidget* parent)
    : QAbstractButton(parent)
    , m_spec(look)
    , m_animation(new QVariantAnimation(this)) {
    setText(look.label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The widget is wider than the visible tile by T::room on either side, which leaves space for
    // the shadow. sizeHint repeats this size, so the two have to change together.
    setFixedSize(T::width + 2 * T::room, T::rowHeight);
    m_animation->setDuration(int(T::press.count()));
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_scale = value.toDouble();
        update();
    });
    // Down shrinks; up grows back, and only a release over the tile is a click.
    connect(this, &QAbstractButton::pressed, this, [this] { scaleTo(T::pressedScale); });
    connect(this, &QAbstractButton::released, this, [this] { scaleTo(1.0); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function would throw, so a tile without an action just animates.
        if (m_spec.onTap) {
            m_spec.onTap();
        }
    });
}

// The visible tile without the room for its shadow. Painting and hit testing share this rectangle,
// so a press on the shadow margin does not count.
QRectF DashboardMobileQuickActionTile::bodyRect() const {
    return QRectF(rect()).adjusted(T::room, T::room, -T::room, -T::room);
}

QSize DashboardMobileQuickActionTile::sizeHint() const {
    return {T::width + 2 * T::room, T::rowHeight};
}

// QAbstractButton asks this during a press as well, so dragging off the body lets the button up
// without a click. The test uses the tile at rest, not shrunk; otherwise a press near the edge
// could fall outside as the tile gets smaller.
bool DashboardMobileQuickActionTile::hitButton(const QPoint& pos) const {
    return bodyRect().contains(pos);
}

void DashboardMobileQuickActionTile::scaleTo(double target) {
    m_target = target;
    m_animation->stop();
    if (!ShopMotion::enabled() || !isVisible()) {
        m_scale = target;
        update();
        return;
    }
    m_animation->setStartValue(m_scale);
    m_animation->setEndValue(target);
    m_animation->start();
}

void DashboardMobileQuickActionTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = bodyRect();
    // Moving to the centre, scaling and moving back makes the tile shrink around its middle, not
    // towards the top left corner. With the centre at x = 40 and a scale of 0.92, x = 10 is drawn
    // at 40 - 30 * 0.92 = 12.4.
    painter.translate(body.center());
    painter.scale(m_scale, m_scale);
    painter.translate(-body.center());

    DashboardPaint::shadow(painter, body, T::radius,
                           ShopPaint::withAlpha(QColor(DashboardTheme::black), 0.04), 3, 1);
    painter.setPen(QPen(QColor(N::line), 1.0));
    painter.setBrush(QColor(N::card));
    // Half a pixel inwards, so the 1 pixel border lies within the body and does not straddle its
    // edge.
    painter.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), T::radius, T::radius);
    if (hasFocus() && m_keyboardFocus) {
        ShopPaint::outline(painter, body, T::radius, m_spec.color);
    }

    const QFont font = DashboardPaint::font(T::labelFont, QFont::DemiBold);
    const int labelHeight = QFontMetrics(font).height();
    // Centres the icon tile, the 6 pixel gap and the label as one block. For instance, a body 80
    // high with a 40 pixel tile and a 14 pixel label leaves 20, so the block starts 10 below the
    // top.
    const qreal top = body.top() + (body.height() - T::iconTile - 6 - labelHeight) / 2.0;
    const QRectF tile(body.center().x() - T::iconTile / 2.0, top, T::iconTile, T::iconTile);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ShopPaint::withAlpha(m_spec.color, T::tint));
    painter.drawRoundedRect(tile, T::iconTileRadius, T::iconTileRadius);
    ShopPaint::glyph(painter, tile, m_spec.icon, T::icon, m_spec.color);

    const QRectF label(body.left() + 4, tile.bottom() + 6, body.width() - 8, labelHeight);
    painter.setFont(font);
    painter.setPen(QColor(N::text));
    painter.drawText(label, Qt::AlignCenter,
                     QFontMetrics(font).elidedText(text(), Qt::ElideRight, int(label.width())));
}

namespace {

QWidget* tileRow(const DashboardLinks& links) {
    auto* row = new QWidget;
    row->setObjectName(u"dashboardMobileQuickRow"_s);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    // Spacing is between the tiles' bodies; each tile keeps room for its shadow.
    line->setSpacing(T::spacing - 2 * T::room);
    // Endings for the object names, matched to the specs by position and independent of the
    // translated labels. A new or moved action needs the same change here, because at(i) requires
    // a valid index.
    static const QStringList names{u"calculator"_s, u"suppliers"_s, u"newSale"_s,
                                   u"products"_s,   u"reports"_s,   u"alerts"_s};
    const QList<MobileQuickActionSpec> specs = dashboardMobileQuickActions(links);
    for (int i = 0; i < specs.size(); ++i) {
        auto* tile = new DashboardMobileQuickActionTile(specs.at(i), row);
        tile->setObjectName(u"dashboardMobileQuickAction_"_s + names.at(i));
        line->addWidget(tile);
    }
    // Takes up any spare width, so the tiles stay together at the left.
    line->addStretch(1);
    return row;
}

} // namespace

DashboardMobileQuickActions::DashboardMobileQuickActions(const DashboardLinks& links, QWidget* parent)
    : DashboardSideScroll(tileRow(links), false, parent) {
    setObjectName(u"dashboardMobileQuickActions"_s);
}

QList<DashboardMobileQuickActionTile*> DashboardMobileQuickActions::tiles() const {
    return widget()->findChildren<DashboardMobileQuickActionTile*>();
}

void DashboardMobileQuickActionTile::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // Set before the base handler, which asks for a repaint, so that paintEvent finds the new
    // value.
    m_keyboardFocus =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void DashboardMobileQuickActionTile::focusOutEvent(QFocusEvent* event) {
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}
