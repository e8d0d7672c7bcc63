/*
 * Drives BusinessCalculator through its keys and compares the display, the expression, the history
 * and the error state with what a user should see. Most tests write a key sequence as text, which
 * press() turns into single onKey() calls on a fresh calculator. The static functions for
 * formatting numbers, reading them back and spelling them in words are checked directly with
 * values at their limits. English is loaded once before the tests, since the expected words are
 * English.
 */
#include "services/lang_service.h"
#include "services/stock/business_calculator.h"
#include "support/await_task.h"

#include <cmath>
#include <limits>

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Presses the keys of `keys`, a blank-separated list; a run of digits and points is typed key by
// key ("12.5" is 1, 2, ".", 5).
void press(BusinessCalculator& calculator, const QString& keys) {
    // A token that is not made up of digits and points goes to onKey() whole, so "AC" is one key
    // press and not two. Operators therefore need blanks around them: "7+8" would be sent as a
    // single unknown key.
    for (const QString& token : keys.split(u' ', Qt::SkipEmptyParts)) {
        const bool typed =
            std::all_of(token.begin(), token.end(), [](QChar c) { return c.isDigit() || c == u'.'; });
        if (!typed) {
            calculator.onKey(token);
            continue;
        }
        for (QChar c : token)
            calculator.onKey(QString(c));
    }
}

} // namespace

