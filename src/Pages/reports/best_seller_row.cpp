/*
 * Builds one best-seller row entirely in the constructor, from a Content that has no setter
 * afterwards. The rank picks one colour, which the proportion bar and the figure share. The
 * layouts nest: the badge stands beside a column holding the name and figure line, the bar and the
 * caption. The child widgets are parented to the row, which deletes them with itself.
 */
#include "Pages/reports/best_seller_row.h"

#include "Pages/reports/report_figures.h"
#include "Pages/reports/reports_line.h"
#include "Pages/reports/reports_pill.h"
#include "Pages/reports/reports_theme.h"
#include "Pages/reports/seller_proportion_bar.h"
#include "Pages/reports/seller_rank_badge.h"
#include "platform/ui/elided_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace T = ReportsTheme::Sellers;

BestSellerRow::BestSellerRow(const Content& content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_badge(new SellerRankBadge(content.rank, this)) {
    const QColor colour = QColor::fromRgba(ReportFigures::rankColour(content.rank));
    m_bar = new SellerProportionBar(content.fraction, colour, this);
    m_bar->setObjectName(QStringLiteral("sellerBar"));

    auto* name = reportsLine(content.name, T::nameSize, true, T::name, this);
    name->setObjectName(QStringLiteral("sellerName"));
    QWidget* figure = nullptr;
    if (content.figureOnPill) {
        QColor tint = colour;
        // The pill's background is the rank colour with another alpha, so it follows the rank
        // without a second palette.
        tint.setAlpha(T::pillTintAlpha);
        figure = new ReportsPill(content.figure, T::valueSize - 1, colour, tint, this);
    } else {
        auto* amount = reportsLine(content.figure, T::valueSize, true, colour.rgba(), this);
        // Minimum makes the size hint the least width, so a narrow row takes space from the name
        // before the amount.
        amount->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        figure = amount;
    }
    figure->setObjectName(QStringLiteral("sellerFigure"));
    auto* caption = reportsLine(content.caption, T::captionSize, false, T::caption, this);
    caption->setObjectName(QStringLiteral("sellerCaption"));

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(name, 1);
    top->addWidget(figure, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(5);
    column->addLayout(top);
    column->addWidget(m_bar);
    column->addWidget(caption);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    row->addLayout(column, 1);
}
