/*
 * Turns the two text fields of a calculator tool into figures, and those figures into display
 * text. compute reads each field as money or as a plain number, does the arithmetic in long double
 * cents and returns both inputs beside the outputs, so a field's error and the output labels are
 * there together. A rounded figure, not the raw one, goes into the next sum, which keeps the shown
 * parts consistent. formatOutput then takes one output at a time and treats an absent value
 * differently from NaN.
 */
#include "services/stock/quick_tool_formulas.h"

#include "platform/money/money.h"
#include "services/stock/business_calculator.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using Error = NumberParser::Error;

NumberParseOptions fieldOptions(const QLocale& locale) {
    return NumberParseOptions()
        .withLocale(locale)
        .withNegative()
        .withMinimum(-Money::kMaxFieldAmount)
        .withMaximum(Money::kMaxFieldAmount);
}

// Cents that a 64-bit count holds with room to spare.
constexpr long double kCentsLimit = 9.2e18L;

// A figure of money from cents times a factor: rounded to whole cents while the cents fit, else
// the plain value (far past any amount field, where a cent is no longer a figure one reads).
double moneyOf(long double cents) {
    // llround has no defined result for NaN, infinity or a value outside 64 bits, so those take
    // the plain division, which passes NaN and infinity on.
    if (std::isfinite(cents) && std::fabs(cents) < kCentsLimit)
        return double(std::llround(cents)) / 100.0;
    return double(cents / 100.0L);
}

long double centsOf(double amount) {
    // Rounding removes binary noise: 0.29 is stored slightly below 0.29 and would give 28.999…
    // cents instead of 29.
    const long double cents = static_cast<long double>(amount) * 100.0L;
    if (std::isfinite(cents) && std::fabs(cents) < kCentsLimit)
        return std::llround(cents);
    return cents;
}

} // namespace

bool QuickToolFormulas::isMoneyField(QuickTool tool, int field) {
    // There is no default case, so a compiler can warn when a new tool is not placed here.
    switch (tool) {
    case QuickTool::change:
    case QuickTool::profit:
        return true;
    case QuickTool::discount:
    case QuickTool::markup:
    case QuickTool::tax:
    case QuickTool::quantity:
        return field == 1;
    }
    return false;
}

QuickToolInput QuickToolFormulas::readMoney(const QString& text, const QLocale& locale) {
    // A blank field is a valid 0, not an error: with only the second field of the change tool set
    // to 20, the result is 20.00.
    if (text.trimmed().isEmpty())
        return {};
    Error error = Error::None;
    const std::optional<Money> money = Money::parse(text, fieldOptions(locale), &error);
    if (!money)
        return {0, error};
    return {money->amount(), Error::None};
}

QuickToolInput QuickToolFormulas::readNumber(const QString& text, const QLocale& locale) {
    if (text.trimmed().isEmpty())
        return {};
    Error error = Error::None;
    const std::optional<double> number = NumberParser::parseNumber(text, fieldOptions(locale), &error);
    if (!number)
        return {0, error};
    return {*number, Error::None};
}

double QuickToolFormulas::margin(double buying, double selling) {
    // Written as a negation so that NaN is turned away together with zero and negative prices.
    // Bought at 80 and sold at 100 gives 20 / 80, or 25 percent.
    if (!(buying > 0))
        return 0;
    return (selling - buying) / buying * 100;
}

QString QuickToolFormulas::formatMargin(double percent) {
    // The module's pattern (comma groups, point decimals), as the other figures of the page.
    const QString text = QLocale(QLocale::English, QLocale::UnitedStates).toString(percent, 'f', 1);
    // A small loss such as -0.04 rounds to "-0.0"; the sign is dropped so it reads as zero.
    return (text == u"-0.0"_s ? u"0.0"_s : text) + u'%';
}

QString QuickToolFormulas::formatOutput(const QuickToolOutput& output) {
    if (!output.value)
        return u"—"_s;
    // A margin that is not finite skips the percent format and goes to the general one.
    if (output.labelKey == u"calculator_margin"_s && std::isfinite(*output.value))
        return formatMargin(*output.value);
    return BusinessCalculator::format(*output.value);
}

QuickToolResult QuickToolFormulas::compute(QuickTool tool, const QString& first, const QString& second,
                                           const QLocale& locale, bool addTax) {
    QuickToolResult result;
    result.first = isMoneyField(tool, 1) ? readMoney(first, locale) : readNumber(first, locale);
    result.second = isMoneyField(tool, 2) ? readMoney(second, locale) : readNumber(second, locale);
    const bool valid = result.first.isValid() && result.second.isValid();
    const double f1 = result.first.value;
    const double f2 = result.second.value;
    const long double c1 = centsOf(f1);
    const long double c2 = centsOf(f2);
    // The formulas below run even when a field failed and reads as 0; this wrapper drops their
    // results, so one bad field empties all outputs but keeps their labels.
    const auto figure = [valid](double value) { return valid ? std::optional<double>(value) : std::nullopt; };

    switch (tool) {
    case QuickTool::change:
        result.outputs = {{u"calculator_change"_s, figure(moneyOf(c2 - c1))}};
        break;
    case QuickTool::discount: {
        // 9.99 at 15 percent: 149.85 cents round to 1.50, and payable is 999 - 150 cents, or 8.49.
        const double discount = moneyOf(c1 * f2 / 100.0L);
        // Payable is what the discount leaves, so the two always add up to the price.
        result.outputs = {{u"calculator_discount"_s, figure(discount)},
                          {u"calculator_payable"_s, figure(moneyOf(c1 - centsOf(discount)))}};
        break;
    }
    case QuickTool::profit:
        // The first field is the buying price and the second the selling price, so selling below
        // cost gives a negative profit and margin.
        result.outputs = {{u"calculator_profit"_s, figure(moneyOf(c2 - c1))},
                          {u"calculator_margin"_s, figure(margin(f1, f2))}};
        break;
    case QuickTool::markup:
        result.outputs = {{u"calculator_selling_price"_s, figure(moneyOf(c1 * (100.0L + f2) / 100.0L))}};
        break;
    case QuickTool::tax:
        if (addTax) {
            // 19.99 at 8.25 percent: 164.9175 cents round to 1.65, and the total of 21.64 is built
            // from that rounded tax.
            const double tax = moneyOf(c1 * f2 / 100.0L);
            result.outputs = {{u"calculator_tax_amount"_s, figure(tax)},
                              {u"calculator_total"_s, figure(moneyOf(c1 + centsOf(tax)))}};
        } else {
            // A rate of −100 % leaves nothing to divide by: there is no amount before tax.
            const long double divisor = 100.0L + f2;
            const double preTax = divisor == 0 ? qQNaN() : moneyOf(c1 * 100.0L / divisor);
            // The tax is the remainder after the rounded pre-tax amount, so the two add up to the
            // amount entered: 21.64 at 8.25 percent splits into 19.99 and 1.65.
            const double tax = std::isfinite(preTax) ? moneyOf(c1 - centsOf(preTax)) : qQNaN();
            result.outputs = {{u"calculator_tax_amount"_s, figure(tax)},
                              {u"calculator_pre_tax"_s, figure(preTax)}};
        }
        break;
    case QuickTool::quantity:
        // The quantity may be a fraction, and rounding comes after the multiplication: 2.50 times
        // 1.5 is 3.75.
        result.outputs = {{u"calculator_total_amount"_s, figure(moneyOf(c1 * f2))}};
        break;
    }
    return result;
}
