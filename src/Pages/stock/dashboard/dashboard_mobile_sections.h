#pragma once

#include "Pages/stock/dashboard/dashboard_box.h"
#include "services/stock/dashboard_data.h"

#include <QList>
#include <QWidget>

class ElidedLabel;
class DashboardFillBar;
class DashboardPill;
class QLabel;

// The white card of the narrow lists, with the given inner spacing.
class DashboardMobileCard : public DashboardBox {
    Q_OBJECT

public:
    explicit DashboardMobileCard(int padding = 0, QWidget* parent = nullptr);
};

// A narrow list card: one row per item with a divider from 60 pixels between rows, or the empty
// message centred in grey.
class DashboardMobileSection : public DashboardMobileCard {
    Q_OBJECT

public:
    DashboardMobileSection(const QList<QWidget*>& rows, const QString& emptyText, QWidget* parent = nullptr);

    const QList<QWidget*>& rows() const { return m_rows; }
    // Empty while there are rows.
    QString emptyText() const { return m_emptyText; }

private:
    QList<QWidget*> m_rows;
    QString m_emptyText;
};

// A narrow low-stock row: rose when critical (below 4 units), else amber; the name over a bar
// filled to the stock over the reorder level and the threshold line; the "left" pill at the right.
class DashboardMobileLowStockRow : public QWidget {
    Q_OBJECT

public:
    explicit DashboardMobileLowStockRow(const LowStockItem& item, QWidget* parent = nullptr);

    bool isCritical() const { return m_critical; }
    QColor colour() const { return m_colour; }
    QString name() const;
    QString thresholdText() const;
    QString pillText() const;
    DashboardFillBar* bar() const { return m_bar; }

private:
    bool m_critical;
    QColor m_colour;
    ElidedLabel* m_name;
    ElidedLabel* m_threshold;
    DashboardFillBar* m_bar;
    DashboardPill* m_pill;
};

// A narrow best-seller row: the rank badge (medals for 1 to 3), the emoji, the name over units sold
// and revenue; no growth, since nothing compares sales with an earlier period.
class DashboardMobileTopProductRow : public QWidget {
    Q_OBJECT

public:
    explicit DashboardMobileTopProductRow(const TopProduct& product, QWidget* parent = nullptr);

    QString badgeText() const { return m_badge; }
    QString name() const;
    QString detail() const;

private:
    QString m_badge;
    ElidedLabel* m_name;
    ElidedLabel* m_detail;
};

// A narrow recent-sale row: the receipt tile, the name over the time and quantity, and the amount.
class DashboardMobileRecentSaleRow : public QWidget {
    Q_OBJECT

public:
    explicit DashboardMobileRecentSaleRow(const RecentSale& sale, QWidget* parent = nullptr);

    QString name() const;
    QString detail() const;
    QString amount() const;

private:
    ElidedLabel* m_name;
    ElidedLabel* m_detail;
    QLabel* m_amount;
};

// The three narrow lists.
DashboardMobileSection* dashboardMobileLowStockSection(const QList<LowStockItem>& items,
                                                       QWidget* parent = nullptr);
DashboardMobileSection* dashboardMobileTopSellersSection(const QList<TopProduct>& products,
                                                         QWidget* parent = nullptr);
DashboardMobileSection* dashboardMobileRecentSalesSection(const QList<RecentSale>& sales,
                                                          QWidget* parent = nullptr);
