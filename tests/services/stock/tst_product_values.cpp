/*
 * Checks the functions that turn loosely typed product data and typed form text into numbers,
 * stock states, colours and money text. Most tests come in pairs: Qt Test runs the slot ending in
 * _data first to fill a table, then calls the matching slot once per row, where QFETCH picks the
 * columns up by name. The rows share no state, so a failing row does not affect the next. Row
 * readers answer unreadable input with 0, while form parsers refuse it with an empty optional, and
 * the tables pin down that difference.
 */
#include "services/stock/product_values.h"

#include <cmath>
#include <limits>

#include <QJsonValue>
#include <QTest>

using namespace Qt::StringLiterals;
using product::StockStatus;

// Lets the enum travel inside a QVariant, as the table columns and QFETCH for StockStatus need.
// The macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(StockStatus)

namespace {
// NaN is unequal to itself, so it serves only as an input here; the expected side of those rows is
// a plain 0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
} // namespace

// The product screens' readers, status rule, money text and form parsers.
class TestProductValues : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds tests by their private slots and pairs them by name, so a table must be called
    // exactly like its test plus _data. Renaming one without the other leaves the test without its
    // rows.
    void toDouble_data();
    void toDouble();
    void toInt_data();
    void toInt();
    void profitAndId();
    void stockStatus_data();
    void stockStatus();
    void statusColours_data();
    void statusColours();
    void money_data();
    void money();
    void formDecimal_data();
    void formDecimal();
    void formDecimalInALocale_data();
    void formDecimalInALocale();
    void formWhole_data();
    void formWhole();
};

void TestProductValues::toDouble_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("null") << QVariant() << 0.0;
    // A QVariant holding a null pointer is not the same as an invalid QVariant, so both kinds of
    // null get a row.
    QTest::newRow("null pointer") << QVariant::fromValue(nullptr) << 0.0;
    QTest::newRow("integer") << QVariant(12) << 12.0;
    // 9000000000 does not fit in 32 bits, so this row fails if the reader narrows to int on the
    // way.
    QTest::newRow("long integer") << QVariant(qlonglong(9000000000)) << 9e9;
    QTest::newRow("double") << QVariant(12.5) << 12.5;
    QTest::newRow("price as text") << QVariant(u"12.50"_s) << 12.5;
    QTest::newRow("text with blanks") << QVariant(u" 7 "_s) << 7.0;
    QTest::newRow("negative text") << QVariant(u"-2.5"_s) << -2.5;
    QTest::newRow("unreadable text") << QVariant(u"abc"_s) << 0.0;
    QTest::newRow("empty text") << QVariant(u""_s) << 0.0;
    // Grouped text is unreadable as a whole: the result is 0, neither 1234 nor the leading 1.
    QTest::newRow("grouped text") << QVariant(u"1,234"_s) << 0.0;
    QTest::newRow("nan text") << QVariant(u"nan"_s) << 0.0;
    QTest::newRow("inf text") << QVariant(u"inf"_s) << 0.0;
    QTest::newRow("minus inf text") << QVariant(u"-inf"_s) << 0.0;
    // 1e400 lies beyond the largest double, about 1.8e308, and has to come back as 0 rather than
    // infinity.
    QTest::newRow("overflowing text") << QVariant(u"1e400"_s) << 0.0;
    QTest::newRow("nan") << QVariant(kNaN) << 0.0;
    QTest::newRow("infinity") << QVariant(kInf) << 0.0;
    QTest::newRow("minus infinity") << QVariant(-kInf) << 0.0;
    // QVariant itself would convert true to 1, so the reader must turn booleans away before any
    // general conversion.
    QTest::newRow("boolean") << QVariant(true) << 0.0;
    QTest::newRow("json number") << QVariant::fromValue(QJsonValue(3.5)) << 3.5;
    QTest::newRow("negative zero") << QVariant(-0.0) << 0.0;
}

