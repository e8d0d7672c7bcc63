#pragma once

#include "Pages/stock/calculator/calculator_theme.h"
#include "services/stock/business_calculator.h"

#include <QList>
#include <QWidget>

// The content of the history sheet: the title with "clear all", then every entry (newest first)
// in a list at most half the window high, or a note that there are none yet.
class CalculatorHistorySheet : public QWidget {
    Q_OBJECT

public:
    CalculatorHistorySheet(const QList<CalculatorHistoryEntry>& history,
                           const CalculatorTheme::Colours& colours, int maxListHeight,
                           QWidget* parent = nullptr);

signals:
    // Entry `index` of the history was chosen.
    void recallRequested(int index);
    void clearAllRequested();
};
