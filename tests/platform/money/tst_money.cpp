/*
 * Data-driven checks of a money type that counts in cents: conversion from doubles and back,
 * checked and throwing arithmetic, comparison, rounding to whole units and text parsing. A slot
 * with a matching _data slot runs once per row of that table and reads the row back by column name
 * with QFETCH. Conversion and arithmetic rows go through both the optional-returning and the
 * throwing form, so the two have to agree. Many rows sit at the limits of qint64, at half-cent
 * ties or at the field bound. No state passes from one slot to the next.
 */
#include "platform/money/money.h"

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include <QTest>

using namespace Qt::StringLiterals;

using Error = NumberParser::Error;

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// -1 stands for "no result" in the tables; no case expects -1 cents from a failing call.
qint64 centsOr(const std::optional<Money>& money, qint64 none = -1) {
    // A call that really gave -1 cents would look like no result here, so a row such as "-0.01"
    // would need has_value() checked as well.
    return money ? money->cents() : none;
}

} // namespace

class TestMoney : public QObject {
    Q_OBJECT

private slots:
    void fromAmount_data() {
        // Rows stream their values in the order the columns are added, and each value's type must
        // match its column exactly, hence the qint64(...) around plain literals.
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<qint64>("cents");
        QTest::addRow("zero") << 0.0 << true << qint64(0);
        QTest::addRow("negative zero") << -0.0 << true << qint64(0);
        QTest::addRow("negative below half a cent") << -0.004 << true << qint64(0);
        QTest::addRow("exact cents") << 12.34 << true << qint64(1234);
        // The sum is 0.30000000000000004 as a double and still has to come out as 30 cents.
        QTest::addRow("binary noise") << 0.1 + 0.2 << true << qint64(30);
        QTest::addRow("just below half") << 0.0049 << true << qint64(0);
        // Ties go away from zero: 0.5 cents becomes 1 and -0.5 becomes -1, while 0.49 cents above
        // drops to 0.
        QTest::addRow("half up") << 0.005 << true << qint64(1);
        QTest::addRow("negative half away") << -0.005 << true << qint64(-1);
        // The binary doubles lie just below the half; the typed text does not.
        QTest::addRow("1.005 as typed") << 1.005 << true << qint64(101);
        // Multiplying by 100 and rounding would be enough here, as 2.675 * 100 gives exactly 267.5
        // in doubles. The 1.005 row is stricter: 1.005 * 100 gives 100.49999999999999, which would
        // round to 100.
        QTest::addRow("2.675 as typed") << 2.675 << true << qint64(268);
        QTest::addRow("three decimals carry") << 19.999 << true << qint64(2000);
        QTest::addRow("tiny") << 1e-300 << true << qint64(0);
        QTest::addRow("field bound") << Money::kMaxFieldAmount << true << qint64(100'000'000'000'000);
        QTest::addRow("a cent below the field bound")
            << 999'999'999'999.99 << true << qint64(99'999'999'999'999);
        // Doubles near 9.2e16 are 16 apart, so the limit of about 9.223e18 cents cannot be met to
        // the cent. 9.2e16 makes 9.2e18 cents, just inside; 9.3e16 makes 9.3e18, just outside.
        QTest::addRow("largest cents in int64") << 9.2e16 << true << qint64(9'200'000'000'000'000'000);
        QTest::addRow("smallest cents in int64") << -9.2e16 << true << qint64(-9'200'000'000'000'000'000);
        // When fits is false the test returns before it reads cents, so the 0 in these rows is
        // only a filler.
        QTest::addRow("past int64 cents") << 9.3e16 << false << qint64(0);
        QTest::addRow("below int64 cents") << -9.3e16 << false << qint64(0);
        QTest::addRow("largest double") << std::numeric_limits<double>::max() << false << qint64(0);
        // NaN compares false with everything, so a range check of the form "amount > limit" alone
        // would let it pass.
        QTest::addRow("nan") << kNaN << false << qint64(0);
        QTest::addRow("infinity") << kInf << false << qint64(0);
        QTest::addRow("minus infinity") << -kInf << false << qint64(0);
    }
    void fromAmount() {
        QFETCH(double, amount);
        QFETCH(bool, fits);
        QFETCH(qint64, cents);
        const std::optional<Money> money = Money::tryFromAmount(amount);
        // QCOMPARE leaves the slot when it fails, so money is dereferenced further down only when
        // it holds a value.
        QCOMPARE(money.has_value(), fits);
        if (!fits) {
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, Money::fromAmount(amount));
            return;
        }
        QCOMPARE(money->cents(), cents);
        QCOMPARE(Money::fromAmount(amount).cents(), cents);
        // A zero is a plain zero: it never shows as "-0".
        QVERIFY(!std::signbit(money->amount()) || cents < 0);
    }

    void amountRoundTrips_data() {
        QTest::addColumn<qint64>("cents");
        QTest::addRow("one cent") << qint64(1);
        QTest::addRow("minus one cent") << qint64(-1);
        QTest::addRow("ninety-nine cents") << qint64(99);
        QTest::addRow("ordinary") << qint64(123'456'789);
        // Doubles just below 10^12 are about 0.00012 apart, far finer than a cent, so rounding can
        // recover the exact cents at this size.
        QTest::addRow("a cent below the field bound") << qint64(99'999'999'999'999);
        QTest::addRow("field bound") << qint64(100'000'000'000'000);
        QTest::addRow("negative field bound") << qint64(-100'000'000'000'000);
    }
    void amountRoundTrips() {
        // What is stored from cents reads back as the same cents, so an untouched amount stays put.
        QFETCH(qint64, cents);
        QCOMPARE(Money::fromAmount(Money::fromCents(cents).amount()).cents(), cents);
    }

    void arithmetic_data() {
        // The operation is chosen by this text; for "*" the right column is a plain factor, not an
        // amount of cents.
        QTest::addColumn<QString>("op");
        QTest::addColumn<qint64>("left");
        QTest::addColumn<qint64>("right");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<qint64>("result");
        QTest::addRow("add") << u"+"_s << qint64(10) << qint64(20) << true << qint64(30);
        QTest::addRow("add to the top") << u"+"_s << kMax - 1 << qint64(1) << true << kMax;
        QTest::addRow("add past the top") << u"+"_s << kMax << qint64(1) << false << qint64(0);
        QTest::addRow("add past the bottom") << u"+"_s << kMin << qint64(-1) << false << qint64(0);
        // Operands of opposite sign cannot overflow a sum, even at both limits: kMax + kMin is -1.
        QTest::addRow("add both ends") << u"+"_s << kMax << kMin << true << qint64(-1);
        // kMax / 2 + 1 is 2^62, so the sum is 2^63, one more than kMax.
        QTest::addRow("two huge sums") << u"+"_s << kMax / 2 + 1 << kMax / 2 + 1 << false << qint64(0);
        QTest::addRow("subtract to negative") << u"-"_s << qint64(10) << qint64(25) << true << qint64(-15);
        QTest::addRow("subtract past the bottom") << u"-"_s << kMin << qint64(1) << false << qint64(0);
        QTest::addRow("subtract the bottom") << u"-"_s << qint64(0) << kMin << false << qint64(0);
        // kMin has no positive counterpart in qint64, so subtraction cannot be done by negating
        // the right side and adding. 0 - kMin is 2^63 and fails, yet -1 - kMin is 2^63 - 1,
        // exactly kMax, and has to succeed.
        QTest::addRow("subtract the bottom from -1") << u"-"_s << qint64(-1) << kMin << true << kMax;
        QTest::addRow("multiply") << u"*"_s << qint64(150) << qint64(3) << true << qint64(450);
        QTest::addRow("multiply by zero") << u"*"_s << kMax << qint64(0) << true << qint64(0);
        QTest::addRow("multiply negative") << u"*"_s << qint64(-250) << qint64(4) << true << qint64(-1000);
        QTest::addRow("multiply the top by -1") << u"*"_s << kMax << qint64(-1) << true << -kMax;
        QTest::addRow("multiply the bottom by -1") << u"*"_s << kMin << qint64(-1) << false << qint64(0);
        QTest::addRow("multiply past the top") << u"*"_s << kMax / 2 + 1 << qint64(2) << false << qint64(0);
        QTest::addRow("line past the top")
            << u"*"_s << qint64(100'000'000'000'000) << qint64(1'000'000) << false << qint64(0);
    }
    void arithmetic() {
        QFETCH(QString, op);
        QFETCH(qint64, left);
        QFETCH(qint64, right);
        QFETCH(bool, fits);
        QFETCH(qint64, result);
        const Money a = Money::fromCents(left);
        const Money b = Money::fromCents(right);
        // Any op other than "+" and "-" falls through to multiplication, which takes the raw right
        // value and leaves b unused.
        const std::optional<Money> checked = op == u"+"_s   ? a.checkedAdd(b)
                                             : op == u"-"_s ? a.checkedSubtract(b)
                                                            : a.checkedMultiply(right);
        QCOMPARE(checked.has_value(), fits);
        // A lambda delays the operators, so an overflow is thrown inside the checking macro and
        // not while the slot is still setting up.
        const auto throwing = [&] { return op == u"+"_s ? a + b : op == u"-"_s ? a - b : a * right; };
        if (!fits) {
            QVERIFY_THROWS_EXCEPTION(std::overflow_error, throwing());
            return;
        }
        QCOMPARE(checked->cents(), result);
        QCOMPARE(throwing().cents(), result);
    }

    // A += that overflows has to leave its left side unchanged, so the sum must be checked before
    // the total is assigned.
    void aFailedSumKeepsItsTotal() {
        Money total = Money::fromCents(kMax);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, total += Money::fromCents(1));
        QCOMPARE(total.cents(), kMax);
        // The text is compared only in the handler; that this sum throws is already established by
        // the first check on the same values.
        try {
            total += Money::fromCents(1);
        } catch (const std::overflow_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()), u"A sum of money is out of range"_s);
        }
    }

    void order() {
        QVERIFY(Money::fromCents(-1) < Money());
        QVERIFY(Money::fromCents(1) > Money());
        QVERIFY(Money::fromAmount(-0.0) == Money());
        // As doubles 0.1 + 0.2 and 0.3 differ; they are equal here because both round to 30 cents
        // before the comparison.
        QVERIFY(Money::fromAmount(0.1 + 0.2) == Money::fromAmount(0.3));
    }

    void wholeUnits_data() {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<qint64>("units");
        QTest::addRow("zero") << qint64(0) << qint64(0);
        QTest::addRow("below half") << qint64(49) << qint64(0);
        QTest::addRow("half up") << qint64(50) << qint64(1);
        QTest::addRow("one and a half") << qint64(150) << qint64(2);
        QTest::addRow("negative below half is zero") << qint64(-49) << qint64(0);
        QTest::addRow("negative half away") << qint64(-50) << qint64(-1);
        QTest::addRow("negative one and a half") << qint64(-150) << qint64(-2);
        // The top is 92233720368547758.07 units and rounds down. Adding 50 cents before dividing
        // by 100 would overflow, and at the bottom so would negating the value first.
        QTest::addRow("int64 top") << kMax << qint64(92'233'720'368'547'758);
        QTest::addRow("int64 bottom") << kMin << qint64(-92'233'720'368'547'758);
    }
    void wholeUnits() {
        QFETCH(qint64, cents);
        QFETCH(qint64, units);
        QCOMPARE(Money::fromCents(cents).wholeUnits(), units);
    }

    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<Error>("error");
        QTest::addRow("whole") << u"12"_s << false << qint64(1200) << Error::None;
        QTest::addRow("one decimal") << u"12.5"_s << false << qint64(1250) << Error::None;
        QTest::addRow("spaces") << u"  0.05 "_s << false << qint64(5) << Error::None;
        QTest::addRow("leading point") << u".5"_s << false << qint64(50) << Error::None;
        QTest::addRow("negative") << u"-1.25"_s << true << qint64(-125) << Error::None;
        QTest::addRow("negative zero") << u"-0"_s << true << qint64(0) << Error::None;
        // The -1 is the "no result" marker of centsOr, not the number in the text.
        QTest::addRow("negative refused") << u"-1"_s << false << qint64(-1) << Error::Negative;
        // Typed text with a third decimal is refused, whereas fromAmount rounds the double 1.005
        // to 101 cents.
        QTest::addRow("half cent") << u"1.005"_s << false << qint64(-1) << Error::TooManyDecimals;
        QTest::addRow("comma") << u"12,5"_s << false << qint64(-1) << Error::Invalid;
        QTest::addRow("nan") << u"nan"_s << false << qint64(-1) << Error::Invalid;
        QTest::addRow("inf") << u"inf"_s << false << qint64(-1) << Error::Invalid;
        QTest::addRow("empty") << u""_s << false << qint64(-1) << Error::Empty;
        // These cents need 63 bits and a double carries 53, so the digits cannot pass through a
        // double without loss.
        QTest::addRow("int64 top") << u"92233720368547758.07"_s << false << kMax << Error::None;
        QTest::addRow("past int64") << u"92233720368547758.08"_s << false << qint64(-1) << Error::OutOfRange;
        // The bottom lies one cent further from zero than the top, so building the digits as a
        // positive qint64 and negating at the end would not reach it.
        QTest::addRow("int64 bottom") << u"-92233720368547758.08"_s << true << kMin << Error::None;
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(bool, negative);
        QFETCH(qint64, cents);
        QFETCH(Error, error);
        // Starting from None means a row that expects an error passes only if parse writes through
        // the pointer.
        Error got = Error::None;
        const std::optional<Money> money =
            Money::parse(text, NumberParseOptions().withNegative(negative), &got);
        QCOMPARE(got, error);
        QCOMPARE(centsOr(money), cents);
    }

    void parseAtTheFieldBound_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("cents");
        QTest::addRow("a cent below") << u"999999999999.99"_s << qint64(99'999'999'999'999);
        QTest::addRow("at") << u"1000000000000"_s << qint64(100'000'000'000'000);
        // The maximum is inclusive: 1000000000000 passes and one cent more is out of range.
        QTest::addRow("a cent past") << u"1000000000000.01"_s << qint64(-1);
        QTest::addRow("far past") << u"5000000000000"_s << qint64(-1);
    }
    void parseAtTheFieldBound() {
        QFETCH(QString, text);
        QFETCH(qint64, cents);
        Error error = Error::None;
        const auto options = NumberParseOptions().withMaximum(Money::kMaxFieldAmount);
        QCOMPARE(centsOr(Money::parse(text, options, &error)), cents);
        // A negative cents column doubles as the sign that the row expects OutOfRange.
        QCOMPARE(error, cents < 0 ? Error::OutOfRange : Error::None);
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