// The keypad's rules: one operation at a time, "=" again re-applying, errors, the number format
// at its edges and the words of a result.
class TestBusinessCalculator : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots. The reset drops whatever language state
    // exists, so the words do not depend on an earlier load.
    void initTestCase() {
        LangService::reset();
        await(LangService::load(u"en"_s));
    }

    // The display column is compared only in rows without an error; in the error rows it is a
    // placeholder. historySize counts completed evaluations, so a repeated "=" adds an entry each
    // time.
    void keys_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("historySize");
        QTest::addColumn<bool>("error");

        QTest::addRow("one addition") << u"7 + 8 ="_s << u"15"_s << u"7 + 8"_s << 1 << false;
        // There is no precedence and no chaining: "×" discards the waiting "5 +" and takes 3 as
        // the new first operand, giving 6 and not 11 or 16.
        QTest::addRow("an operator replaces the waiting one")
            << u"5 + 3 × 2 ="_s << u"6"_s << u"3 × 2"_s << 1 << false;
        // The first operand stays and the last result becomes the second one: 2 + 3 = 5, then 2 +
        // 5 = 7, then 2 + 7 = 9. The division below follows the same rule: 100 ÷ 4 = 25, then 100
        // ÷ 25 = 4.
        QTest::addRow("= again adds the result to the first operand")
            << u"2 + 3 = = ="_s << u"9"_s << u"2 + 7"_s << 3 << false;
        QTest::addRow("= again on a division") << u"100 ÷ 4 = ="_s << u"4"_s << u"100 ÷ 25"_s << 2 << false;
        // The subtraction key is the minus sign "−", while a negative number is shown with a plain
        // hyphen "-". The two are different characters, so a test that types the hyphen presses
        // another key.
        QTest::addRow("subtraction below zero, then on from the result")
            << u"5 − 8 = × 2 ="_s << u"-6"_s << u"-3 × 2"_s << 2 << false;
        QTest::addRow("grouped operands")
            << u"1234 × 1000 ="_s << u"1,234,000"_s << u"1,234 × 1,000"_s << 1 << false;
        QTest::addRow("decimals at most three") << u"1 ÷ 3 ="_s << u"0.333"_s << u"1 ÷ 3"_s << 1 << false;
        QTest::addRow("division by zero") << u"9 ÷ 0 ="_s << u"0"_s << QString() << 0 << true;
        QTest::addRow("zero by zero") << u"0 ÷ 0 ="_s << u"0"_s << QString() << 0 << true;
        QTest::addRow("a digit after an error starts over")
            << u"9 ÷ 0 = 4"_s << u"4"_s << QString() << 0 << false;
        // The operator is ignored and leaves nothing waiting, so the 3 simply starts a new entry
        // and the expression stays empty.
        QTest::addRow("an operator after an error does nothing")
            << u"9 ÷ 0 = + 3"_s << u"3"_s << QString() << 0 << false;
        QTest::addRow("backspace on an error gives 0") << u"9 ÷ 0 = ⌫"_s << u"0"_s << QString() << 0 << false;
        QTest::addRow("AC after an error") << u"9 ÷ 0 = AC"_s << u"0"_s << QString() << 0 << false;
        QTest::addRow("backspace on one digit") << u"7 ⌫"_s << u"0"_s << QString() << 0 << false;
        // The result 15 loses its last digit and becomes the entry 1, while the expression of the
        // finished calculation stays in place.
        QTest::addRow("backspace on a result edits it")
            << u"12 + 3 = ⌫"_s << u"1"_s << u"12 + 3"_s << 1 << false;
        QTest::addRow("a second point is ignored") << u"1.5."_s << u"1.5"_s << QString() << 0 << false;
        // 200 becomes 2 and the waiting "5 +" is gone, so the "=" that follows has nothing to
        // evaluate and writes no history.
        QTest::addRow("percent drops the waiting operation")
            << u"5 + 200 % ="_s << u"2"_s << QString() << 0 << false;
        QTest::addRow("a point after = starts a lone point")
            << u"2 + 3 = ."_s << u"."_s << QString() << 1 << false;
        QTest::addRow("a lone point and a digit read as a half")
            << u"2 + 3 = .5 + 1 ="_s << u"1.5"_s << u"0.5 + 1"_s << 2 << false;
        QTest::addRow("a digit after = starts a new entry")
            << u"1 + 2 = 5"_s << u"5"_s << QString() << 1 << false;
        QTest::addRow("an operator after = goes on from the result")
            << u"1 + 2 = + 4 ="_s << u"7"_s << u"3 + 4"_s << 2 << false;
        // On a fresh calculator the point is appended to the 0, and "0." reads as the number 0.
        // After "=" the point stands alone instead, which is no number, so the operator in the
        // next row has no effect.
        QTest::addRow("a point on 0 makes 0.") << u". +"_s << u"0"_s << u"0 + "_s << 0 << false;
        QTest::addRow("a lone point is no operand") << u"2 + 3 = . +"_s << u"."_s << QString() << 1 << false;
        QTest::addRow("= without an operation") << u"42 ="_s << u"42"_s << QString() << 0 << false;
        QTest::addRow("leading zeros are replaced") << u"0 0 7"_s << u"7"_s << QString() << 0 << false;
        // 2^63 and more have no 64-bit integer form: the decimal form, never an exponent.
        QTest::addRow("past a 64-bit integer")
            << u"9999999999 × 9999999999 ="_s << u"99,999,999,980,000,000,000"_s
            << u"9,999,999,999 × 9,999,999,999"_s << 1 << false;
        // Each operand is about 1e200 and still fits a double, but the product would be about
        // 1e400. The overflow counts as an error, just like a division by zero, and leaves no
        // history entry.
        QTest::addRow("past the largest double")
            << (u"9"_s.repeated(200) + u" × "_s + u"9"_s.repeated(200) + u" ="_s) << u"0"_s << QString() << 0
            << true;
    }

    void keys() {
        QFETCH(QString, keys);
        QFETCH(QString, display);
        QFETCH(QString, expression);
        QFETCH(int, historySize);
        QFETCH(bool, error);
        BusinessCalculator calculator;
        press(calculator, keys);
        QCOMPARE(calculator.isError(), error);
        if (!error)
            QCOMPARE(calculator.display(), display);
        QCOMPARE(calculator.expression(), expression);
        QCOMPARE(calculator.history().size(), historySize);
    }

    // Follows one calculator through a result, an error and AC. The "÷" goes on from 15, so the
    // failing step is 15 ÷ 0; lastResult() survives it and is cleared only by AC.
    void resultsAndErrorsKeepTheLastResult() {
        BusinessCalculator calculator;
        press(calculator, u"7 + 8 ="_s);
        QCOMPARE(calculator.lastResult(), std::optional<double>(15));
        QCOMPARE(calculator.history().first(), (CalculatorHistoryEntry{u"7 + 8"_s, 15}));
        QVERIFY(calculator.justEvaluated());
        // A division by zero keeps the earlier result and writes no history entry.
        press(calculator, u"÷ 0 ="_s);
        QVERIFY(calculator.isError());
        QCOMPARE(calculator.lastResult(), std::optional<double>(15));
        QCOMPARE(calculator.history().size(), 1);
        press(calculator, u"AC"_s);
        QVERIFY(!calculator.lastResult());
    }

    // 400 nines exceed the largest double, about 1.8e308, so the entry cannot be read as a finite
    // number. The operator and the percent key then do nothing, and the typed digits stay on the
    // display.
    void anEntryPastTheLargestDoubleIsNoOperand() {
        BusinessCalculator calculator;
        press(calculator, u"9"_s.repeated(400) + u" +"_s);
        QVERIFY(calculator.expression().isEmpty());
        press(calculator, u"%"_s);
        QCOMPARE(calculator.display(), u"9"_s.repeated(400));
    }

    // The newest entry comes first. AC clears the calculation before each round but not the
    // history, so after 21 sums the first, "1 + 1", has dropped out.
    void historyKeepsTheNewestTwenty() {
        BusinessCalculator calculator;
        for (int i = 1; i <= 21; ++i)
            press(calculator, u"AC %1 + 1 ="_s.arg(i));
        QCOMPARE(calculator.history().size(), BusinessCalculator::kHistoryLimit);
        QCOMPARE(calculator.history().first().expression, u"21 + 1"_s);
        QCOMPARE(calculator.history().last().expression, u"2 + 1"_s);
    }

    // Index 0 is the newest entry, 6 × 7, so recall(1) brings back 2 + 3 with its result. An index
    // past the end, such as 7 with two entries, changes nothing.
    void recallShowsAnEntry() {
        BusinessCalculator calculator;
        press(calculator, u"2 + 3 = AC 6 × 7 = AC 1"_s);
        calculator.recall(1);
        QCOMPARE(calculator.display(), u"5"_s);
        QCOMPARE(calculator.expression(), u"2 + 3"_s);
        QCOMPARE(calculator.lastResult(), std::optional<double>(5));
        // Made right after an entry, the recall leaves the next digit appending.
        press(calculator, u"4"_s);
        QCOMPARE(calculator.display(), u"54"_s);
        calculator.recall(7);
        QCOMPARE(calculator.display(), u"54"_s);
    }

    // A chip takes a percentage of the number shown, 200 × 15% = 30, and leaves the history as it
    // was. With a lone point or an error there is no number to work on, and the display and
    // expression stay unchanged.
    void percentChips_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("expression");
        QTest::addRow("15 percent of 200") << u"200"_s << 15 << u"30"_s << u"200 × 15%"_s;
        QTest::addRow("of a result") << u"2 + 3 ="_s << 50 << u"2.5"_s << u"5 × 50%"_s;
        QTest::addRow("of a lone point: nothing") << u"1 + 1 = ."_s << 10 << u"."_s << QString();
        QTest::addRow("after an error: nothing") << u"1 ÷ 0 ="_s << 10 << u"0"_s << QString();
    }

    void percentChips() {
        QFETCH(QString, keys);
        QFETCH(int, percent);
        QFETCH(QString, display);
        QFETCH(QString, expression);
        BusinessCalculator calculator;
        press(calculator, keys);
        const qsizetype history = calculator.history().size();
        calculator.applyPercentChip(percent);
        QCOMPARE(calculator.display(), display);
        QCOMPARE(calculator.expression(), expression);
        QCOMPARE(calculator.history().size(), history);
    }

    // format() and formatNum() agree except for large whole values below 2^63, where formatNum()
    // writes the exact integer: 2^62 ends in 387,904 there and in 388,000 in format(), which pads
    // its shortest digits with zeros.
    void numberFormat_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("formatted");
        QTest::addColumn<QString>("asNum");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::addRow("three decimals at most") << 1234.5678 << u"1,234.568"_s << u"1,234.568"_s;
        QTest::addRow("whole") << 1234.0 << u"1,234"_s << u"1,234"_s;
        QTest::addRow("negative") << -250.0 << u"-250"_s << u"-250"_s;
        QTest::addRow("binary fraction") << 0.1 + 0.2 << u"0.3"_s << u"0.3"_s;
        // Rounded to three decimals this would be a negative zero; the expected text has no sign,
        // as for -0.0 itself.
        QTest::addRow("a tiny negative is 0") << -0.0001 << u"0"_s << u"0"_s;
        QTest::addRow("negative zero") << -0.0 << u"0"_s << u"0"_s;
        // Below 2^63 a whole value is written as its integer; format() writes the shortest digits.
        QTest::addRow("2^62") << std::ldexp(1.0, 62) << u"4,611,686,018,427,388,000"_s
                              << u"4,611,686,018,427,387,904"_s;
        QTest::addRow("2^63: decimal form")
            << std::ldexp(1.0, 63) << u"9,223,372,036,854,776,000"_s << u"9,223,372,036,854,776,000"_s;
        QTest::addRow("-2^64: decimal form")
            << -std::ldexp(1.0, 64) << u"-18,446,744,073,709,552,000"_s << u"-18,446,744,073,709,552,000"_s;
        QTest::addRow("1e20: its shortest digits")
            << 1e20 << u"100,000,000,000,000,000,000"_s << u"100,000,000,000,000,000,000"_s;
        QTest::addRow("infinity") << inf << u"Error"_s << u"Error"_s;
        QTest::addRow("minus infinity") << -inf << u"Error"_s << u"Error"_s;
        QTest::addRow("NaN") << nan << u"Error"_s << u"Error"_s;
    }

    void numberFormat() {
        QFETCH(double, value);
        QFETCH(QString, formatted);
        QFETCH(QString, asNum);
        QCOMPARE(BusinessCalculator::format(value), formatted);
        QCOMPARE(BusinessCalculator::formatNum(value), asNum);
    }

    // The comparison is exact, so the shown digits must identify the double without loss.
    // readEntry() also has to accept the grouping commas and the leading minus that formatNum()
    // writes.
    void hugeValuesReadBack() {
        // What the display shows of a huge result is an entry the next operation can read.
        for (const double value : {1e20, 1.5e300, -std::numeric_limits<double>::max()}) {
            const QString shown = BusinessCalculator::formatNum(value);
            QVERIFY2(!shown.contains(u'e'), qPrintable(shown));
            QCOMPARE(BusinessCalculator::readEntry(shown), std::optional<double>(value));
        }
    }

    // Only the whole part of the size of the number is spelled: 0.75 gives "zero" and -42 gives
    // "forty two".
    void words_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("words");
        QTest::addRow("fifteen") << 15.0 << u"fifteen"_s;
        QTest::addRow("zero") << 0.0 << u"zero"_s;
        QTest::addRow("decimals have no words") << 0.75 << u"zero"_s;
        QTest::addRow("the sign has no words") << -42.0 << u"forty two"_s;
        QTest::addRow("ten and twenty") << 20.0 << u"twenty"_s;
        QTest::addRow("a hundred") << 100.0 << u"one hundred"_s;
        QTest::addRow("a million") << 1e6 << u"one million"_s;
        QTest::addRow("no joining word")
            << 1234567.0 << u"one million two hundred thirty four thousand five hundred sixty seven"_s;
        QTest::addRow("the largest with words")
            << 999999999.0
            << u"nine hundred ninety nine million nine hundred ninety nine thousand nine hundred ninety nine"_s;
    }

    void words() {
        QFETCH(double, value);
        QFETCH(QString, words);
        QCOMPARE(BusinessCalculator::numberToWords(value), std::optional<QString>(words));
    }

    // The limit applies to the size of the number in both directions. From a billion on, and for
    // values that are not finite, the result is an empty optional and not an empty text.
    void noWordsPastTheLimit_data() {
        QTest::addColumn<double>("value");
        QTest::addRow("a billion") << 1e9;
        QTest::addRow("minus a billion") << -1e9;
        QTest::addRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::addRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    }

    void noWordsPastTheLimit() {
        QFETCH(double, value);
        QVERIFY(!BusinessCalculator::numberToWords(value));
    }

    // A result is copied from its full value and not from the rounded display: 0.1 + 0.2 shows 0.3
    // but copies 0.30000000000000004. Without a result the typed text is copied as it stands, so
    // "12.50" keeps its last zero.
    void copyText_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("copied");
        QTest::addRow("a whole result keeps .0") << u"2 + 3 ="_s << u"5.0"_s;
        QTest::addRow("no grouping") << u"1234 × 1000 ="_s << u"1234000.0"_s;
        QTest::addRow("every digit of a fraction") << u"0.1 + 0.2 ="_s << u"0.30000000000000004"_s;
        QTest::addRow("no result: the display") << u"12.50"_s << u"12.50"_s;
        QTest::addRow("a huge result in decimal form")
            << u"10000000000 × 10000000000 ="_s << u"100000000000000000000.0"_s;
    }

    void copyText() {
        QFETCH(QString, keys);
        QFETCH(QString, copied);
        BusinessCalculator calculator;
        press(calculator, keys);
        QCOMPARE(calculator.copyText(), copied);
    }
};

QTEST_GUILESS_MAIN(TestBusinessCalculator)
#include "tst_business_calculator.moc"
