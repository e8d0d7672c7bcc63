#pragma once

#include "Pages/stock/dashboard/dashboard_panel_card.h"
#include "services/stock/dashboard_data.h"

#include <functional>

#include <QList>
#include <QWidget>

class DashboardButton;
class DashboardFillBar;
class ElidedLabel;

// A small tinted button: the label in `colour` on the colour at 12 %; a click runs `action`.
DashboardButton* dashboardMiniButton(const QString& label, const QColor& colour, std::function<void()> action,
                                     QWidget* parent = nullptr);

// One low-stock product: a critical (below 4 units) or warning badge, the name, a bar filled to the
// stock over the reorder level, "stock/reorder" and a restock button that does nothing yet.
class DashboardLowStockTableRow : public QWidget {
    Q_OBJECT

public:
    DashboardLowStockTableRow(const LowStockItem& item, const Palette& palette, QWidget* parent = nullptr);

    bool isCritical() const { return m_critical; }
    QString badgeText() const { return m_badge; }
    QString name() const;
    QString quantityText() const { return m_quantity; }
    DashboardFillBar* bar() const { return m_bar; }
    DashboardButton* restockButton() const { return m_restock; }

private:
    bool m_critical;
    QString m_badge;
    QString m_quantity;
    ElidedLabel* m_name;
    DashboardFillBar* m_bar;
    DashboardButton* m_restock;
};

// The wide dashboard's low-stock list, one row per item with a hairline between them, or "no
// low-stock items"; its link runs `onViewAll`.
class DashboardLowStockTable : public DashboardPanelCard {
    Q_OBJECT

public:
    DashboardLowStockTable(const QList<LowStockItem>& items, const Palette& palette,
                           std::function<void()> onViewAll, QWidget* parent = nullptr);

    QList<DashboardLowStockTableRow*> rows() const;
};
