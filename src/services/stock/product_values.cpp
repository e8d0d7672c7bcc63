/*
 * Turns the loosely typed values of a row map into finite doubles, bounded whole numbers, an id
 * text and a stock status, parses numbers typed into a form, and renders an amount as money text.
 * The row readers unwrap a QJsonValue first and fall back to 0 or none on unusable input, while
 * the form parsers pass their options to NumberParser and return its result. Profit and stock
 * status build on the two numeric readers, so they take numbers held as text too. No state is kept
 * between calls.
 */
#include "services/stock/product_values.h"

#include <cmath>

#include <QJsonValue>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

using product::kMaxWhole;

// The status badge colours of the product screens; the alerts use the same pairs.
struct StatusTheme {
    QRgb text;
    QRgb background;
};
constexpr StatusTheme kOutOfStock{0xEF4444, 0xFEE2E2};
constexpr StatusTheme kLowStock{0xF59E0B, 0xFEF3C7};
constexpr StatusTheme kInStock{0x10B981, 0xD1FAE5};

// A row that came through JSON may still hold a QJsonValue.
QVariant plain(const QVariant& value) {
    if (value.typeId() == QMetaType::QJsonValue)
        return value.toJsonValue().toVariant();
    return value;
}

// Types left out here, such as bool, go through the text path of the readers: true becomes "true",
// which is no number and gives 0.
bool isWholeType(int type) {
    switch (type) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isFloatingType(int type) {
    return type == QMetaType::Double || type == QMetaType::Float;
}

qint64 bounded(qint64 value) {
    return qBound(-kMaxWhole, value, kMaxWhole);
}

// The whole part of a finite double, bounded; casting a value outside qint64 would be undefined.
qint64 wholePart(double value) {
    if (!std::isfinite(value))
        return 0;
    const double whole = std::trunc(value);
    // kMaxWhole is exact as a double, so this comparison is not blurred by rounding; 1e300 stops
    // here before the cast.
    if (whole >= double(kMaxWhole))
        return kMaxWhole;
    if (whole <= -double(kMaxWhole))
        return -kMaxWhole;
    return qint64(whole);
}

// Adds one to a string of decimal digits.
QString incremented(QString digits) {
    // Carries from the right: "129" becomes "130", while "999" turns to "000", leaves the loop and
    // gets its leading 1.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits.at(i) != u'9') {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return digits.prepend(u'1');
}

} // namespace