void TestProductValues::toDouble() {
    QFETCH(QVariant, value);
    QFETCH(double, expected);
    const double read = product::_toDouble(value);
    QCOMPARE(read, expected);
    // One infinite or NaN value would spoil every sum it enters, so the result has to be finite
    // for each row.
    QVERIFY(std::isfinite(read));
    // -0.0 compares equal to 0.0, so the comparison above cannot tell them apart. The sign bit
    // can: it may be set only where a negative number is expected.
    QVERIFY(!std::signbit(read) || expected < 0);
}

void TestProductValues::toInt_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("null") << QVariant() << qint64(0);
    QTest::newRow("integer") << QVariant(7) << qint64(7);
    // A double loses its fraction toward zero, so 2.7 gives 2 and -2.7 gives -2, where rounding
    // down would give -3. Text is stricter: "7.5" and "1e3" below read as 0.
    QTest::newRow("double cut toward zero") << QVariant(2.7) << qint64(2);
    QTest::newRow("negative double cut toward zero") << QVariant(-2.7) << qint64(-2);
    QTest::newRow("text") << QVariant(u"7"_s) << qint64(7);
    QTest::newRow("text with blanks") << QVariant(u" 12 "_s) << qint64(12);
    QTest::newRow("negative text") << QVariant(u"-3"_s) << qint64(-3);
    QTest::newRow("word") << QVariant(u"seven"_s) << qint64(0);
    QTest::newRow("decimal text") << QVariant(u"7.5"_s) << qint64(0);
    QTest::newRow("exponent text") << QVariant(u"1e3"_s) << qint64(0);
    QTest::newRow("nan") << QVariant(kNaN) << qint64(0);
    QTest::newRow("infinity") << QVariant(kInf) << qint64(0);
    // Numbers out of range are held at plus or minus kMaxWhole. Casting such a double straight to
    // qint64 would be undefined behaviour.
    QTest::newRow("huge double") << QVariant(1e30) << product::kMaxWhole;
    QTest::newRow("huge negative double") << QVariant(-1e30) << -product::kMaxWhole;
    // Text too long for 64 bits counts as unreadable and gives 0, unlike the huge double above,
    // which is clamped.
    QTest::newRow("text past 64 bits") << QVariant(u"99999999999999999999"_s) << qint64(0);
    QTest::newRow("largest 64-bit text") << QVariant(u"9223372036854775807"_s) << product::kMaxWhole;
    // A plain cast of the largest unsigned value to a signed type would give -1; the clamp has to
    // happen before the conversion.
    QTest::newRow("largest unsigned")
        << QVariant(std::numeric_limits<qulonglong>::max()) << product::kMaxWhole;
    // The smallest qint64 has no positive counterpart, so negating it would overflow. Clamping to
    // -kMaxWhole keeps the range symmetric.
    QTest::newRow("smallest long") << QVariant(std::numeric_limits<qlonglong>::min()) << -product::kMaxWhole;
    QTest::newRow("boolean") << QVariant(true) << qint64(0);
    QTest::newRow("json number") << QVariant::fromValue(QJsonValue(5)) << qint64(5);
}

void TestProductValues::toInt() {
    QFETCH(QVariant, value);
    QFETCH(qint64, expected);
    QCOMPARE(product::_toInt(value), expected);
}

void TestProductValues::profitAndId() {
    QCOMPARE(product::profitOf({{u"selling_price"_s, u"12.50"_s}, {u"buying_price"_s, 10}}), 2.5);
    // An unreadable buying price counts as 0, so the profit equals the full selling price: 12.5 -
    // 0 = 12.5.
    QCOMPARE(product::profitOf({{u"selling_price"_s, 12.5}, {u"buying_price"_s, u"abc"_s}}), 12.5);
    QCOMPARE(product::profitOf({}), 0.0);
    QCOMPARE(product::idOf({{u"id"_s, qlonglong(42)}}), std::optional<QString>(u"42"_s));
    // An id that arrives as a double must print as "42", with no decimal part, so that it matches
    // the same id held as an integer.
    QCOMPARE(product::idOf({{u"id"_s, 42.0}}), std::optional<QString>(u"42"_s));
    QCOMPARE(product::idOf({{u"id"_s, u"17"_s}}), std::optional<QString>(u"17"_s));
    // A null id and a missing id both give nullopt, so a caller can tell "no id" from any real
    // text.
    QCOMPARE(product::idOf({{u"id"_s, QVariant()}}), std::nullopt);
    QCOMPARE(product::idOf({}), std::nullopt);
}

