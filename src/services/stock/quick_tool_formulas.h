#pragma once

#include "platform/device/number_parser.h"

#include <optional>

#include <QList>
#include <QLocale>
#include <QString>

// The six small tools of the shop calculator.
enum class QuickTool { change, discount, profit, markup, tax, quantity };

// What one field of a tool read: a value (0 for an empty field), or the reason it read none.
struct QuickToolInput {
    double value = 0;
    NumberParser::Error error = NumberParser::Error::None;

    bool isValid() const { return error == NumberParser::Error::None; }
};

// One figure a tool shows: its label key and its value; none while a field does not read, NaN
// when it has no value (a tax rate of −100 taken off).
struct QuickToolOutput {
    QString labelKey;
    std::optional<double> value;
};

struct QuickToolResult {
    QuickToolInput first;
    QuickToolInput second;
    QList<QuickToolOutput> outputs;
};

// The tools' formulas. Prices and amounts are read as money (at most two decimals, within the
// amount fields' bound) and the money figures come out in whole cents, rounded half away from
// zero; percentages and quantities are plain numbers within the same bound. Both are read in the
// user's number locale, then the C locale, and may be negative.
class QuickToolFormulas {
public:
    QuickToolFormulas() = delete;

    // The whole tool: both fields read, then every output in the order the tool shows them.
    // `addTax` is the tax tool's mode.
    static QuickToolResult compute(QuickTool tool, const QString& first, const QString& second,
                                   const QLocale& locale, bool addTax = true);

    // Whether field 1 or 2 of `tool` holds money (else a percentage or a quantity).
    static bool isMoneyField(QuickTool tool, int field);
    static QuickToolInput readMoney(const QString& text, const QLocale& locale);
    static QuickToolInput readNumber(const QString& text, const QLocale& locale);

    // The profit tool's margin over the buying price, in percent; 0 without a buying price
    // above 0.
    static double margin(double buying, double selling);
    // The margin as shown: one decimal and "%".
    static QString formatMargin(double percent);
    // An output as the tool shows it: the margin as above, money in the module's number format,
    // "—" while a field does not read.
    static QString formatOutput(const QuickToolOutput& output);
};
