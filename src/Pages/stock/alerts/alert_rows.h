#pragma once

#include "Pages/stock/alerts/alert_row.h"
#include "services/stock/alert_item.h"

#include <functional>

// The alert rows of the five product lists, each an AlertRow with the kind's icon, colours,
// subtitle and badge. The rows with a reorder button run the given action from it.

// Stock at 1 up to the reorder level: "<stock> left · threshold <reorder>", a low-stock badge and
// the reorder button.
class LowStockRow : public AlertRow {
    Q_OBJECT

public:
    LowStockRow(const AlertItem& item, std::function<void()> onReorder,
                const AlertsTheme::Colours& colours = AlertsTheme::Colours::light(),
                QWidget* parent = nullptr);

    static QString subtitleOf(const AlertItem& item);
};

// No units left: an out-of-stock badge and the reorder button.
class OutOfStockRow : public AlertRow {
    Q_OBJECT

public:
    OutOfStockRow(const AlertItem& item, std::function<void()> onReorder,
                  const AlertsTheme::Colours& colours = AlertsTheme::Colours::light(),
                  QWidget* parent = nullptr);
};

// The units sold in the last 7 days and a fast-selling badge; no action.
class FastSellingRow : public AlertRow {
    Q_OBJECT

public:
    explicit FastSellingRow(const AlertItem& item,
                            const AlertsTheme::Colours& colours = AlertsTheme::Colours::light(),
                            QWidget* parent = nullptr);

    static QString subtitleOf(const AlertItem& item);
};

// The units in stock without a sale for 30 days and a dead-stock badge; no action.
class DeadStockRow : public AlertRow {
    Q_OBJECT

public:
    explicit DeadStockRow(const AlertItem& item,
                          const AlertsTheme::Colours& colours = AlertsTheme::Colours::light(),
                          QWidget* parent = nullptr);

    static QString subtitleOf(const AlertItem& item);
};

// A reorder suggestion: the suggested quantity and the weekly average with one decimal, and the
// reorder button; no badge.
class ReorderRow : public AlertRow {
    Q_OBJECT

public:
    ReorderRow(const AlertItem& item, std::function<void()> onReorder,
               const AlertsTheme::Colours& colours = AlertsTheme::Colours::light(),
               QWidget* parent = nullptr);

    static QString subtitleOf(const AlertItem& item);
};