void TestProductValues::stockStatus_data() {
    QTest::addColumn<qint64>("stock");
    QTest::addColumn<qint64>("reorder");
    QTest::addColumn<StockStatus>("expected");
    // The rows fix the order of the rule. Stock of 0 or less is out of stock whatever the reorder
    // level; then stock up to and including the level is low, so 5 of 5 is low and 6 of 5 is in
    // stock. With a level of 0, a single item is already in stock.
    QTest::newRow("0 of 0") << qint64(0) << qint64(0) << StockStatus::OutOfStock;
    QTest::newRow("0 of 5") << qint64(0) << qint64(5) << StockStatus::OutOfStock;
    QTest::newRow("1 of 1") << qint64(1) << qint64(1) << StockStatus::LowStock;
    QTest::newRow("5 of 5") << qint64(5) << qint64(5) << StockStatus::LowStock;
    QTest::newRow("6 of 5") << qint64(6) << qint64(5) << StockStatus::InStock;
    QTest::newRow("3 of 0") << qint64(3) << qint64(0) << StockStatus::InStock;
    QTest::newRow("1 of 0") << qint64(1) << qint64(0) << StockStatus::InStock;
    QTest::newRow("negative stock") << qint64(-1) << qint64(5) << StockStatus::OutOfStock;
    QTest::newRow("negative stock, no reorder level") << qint64(-3) << qint64(0) << StockStatus::OutOfStock;
}

void TestProductValues::stockStatus() {
    QFETCH(qint64, stock);
    QFETCH(qint64, reorder);
    QFETCH(StockStatus, expected);
    QCOMPARE(product::stockStatus(stock, reorder), expected);
    // Rows hold numbers as numbers or as text; both read the same.
    const QVariantMap asText{{u"stock_quantity"_s, QString::number(stock)},
                             {u"reorder_level"_s, QString::number(reorder)}};
    // Stock goes in as a double and the level as a 64-bit integer, so one map exercises two
    // numeric types.
    const QVariantMap asNumbers{{u"stock_quantity"_s, double(stock)},
                                {u"reorder_level"_s, qlonglong(reorder)}};
    QCOMPARE(product::stockStatusOf(asText), expected);
    QCOMPARE(product::stockStatusOf(asNumbers), expected);
}

void TestProductValues::statusColours_data() {
    QTest::addColumn<StockStatus>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("background");
    QTest::newRow("out") << StockStatus::OutOfStock << u"#ef4444"_s << u"#fee2e2"_s;
    QTest::newRow("low") << StockStatus::LowStock << u"#f59e0b"_s << u"#fef3c7"_s;
    QTest::newRow("in") << StockStatus::InStock << u"#10b981"_s << u"#d1fae5"_s;
}

void TestProductValues::statusColours() {
    QFETCH(StockStatus, status);
    QFETCH(QString, text);
    QFETCH(QString, background);
    const product::StockStatusColors colours = product::stockStatusColors(status);
    QCOMPARE(colours.text.name(), text);
    QCOMPARE(colours.background.name(), background);
    // name() returns #rrggbb without the alpha channel, so a transparent text colour would pass
    // the comparisons above. Opacity needs its own check.
    QCOMPARE(colours.text.alpha(), 255);
}

