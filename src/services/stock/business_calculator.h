#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringView>

// One finished calculation of the keypad: the operation as shown and its value.
struct CalculatorHistoryEntry {
    QString expression;
    double result = 0;

    friend bool operator==(const CalculatorHistoryEntry&, const CalculatorHistoryEntry&) = default;
};

// The shop calculator's keypad: one operation at a time (an operator replaces a waiting one, there
// is no precedence), "=" again re-applies the operator to the shown result, percentage chips and
// the last 20 calculations. It holds numbers as doubles and writes them in the module's one
// format; it draws nothing, so the page shows what it says.
class BusinessCalculator {
public:
    // The keys, as the keypad labels them.
    static constexpr QStringView kClear = u"AC";
    static constexpr QStringView kBackspace = u"⌫";
    static constexpr QStringView kPercent = u"%";
    static constexpr QStringView kDivide = u"÷";
    static constexpr QStringView kMultiply = u"×";
    static constexpr QStringView kSubtract = u"−";
    static constexpr QStringView kAdd = u"+";
    static constexpr QStringView kEquals = u"=";
    static constexpr QStringView kPoint = u".";
    static constexpr int kHistoryLimit = 20;
    // Above this the last result has no words.
    static constexpr double kMaxWords = 999'999'999;

    // One keypad key ("0"–"9", ".", the four operators, "%", "=", "AC", "⌫"); any other text does
    // nothing.
    void onKey(QStringView key);
    // A percentage chip: the entry times `percent` ÷ 100 as a result, without a history entry.
    void applyPercentChip(int percent);
    // Shows a history entry (index 0 is the newest) as the last result.
    void recall(int index);
    void clearHistory() { m_history.clear(); }

    // The line above the number, in the module's number format.
    const QString& expression() const { return m_expression; }
    // The entry or result as shown ("0" when empty); meaningless while isError().
    QString display() const { return m_display.isEmpty() ? QStringLiteral("0") : m_display; }
    // A division by zero or a result beyond the largest double: the display shows "Error".
    bool isError() const { return m_error; }
    const std::optional<double>& lastResult() const { return m_lastResult; }
    bool justEvaluated() const { return m_justEvaluated; }
    // Newest first.
    const QList<CalculatorHistoryEntry>& history() const { return m_history; }

    // What the copy action puts on the clipboard: the last result in plain decimal text (no
    // grouping, a whole value keeps ".0"), else the display as shown.
    QString copyText() const;

    // The module's number format: a comma every three digits, at most three decimals, "-" in
    // front of a negative value; "Error" (translated) for infinity and NaN.
    static QString format(double value);
    // A whole value without decimals (a value too large for a 64-bit integer in the decimal form
    // above), any other value as format() writes it.
    static QString formatNum(double value);
    // The entry's text as a number: commas dropped, plain decimals only; none otherwise.
    static std::optional<double> readEntry(QStringView text);
    // The words of the whole part of |value|, none above kMaxWords (or for NaN and infinity).
    static std::optional<QString> numberToWords(double value);
    // The words of `n` (0 to 999,999,999) from the language table, joined by single blanks.
    static QString toWords(qint64 n);

private:
    void pushOperator(QStringView op);
    void evaluate();
    void showError();

    QString m_expression;
    QString m_display = QStringLiteral("0");
    std::optional<double> m_lastResult;
    bool m_justEvaluated = false;
    bool m_error = false;
    QList<CalculatorHistoryEntry> m_history;
};