namespace product {

double _toDouble(const QVariant& raw) {
    // Unwrapping comes before the null check, so that a JSON null is seen as null.
    const QVariant value = plain(raw);
    if (!value.isValid() || value.isNull())
        return 0;
    const int type = value.typeId();
    double number = 0;
    if (isWholeType(type) || isFloatingType(type)) {
        number = value.toDouble();
    } else {
        bool ok = false;
        // Exponents are accepted here, so "1e3" gives 1000 although _toInt gives 0 for it; "inf"
        // also parses and is caught by the finite check below.
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return 0;
    }
    // Adding 0 turns -0 into 0.
    return std::isfinite(number) ? number + 0.0 : 0.0;
}

qint64 _toInt(const QVariant& raw) {
    const QVariant value = plain(raw);
    if (!value.isValid() || value.isNull())
        return 0;
    const int type = value.typeId();
    // Unsigned 64-bit values are compared before any signed conversion, which would turn 2^64 − 1
    // into -1.
    if (type == QMetaType::ULongLong || type == QMetaType::ULong) {
        const qulonglong magnitude = value.toULongLong();
        return magnitude > quint64(kMaxWhole) ? kMaxWhole : qint64(magnitude);
    }
    if (isWholeType(type))
        return bounded(value.toLongLong());
    if (isFloatingType(type))
        return wholePart(value.toDouble());
    bool ok = false;
    // Text too large for qint64 fails to parse and gives 0, whereas text that fits but exceeds
    // kMaxWhole is clamped to it.
    const qint64 parsed = value.toString().trimmed().toLongLong(&ok, 10);
    return ok ? bounded(parsed) : 0;
}

double profitOf(const QVariantMap& row) {
    return _toDouble(row.value(u"selling_price"_s)) - _toDouble(row.value(u"buying_price"_s));
}

std::optional<QString> idOf(const QVariantMap& row) {
    const QVariant id = plain(row.value(u"id"_s));
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    // An id held as a double is written through an integer, so 42.0 gives "42" and a large id
    // never takes exponent form.
    if (isFloatingType(id.typeId()))
        return QString::number(wholePart(id.toDouble()));
    const QString text = id.toString();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

StockStatus stockStatus(qint64 stock, qint64 reorderLevel) {
    if (stock <= 0)
        return StockStatus::OutOfStock;
    if (stock <= reorderLevel)
        return StockStatus::LowStock;
    return StockStatus::InStock;
}

// A missing column reads as 0: without a stock quantity the row is out of stock, and without a
// reorder level it is never low.
StockStatus stockStatusOf(const QVariantMap& row) {
    return stockStatus(_toInt(row.value(u"stock_quantity"_s)), _toInt(row.value(u"reorder_level"_s)));
}

StockStatusColors stockStatusColors(StockStatus status) {
    const StatusTheme& theme = status == StockStatus::OutOfStock ? kOutOfStock
                               : status == StockStatus::LowStock ? kLowStock
                                                                 : kInStock;
    // QColor ignores the alpha byte of a QRgb and makes the colour opaque, so the constants can
    // leave it out.
    return {QColor(theme.text), QColor(theme.background)};
}

std::optional<double> parseFormDecimal(const QString& text, bool allowNegative, NumberParser::Error* error) {
    // The C locale reads only the plain form.
    return parseFormDecimal(text, QLocale::c(), allowNegative, error);
}

std::optional<double> parseFormDecimal(const QString& text, const QLocale& locale, bool allowNegative,
                                       NumberParser::Error* error) {
    const auto options = NumberParser::Options()
                             .withLocale(locale)
                             .withNegative(allowNegative)
                             .withMinimum(-kMaxFormNumber)
                             .withMaximum(kMaxFormNumber);
    return NumberParser::parseNumber(text, options, error);
}

std::optional<int> parseFormWhole(const QString& text, bool allowNegative, NumberParser::Error* error) {
    return NumberParser::parseInt(text, NumberParser::Options().withNegative(allowNegative), error);
}

} // namespace product

QString productMoney(const QString& symbol, double value) {
    if (!std::isfinite(value))
        value = 0;
    // Round the shortest decimal form of the amount, so what was typed as 2.675 shows as 2.68
    // (its binary value lies just below the half).
    const QString shortest = QString::number(std::abs(value), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = shortest.indexOf(u'.');
    QString whole = point < 0 ? shortest : shortest.left(point);
    QString fraction = point < 0 ? QString() : shortest.mid(point + 1);
    // Guarantees the third decimal that decides the rounding: "5" becomes "500", and a whole
    // amount gets "000".
    while (fraction.size() < 3)
        fraction.append(u'0');
    QString cents = whole + fraction.left(2);
    // Amounts are rounded as digits without a point, so a carry can cross it: 9.995 gives "999",
    // then "1000", shown as 10.00.
    if (fraction.at(2) >= u'5')
        cents = incremented(cents);
    while (cents.size() < 3)
        cents.prepend(u'0');
    // Tested on the rounded digits, not on the value: -0.004 gives "000" and loses its minus,
    // -0.005 gives "001" and keeps it.
    const bool zero = cents.count(u'0') == cents.size();
    const QString amount = cents.left(cents.size() - 2) + u'.' + cents.right(2);
    return symbol + u' ' + (value < 0 && !zero ? u"-"_s : QString()) + amount;
}