void TestProductValues::money_data() {
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    const QString rupee = u"₹"_s;
    QTest::newRow("12.5") << rupee << 12.5 << u"₹ 12.50"_s;
    QTest::newRow("-2.5") << rupee << -2.5 << u"₹ -2.50"_s;
    QTest::newRow("whole") << rupee << 12.0 << u"₹ 12.00"_s;
    QTest::newRow("zero") << rupee << 0.0 << u"₹ 0.00"_s;
    QTest::newRow("negative zero") << rupee << -0.0 << u"₹ 0.00"_s;
    // -0.004 rounds to zero at two decimals, and the minus sign must go with it: "-0.00" is never
    // expected.
    QTest::newRow("rounds to zero") << rupee << -0.004 << u"₹ 0.00"_s;
    QTest::newRow("half cent up") << rupee << 0.005 << u"₹ 0.01"_s;
    QTest::newRow("negative half cent") << rupee << -0.005 << u"₹ -0.01"_s;
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. The expected 2.68 follows the decimal digits as typed, and halves move away from zero,
    // as 0.005 and -0.005 show.
    QTest::newRow("typed half") << rupee << 2.675 << u"₹ 2.68"_s;
    // Rounding up has to carry through the nines into the whole part: 9.995 becomes 10.00, and
    // 99.999 below gains a digit.
    QTest::newRow("carry") << rupee << 9.995 << u"₹ 10.00"_s;
    QTest::newRow("carry into a new digit") << rupee << 99.999 << u"₹ 100.00"_s;
    QTest::newRow("no grouping") << rupee << 1234567.891 << u"₹ 1234567.89"_s;
    // The sum is slightly more than 0.3 in binary; two decimals hide the excess. Addition binds
    // tighter than <<, so no brackets are needed.
    QTest::newRow("sum noise") << rupee << 0.1 + 0.2 << u"₹ 0.30"_s;
    QTest::newRow("tiny") << rupee << 1e-7 << u"₹ 0.00"_s;
    // 1e20 exceeds the 64-bit integer range, so the amount cannot be formatted by way of whole
    // cents in a qint64, and it must not switch to exponent form.
    QTest::newRow("huge") << rupee << 1e20 << u"₹ 100000000000000000000.00"_s;
    QTest::newRow("nan") << rupee << kNaN << u"₹ 0.00"_s;
    QTest::newRow("infinity") << rupee << -kInf << u"₹ 0.00"_s;
    QTest::newRow("other symbol") << u"TSh"_s << 5.0 << u"TSh 5.00"_s;
}

void TestProductValues::money() {
    QFETCH(QString, symbol);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(productMoney(symbol, value), expected);
}

void TestProductValues::formDecimal_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allowNegative");
    QTest::addColumn<bool>("accepted");
    // In rows that are not accepted, the 0.0 is only a filler to complete the row; the test does
    // not compare it.
    QTest::addColumn<double>("expected");
    QTest::newRow("whole") << u"12"_s << false << true << 12.0;
    QTest::newRow("decimal") << u"12.5"_s << false << true << 12.5;
    QTest::newRow("leading point") << u".5"_s << false << true << 0.5;
    QTest::newRow("trailing point") << u"5."_s << false << true << 5.0;
    QTest::newRow("blanks around") << u" 3 "_s << false << true << 3.0;
    // The limit of 1e12 is inclusive. The next row exceeds it by 0.01, a step a double can still
    // represent at that size.
    QTest::newRow("largest") << u"1000000000000"_s << false << true << 1e12;
    QTest::newRow("past the largest") << u"1000000000000.01"_s << false << false << 0.0;
    QTest::newRow("negative where allowed") << u"-5"_s << true << true << -5.0;
    QTest::newRow("negative where not") << u"-5"_s << false << false << 0.0;
    QTest::newRow("empty") << u""_s << false << false << 0.0;
    QTest::newRow("blank") << u"   "_s << false << false << 0.0;
    QTest::newRow("letters") << u"abc"_s << false << false << 0.0;
    QTest::newRow("nan") << u"nan"_s << false << false << 0.0;
    QTest::newRow("inf") << u"inf"_s << true << false << 0.0;
    QTest::newRow("exponent") << u"1e5"_s << false << false << 0.0;
    QTest::newRow("grouping") << u"1,000"_s << false << false << 0.0;
    QTest::newRow("hex") << u"0x10"_s << false << false << 0.0;
    QTest::newRow("two points") << u"1.2.3"_s << false << false << 0.0;
    QTest::newRow("plus sign") << u"+5"_s << false << true << 5.0; // the C locale reads it
    QTest::newRow("arabic-indic digit") << u"\u0663"_s << false << false << 0.0;
    // 400 nines exceed the range of a double, so the text must be refused rather than read as
    // infinity.
    QTest::newRow("very long") << QString(400, u'9') << false << false << 0.0;
}

