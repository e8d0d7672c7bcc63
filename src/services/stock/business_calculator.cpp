/*
 * Holds the calculator's state as text: the number being typed is in the display, and the left
 * operand with its operator waits in the expression. Digit keys edit the display, an operator key
 * moves it into the expression, and "=" splits the expression at its blanks and takes the display
 * as the right operand. The text that formatNum writes must therefore stay readable for readEntry,
 * commas and minus sign included. While the error flag is set, operators, "%", "=" and the chips
 * do nothing; a digit, a point, "AC", "⌫" or a recall ends it.
 */
#include "services/stock/business_calculator.h"

#include "platform/device/number_parser.h"
#include "services/lang_service.h"

#include <array>
#include <cmath>

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// The module writes its figures in one fixed pattern (comma groups, point decimals), whatever the
// language; the page writes the digits as the language does.
const QLocale& patternLocale() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

bool isDigitKey(QStringView key) {
    return key.size() == 1 && key.front() >= u'0' && key.front() <= u'9';
}

bool isOperatorKey(QStringView key) {
    return key == BusinessCalculator::kAdd || key == BusinessCalculator::kSubtract ||
           key == BusinessCalculator::kMultiply || key == BusinessCalculator::kDivide;
}

// The finite test is needed because trunc(infinity) equals infinity and would pass as whole.
bool isWhole(double value) {
    return std::isfinite(value) && std::trunc(value) == value;
}

// 2^63: the first magnitude a 64-bit integer cannot hold.
constexpr double kIntegerLimit = 9223372036854775808.0;

} // namespace

void BusinessCalculator::onKey(QStringView key) {
    if ((m_justEvaluated || m_error) && (isDigitKey(key) || key == kPoint)) {
        // A result (or "Error") is not extended: a digit or point starts a new entry.
        m_expression.clear();
        // Left empty rather than "0", so the key handled below is appended to nothing; display()
        // shows "0" for the empty text.
        m_display.clear();
        m_lastResult.reset();
        m_error = false;
    }
    // Cleared after the test above and before the key is handled, because evaluate() sets it
    // again. With 42 shown as a result, "⌫" then "5" gives 45, since the backspace has already
    // ended the result state.
    m_justEvaluated = false;

    if (key == kClear) {
        m_expression.clear();
        m_display = u"0"_s;
        m_lastResult.reset();
        m_error = false;
    } else if (key == kBackspace) {
        // "Error" is no entry to edit letter by letter: it goes back to 0.
        if (m_error) {
            m_error = false;
            m_display = u"0"_s;
        } else if (m_display.isEmpty() || m_display == u"0"_s) {
            return;
        } else if (m_display.size() == 1) {
            m_display = u"0"_s;
        } else {
            // Commas may be left at odd places: "1,234" becomes "1,23", which readEntry still
            // reads as 123.
            m_display.chop(1);
        }
    } else if (key == kEquals) {
        evaluate();
    } else if (key == kPercent) {
        // Works on the entry alone and drops a waiting operation: 200, "+", 10, "%" leaves 0.1
        // with an empty expression.
        if (m_error)
            return;
        if (const std::optional<double> entry = readEntry(m_display)) {
            m_display = formatNum(*entry / 100);
            m_expression.clear();
        }
    } else if (isOperatorKey(key)) {
        pushOperator(key);
    } else if (key == kPoint) {
        if (!m_display.contains(u'.'))
            m_display += u'.';
    } else if (isDigitKey(key)) {
        // A lone "0" is replaced so that no entry starts with a spare zero; after a point it
        // stays, as in "0.5".
        if (m_display == u"0"_s)
            m_display = key.toString();
        else
            m_display += key;
    }
}

// Moves the entry to the left of the operator and starts a new one. For 5, "+", 3, "×" the
// expression goes from "5 + " to "3 × ", and the 5 is gone. The blanks on both sides of the
// operator are what evaluate() splits at.
void BusinessCalculator::pushOperator(QStringView op) {
    if (m_error)
        return;
    const std::optional<double> entry = readEntry(m_display);
    if (!entry)
        return;
    // A waiting operation is replaced, never worked out.
    m_expression = formatNum(*entry) + u' ' + op + u' ';
    m_display = u"0"_s;
}

