#pragma once

#include "platform/device/number_parser.h"
#include "platform/money/money.h"

#include <optional>

#include <QColor>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtGlobal>

// Reading and showing the values of a product row: a map from column name to value as
// ProductService returns it. Rows may hold numbers as numbers or as text, so the readers are
// lenient; what a form takes goes through the strict parsers instead.
namespace product {

// Whole numbers read from rows stay within ±(2^53 − 1), where a double holds every integer exactly.
inline constexpr qint64 kMaxWhole = 9007199254740991;
// The largest magnitude a product form takes for a price, a quantity or a percent: the bound of
// every amount field.
inline constexpr double kMaxFormNumber = Money::kMaxFieldAmount;

// Null gives 0; a number gives its value; anything else is read as decimal text ("12.50"). NaN,
// infinities and text that is not a number give 0, so sums and sorts only ever see finite values.
double _toDouble(const QVariant& value);

// Null gives 0; a number gives its whole part (cut toward zero), bounded by ±kMaxWhole; anything
// else is read as whole-number text ("7", "-3"), 0 when it is not one ("7.5", "seven", "1e3").
qint64 _toInt(const QVariant& value);

// `selling_price` − `buying_price`, both read with _toDouble.
double profitOf(const QVariantMap& row);

// The row's `id` as text (its decimal form); none when the row has no id.
std::optional<QString> idOf(const QVariantMap& row);

enum class StockStatus { OutOfStock, LowStock, InStock };

// Out at 0 or below (a negative stock never reads as in stock), low from 1 up to the reorder
// level, in stock otherwise.
StockStatus stockStatus(qint64 stock, qint64 reorderLevel);
// The same from `stock_quantity` and `reorder_level`, read with _toInt.
StockStatus stockStatusOf(const QVariantMap& row);

// The badge colours of each status: the text colour on its background.
struct StockStatusColors {
    QColor text;
    QColor background;
};
StockStatusColors stockStatusColors(StockStatus status);

// A decimal number typed into a product form: plain ASCII digits with one optional point, a
// leading "-" only when `allowNegative`, at most kMaxFormNumber in size. No exponents, no
// group separators, no "nan" or "inf".
std::optional<double> parseFormDecimal(const QString& text, bool allowNegative = false,
                                       NumberParser::Error* error = nullptr);
// The same read in the user's number `locale` first, then as above: "12,5" is 12.5 in German and
// refused where the comma groups digits, never 125.
std::optional<double> parseFormDecimal(const QString& text, const QLocale& locale, bool allowNegative = false,
                                       NumberParser::Error* error = nullptr);
// A whole number typed into a product form (a stock quantity, a reorder level): digits only,
// within int, not below 0 unless `allowNegative`.
std::optional<int> parseFormWhole(const QString& text, bool allowNegative = false,
                                  NumberParser::Error* error = nullptr);

} // namespace product

// The product screens' money text: the symbol, a blank and the amount with exactly two decimals,
// without grouping ("₹ 12.50", "₹ -2.50"). Halves round away from zero on the amount's shortest
// decimal form (2.675 gives 2.68); an amount that rounds to zero has no minus; a value that is
// not finite shows as 0.00.
QString productMoney(const QString& symbol, double value);