void TestProductValues::formDecimal() {
    QFETCH(QString, text);
    QFETCH(bool, allowNegative);
    QFETCH(bool, accepted);
    QFETCH(double, expected);
    NumberParser::Error error = NumberParser::Error::None;
    const std::optional<double> value = product::parseFormDecimal(text, allowNegative, &error);
    QCOMPARE(value.has_value(), accepted);
    // Value and error must agree: the error stays None exactly when a number is returned, so a
    // caller may test either one.
    QCOMPARE(error == NumberParser::Error::None, accepted);
    if (accepted)
        QCOMPARE(*value, expected);
}

void TestProductValues::formDecimalInALocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("expected");
    QTest::newRow("German comma") << u"de_DE"_s << u"12,5"_s << true << 12.5;
    QTest::newRow("German grouping") << u"de_DE"_s << u"1.234,5"_s << true << 1234.5;
    // In German the point separates groups, and "12.5" is not a valid grouping. The C reading then
    // applies and gives 12.5, not 125.
    QTest::newRow("C point after the locale") << u"de_DE"_s << u"12.5"_s << true << 12.5;
    // Here the comma separates groups, and dropping it would turn 12,5 into 125. Refusing the text
    // avoids a silent tenfold error.
    QTest::newRow("Indian comma never merges") << u"en_IN"_s << u"12,5"_s << false << 0.0;
    // The upper limit also holds for text read through the locale: this is 1e12 plus 0.01.
    QTest::newRow("German bound") << u"de_DE"_s << u"1.000.000.000.000,01"_s << false << 0.0;
    QTest::newRow("German nan") << u"de_DE"_s << u"nan"_s << false << 0.0;
}

void TestProductValues::formDecimalInALocale() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(double, expected);
    // This call passes a QLocale in second place, where the test above passes the negative flag
    // and an error pointer.
    const std::optional<double> value = product::parseFormDecimal(text, QLocale(locale));
    QCOMPARE(value.has_value(), accepted);
    if (accepted)
        QCOMPARE(*value, expected);
}

void TestProductValues::formWhole_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allowNegative");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("expected");
    QTest::newRow("whole") << u"7"_s << false << true << 7;
    QTest::newRow("zero") << u"0"_s << false << true << 0;
    QTest::newRow("largest int") << u"2147483647"_s << false << true << 2147483647;
    // One more than the largest 32-bit int is refused, neither wrapped nor clamped.
    QTest::newRow("past int") << u"2147483648"_s << false << false << 0;
    // A typed fraction is refused, whereas _toInt cuts a stored 2.7 to 2.
    QTest::newRow("decimal") << u"2.7"_s << false << false << 0;
    QTest::newRow("negative") << u"-1"_s << false << false << 0;
    QTest::newRow("negative where allowed") << u"-1"_s << true << true << -1;
    QTest::newRow("letters") << u"seven"_s << false << false << 0;
    QTest::newRow("empty") << u""_s << false << false << 0;
}

void TestProductValues::formWhole() {
    QFETCH(QString, text);
    QFETCH(bool, allowNegative);
    QFETCH(bool, accepted);
    QFETCH(int, expected);
    const std::optional<int> value = product::parseFormWhole(text, allowNegative);
    // Checked before the value is read, because dereferencing an empty optional is undefined
    // behaviour; a failed QCOMPARE leaves the function at once.
    QCOMPARE(value.has_value(), accepted);
    if (accepted)
        QCOMPARE(*value, expected);
}

// Generates a main() with a QCoreApplication, so the tests run without a display; QColor is a
// plain value type and needs no GUI application. The moc include that follows is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestProductValues)
#include "tst_product_values.moc"
