#pragma once

#include <QString>
#include <QtGlobal>

// One product in one list of the stock alerts. The figures a list does not compute stay 0.
struct AlertItem {
    QString name; // "" when the product has none
    qint64 stockQuantity = 0;
    qint64 reorderLevel = 0;
    qint64 unitsSold = 0;         // fast selling: units sold in the last 7 days
    qint64 suggestedQuantity = 0; // reorder suggestions: four weeks at last week's pace
    double weeklySales = 0;       // reorder suggestions: units sold in the last 7 days

    friend bool operator==(const AlertItem&, const AlertItem&) = default;
};
