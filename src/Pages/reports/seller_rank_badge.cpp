/*
 * Paints a fixed-size rounded tile with the rank's text centred on it. The rank alone picks the
 * tile's colour, the font size and the weight.
 */
#include "Pages/reports/seller_rank_badge.h"

#include "Pages/reports/report_figures.h"
#include "Pages/reports/reports_theme.h"

#include <QPainter>

namespace T = ReportsTheme::Sellers;

SellerRankBadge::SellerRankBadge(int rank, QWidget* parent)
    : QWidget(parent)
    , m_rank(rank) {
    setFixedSize(T::badgeSize, T::badgeSize);
}

QString SellerRankBadge::text() const {
    return ReportFigures::rankText(m_rank);
}

// Ranks outside 1 to 3, zero and negatives included, fall to the grey tile.
QColor SellerRankBadge::tile() const {
    switch (m_rank) {
    case 1:
        return QColor::fromRgba(T::gold);
    case 2:
        return QColor::fromRgba(T::silver);
    case 3:
        return QColor::fromRgba(T::bronze);
    default:
        return QColor::fromRgba(T::grey);
    }
}

void SellerRankBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile());
    painter.drawRoundedRect(QRectF(rect()), T::badgeRadius, T::badgeRadius);
    QFont f = font();
    // This range has to agree with the coloured cases of tile(): rank 3 gets the emoji size in
    // normal weight, rank 4 the text size in bold.
    const bool medal = m_rank >= 1 && m_rank <= 3;
    f.setPixelSize(medal ? T::badgeEmojiSize : T::badgeTextSize);
    f.setBold(!medal);
    painter.setFont(f);
    painter.setPen(QColor::fromRgba(T::badgeText));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
