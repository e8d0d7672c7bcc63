#pragma once

#include "Pages/stock/dashboard/dashboard_box.h"
#include "services/stock/dashboard_data.h"

#include <QDate>

class ElidedLabel;
class DashboardGrid;
class QLabel;

// One figure of the narrow overview card: the icon, the value and the label on a translucent white
// box; highlighted figures are amber.
class DashboardKpiChip : public DashboardBox {
    Q_OBJECT

public:
    DashboardKpiChip(char32_t icon, const QString& value, const QString& label, bool highlight,
                     QWidget* parent = nullptr);

    QString value() const;
    QString label() const;
    bool isHighlighted() const { return m_highlight; }

private:
    bool m_highlight;
    ElidedLabel* m_value;
    ElidedLabel* m_label;
};

// The narrow dashboard's overview: today's date, a fixed "live" pill, today's revenue with a fixed
// "+18%" badge that compares nothing, and six figures in three columns. Fixed light colours.
class DashboardOverviewCard : public DashboardBox {
    Q_OBJECT

public:
    DashboardOverviewCard(const DashboardData& data, const QDate& today, QWidget* parent = nullptr);

    // "stock_today", " · " and the date as 2026-03-03.
    QString dateLine() const;
    QString revenue() const;
    QList<DashboardKpiChip*> chips() const;

private:
    QLabel* m_date;
    ElidedLabel* m_revenue;
    DashboardGrid* m_chips;
};
