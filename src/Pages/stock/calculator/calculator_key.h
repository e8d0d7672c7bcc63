#pragma once

#include "Pages/stock/calculator/calculator_theme.h"

#include <QPushButton>

// One keypad key. Its look follows its kind: number keys dark on grey, operators teal on a teal
// tint, "=" white on teal, "AC" red, "⌫" amber. Keys take no focus, so typing keeps going to
// the calculator whichever key was clicked.
class CalculatorKey : public QPushButton {
    Q_OBJECT

public:
    enum class Kind { Number, Operator, Equals, Clear, Backspace };

    // `key` is what the calculator is given; `label` what the key shows (digits as the language
    // writes them).
    CalculatorKey(const QString& key, const QString& label, QWidget* parent = nullptr);

    const QString& key() const { return m_key; }
    Kind kind() const { return m_kind; }
    static Kind kindOf(const QString& key);

    void setColours(const CalculatorTheme::Colours& colours);

private:
    QString m_key;
    Kind m_kind;
};
