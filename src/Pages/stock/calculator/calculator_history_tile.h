#pragma once

#include "Pages/stock/calculator/calculator_theme.h"
#include "services/stock/business_calculator.h"

#include <QPushButton>

class PlainLabel;

// One history entry: the operation at the start, its result in teal at the end. A click recalls it.
class CalculatorHistoryTile : public QPushButton {
    Q_OBJECT

public:
    CalculatorHistoryTile(const CalculatorHistoryEntry& entry, const CalculatorTheme::Colours& colours,
                          QWidget* parent = nullptr);

    QString expressionText() const;
    QString resultText() const;

private:
    PlainLabel* m_expression;
    PlainLabel* m_result;
};
