/*
 * Paints a faint full-width track and, over it, a solid bar whose length is the fraction of the
 * width. The constructor brings the fraction into range once, so painting can rely on it.
 */
#include "Pages/stock/dashboard/dashboard_fill_bar.h"

#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/dashboard/dashboard_theme.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

DashboardFillBar::DashboardFillBar(double fraction, const QColor& colour, int height, QWidget* parent)
    : QWidget(parent)
    , m_fraction(std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0)
    , m_colour(colour) {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(24);
    // Clicks and hovers go to the widget beneath, so the bar leaves no dead strip in a clickable
    // parent.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DashboardFillBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = rect();
    // Half the height makes the ends full semicircles.
    const qreal radius = track.height() / 2;
    painter.setBrush(ShopPaint::withAlpha(m_colour, DashboardTheme::Panel::softTint));
    painter.drawRoundedRect(track, radius, radius);
    if (m_fraction <= 0) {
        return;
    }
    painter.setBrush(m_colour);
    // The bar fills from the start of the line: from the right in a right-to-left layout.
    const QRectF filled(track.left(), track.top(), track.width() * m_fraction, track.height());
    // At a width of 200 and a fraction of 0.25 this is 50 pixels: 0 to 50, or 150 to 200 when
    // mirrored.
    painter.drawRoundedRect(ShopPaint::visual(this, filled), radius, radius);
}
