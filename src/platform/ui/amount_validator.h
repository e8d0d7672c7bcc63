#pragma once

#include "platform/device/number_parser.h"

#include <optional>

#include <QLocale>
#include <QValidator>

class Money;

// How every amount field reads what is typed or pasted: through NumberParser with the user's number
// locale, then the C locale, within the money unit's one bound (Money::kMaxFieldAmount) and at most
// two decimals. Nothing is dropped or rewritten while typing: a text that does not read stays as
// it is, and the form shows its own message when it is saved.
class AmountValidator : public QValidator {
    Q_OBJECT

public:
    explicit AmountValidator(const QLocale& locale = QLocale::c(), bool allowNegative = false,
                             QObject* parent = nullptr);

    // Acceptable for an amount the field reads; Intermediate for anything else (never Invalid, so
    // no key or paste is refused).
    State validate(QString& input, int& pos) const override;

    // The parser options of an amount field: `locale` first, the bound both ways.
    static NumberParseOptions fieldOptions(const QLocale& locale, bool allowNegative = false);
    // The amount in a field's text; none, and `error` says why, when neither the locale nor the C
    // locale reads it, or when it is out of range.
    static std::optional<Money> read(const QString& text, const QLocale& locale,
                                     NumberParser::Error* error = nullptr, bool allowNegative = false);

    // Whether `text` is an amount above zero in the C locale (so "0.00" is not).
    static bool isPositiveAmount(const QString& text);

    // The text an amount field opens with for a stored amount: the shortest with at most two
    // decimals (250.75, 99.5, 100), so saving it unchanged stores the same amount.
    static QString fieldText(double amount);

private:
    QLocale m_locale;
    bool m_allowNegative = false;
};
