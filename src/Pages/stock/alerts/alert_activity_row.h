#pragma once

#include "Pages/stock/alerts/alert_row.h"
#include "services/stock/stock_movement_item.h"

class QLabel;

// One recent stock movement: an addition (quantity above 0) in green with a plus box and "+n", any
// other quantity, 0 included, as a removal in red with a minus circle and the bare number; the
// product name, the local creation time, and on the right the quantity over the movement label.
class ActivityRow : public AlertRow {
    Q_OBJECT

public:
    explicit ActivityRow(const StockMovementItem& item,
                         const AlertsTheme::Colours& colours = AlertsTheme::Colours::light(),
                         QWidget* parent = nullptr);

    QString quantityText() const;
    QString movementText() const;

    static bool isAddition(const StockMovementItem& item) { return item.quantity > 0; }
    // "+10" for an addition, "-3" or "0" otherwise, in the digits of `figures`.
    static QString quantityOf(const StockMovementItem& item, const QLocale& figures = QLocale::c());
    // `_movementLabel`: the translated label of a known type, compared in lower case; any other
    // type as stored, an empty type as an empty label.
    static QString movementLabel(const QString& type);
    // `_dateFmt`: "dd MMM • hh:mm a" of the time in the device's zone, in the shown language with
    // the digits of `figures`.
    static QString formatTime(const QDateTime& at, const QLocale& figures = QLocale::c());

private:
    QLabel* m_quantity = nullptr;
    QLabel* m_label = nullptr;
};
