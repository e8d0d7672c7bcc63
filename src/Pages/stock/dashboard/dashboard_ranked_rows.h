#pragma once

#include "Pages/stock/dashboard/dashboard_panel_card.h"
#include "services/stock/dashboard_data.h"

#include <QList>
#include <QWidget>

class ElidedLabel;

// One best seller: the rank badge (a medal for ranks 1 to 3), the emoji, the name over units sold
// and revenue. Nothing compares sales with an earlier period, so no growth is shown.
class DashboardRankedProductRow : public QWidget {
    Q_OBJECT

public:
    DashboardRankedProductRow(const TopProduct& product, const Palette& palette, QWidget* parent = nullptr);

    // The badge's text: the medal, or the rank number from 4 on.
    QString badgeText() const { return m_badge; }
    QString name() const;
    QString detail() const;

private:
    QString m_badge;
    ElidedLabel* m_name;
    ElidedLabel* m_detail;
};

// The wide dashboard's best sellers, one ranked row each with a hairline between them, or "no sales
// data yet"; its link runs `onViewAll`.
class DashboardTopProductsRanked : public DashboardPanelCard {
    Q_OBJECT

public:
    DashboardTopProductsRanked(const QList<TopProduct>& topProducts, const Palette& palette,
                               std::function<void()> onViewAll, QWidget* parent = nullptr);

    QList<DashboardRankedProductRow*> rows() const;
};

// The colour of a rank: gold, silver and bronze for 1 to 3, else `other`.
QColor dashboardRankColour(int rank, const QColor& gold, const QColor& silver, const QColor& bronze,
                           const QColor& other);
