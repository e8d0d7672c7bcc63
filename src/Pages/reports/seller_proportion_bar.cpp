/*
 * Paints a pill-shaped track of fixed height and, over it, a fill in the given colour whose width
 * follows the clamped fraction.
 */
#include "Pages/reports/seller_proportion_bar.h"

#include "Pages/reports/reports_theme.h"

#include <algorithm>

#include <QPainter>

namespace T = ReportsTheme::Sellers;

// Clamping here keeps the product with the track's width between 0 and that width: 1.4 becomes 1
// and -0.2 becomes 0.
SellerProportionBar::SellerProportionBar(double fraction, const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , m_fraction(std::clamp(fraction, 0.0, 1.0))
    , m_colour(colour) {
    setFixedHeight(T::barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SellerProportionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track(rect());
    const qreal radius = track.height() / 2;
    painter.setBrush(QColor::fromRgba(T::barTrack));
    painter.drawRoundedRect(track, radius, radius);
    // A zero share leaves the bare track; without this return the minimum width below would paint
    // a dot for it.
    if (m_fraction <= 0)
        return;
    // A fill narrower than its height is still drawn as a round dot.
    const QRectF fill(track.left(), track.top(), std::max(track.height(), track.width() * m_fraction),
                      track.height());
    painter.setBrush(m_colour);
    painter.drawRoundedRect(fill, radius, radius);
}