void BusinessCalculator::evaluate() {
    if (m_error)
        return;
    // An empty expression splits into one part and ends here. A waiting "5 + " gives "5", "+" and
    // an empty part, and a finished "5 + 3" gives three; the first two are read in both cases.
    const QList<QStringView> parts = QStringView(m_expression).split(u' ');
    if (parts.size() < 2)
        return;
    const std::optional<double> a = readEntry(parts.at(0));
    const QStringView op = parts.at(1);
    const std::optional<double> b = readEntry(m_display);
    if (!a || !b)
        return;
    // A division by zero passes through the chain with this 0 untouched and is caught by the test
    // below it; an unknown operator returns with the state unchanged.
    double result = 0;
    if (op == kAdd)
        result = *a + *b;
    else if (op == kSubtract)
        result = *a - *b;
    else if (op == kMultiply)
        result = *a * *b;
    else if (op == kDivide && *b != 0)
        result = *a / *b;
    else if (op != kDivide)
        return;
    // A division by zero, and a result past the largest double, have no value to show or keep.
    if ((op == kDivide && *b == 0) || !std::isfinite(result)) {
        showError();
        return;
    }

    const QString text = formatNum(*a) + u' ' + op + u' ' + formatNum(*b);
    m_history.prepend({text, result});
    // The newest entry is in front, so the oldest ones fall off the end.
    while (m_history.size() > kHistoryLimit)
        m_history.removeLast();
    // The whole operation stays in the expression, so "=" again applies it to the result.
    m_lastResult = result;
    m_expression = text;
    // The display is rounded to three decimals while m_lastResult keeps the full value: 10 ÷ 3
    // shows 3.333, and a following operator takes 3.333 from the display. A second "=" keeps the
    // left operand and puts the result on the right: 10 − 3 gives 7, then 10 − 7 gives 3.
    m_display = formatNum(result);
    m_justEvaluated = true;
}

// The "0" is what a later backspace or recall-free reading of the display finds; the flag, not
// this text, tells the page to show the error.
void BusinessCalculator::showError() {
    m_error = true;
    m_display = u"0"_s;
    m_expression.clear();
    m_justEvaluated = true;
}

void BusinessCalculator::applyPercentChip(int percent) {
    if (m_error)
        return;
    const std::optional<double> entry = readEntry(m_display);
    if (!entry)
        return;
    // For an entry of 250 and a chip of 15 this is 250 × 15 / 100 = 37.5, with "250 × 15%" above
    // it. A product too large for a double leaves everything as it was.
    const double value = *entry * percent / 100;
    if (!std::isfinite(value))
        return;
    m_expression = formatNum(*entry) + u" × "_s + QString::number(percent) + u'%';
    m_display = formatNum(value);
    m_lastResult = value;
    m_justEvaluated = true;
}

// An index outside the history is ignored. The value comes from the stored double, not from
// rounded text, and a shown error is lifted.
void BusinessCalculator::recall(int index) {
    if (index < 0 || index >= m_history.size())
        return;
    const CalculatorHistoryEntry entry = m_history.at(index);
    m_error = false;
    m_display = formatNum(entry.result);
    m_lastResult = entry.result;
    m_expression = entry.expression;
}

QString BusinessCalculator::copyText() const {
    // NaN is passed only to obtain the translated error text from format().
    if (!m_lastResult)
        return m_error ? format(qQNaN()) : display();
    const double value = *m_lastResult;
    // Plain decimal text, never an exponent; the shortest digits that read back as the value.
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    // Negative zero is a possible result, as in −2 × 0, and would otherwise be copied with its
    // sign.
    if (text == u"-0"_s)
        text = u"0"_s;
    if (!text.contains(u'.'))
        text += u".0"_s;
    return text;
}

