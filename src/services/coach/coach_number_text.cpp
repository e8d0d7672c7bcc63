/*
 * Turns doubles into reply text by two routes. rounded() writes out the exact decimal expansion
 * and rounds its digits as text, and the helpers with a fixed number of decimals build on it.
 * plainAmount() instead takes the shortest form std::to_chars gives.
 */
#include "services/coach/coach_number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

using namespace Qt::StringLiterals;

namespace CoachNumberText {

// `decimals` must lie between 0 and 1099, since the digit after the last kept one is read too.
QString rounded(double value, int decimals) {
    if (!std::isfinite(value))
        return u"-"_s;
    // Every finite double has a finite decimal expansion; 1,100 places hold all of it.
    std::array<char, 1500> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                      std::chars_format::fixed, 1100);
    std::string exact(buffer.data(), result.ptr);
    const std::size_t point = exact.find('.');
    // The point is left out so that a carry can run straight through. For 9.96875 at one decimal,
    // "99" is followed by '6', turns into "00", gains a '1' in front and ends as "10.0".
    std::string digits = exact.substr(0, point) + exact.substr(point + 1, decimals);
    const char next = exact.at(point + 1 + decimals);
    if (next >= '5') {
        // Carry through the kept digits; a carry out of the first one adds a digit in front.
        bool carry = true;
        for (std::size_t i = digits.size(); carry && i > 0; --i) {
            if (digits[i - 1] == '9') {
                digits[i - 1] = '0';
            } else {
                ++digits[i - 1];
                carry = false;
            }
        }
        if (carry)
            digits.insert(digits.begin(), '1');
    }
    std::string text = digits.substr(0, digits.size() - decimals);
    if (decimals > 0)
        text += '.' + digits.substr(digits.size() - decimals);
    // A negative value that rounds to nothing loses its minus: -0.04 at one decimal is "0.0".
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !zero)
        text.insert(text.begin(), '-');
    return QString::fromStdString(text);
}

QString money(const QString& symbol, double amount) {
    return symbol + rounded(amount, 2);
}

QString oneDecimal(double value) {
    return rounded(value, 1);
}

QString wholePercent(double value) {
    return rounded(value, 0);
}

QString plainAmount(double value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    if (!text.contains(u'.') && !text.contains(u'e') && std::isfinite(value))
        text += u".0"_s;
    return text;
}

QString percentOf(double part, double total) {
    // Written as a negation so that a NaN total gives "0" as well.
    if (!(total > 0))
        return u"0"_s;
    return oneDecimal(part / total * 100);
}

} // namespace CoachNumberText
