/*
 * Shows one sentence with an icon on a rounded, borderless box. The caller passes a finished code
 * point rather than an advice, so the tile knows nothing of advice kinds. The text lives in the
 * child widget, where text() reads it, while the icon's code is kept separately for icon().
 */
#include "Pages/reports/report_insight_tile.h"

#include "Pages/reports/reports_icon.h"
#include "Pages/reports/reports_spaced_text.h"
#include "Pages/reports/reports_theme.h"
#include "services/reports/report_advice.h"

#include <QHBoxLayout>
#include <QPainter>

namespace T = ReportsTheme::Advisor;

ReportInsightTile::ReportInsightTile(char32_t icon, const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_text(new ReportsSpacedText(text, T::textSize, T::lineHeight, QColor::fromRgba(T::tileText), this)) {
    m_text->setObjectName(QStringLiteral("insightText"));
    // Light green whatever the advice's own colour: the card is dark.
    auto* glyph = reportsIcon(icon, T::iconSize, ReportAdvice::Colors::advisorIcon, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(T::tilePadding, T::tilePadding, T::tilePadding, T::tilePadding);
    row->setSpacing(10);
    // Top alignment keeps the icon beside the first line of a sentence that wraps.
    row->addWidget(glyph, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
}

QString ReportInsightTile::text() const {
    return m_text->text();
}

void ReportInsightTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(T::tileFill));
    // With no pen there is no outline to fit in, so the box can fill the whole rectangle without a
    // half-pixel inset.
    painter.drawRoundedRect(QRectF(rect()), T::tileRadius, T::tileRadius);
}