QString BusinessCalculator::format(double value) {
    if (!std::isfinite(value))
        return LangService::t(u"calculator_error"_s);
    // From 2^53 on every double is whole: its shortest digits, so no binary noise shows as digits.
    constexpr double kAllWhole = 9007199254740992.0;
    QString text = std::fabs(value) >= kAllWhole
                       ? patternLocale().toString(value, 'f', QLocale::FloatingPointShortest)
                       : patternLocale().toString(value, 'f', 3);
    // Zeros are cut only behind a point: "1,234.500" becomes "1,234.5" and "5.000" becomes "5",
    // while the zeros of a large whole number must stay.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A tiny negative value rounds to nothing; it is no negative figure.
    return text == u"-0"_s ? u"0"_s : text;
}

QString BusinessCalculator::formatNum(double value) {
    // The limit is tested before the cast, because converting a double outside the 64-bit range is
    // undefined.
    if (isWhole(value) && std::fabs(value) < kIntegerLimit)
        return patternLocale().toString(qint64(value));
    return format(value);
}

// Undoes the grouping of formatNum: "1,234.5" reads as 1234.5. Negative numbers are allowed
// because a result can be one and then serves as the next operand.
std::optional<double> BusinessCalculator::readEntry(QStringView text) {
    QString plain = text.toString();
    plain.remove(u',');
    return NumberParser::parseNumber(plain, NumberParser::Options().withNegative());
}

std::optional<QString> BusinessCalculator::numberToWords(double value) {
    // Sign and fraction are dropped: -12.9 is worded as 12. The limit is tested before the cut, so
    // 999,999,999.5 has no words.
    const double magnitude = std::fabs(value);
    if (!std::isfinite(magnitude) || magnitude > kMaxWords)
        return std::nullopt;
    return toWords(qint64(std::trunc(magnitude)));
}

QString BusinessCalculator::toWords(qint64 n) {
    // The tables hold language keys, not words; each is translated when used, so these static
    // arrays are tied to no language.
    static const std::array<QString, 20> ones{
        u"calculator_num_zero"_s,     u"calculator_num_one"_s,      u"calculator_num_two"_s,
        u"calculator_num_three"_s,    u"calculator_num_four"_s,     u"calculator_num_five"_s,
        u"calculator_num_six"_s,      u"calculator_num_seven"_s,    u"calculator_num_eight"_s,
        u"calculator_num_nine"_s,     u"calculator_num_ten"_s,      u"calculator_num_eleven"_s,
        u"calculator_num_twelve"_s,   u"calculator_num_thirteen"_s, u"calculator_num_fourteen"_s,
        u"calculator_num_fifteen"_s,  u"calculator_num_sixteen"_s,  u"calculator_num_seventeen"_s,
        u"calculator_num_eighteen"_s, u"calculator_num_nineteen"_s};
    static const std::array<QString, 10> tens{QString(),
                                              u"calculator_num_ten"_s,
                                              u"calculator_num_twenty"_s,
                                              u"calculator_num_thirty"_s,
                                              u"calculator_num_forty"_s,
                                              u"calculator_num_fifty"_s,
                                              u"calculator_num_sixty"_s,
                                              u"calculator_num_seventy"_s,
                                              u"calculator_num_eighty"_s,
                                              u"calculator_num_ninety"_s};
    // Zero has a word only as the whole number. A zero remainder adds nothing further down, so
    // 2,000,000 ends after the word for million.
    if (n <= 0)
        return LangService::t(ones[0]);
    QStringList words;
    if (n >= 1'000'000) {
        words << toWords(n / 1'000'000) << LangService::t(u"calculator_num_million"_s);
        n %= 1'000'000;
    }
    // The count of thousands is worded by the same method: 12,345 gives the words for 12, then
    // thousand, and leaves 345 for the steps below.
    if (n > 999) {
        words << toWords(n / 1000) << LangService::t(u"calculator_num_thousand"_s);
        n %= 1000;
    }
    if (n > 99) {
        words << LangService::t(ones[n / 100]) << LangService::t(u"calculator_num_hundred"_s);
        n %= 100;
    }
    // 10 to 19 have single words in `ones`, so only 20 and above are split: 45 takes tens[4], then
    // ones[5].
    if (n > 19) {
        words << LangService::t(tens[n / 10]);
        n %= 10;
    }
    if (n > 0)
        words << LangService::t(ones[n]);
    return words.join(u' ').trimmed();
}
