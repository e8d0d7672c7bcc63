#pragma once

#include <QRegularExpression>
#include <QValidator>

// The filter of amount fields while typing: digits with at most two decimals ("12", "12.", "12.5",
// "12.50"). An empty field is intermediate, so the user can clear it and start again.
class AmountValidator : public QValidator {
    Q_OBJECT

public:
    explicit AmountValidator(QObject* parent = nullptr);

    // Acceptable for a well-formed amount, Intermediate when empty, Invalid otherwise.
    State validate(QString& input, int& pos) const override;

    // Whether `text` is an amount above zero (read through NumberParser, so "0.00" is not).
    static bool isPositiveAmount(const QString& text);

    // The filter of fields that cut instead of refusing: the longest start of `text` that is digits
    // with at most two decimals ("12,5" gives "12", "12.345" gives "12.34"); empty when `text` does
    // not start with a digit.
    static QString matchingPrefix(const QString& text);
    // The text an amount field opens with for a stored amount: the shortest with at most two
    // decimals (250.75, 99.5, 100), so saving it unchanged stores the same amount.
    static QString fieldText(double amount);

private:
    QRegularExpression m_pattern;
};
