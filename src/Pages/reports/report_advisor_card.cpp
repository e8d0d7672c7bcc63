/*
 * Builds a dark card with a header and one insight tile per advice, in the order of the list it is
 * given. The constructor does all the building, and the card has no way to change its advices
 * later, so new ones need a new card. Icons are translated by ReportAdviceTile::iconCode, which
 * keeps them the same as on the single advice tiles. paintEvent only lays the gradient background
 * under these children.
 */
#include "Pages/reports/report_advisor_card.h"

#include "Pages/reports/report_advice_tile.h"
#include "Pages/reports/report_insight_tile.h"
#include "Pages/reports/reports_icon.h"
#include "Pages/reports/reports_line.h"
#include "Pages/reports/reports_theme.h"
#include "platform/ui/elided_label.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace T = ReportsTheme::Advisor;
namespace C = ReportsTheme::Card;

ReportAdvisorCard::ReportAdvisorCard(const QString& title, const QString& subtitle,
                                     const QList<ReportAdvice::Advice>& advices, QWidget* parent)
    : QWidget(parent) {
    auto* glyph = reportsTile(ReportsTheme::Icon::sparkle, C::headerIconSize, QColor::fromRgba(T::headerIcon),
                              C::headerIconBox, C::headerIconRadius, QColor::fromRgba(T::iconBoxTint), this);
    auto* titleLabel = reportsLine(title, C::titleSize, true, T::title, this);
    titleLabel->setObjectName(QStringLiteral("advisorTitle"));
    auto* subtitleLabel = reportsLine(subtitle, C::subtitleSize, false, T::subtitle, this);
    subtitleLabel->setObjectName(QStringLiteral("advisorSubtitle"));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(glyph, 0, Qt::AlignVCenter);
    // The stretch gives the texts all the width that the icon tile leaves.
    header->addLayout(texts, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(C::padding, C::padding, C::padding, C::padding);
    column->setSpacing(T::tileSpacing);
    column->addLayout(header);
    // The column's own spacing also applies between the header and the first tile, so only the
    // difference is added. With a header gap of 16 and a tile spacing of 10, the extra 6 makes 16
    // in all.
    column->addSpacing(C::headerGap - T::tileSpacing);
    for (qsizetype i = 0; i < advices.size(); ++i) {
        const ReportAdvice::Advice& advice = advices.at(i);
        auto* tile = new ReportInsightTile(ReportAdviceTile::iconCode(advice.icon), advice.text, this);
        // Names count from 0, so the first tile is advisorTile_0 and the number matches its index
        // in tiles().
        tile->setObjectName(QStringLiteral("advisorTile_%1").arg(i));
        column->addWidget(tile);
        // The list only gives access to the tiles; the card owns them as their parent.
        m_tiles.append(tile);
    }
}

void ReportAdvisorCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from corner to corner of the current size, so it is built anew at each
    // paint to follow a resize.
    QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
    gradient.setColorAt(0, QColor::fromRgba(T::gradientFrom));
    gradient.setColorAt(1, QColor::fromRgba(T::gradientTo));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(rect()), C::radius, C::radius);
}
