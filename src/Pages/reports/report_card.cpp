/*
 * Paints a rounded card with a thin shadow edge below it and offers an empty column layout for the
 * content. The margins set in the constructor and the insets in paintEvent belong together: both
 * reserve one extra pixel at the bottom.
 */
#include "Pages/reports/report_card.h"

#include "Pages/reports/reports_theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace T = ReportsTheme::Card;

ReportCard::ReportCard(QWidget* parent, int padding)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this)) {
    // Any negative padding selects the theme's value, while 0 really means no padding.
    const int inner = padding < 0 ? T::padding : padding;
    // One pixel more at the bottom for the soft shadow line.
    m_column->setContentsMargins(inner, inner, inner, inner + 1);
    // Gaps between the content's items are left to whoever fills the column.
    m_column->setSpacing(0);
}

void ReportCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At height 100 the body runs from 0.5 to 98.5 and the shadow, moved down by 1.5, ends at 100.
    // The body is painted second and leaves just the shadow's lower edge showing.
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(T::shadow));
    painter.drawRoundedRect(body.translated(0, 1.5), T::radius, T::radius);
    painter.setPen(QPen(QColor::fromRgba(T::border), 1));
    painter.setBrush(QColor::fromRgba(T::fill));
    painter.drawRoundedRect(body, T::radius, T::radius);
}
