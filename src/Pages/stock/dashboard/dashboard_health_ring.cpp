/*
 * Draws the inventory health as a track circle with an arc over it and the percentage in the
 * middle. The health becomes a fraction, the fraction a span in sixteenths of a degree, and the
 * span an arc; the widget then writes its text on top. The drawing functions keep no state, while
 * the widget holds the figure and look it was built with and has no setter, so a new figure needs
 * a new ring.
 */
#include "Pages/stock/dashboard/dashboard_health_ring.h"

#include "Pages/stock/common/shop_money.h"
#include "Pages/stock/dashboard/dashboard_paint.h"
#include "Pages/stock/dashboard/dashboard_rules.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "services/lang_service.h"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QPainter>

namespace T = DashboardTheme::Ring;

int DashboardRing::spanSixteenths(double fraction) {
    // std::clamp lets a NaN through and std::lround has no defined result for one, so it is caught
    // first.
    if (std::isnan(fraction)) {
        return 0;
    }
    const double kept = std::clamp(fraction, 0.0, 1.0);
    // A fraction of 0.75 gives 0.75 × 5760 = 4320, returned as -4320: 270° clockwise.
    return -int(std::lround(kept * 360.0 * 16.0));
}

void DashboardRing::paint(QPainter& painter, const QRectF& area, double fraction, const QColor& track,
                          const QColor& from, const QColor& to, Qt::LayoutDirection direction) {
    // Half of the stroke falls outside the circle, so an inset below half the stroke would let the
    // ring be cut at the edge.
    const double radius = area.width() / 2 - T::inset;
    if (radius <= 0) {
        return;
    }
    const QPointF centre = area.center();
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(track, T::stroke));
    painter.drawEllipse(circle);

    // A span of 0 with round caps would still leave a dot at the top.
    // Right to left, the ring fills the other way round from the top, its colours mirrored.
    const bool mirrored = direction == Qt::RightToLeft;
    const int span = mirrored ? -spanSixteenths(fraction) : spanSixteenths(fraction);
    if (span != 0) {
        // The gradient spans the whole area, not the arc, so a short arc near the top shows only
        // its middle colours.
        QLinearGradient gradient(mirrored ? area.right() : area.left(), 0,
                                 mirrored ? area.left() : area.right(), 0);
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
        QPen pen(QBrush(gradient), T::stroke);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // QPainter counts from three o'clock, counter-clockwise: the top is +90°.
        painter.drawArc(circle, 90 * 16, span);
    }
    painter.restore();
}

DashboardHealthRing::DashboardHealthRing(double health, const Look& look, QWidget* parent)
    : QWidget(parent)
    , m_health(health)
    , m_look(look) {
    setObjectName(QStringLiteral("dashboardHealthRing"));
    setFixedSize(look.size, look.size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Painted: a screen reader hears the figure only through the name.
    setAccessibleName(LangService::t(QStringLiteral("stock_inventory_health")) + QLatin1Char(' ') +
                      centreText());
}

double DashboardHealthRing::fraction() const {
    // An infinite health gives an empty ring here; passed on, positive infinity would be clamped
    // to a full turn.
    return std::isfinite(m_health) ? m_health / 100.0 : 0.0;
}

QString DashboardHealthRing::centreText() const {
    return DashboardRules::percentText(m_health, Shop::figures(this));
}

void DashboardHealthRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF area = rect();
    DashboardRing::paint(painter, area, fraction(), m_look.track, m_look.from, m_look.to, layoutDirection());
    painter.setFont(DashboardPaint::font(m_look.fontSize, QFont::ExtraBold));
    painter.setPen(m_look.text);
    painter.drawText(area, Qt::AlignCenter, centreText());
}
