/*
 * Paints a rounded background of fixed height behind a horizontal layout, to which callers add
 * their tabs through row().
 */
#include "Pages/reports/seller_tab_track.h"

#include "Pages/reports/reports_theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace T = ReportsTheme::Sellers;

SellerTabTrack::SellerTabTrack(QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this)) {
    // One padding value round the row and between its tabs keeps the gaps equal.
    m_row->setContentsMargins(T::trackPadding, T::trackPadding, T::trackPadding, T::trackPadding);
    m_row->setSpacing(T::trackPadding);
    setFixedHeight(T::tabHeight);
}

void SellerTabTrack::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(T::track));
    painter.drawRoundedRect(QRectF(rect()), T::trackRadius, T::trackRadius);
}
